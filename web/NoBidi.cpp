// The page is built without FriBidi, which resolves the levels of the
// bidirectional algorithm. Only the Unicode copy of a poem needs them (Ctrl+C
// on the poem page, a combination the page leaves to the browser), so no key
// of the page reaches them; were one to, the reader stops with this message.
#include <stdexcept>

#include "resources/encoding/Bidi.h"

namespace divan::bidi {
namespace {

[[noreturn]] void unavailable() {
    throw std::logic_error("the web page has no bidirectional algorithm (FriBidi) for Unicode text");
}

}  // namespace

Levels resolve(const std::vector<char32_t>&) { unavailable(); }

char32_t mirrored(char32_t) { unavailable(); }

}  // namespace divan::bidi
