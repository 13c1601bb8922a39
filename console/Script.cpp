#include "console/Script.h"

#include <cctype>
#include <map>

#include "console/CodePage.h"
#include "console/Escape.h"

namespace divan {
namespace {

const std::map<std::string, Text, std::less<>>& keyNames() {
    static const std::map<std::string, Text, std::less<>> names = [] {
        std::map<std::string, Text, std::less<>> m = {{"Up", keys::up},
                                                      {"Down", keys::down},
                                                      {"Left", keys::left},
                                                      {"Right", keys::right},
                                                      {"PgUp", keys::pgUp},
                                                      {"PgDn", keys::pgDn},
                                                      {"Home", keys::home},
                                                      {"End", keys::end},
                                                      {"Ins", keys::ins},
                                                      {"Del", keys::del},
                                                      {"Enter", keys::enter},
                                                      {"Esc", keys::esc},
                                                      {"Backspace", keys::backspace},
                                                      {"Tab", keys::tab},
                                                      {"Space", Text(" ")},
                                                      {"Ctrl-C", keys::ctrlC}};
        for (int n = 1; n <= 12; ++n) m["F" + std::to_string(n)] = keys::function(n);
        return m;
    }();
    return names;
}

// The token as the message shows it: its first 40 bytes, its control
// characters (a NUL among them) written out.
[[noreturn]] void fail(int line, std::string_view token, std::string_view why) {
    constexpr std::size_t kShown = 40;
    const std::string shown =
        escapeControls(token.substr(0, kShown)) + (token.size() > kShown ? "..." : "");
    throw ScriptError("script line " + std::to_string(line) + ", token " + shown + ": " +
                      std::string(why));
}

}  // namespace

std::deque<ScriptItem> parseScript(std::string_view s) {
    std::deque<ScriptItem> items;
    int line = 1;
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#') {  // comment to the end of the line
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (c == '"') {
            // A string ends on its own line: a keyboard types no line feed.
            std::size_t start = i++;
            bool closed = false;
            while (i < s.size() && s[i] != '\n') {
                char d = s[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < s.size() && s[i] != '\n') d = s[i++];
                if (static_cast<unsigned char>(d) >= 128) {
                    // A character beyond ASCII is typed as the front ends deliver
                    // text input: one key of its UTF-8 bytes.
                    std::size_t n = utf8CharacterLength(s.substr(i - 1));
                    if (n == 0) fail(line, s.substr(start, i - start), "malformed UTF-8");
                    items.push_back({Text(s.substr(i - 1, n))});
                    i += n - 1;
                    continue;
                }
                if (static_cast<unsigned char>(d) == 127 || static_cast<unsigned char>(d) < 32)
                    fail(line, s.substr(start, i - start), "a control character cannot be typed");
                items.push_back({Text(1, d)});
            }
            if (!closed)
                fail(line, s.substr(start, std::min<std::size_t>(i - start, 20)),
                     "unclosed string");
            continue;
        }
        std::size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::string_view token = s.substr(start, i - start);
        if (token.rfind("idle:", 0) == 0) {
            std::string_view n = token.substr(5);
            if (n.empty() || n.size() > 9 ||
                n.find_first_not_of("0123456789") != std::string_view::npos)
                fail(line, token, "idle needs a count of 1 to 9 digits");
            if (int count = std::stoi(std::string(n)); count > 0) items.push_back({{}, count});
            continue;
        }
        auto it = keyNames().find(token);
        if (it == keyNames().end()) fail(line, token, "unknown key name");
        items.push_back({it->second});
    }
    return items;
}

void ScriptFrontEnd::pump(Console& console, double) {
    if (items_.empty()) throw ScriptEnd{};
    ScriptItem& item = items_.front();
    if (item.idle > 0) {
        if (--item.idle == 0) items_.pop_front();
        return;
    }
    console.pushKey(std::move(item.key));
    items_.pop_front();
}

}  // namespace divan
