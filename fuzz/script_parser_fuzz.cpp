// libFuzzer harness: the script mode's parser on raw bytes. It either
// refuses the script with a ScriptError or gives keys that the script spelt:
// every key a non-empty text no longer than the script, every idle run
// positive.
#include <cstdint>
#include <string_view>

#include "console/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), size);
    try {
        for (const divan::ScriptItem& item : divan::parseScript(script)) {
            if (item.idle < 0) __builtin_trap();
            if (item.idle == 0 && (item.key.empty() || item.key.size() > size)) __builtin_trap();
        }
    } catch (const divan::ScriptError& e) {
        if (std::string_view(e.what()).empty()) __builtin_trap();  // it names line and token
    }
    return 0;
}
