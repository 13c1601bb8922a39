#include "console/terminal/Tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/EndSignals.h"

namespace divan {
namespace {

// Alternate screen; BDSM reset (ECMA-48 mode 8: the terminal lays cells out
// in the order they come, our page being in screen order already; terminals
// without bidi ignore the unknown mode); application keypad, so that the
// keypad's keys can act as cursor keys once Num Lock is cleared; no
// autowrap, so writing the last cell never scrolls; cursor hidden until the
// first frame says otherwise.
constexpr char kEnter[] = "\x1b[?1049h\x1b[8l\x1b=\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
// Back to what terminals start with: bidi on (BDSM set), numeric keypad,
// autowrap, default colours, visible cursor, main screen.
constexpr char kLeave[] = "\x1b[?2026l\x1b[0m\x1b[?7h\x1b>\x1b[8h\x1b[?25h\x1b[?1049l";

constexpr int kNoteSignals[] = {SIGWINCH, SIGCONT};

// Shared with the signal handlers, so plain globals of async-signal-safe types.
volatile std::sig_atomic_t gActive = 0;
volatile std::sig_atomic_t gEndSignal = 0;
volatile std::sig_atomic_t gNoted = 0;  // a byte may wait in the pipe
termios gSaved{};
termios gRaw{};
int gPipe[2] = {-1, -1};
// The terminal itself, taken at open: our own descriptors of standard input
// and output, so that the terminal is read, written and restored even when
// someone closes those.
int gIn = -1;
int gOut = -1;
struct sigaction gOld[NSIG];

void writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= std::size_t(w);
    }
}

void note(char what) {
    int saved = errno;
    if (gPipe[1] >= 0) {
        ssize_t ignored = ::write(gPipe[1], &what, 1);
        (void)ignored;
        gNoted = 1;
    }
    errno = saved;
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void restoreTerminal() {
    if (!gActive) return;
    writeAll(gOut, kLeave, sizeof kLeave - 1);
    tcsetattr(gIn, TCSANOW, &gSaved);
}

void enterTerminal() {
    tcsetattr(gIn, TCSANOW, &gRaw);
    writeAll(gOut, kEnter, sizeof kEnter - 1);
}

void closeTerminal() {
    for (int* fd : {&gIn, &gOut, &gPipe[0], &gPipe[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void onEnd(int sig) {
    if (gEndSignal != 0) {  // the first one was not acted on: end now
        restoreTerminal();
        _exit(128 + sig);
    }
    gEndSignal = sig;
    note('E');
}

void onNote(int sig) { note(sig == SIGWINCH ? 'W' : 'C'); }

void install(int sig, void (*handler)(int), int flags);

// Ctrl-Z: hand the terminal back in its own mode, stop, and take it again
// when continued.
void onSuspend(int) {
    int saved = errno;
    restoreTerminal();
    signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    install(SIGTSTP, onSuspend, SA_RESTART);
    if (gActive) enterTerminal();
    note('C');
    errno = saved;
}

void onFatal(int sig) {
    restoreTerminal();
    gActive = 0;
    // SA_RESETHAND made the action the default one again: raised on return.
    raise(sig);
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

void installAll() {
    auto save = [](int sig) { sigaction(sig, nullptr, &gOld[sig]); };
    for (int s : endRequestSignals()) save(s), install(s, onEnd, SA_RESTART);
    for (int s : kNoteSignals) save(s), install(s, onNote, SA_RESTART);
    for (int s : faultSignals()) save(s), install(s, onFatal, SA_RESETHAND);
    save(SIGTSTP);
    install(SIGTSTP, onSuspend, SA_RESTART);
}

void uninstallAll() {
    for (int s : endRequestSignals()) sigaction(s, &gOld[s], nullptr);
    for (int s : kNoteSignals) sigaction(s, &gOld[s], nullptr);
    for (int s : faultSignals()) sigaction(s, &gOld[s], nullptr);
    sigaction(SIGTSTP, &gOld[SIGTSTP], nullptr);
}

// Raw input, but Ctrl-Z and Ctrl-\ keep their signals; Ctrl-C comes as a
// key (the front end ends on it where no screen copies); reads return what
// is there (the caller polls first).
termios rawFrom(const termios& t) {
    termios r = t;
    r.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    r.c_oflag &= ~tcflag_t(OPOST);
    r.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | IEXTEN);
    r.c_lflag |= ISIG;
    r.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    r.c_cflag |= CS8;
    r.c_cc[VINTR] = _POSIX_VDISABLE;
    r.c_cc[VMIN] = 0;
    r.c_cc[VTIME] = 0;
    return r;
}

}  // namespace

std::unique_ptr<Tty> Tty::open(std::string* error) {
    auto fail = [error](const char* why) -> std::unique_ptr<Tty> {
        if (error) *error = why;
        return nullptr;
    };
    if (gActive) return fail("the terminal is already in use");
    const bool in = isatty(STDIN_FILENO), out = isatty(STDOUT_FILENO);
    if (!in && !out) return fail("standard input and output are not a terminal");
    if (!in) return fail("standard input is not a terminal");
    if (!out) return fail("standard output is not a terminal");
    const char* term = std::getenv("TERM");
    if (term && std::strcmp(term, "dumb") == 0)
        return fail("the terminal (TERM=dumb) cannot show colours");
    if (tcgetattr(STDIN_FILENO, &gSaved) != 0) return fail("cannot read the terminal's settings");
    gIn = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    gOut = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (gIn < 0 || gOut < 0) {
        closeTerminal();
        return fail("cannot take the terminal");
    }
    if (pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        closeTerminal();
        return fail("cannot create the signal pipe");
    }
    gRaw = rawFrom(gSaved);
    gEndSignal = 0;
    // exit() from anywhere skips the owner's destructor, not this.
    static const bool atExitSet = std::atexit(restoreTerminal) == 0;
    (void)atExitSet;
    installAll();
    if (tcsetattr(gIn, TCSAFLUSH, &gRaw) != 0) {
        uninstallAll();
        closeTerminal();
        return fail("cannot put the terminal into raw mode");
    }
    gActive = 1;
    writeAll(gOut, kEnter, sizeof kEnter - 1);
    return std::unique_ptr<Tty>(new Tty);
}

Tty::~Tty() {
    writeAll(gOut, kLeave, sizeof kLeave - 1);
    tcsetattr(gIn, TCSAFLUSH, &gSaved);
    gActive = 0;
    uninstallAll();
    closeTerminal();
    gEndSignal = 0;
}

int Tty::eventFd() const { return gPipe[0]; }

int Tty::inputFd() const { return gIn; }

Tty::Events Tty::takeEvents() {
    Events e;
    e.endSignal = gEndSignal;
    if (!gNoted) return e;  // spares a read(2) on every idle turn
    gNoted = 0;
    char buf[64];
    ssize_t n;
    while ((n = ::read(gPipe[0], buf, sizeof buf)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == 'W') e.resized = true;
            if (buf[i] == 'C') e.resumed = true;
        }
    }
    if (e.resumed) enterTerminal();  // the shell may have changed the modes meanwhile
    e.endSignal = gEndSignal;
    return e;
}

bool Tty::size(int& rows, int& columns) const {
    winsize ws{};
    if (ioctl(gOut, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
    rows = ws.ws_row;
    columns = ws.ws_col;
    return true;
}

bool Tty::write(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        ssize_t w = ::write(gOut, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            pollfd out{gOut, POLLOUT, 0};
            ::poll(&out, 1, 100);
            continue;
        }
        if (w <= 0) return false;
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

}  // namespace divan
