// The reordering of resolved levels, apart from the levels themselves (which
// FriBidi resolves), for builds without FriBidi.
#include <algorithm>
#include <numeric>

#include "resources/encoding/Bidi.h"

namespace divan::bidi {

std::vector<std::size_t> visualOrder(const std::vector<std::uint8_t>& levels) {
    std::vector<std::size_t> order(levels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (levels.empty()) return order;
    const int highest = *std::max_element(levels.begin(), levels.end());
    int lowestOdd = highest + 1;
    for (int l : levels)
        if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
    for (int level = highest; level >= lowestOdd; --level) {
        for (std::size_t i = 0; i < levels.size();) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < levels.size() && levels[order[j]] >= level) ++j;
            std::reverse(order.begin() + i, order.begin() + j);
            i = j;
        }
    }
    return order;
}

}  // namespace divan::bidi
