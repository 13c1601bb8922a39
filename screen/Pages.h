// The console's eight pages and what each screen draws on. A menu of level
// L (0-2) stands on page L and keeps a copy of itself on page L + 1; a
// screen draws on the page above the menu that opened it, and one that
// covers another keeps the covered page on the save page until it leaves.
#pragma once

namespace divan::pages {

// The title screen, then the main menu.
inline constexpr int kMainMenu = 0;
// A screen opened from a first-level menu: the word search's dialog, the
// random ghazal, the meter tables and the information pages.
inline constexpr int kFirstMenuScreen = 2;
// A screen opened from a second-level menu: the number dialog, the lists,
// the word search's results and summary, the meter browser's first view.
inline constexpr int kSecondMenuScreen = 3;
// The meter browser's second view, over its first.
inline constexpr int kBrowserSecondView = 4;
// The meter screen: drawn on one page, shown on the next, and its list of
// the other ghazals of the meter on a third.
inline constexpr int kMeterDraw = 4;
inline constexpr int kMeterView = 5;
inline constexpr int kMeterList = 6;
// The screens the main menu's keys open: the library, its bookmarks, and
// the search of every collection (its prompt over the library, its hits).
inline constexpr int kLibrary = 1;
inline constexpr int kBookmarks = 2;
inline constexpr int kCrossPrompt = 2;
inline constexpr int kCrossHits = 3;
// Where the poem page and the number dialog keep what they cover.
inline constexpr int kSave = 7;

}  // namespace divan::pages
