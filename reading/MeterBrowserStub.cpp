// Stands in until the meter browser lands.
#include "app/Screens.h"

namespace divan {
void meterBrowser(System&, bool) {}
}  // namespace divan
