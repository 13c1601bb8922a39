// Stands in until the word search lands.
#include "app/Screens.h"

namespace divan {
void wordSearch(System&) {}
}  // namespace divan
