// Stand in until the result lists and the both-words summary land.
#include "search/Search.h"

namespace divan {
void showLineHits(System&) {}
void showCoupletHits(System&) {}
void showPoemHits(System&) {}
void askEnterOrEsc(System&) {}
void bothWordsSearch(System&) {}
}  // namespace divan
