// The reader in a text terminal: the shown page in the colours the terminal
// can show and the Unicode of the display code page, keys decoded from the
// terminal's escape sequences.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "console/terminal/Presenter.h"

namespace divan {

// Turns a logical-order UTF-8 line of Persian into display bytes in screen
// order, shaped as the reader's own texts are (the reader passes its encoder;
// it may throw). The terminal writes its notice with it.
using PersianShaper = std::function<Text(const std::string& utf8)>;

struct TerminalOptions {
    // --colors; without it, colourModeFor(COLORTERM, TERM).
    std::optional<ColourMode> colours;
    // Without it the too-small notice is in English only.
    PersianShaper shapePersian;
};

// Takes over the terminal on standard input and output until destroyed.
// nullptr and a reason in `error` when they are not a terminal.
// - The page stands in the middle of the terminal; only cells that look
//   different from the last frame are rewritten, in one write per present.
//   Blinking is the terminal's (SGR 5), so an idle reader wakes only every 0.1 s.
// - While the terminal is smaller than 80 x 25 it shows a request to enlarge
//   it, in Persian and English, and keys typed meanwhile are dropped: the
//   reader is not seen.
// - The keypad is put in application mode: its digit keys give digits until
//   Console::clearNumLock, and the PC keypad's cursor keys after it (8 up,
//   2 down, 4 left, 6 right, 7 Home, 1 End, 9 PgUp, 3 PgDn, 0 Ins, . Del).
//   With the keyboard's own Num Lock off they send cursor keys anyway.
// - Tones: the bell (BEL) for the first audible tone of a series (tones less
//   than 0.25 s apart); the terminal has no pitch or length.
// - Ctrl-C, SIGINT, SIGTERM and SIGHUP end the reader: the next pump throws
//   SystemEnd{128 + signal}. Ctrl-C is read as a key first: on a poem page
//   it copies the poem (Console::copyText, sent to the terminal's clipboard
//   with OSC 52) instead. Ctrl-Z hands the terminal back until resumed.
std::unique_ptr<FrontEnd> makeTerminalFrontEnd(std::string* error,
                                               const TerminalOptions& options = {});

// What a terminal of `rows` x `columns` shows while it is too small: the
// request and how to leave, in Persian (when `shape` is given) and then
// English, each line word-wrapped to the width and centred; English alone
// when both do not fit.
std::string sizeMessage(int rows, int columns, const PersianShaper& shape = {});

// Empty when the locale's character set is UTF-8 (what the terminal front end
// writes), else a message that says so and what to do.
std::string localeProblem();

// OSC 52: puts `utf8` on the clipboard of a terminal that allows it.
std::string clipboardSequence(std::string_view utf8);

}  // namespace divan
