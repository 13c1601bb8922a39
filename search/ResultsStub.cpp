// Stands in until the both-words summary lands.
#include "search/Search.h"

namespace divan {
void bothWordsSearch(System&) {}
}  // namespace divan
