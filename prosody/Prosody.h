// The prosody screens: the meter screen of a ghazal with the list of the
// other ghazals of its meter, the meter tables and the table-file text.
#pragma once

#include "screen/System.h"

namespace divan {

// The meter screen of ghazal poemIndex, left only with Esc; leaves
// poemIndex as it found it.
void showMeterScreen(System& system);

// The meter tables: a fixed table of the forms, then three tables whose body
// lines come from the table file, leafed with F5 and F6.
void showMeterTables(System& system);

// The scrolling text of the table file.
void showMtdText(System& system);

}  // namespace divan
