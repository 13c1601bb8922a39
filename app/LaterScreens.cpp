/*
 * Screens that return at once without drawing; showMeterScreen alone also sets the shared escaped
 * flag.
 */
#include "app/LaterScreens.h"

namespace divan {

void wordSearch(System&) {}
void meterBrowser(System&, bool) {}
void showMeterScreen(System& system) { system.state.escaped = 1; }
void showMtdText(System&) {}
void showMeterTables(System&) {}
void showInfoPages(System&) {}

}  // namespace divan
