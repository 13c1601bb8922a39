// The reader stand-in of a child process on a terminal: the real front end
// and clock, a cleared page, and the process's end.
#pragma once

#include <unistd.h>

#include <string>

#include "console/Console.h"
#include "console/terminal/Terminal.h"

namespace divan {

// Takes the terminal, runs `body` on the console and ends the process with
// the code it returns (or the code the console ended the system with),
// after the front end has handed the terminal back; 90 when the terminal
// cannot be taken.
template <class Body>
[[noreturn]] void runOnTerminal(Body body) {
    std::string error;
    auto frontEnd = makeTerminalFrontEnd(&error);
    if (!frontEnd) _exit(90);
    auto clock = makeRealClock();
    int code = 91;
    {
        Console c(frontEnd.get(), clock.get());
        c.clearPage();
        try {
            code = body(c);
        } catch (const SystemEnd& end) {
            code = end.exitCode;
        }
    }
    frontEnd.reset();
    _exit(code);
}

}  // namespace divan
