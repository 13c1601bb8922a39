// Keeps what SDL and the libraries it loads (X11, Wayland, ALSA, PulseAudio)
// print while they start off the user's terminal: standard error goes to
// /dev/null for the guard's lifetime. Pre: no other thread writes to it then.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace divan {

class QuietStandardError {
public:
    QuietStandardError() {
        saved_ = dup(STDERR_FILENO);
        int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
        if (sink >= 0) close(sink);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace divan
