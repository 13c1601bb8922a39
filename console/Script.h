// The script mode's key source: a list of keys and idle polls that a
// headless front end hands to the console whenever it polls.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/Console.h"

namespace divan {

struct ScriptItem {
    Text key;      // delivered when idle == 0
    int idle = 0;  // polls that find no key
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Tokens separated by white space: key names (Up Down Left Right PgUp PgDn
// Home End Ins Del F1..F12 Enter Esc Backspace Tab Space Ctrl-C), "quoted
// text" on one line, typed character by character (a quote and a backslash
// written \" and \\; a UTF-8 character beyond ASCII is one key of its bytes,
// as typed on the user's own layout), idle:N; # starts a comment to the
// line's end.
// Throws ScriptError naming the line and the token.
std::deque<ScriptItem> parseScript(std::string_view script);

// Thrown out of pump() when the script is used up.
struct ScriptEnd {};

// Pre: keys are consumed only by pollKey (the console pumps only there when
// the queue is empty); waits and tones take no real time with a virtual clock.
class ScriptFrontEnd final : public FrontEnd {
public:
    explicit ScriptFrontEnd(std::deque<ScriptItem> items) : items_(std::move(items)) {}
    void pump(Console& console, double seconds) override;
    bool exhausted() const { return items_.empty(); }

private:
    std::deque<ScriptItem> items_;
};

}  // namespace divan
