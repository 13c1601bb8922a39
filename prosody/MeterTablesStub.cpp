// Stands in until the meter tables and the table-file text land.
#include "app/Screens.h"

namespace divan {
void showMtdText(System&) {}
void showMeterTables(System&) {}
}  // namespace divan
