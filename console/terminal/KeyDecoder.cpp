#include "console/terminal/KeyDecoder.h"

#include "console/CodePage.h"

namespace divan {
namespace {

constexpr char kEsc = '\x1b';

bool isParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

Parsed accept(std::size_t length, Text key) {
    return {ParseResult::accepted, length, std::move(key)};
}
Parsed reject(std::size_t length) { return {ParseResult::rejected, length, {}}; }
Parsed needMore() { return {}; }

// The first number of a parameter string ("" or "1;5" -> 1); -1 when absent.
int firstNumber(std::string_view params) {
    int n = -1;
    for (char c : params) {
        if (c < '0' || c > '9') break;
        n = (n < 0 ? 0 : n * 10) + (c - '0');
        if (n > 9999) return -1;
    }
    return n;
}

// The VT220 editing and function keys, CSI n ~ (rxvt ends modified ones in
// $ ^ @ instead; the modifier is dropped either way): 1-8 the editing keys,
// 11-15, 17-21 and 23-24 the function keys, in runs that skip 16 and 22.
Text tildeKey(int n) {
    static const Text editing[] = {keys::home, keys::ins,  keys::del,  keys::end,
                                   keys::pgUp, keys::pgDn, keys::home, keys::end};
    if (n >= 1 && n <= 8) return editing[n - 1];
    if (n >= 11 && n <= 15) return keys::function(n - 10);
    if (n >= 17 && n <= 21) return keys::function(n - 11);
    if (n >= 23 && n <= 24) return keys::function(n - 12);
    return {};
}

// Finals shared by CSI and SS3: cursor keys (rxvt gives shifted ones in
// lower case), Home/End, F1-F4.
Text cursorOrFunction(char final) {
    static const Text arrows[] = {keys::up, keys::down, keys::right, keys::left};
    if (final >= 'A' && final <= 'D') return arrows[final - 'A'];
    if (final >= 'a' && final <= 'd') return arrows[final - 'a'];
    if (final >= 'P' && final <= 'S') return keys::function(final - 'P' + 1);
    if (final == 'H') return keys::home;
    if (final == 'F') return keys::end;
    return {};
}

// The application keypad (SS3 M, X, j..y): M is Enter, X is =, and the
// finals j..y are the key's own character plus 0x40 (* + , - . / and the
// digits). Without Num Lock the digits and the point are the PC keypad's
// cursor and editing keys (its 5 gives none).
Text keypadKey(char final, bool asCursor) {
    static const Text cursorKeys[] = {keys::ins, keys::end,   keys::down, keys::pgDn, keys::left,
                                      {},        keys::right, keys::home, keys::up,   keys::pgUp};
    if (asCursor && final >= 'p' && final <= 'y') return cursorKeys[final - 'p'];
    if (asCursor && final == 'n') return keys::del;
    if (final == 'M') return keys::enter;
    if (final == 'X') return "=";
    if (final >= 'j' && final <= 'y') return Text(1, char(final - 0x40));
    return {};
}

Parsed parseCsi(std::string_view b) {
    if (b.size() == 2) return needMore();
    if (b[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A..E
        if (b.size() == 3) return needMore();
        unsigned char c = b[3];
        if (c >= 'A' && c <= 'E') return accept(4, keys::function(c - 'A' + 1));
        return isFinal(c) || isIntermediate(c) || isParameter(c) ? reject(4) : reject(3);
    }
    std::size_t i = 2;
    while (i < b.size() && isParameter(b[i])) ++i;
    std::string_view params = b.substr(2, i - 2);
    // '$' is an intermediate byte, but rxvt ends its shifted editing keys with it.
    bool rxvtShifted = i < b.size() && b[i] == '$' && !params.empty() && params.front() >= '0' &&
                       params.front() <= '9';
    if (!rxvtShifted) {
        while (i < b.size() && isIntermediate(b[i])) ++i;
    }
    if (i == b.size()) return needMore();
    unsigned char final = b[i];
    if (!rxvtShifted && !isFinal(final)) return reject(i);  // broken: swallow up to the odd byte
    std::size_t length = i + 1;
    bool privateReply = !params.empty() && !(params.front() >= '0' && params.front() <= ';');
    if (privateReply || i != 2 + params.size()) return reject(length);
    Text key = (final == '~' || final == '^' || final == '@' || final == '$')
                   ? tildeKey(firstNumber(params))
                   : cursorOrFunction(char(final));
    return key.empty() ? reject(length) : accept(length, std::move(key));
}

Parsed parseSs3(std::string_view b, bool keypadAsCursor) {
    std::size_t i = 2;
    while (i < b.size() && isParameter(b[i])) ++i;  // old xterms put a modifier here
    if (i == b.size()) return needMore();
    unsigned char final = b[i];
    if (!isFinal(final)) return reject(i);
    Text key = cursorOrFunction(char(final));
    if (key.empty()) key = keypadKey(char(final), keypadAsCursor);
    return key.empty() ? reject(i + 1) : accept(i + 1, std::move(key));
}

// One UTF-8 character: its bytes are the key text, as the front ends deliver
// a character typed on the user's own layout. Overlong forms, surrogates and
// code points beyond U+10FFFF are not characters.
Parsed parseUtf8(std::string_view b) {
    const unsigned char lead = b[0];
    const std::size_t length = utf8LengthOfLead(lead);
    if (length == 0) return reject(1);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == b.size()) return needMore();
        if (!utf8ByteFits(lead, i, static_cast<unsigned char>(b[i])))
            return reject(i);  // the odd byte starts afresh
    }
    return accept(length, Text(b.substr(0, length)));
}

}  // namespace

Parsed parseKey(std::string_view b, bool keypadAsCursor) {
    unsigned char c = b[0];
    if (c == kEsc) {
        if (b.size() == 1) return needMore();
        unsigned char next = b[1];
        if (next == kEsc) return accept(1, keys::esc);  // Esc typed twice
        if (next == '[') return parseCsi(b);
        if (next == 'O') return parseSs3(b, keypadAsCursor);
        if (next >= 0x80) {  // Alt + a character of the user's layout
            Parsed p = parseUtf8(b.substr(1));
            if (p.result == ParseResult::needMore) return p;
            return reject(p.result == ParseResult::accepted ? 1 + p.length : 1);
        }
        return reject(2);  // Alt + a key: not a console key
    }
    if (c == '\r' || c == '\n') return accept(1, keys::enter);
    if (c == '\b' || c == 0x7F) return accept(1, keys::backspace);
    if (c == '\t') return accept(1, keys::tab);
    if (c == 0x03) return accept(1, keys::ctrlC);
    if (c >= 0x20 && c < 0x7F) return accept(1, Text(1, char(c)));
    if (c >= 0x80) return parseUtf8(b);
    return reject(1);  // other control bytes
}

void KeyDecoder::feed(std::string_view bytes, double now, std::vector<Text>& keys) {
    if (bytes.empty()) return;
    tick(now, keys);
    pending_.append(bytes);
    pendingSince_ = now;
    drain(keys);
    // Nothing a keyboard sends is this long; never let a stray stream pile up.
    if (pending_.size() > 256) pending_.clear();
}

void KeyDecoder::tick(double now, std::vector<Text>& keys) {
    if (pending_.empty() || now - pendingSince_ < escTimeout_) return;
    // A lone Esc is the Esc key; an unfinished sequence is swallowed.
    if (pending_.size() == 1 && pending_[0] == kEsc) keys.push_back(keys::esc);
    pending_.clear();
}

std::optional<double> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return pendingSince_ + escTimeout_;
}

void KeyDecoder::drain(std::vector<Text>& keys) {
    std::size_t used = 0;
    while (used < pending_.size()) {
        Parsed p = parseKey(std::string_view(pending_).substr(used), keypadAsCursor_);
        if (p.result == ParseResult::needMore) break;
        if (p.result == ParseResult::accepted && !p.key.empty()) keys.push_back(std::move(p.key));
        used += p.length;
    }
    pending_.erase(0, used);
}

}  // namespace divan
