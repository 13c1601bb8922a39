// The poem page and everything that leads to a poem.
#pragma once

#include "screen/System.h"

namespace divan {

// The poem page: the whole poem on one screen (forms 1, 4, 5) or in screen
// pages of 30 lines (forms 2, 3). Both restore the caller's page on leaving.
void singlePage(System& system);
void pagedPage(System& system);
// The variant for `currentType`.
void showPoem(System& system);

// Poem `poem` of form `form` on the poem page, over the page shown; with
// `markLine` (from 1) that line is marked and the page waits for Esc only.
// The list and hit state are as before when it returns.
void showPoemAt(System& system, int form, int poem, int markLine = 0);
// The same for a poem of the collection in `directory`, read and checked
// for the purpose (the system's own when it is that one). Throws DataError.
void openPoemIn(System& system, const std::filesystem::path& directory, int form, int poem,
                int markLine = 0);

// Widens one 37-byte line record to lineWidth + 1 cells.
Text justifyLine(System& system, const Text& lineText);

// How the first-line list was left: Esc in the list, or Enter once the
// poem (or the meter screen) it opened was left.
enum class ListExit { esc, opened };

// The scrolling list of first lines (forms 1, 4, 5) and the picker of the
// two small forms.
ListExit firstLineList(System& system);
void paintListRows(System& system);
void moveListBar(System& system, int d);
void smallTypePicker(System& system);
// The poem a list's bar jumps to for `key` in a form of `count` poems: 1
// for Home, `count` for End; a digit extends `shown` (the number typed so
// far, 0 for none) while that stays within the form, else starts anew.
// 0: the key moves nothing.
int typedTarget(const Text& key, int shown, int count);

// The meter browser: the meters one at a time in the order of the meter
// table or of meterOrder, and under each the ghazals written in it.
void meterBrowser(System& system, bool inMeterOrder);

// The ghazal number in entry i (from 1) of a meter's list of entries of
// `digits` digits (three, or more in a described collection), 0 past its end.
int meterListEntry(const Text& list, int i, int digits = 3);
// The table row of entry hitIndex of a meter's `list`: its ghazal, made
// poemIndex, with the entry's number and the ghazal's first line.
void showMeterListEntry(System& system, const Text& list);

// The poem number dialog: true when Enter accepted poemIndex, a poem of the
// form (the dialog stays on the page); false when Esc left it (the page
// below restored).
bool askPoemNumber(System& system);
void errorTone(System& system);

}  // namespace divan
