// The reader in a text terminal: the shown page in 24-bit colour and the
// Unicode of the display code page, keys decoded from the terminal's escape
// sequences.
#pragma once

#include <memory>
#include <string>

#include "console/Console.h"

namespace divan {

// Takes over the terminal on standard input and output until destroyed.
// nullptr and a reason in `error` when they are not a terminal. While the
// terminal is smaller than 80 x 25 it shows a request to enlarge it, and
// keys typed meanwhile are dropped. Ctrl-C, SIGTERM and SIGHUP end the
// reader: the next pump throws SystemEnd{128 + signal}.
std::unique_ptr<FrontEnd> makeTerminalFrontEnd(std::string* error);

// What a terminal of `rows` x `columns` shows while it is too small: the
// request, word-wrapped to the width, from the top left.
std::string sizeMessage(int rows, int columns);

}  // namespace divan
