// The screens that the menus and lists open beyond the reading screens:
// the word search, the meter browser and meter screen, the meter tables,
// the table-file text and the information pages.
#pragma once

#include "app/System.h"

namespace divan {

void wordSearch(System& system);
void meterBrowser(System& system, bool inMeterOrder);
void showMeterScreen(System& system);
void showMtdText(System& system);
void showMeterTables(System& system);
void showInfoPages(System& system);

}  // namespace divan
