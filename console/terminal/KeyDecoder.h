// Terminal input bytes to console key texts. No I/O: the caller feeds the
// bytes it read and the time it read them, and collects the keys.
//
// Understood: printable ASCII; a UTF-8 character (its bytes are one key
// text); CR and LF as Enter (13); DEL and ^H as Backspace (8); Tab; Ctrl-C
// (3); Esc once no byte followed it within the timeout (two Escs in a row are
// two keys); the xterm, VT220, rxvt and Linux console spellings of the
// cursor, editing and function keys, with any modifier dropped; the
// application keypad (SS3 j..y, M). Everything else (other control bytes,
// malformed UTF-8, Alt + a key, unknown or unfinished sequences) is swallowed
// whole and never shows as characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Text.h"

namespace divan {

enum class ParseResult {
    accepted,  // `length` bytes form `key`
    rejected,  // `length` bytes are not a key: swallow them
    needMore,  // a prefix of a longer sequence: wait for more bytes (or the timeout)
};

struct Parsed {
    ParseResult result = ParseResult::needMore;
    std::size_t length = 0;
    Text key;
};

// Parses the key at the start of `bytes` (non-empty). `keypadAsCursor`: the
// application keypad's digit keys act as cursor keys (Num Lock cleared).
Parsed parseKey(std::string_view bytes, bool keypadAsCursor);

class KeyDecoder {
public:
    // A lone Esc (or an unfinished sequence) is settled when no further byte
    // came within `escTimeout` seconds.
    explicit KeyDecoder(double escTimeout = 0.05) : escTimeout_(escTimeout) {}

    void setKeypadAsCursor(bool on) { keypadAsCursor_ = on; }

    // Bytes read at time `now` (seconds on any monotonic scale). Appends the
    // keys they complete to `keys`.
    void feed(std::string_view bytes, double now, std::vector<Text>& keys);
    // No byte arrived up to `now`: settles a pending sequence once timed out.
    void tick(double now, std::vector<Text>& keys);
    // When tick() should next be called, if a sequence is pending.
    std::optional<double> deadline() const;

private:
    void drain(std::vector<Text>& keys);

    double escTimeout_;
    bool keypadAsCursor_ = false;
    std::string pending_;
    double pendingSince_ = 0;
};

}  // namespace divan
