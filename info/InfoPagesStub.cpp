// Stands in until the information pages land.
#include "app/Screens.h"

namespace divan {
void showInfoPages(System&) {}
}  // namespace divan
