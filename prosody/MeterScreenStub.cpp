// Stands in until the meter screen lands.
#include "app/Screens.h"

namespace divan {
void showMeterScreen(System& system) { system.state.escaped = 1; }
}  // namespace divan
