// Screens that the menus and lists open and that are still to be built.
// Each does nothing yet and returns, so its caller shows itself again.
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
