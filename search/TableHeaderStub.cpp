// Stands in until the one-row table lands.
#include "search/Search.h"

namespace divan {
void drawTableHeader(System&) {}
}  // namespace divan
