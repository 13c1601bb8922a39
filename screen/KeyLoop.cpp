#include "screen/KeyLoop.h"

#include <array>
#include <stdexcept>
#include <string>

namespace divan {
namespace {

// The one wait of the screens: keys until `take` returns true for one,
// which is returned. A template, so that `take` is called directly.
template <class Take>
Text keysUntil(System& system, const Take& take) {
    while (true) {
        // An empty text: no key yet (as waitKey, with nothing alive across
        // the poll for an exception to clean up).
        const Text key = system.console.pollKey();
        if (!key.empty() && take(key)) return key;
    }
}

}  // namespace

Text runKeys(System& system, Bar bar, const std::vector<KeyRow>& rows) {
    return runKeys(system, bar, rows, [](const Text&) { return false; });
}

Text runKeys(System& system, Bar bar, const std::vector<KeyRow>& rows,
             const std::function<bool(const Text&)>& other) {
    const HelpBar& help = helpBar(bar);
    // The row of each key of the bar, looked up once.
    std::array<const KeyRow*, kMostBarKeys> byKey{};
    if (help.keys.size() > byKey.size())
        throw std::logic_error(std::string(help.name) + " names more keys than a screen takes");
    for (std::size_t i = 0; i < help.keys.size(); ++i) {
        for (const KeyRow& r : rows)
            if (r.key == help.keys[i].key) byKey[i] = &r;
        if (!byKey[i])
            throw std::logic_error(std::string(help.name) + " names a key the screen lacks");
    }
    return keysUntil(system, [&](const Text& key) {
        bool named = false;
        for (std::size_t i = 0; i < help.keys.size(); ++i) {
            if (help.keys[i].key != key) continue;
            named = true;
            if (byKey[i]->act()) return true;
        }
        return !named && other(key);
    });
}

void waitForEsc(System& system) {
    runKeys(system, Bar::escOnly, {{keys::esc, [] { return true; }}});
}

Text waitForEscOrEnter(System& system) {
    return runKeys(system, Bar::escEnter,
                   {{keys::esc, [] { return true; }}, {keys::enter, [] { return true; }}});
}

Text moveHighlight(System& system, const Highlight& highlight, int& item,
                   const std::function<bool(const Text&)>& other) {
    const Highlight& h = highlight;
    h.show(item);
    return keysUntil(system, [&](const Text& key) {
        if (key != h.back && key != h.on) return other(key);
        if (h.hide) h.hide(item);
        item = key == h.back ? (item + h.count - 1) % h.count : (item + 1) % h.count;
        if (h.moved) h.moved(item);
        h.show(item);
        return false;
    });
}

}  // namespace divan
