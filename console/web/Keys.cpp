#include "console/web/Keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace divan {
namespace {

struct NamedKey {
    std::string_view name;
    const Text* text;
};

const std::array<NamedKey, 15>& namedKeys() {
    static const std::array<NamedKey, 15> table = {{
        {"ArrowUp", &keys::up},
        {"ArrowDown", &keys::down},
        {"ArrowLeft", &keys::left},
        {"ArrowRight", &keys::right},
        {"PageUp", &keys::pgUp},
        {"PageDown", &keys::pgDn},
        {"Home", &keys::home},
        {"End", &keys::end},
        {"Insert", &keys::ins},
        {"Delete", &keys::del},
        {"Enter", &keys::enter},
        {"Escape", &keys::esc},
        {"Backspace", &keys::backspace},
        {"Tab", &keys::tab},
        // Ctrl+C, the copy button and the keyboard's own Copy key.
        {"Copy", &keys::ctrlC},
    }};
    return table;
}

// F1 .. F12, or 0.
int functionNumber(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return key[1] != '0' && n >= 1 && n <= 12 ? n : 0;
}

Text namedKey(std::string_view key) {
    for (const NamedKey& k : namedKeys())
        if (k.name == key) return *k.text;
    if (int n = functionNumber(key)) return keys::function(n);
    return {};
}

// The keypad's digits and point as the cursor and page keys they double as.
Text keypadNavigation(std::string_view code) {
    static const std::array<std::pair<std::string_view, const Text*>, 11> table = {{
        {"Numpad8", &keys::up},
        {"Numpad2", &keys::down},
        {"Numpad4", &keys::left},
        {"Numpad6", &keys::right},
        {"Numpad9", &keys::pgUp},
        {"Numpad3", &keys::pgDn},
        {"Numpad7", &keys::home},
        {"Numpad1", &keys::end},
        {"Numpad0", &keys::ins},
        {"NumpadDecimal", &keys::del},
        {"Numpad5", nullptr},
    }};
    for (const auto& [name, text] : table)
        if (name == code) return text ? *text : Text{};
    return {};
}

bool isKeypadDigitOrPoint(std::string_view code) {
    return code == "NumpadDecimal" ||
           (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9');
}

bool isPrintableAscii(std::string_view key) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
           static_cast<unsigned char>(key[0]) < 127;
}

}  // namespace

const std::vector<std::string>& browserKeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const NamedKey& k : namedKeys()) out.emplace_back(k.name);
        for (int n = 1; n <= 12; ++n) out.push_back("F" + std::to_string(n));
        return out;
    }();
    return names;
}

Text browserKey(std::string_view key, std::string_view code, bool numLockCleared) {
    if (isKeypadDigitOrPoint(code)) {
        // With the host's Num Lock on, `key` is the digit or point typed.
        if (numLockCleared || !isPrintableAscii(key)) return keypadNavigation(code);
        return Text(key);
    }
    if (Text text = namedKey(key); !text.empty()) return text;
    // The keypad's other keys (+, -, *, /) type their character.
    if (code.substr(0, 6) == "Numpad" && isPrintableAscii(key)) return Text(key);
    return {};
}

}  // namespace divan
