// The controlling terminal in the reader's mode, and the guarantee that it
// comes back: raw input, the alternate screen, no autowrap, no bidi of the
// terminal's own, hidden cursor. Restored on destruction, around a suspend
// (Ctrl-Z), and on a fatal signal (in the handler, before the signal is
// raised again). The signals that ask the reader to end (console/EndSignals.h)
// are only noted: the owner ends the program through its normal path; a
// second one before that ends it at once, the terminal handed back first.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace divan {

class Tty {
public:
    // nullptr and a reason when standard input and output are not a terminal
    // or another Tty is open.
    static std::unique_ptr<Tty> open(std::string* error);
    ~Tty();
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    struct Events {
        int endSignal = 0;  // one of endRequestSignals(), 0 if none
        bool resized = false;
        bool resumed = false;  // the terminal was handed back: redraw all
    };
    // Readable whenever an event is waiting.
    int eventFd() const;
    // The terminal's input: a descriptor of its own, taken from standard
    // input at open (as output and the restoring are taken from standard
    // output), so closing those does not cut the reader off its terminal.
    int inputFd() const;
    Events takeEvents();

    // Rows and columns; false when the terminal does not tell.
    bool size(int& rows, int& columns) const;
    // Writes all of `bytes`, normally in one write(2). False when the
    // terminal is gone.
    bool write(std::string_view bytes);

private:
    Tty() = default;
};

}  // namespace divan
