// The colour pairs the screens draw with, each named by what it colours.
// Numbers are the console's attribute colours: 0-15 the EGA colours, 16 and
// above the same colour blinking (16 + foreground). Two roles that happen to
// share a pair keep their own names, so that one can change alone.
#pragma once

#include "console/Console.h"

namespace divan {

struct ColourPair {
    int foreground;
    int background;
};

inline void setColours(Console& console, ColourPair pair) {
    console.setColours(pair.foreground, pair.background);
}

namespace colours {

// Frames: the frame's colour on the page's ground (drawFrame).
inline constexpr ColourPair kScreenFrame{2, 4};   // the reader's red screens
inline constexpr ColourPair kStartupFrame{8, 4};  // the start-up and title screen
inline constexpr ColourPair kPageFrame{9, 1};     // the poem, information and table pages

// On the red ground of the reader's screens.
inline constexpr ColourPair kStartupPage{5, 4};     // the page cleared at start-up
inline constexpr ColourPair kScreenText{15, 4};     // titles, headings and notices
inline constexpr ColourPair kScreenLabel{14, 4};    // labels, counts and list titles
inline constexpr ColourPair kScreenValue{15, 4};    // a value beside its label
inline constexpr ColourPair kKeyName{14, 4};        // the title screen's key names
inline constexpr ColourPair kBrowserTitle{13, 4};   // the meter browser's title
inline constexpr ColourPair kMeterSentence{10, 4};  // the meter screen's list sentence
inline constexpr ColourPair kEntryLine{15, 4};      // the text entry line while typed
inline constexpr ColourPair kRefusal{31, 4};        // the number entry's refusal, blinking
inline constexpr ColourPair kProgressFrame{7, 4};   // the search's progress frame
inline constexpr ColourPair kProgressEmpty{4, 4};   // the progress bar's empty cells
inline constexpr ColourPair kProgressDone{15, 4};   // the progress bar's filled cells
inline constexpr ColourPair kFoundTitle{7, 4};      // set as the found title is made
inline constexpr ColourPair kBoxFrame{8, 4};        // a box's frame (drawBox's foreground)
inline constexpr ColourPair kListBoxFrame{2, 4};    // the list box's and picker's frame

// Inside a box (background 6).
inline constexpr ColourPair kBoxText{14, 6};          // prompts, labels and titles
inline constexpr ColourPair kBoxValue{15, 6};         // values, typed digits, messages
inline constexpr ColourPair kBoxHeading{7, 6};        // the headings of a box's table
inline constexpr ColourPair kEntryLineGone{15, 6};    // the entry line blanked when done
inline constexpr ColourPair kEscHint{15, 6};          // "<Esc>" and its word in a box
inline constexpr ColourPair kEscHintBlinking{31, 6};  // the same, blinking
inline constexpr ColourPair kChosenAnswer{31, 6};     // the exit screen's answer, blinking
inline constexpr ColourPair kPickerInside{2, 6};      // the picker's box rows
inline constexpr ColourPair kListRow{14, 6};          // a list's row without the bar
inline constexpr ColourPair kListNumber{15, 6};       // the poem's number in that row

// Bars and bands.
inline constexpr ColourPair kHighlightBar{15, 7};  // the bar of menus and lists
inline constexpr ColourPair kHeadingBand{15, 2};   // a list's column headings
inline constexpr ColourPair kModeChoice{12, 2};    // the search's mode and confirm choices
inline constexpr ColourPair kModeChosen{26, 2};    // the chosen one, blinking

// On black.
inline constexpr ColourPair kShadowOverBlock{0, 0};  // a shadow over a full block
inline constexpr ColourPair kShadow{8, 0};           // under and beside a box
inline constexpr ColourPair kPickerShadow{2, 0};     // the picker's shadow column
inline constexpr ColourPair kPoemNotice{28, 0};      // first and last poem notices, blinking
inline constexpr ColourPair kPageTopLine{9, 0};      // the poem page's top line, unmarked
inline constexpr ColourPair kEndOfRun{7, 0};         // left behind when the system ends

// The poem pages (blue ground).
inline constexpr ColourPair kPoemLine{15, 1};       // a poem's lines and blank rows
inline constexpr ColourPair kPoemTitle{15, 1};      // a poem's own title
inline constexpr ColourPair kPoemHeader{14, 1};     // couplets, number and form above
inline constexpr ColourPair kCoupletNumber{12, 1};  // the number beside a couplet
inline constexpr ColourPair kBookmarkWord{14, 1};   // the top line's word when marked

// The information pages and meter tables (blue ground).
inline constexpr ColourPair kPageTitle{15, 1};        // the page's title on row 3
inline constexpr ColourPair kPageHeading{14, 1};      // its "--*( n )*--" heading
inline constexpr ColourPair kInfoText{11, 1};         // running text
inline constexpr ColourPair kInfoMarginLabel{11, 1};  // a label in the right margin
inline constexpr ColourPair kInfoVerse{15, 1};        // a quoted couplet's halves
inline constexpr ColourPair kInfoMarker{14, 1};       // a note's marker
inline constexpr ColourPair kInfoFootnote{14, 1};     // the footnotes
inline constexpr ColourPair kInfoSeparator{13, 1};    // a dashed line between parts
inline constexpr ColourPair kTableSubtitle{11, 1};    // a meter table's subtitle
inline constexpr ColourPair kTableBody{15, 1};        // a meter table's lines
inline constexpr ColourPair kTableText{11, 1};        // the meters' explaining text

// Grounds alone, for blanks that keep the foreground already set.
inline constexpr int kScreenGround = 4;   // the red screens
inline constexpr int kBoxGround = 6;      // a box's inside
inline constexpr int kShadowGround = 0;   // a shadow's blank cells
inline constexpr int kFrameGround = 0;    // under the frame lines of drawFrame
inline constexpr int kFieldGround = 3;    // the number entry's field
inline constexpr int kHitMarkGround = 3;  // the line or couplet a hit list points at

// Foregrounds alone, over whatever the row's background is.
inline constexpr int kFirstWordMark = 10;   // the first searched word in a shown line
inline constexpr int kSecondWordMark = 12;  // the second one
inline constexpr int kMenuTitle = 15;       // a menu's title, on its level's background
inline constexpr int kMenuUnderShadow = 0;  // the shadow under a menu's box
inline constexpr int kPageLabel = 14;       // a paged poem's page label

}  // namespace colours
}  // namespace divan
