#include "screen/KeyLoop.h"

#include <stdexcept>
#include <string>

namespace divan {

Text runKeys(System& system, Bar bar, const std::vector<KeyRow>& rows) {
    return runKeys(system, bar, rows, [](const Text&) { return false; });
}

Text runKeys(System& system, Bar bar, const std::vector<KeyRow>& rows,
             const std::function<bool(const Text&)>& other) {
    const HelpBar& help = helpBar(bar);
    std::vector<const KeyRow*> byKey;
    for (const BarKey& named : help.keys) {
        const KeyRow* row = nullptr;
        for (const KeyRow& r : rows)
            if (r.key == named.key) row = &r;
        if (!row) throw std::logic_error(std::string(help.name) + " names a key the screen lacks");
        byKey.push_back(row);
    }
    while (true) {
        const Text key = waitKey(system);
        bool named = false;
        for (std::size_t i = 0; i < help.keys.size(); ++i) {
            if (help.keys[i].key != key) continue;
            named = true;
            if (byKey[i]->act()) return key;
        }
        if (!named && other(key)) return key;
    }
}

}  // namespace divan
