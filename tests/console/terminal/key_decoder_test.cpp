#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/KeyDecoder.h"

namespace divan {
namespace {

// Bytes as C escapes, so a failing case names what it fed.
std::string shown(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

std::string shown(const std::vector<Text>& keys) {
    std::string out = "[";
    for (const Text& k : keys) out += (out.size() > 1 ? " " : "") + shown(k);
    return out + "]";
}

struct Read {
    std::string bytes;
    double at = 0;  // seconds
};

struct Case {
    std::vector<Read> reads;
    std::vector<Text> keys;
    double quietUntil = 1.0;  // time of the last tick, after the reads
    bool keypadAsCursor = false;
};

Text ch(char c) { return Text(1, c); }

TEST(KeyDecoder, BytesGiveConsoleKeyTexts) {
    const Text f1 = keys::function(1), f4 = keys::function(4), f5 = keys::function(5),
               f10 = keys::function(10), f11 = keys::function(11), f12 = keys::function(12);
    const std::vector<Case> cases = {
        // Plain keys.
        {{{"aZ~ 5"}}, {ch('a'), ch('Z'), ch('~'), ch(' '), ch('5')}},
        {{{"\r\n"}}, {keys::enter, keys::enter}},
        {{{"\x7f\b\t"}}, {keys::backspace, keys::backspace, keys::tab}},
        // Cursor and editing keys in their common spellings.
        {{{"\x1b[A\x1b[B\x1b[C\x1b[D"}}, {keys::up, keys::down, keys::right, keys::left}},
        {{{"\x1bOA\x1bOB\x1bOC\x1bOD"}}, {keys::up, keys::down, keys::right, keys::left}},
        {{{"\x1b[H\x1b[F\x1bOH\x1bOF"}}, {keys::home, keys::end, keys::home, keys::end}},
        {{{"\x1b[1~\x1b[2~\x1b[3~\x1b[4~"}}, {keys::home, keys::ins, keys::del, keys::end}},
        {{{"\x1b[5~\x1b[6~\x1b[7~\x1b[8~"}}, {keys::pgUp, keys::pgDn, keys::home, keys::end}},
        // Function keys.
        {{{"\x1bOP\x1bOQ\x1bOR\x1bOS"}}, {f1, keys::function(2), keys::function(3), f4}},
        {{{"\x1b[11~\x1b[14~\x1b[15~\x1b[17~"}}, {f1, f4, f5, keys::f6}},
        {{{"\x1b[21~\x1b[23~\x1b[24~"}}, {f10, f11, f12}},
        // The runs of function keys skip 16 and 22; 9 and 10 are no key.
        {{{"\x1b[12~\x1b[13~\x1b[16~\x1b[18~\x1b[19~\x1b[20~\x1b[22~\x1b[9~\x1b[10~"}},
         {keys::function(2), keys::function(3), keys::function(7), keys::function(8),
          keys::function(9)}},
        {{{"\x1b[[A\x1b[[E"}}, {f1, f5}},  // the Linux console
        // Modifiers give the plain key.
        {{{"\x1b[1;5A\x1b[1;2D\x1b[5;3~\x1b[1;2P\x1b[15;6~"}},
         {keys::up, keys::left, keys::pgUp, f1, f5}},
        {{{"\x1b[2$\x1b[3^\x1b[a"}}, {keys::ins, keys::del, keys::up}},  // rxvt
        {{{"\x1b[b\x1b[c\x1b[d\x1bOa\x1bOd"}},
         {keys::down, keys::right, keys::left, keys::up, keys::left}},
        // Several keys in one read.
        {{{"\x1b[Aq\x1b[B"}}, {keys::up, ch('q'), keys::down}},
        // A lone Esc: the key once no byte followed in time.
        {{{"\x1b", 0.0}}, {keys::esc}, 0.06},
        {{{"\x1b", 0.0}}, {}, 0.04},
        {{{"\x1b\x1b", 0.0}}, {keys::esc, keys::esc}, 0.06},
        {{{"\x1b\x1b[A"}}, {keys::esc, keys::up}},
        // Sequences split over reads, inside and after the timeout.
        {{{"\x1b", 0.0}, {"[A", 0.01}}, {keys::up}},
        {{{"\x1b[", 0.0}, {"1;5", 0.01}, {"C", 0.02}}, {keys::right}},
        {{{"\x1b", 0.0}, {"[A", 0.2}}, {keys::esc, ch('['), ch('A')}},
        {{{"\x1b[1;", 0.0}, {"a", 0.2}}, {ch('a')}},
        // Unknown or broken sequences vanish whole.
        {{{"\x1b[200~x\x1b[201~"}}, {ch('x')}},
        {{{"\x1b[?1;2c\x1b[25~\x1b[1;2Zy"}}, {ch('y')}},
        {{{"\x1bx\x1b\r"}}, {}},  // Alt + a key
        {{{"\x1b[1\x01z"}}, {ch('z')}},
        {{{"\x1b[1 q\x1bOE"}}, {}},
        // Control bytes are not keys, but Ctrl-C is.
        {{{std::string("\0\x01\x1f", 3)}}, {}},
        {{{"\x03"}}, {keys::ctrlC}},
        // A UTF-8 character is one key text, also split over reads; malformed
        // bytes vanish, and so does Alt with a character.
        {{{"a\xd8\xa7\xe2\x80\x8c"
           "b"}},
         {ch('a'), "\xd8\xa7", "\xe2\x80\x8c", ch('b')}},
        {{{"\xd8", 0.0},
          {"\xa7"
           "c",
           0.01}},
         {"\xd8\xa7", ch('c')}},
        {{{"\xf0\x9f", 0.0}, {"\x98\x80", 0.01}}, {"\xf0\x9f\x98\x80"}},
        {{{"\xdb\xb1\xdb\xb2"}}, {"\xdb\xb1", "\xdb\xb2"}},
        {{{"\xd8", 0.0}}, {}, 0.06},
        {{{"\xd8", 0.0}, {"x", 0.2}}, {ch('x')}},
        {{{"\xd8"
           "x\xa7\xc0\xaf\xed\xa0\x80\xf5\x80y"}},
         {ch('x'), ch('y')}},
        {{{"\xe0\x80\x80\xf4\x90\x80\x80z"}}, {ch('z')}},
        {{{"\x1b\xd8\xa7"
           "d"}},
         {ch('d')}},
        {{{"\x1b\xd8", 0.0},
          {"\xa7"
           "e",
           0.01}},
         {ch('e')}},
        // The application keypad: digits with Num Lock, cursor keys without.
        {{{"\x1bOp\x1bOt\x1bOy\x1bOn\x1bOM\x1bOk"}},
         {ch('0'), ch('4'), ch('9'), ch('.'), keys::enter, ch('+')}},
        {{{"\x1bOj\x1bOl\x1bOm\x1bOo\x1bOX\x1bOu"}},
         {ch('*'), ch(','), ch('-'), ch('/'), ch('='), ch('5')}},
        {{{"\x1bOx\x1bOr\x1bOt\x1bOv\x1bOw\x1bOq\x1bOy\x1bOs\x1bOp\x1bOn\x1bOu\x1bOM"}},
         {keys::up, keys::down, keys::left, keys::right, keys::home, keys::end, keys::pgUp,
          keys::pgDn, keys::ins, keys::del, keys::enter},
         1.0,
         true},
        {{{"\x1bOj\x1bOo\x1bOX"}}, {ch('*'), ch('/'), ch('=')}, 1.0, true},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        decoder.setKeypadAsCursor(c.keypadAsCursor);
        std::vector<Text> got;
        std::string fed;
        for (const Read& r : c.reads) {
            decoder.feed(r.bytes, r.at, got);
            fed += "{" + shown(r.bytes) + " @" + std::to_string(r.at) + "}";
        }
        decoder.tick(c.quietUntil, got);
        EXPECT_EQ(shown(got), shown(c.keys)) << "fed " << fed << " quiet until " << c.quietUntil;
    }
}

TEST(KeyDecoder, DeadlineOnlyWhileASequenceIsPending) {
    KeyDecoder decoder(0.05);
    std::vector<Text> got;
    EXPECT_FALSE(decoder.deadline());
    decoder.feed("\x1b", 2.0, got);
    ASSERT_TRUE(decoder.deadline());
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 2.05);
    decoder.feed("[", 2.01, got);
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 2.06) << "each byte restarts the wait";
    decoder.feed("B", 2.02, got);
    EXPECT_FALSE(decoder.deadline());
    EXPECT_EQ(shown(got), shown(std::vector<Text>{keys::down}));
}

}  // namespace
}  // namespace divan
