// The real front end on a pseudo-terminal: it takes the terminal, shows the
// page, decodes keys, and hands the terminal back in its own mode however
// the reader ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "console/Console.h"
#include "console/terminal/Terminal.h"
#include "tests/console/terminal/TerminalChild.h"

namespace divan {
namespace {

// The reader stand-in run in the child: shows "ready", ends on Esc with 0,
// on 'q' with the last byte of the key before it, on 's' with a crash; 'c'
// closes its standard input and output and goes on; after 'p' (a poem page)
// Ctrl-C copies a word.
[[noreturn]] void childReader() {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    runOnTerminal([](Console& c) {
        c.writeText("ready");
        Text previous;
        bool poemPage = false;
        for (;;) {
            Text key = c.pollKey();
            if (key.empty()) continue;
            if (key == keys::esc) return 0;
            if (key == "q") return previous.empty() ? 92 : int((unsigned char)previous.back());
            if (key == "s") raise(SIGSEGV);
            if (key == "p") poemPage = true;
            if (key == keys::ctrlC && poemPage) c.copyText("سلام");
            if (key == "c") {
                close(STDIN_FILENO);
                close(STDOUT_FILENO);
                c.writeText("closed");  // still shown
            }
            previous = key;
        }
    });
}

struct PtyRun {
    int status = 0;
    std::string output;
    termios after{};
    bool ended = false;
};

// How the terminal ends: as the reader ends, or hung up by the other side
// (the master closed) with no signal reaching the reader.
enum class End { byReader, hungUpWithoutSignal };

// `sent`, when not 0, is the signal sent to the reader once it shows "ready"
// and has been given `typed`.
PtyRun runOnPty(const std::string& typed, End end = End::byReader, int sent = 0) {
    PtyRun run;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
    std::string slaveName = ptsname(master);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(master, TIOCSWINSZ, &ws);
    int keep = open(slaveName.c_str(), O_RDWR | O_NOCTTY);  // lets us read the modes after
    pid_t child = fork();
    if (child == 0) {
        close(master);  // the terminal's other side is the test's alone
        close(keep);
        setsid();
        int slave = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        if (end == End::hungUpWithoutSignal) {
            // A shell that ignores HUP leads the session and waits for the
            // reader: the kernel signals the session's leader only.
            signal(SIGHUP, SIG_IGN);
            pid_t reader = fork();
            if (reader == 0) childReader();
            int status = 0;
            waitpid(reader, &status, 0);
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
        }
        childReader();
    }
    bool typedYet = false;
    // A guard against a hung child, not a measure of speed.
    for (int turn = 0; turn < 400 && !run.ended; ++turn) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buf[4096];
            ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) run.output.append(buf, std::size_t(n));
        }
        if (!typedYet && run.output.find("ready") != std::string::npos) {
            ssize_t w = write(master, typed.data(), typed.size());
            (void)w;
            typedYet = true;
            if (sent != 0) kill(child, sent);
            if (end == End::hungUpWithoutSignal) {
                close(master);
                master = -1;
            }
        }
        if (master < 0) {
            usleep(50000);
            run.ended = waitpid(child, &run.status, WNOHANG) == child;
            continue;
        }
        run.ended = waitpid(child, &run.status, WNOHANG) == child;
    }
    if (!run.ended) {
        kill(-child, SIGKILL);  // its whole process group: the reader too
        waitpid(child, &run.status, 0);
    }
    for (; master >= 0;) {  // what the child wrote last
        pollfd p{master, POLLIN, 0};
        char buf[4096];
        ssize_t n = poll(&p, 1, 0) > 0 ? read(master, buf, sizeof buf) : 0;
        if (n <= 0) break;
        run.output.append(buf, std::size_t(n));
    }
    tcgetattr(keep, &run.after);
    close(keep);
    if (master >= 0) close(master);
    return run;
}

TEST(TerminalOnPty, TakesAndRestoresTheTerminalOnEveryEnd) {
    struct Case {
        const char* name;
        std::string typed;
        int exitCode;  // -1: killed by `signal`
        int signal;
        int sent = 0;  // a signal sent from outside after the keys
    };
    const Case cases[] = {
        {"Esc alone, after its timeout", "\x1b", 0, 0},
        {"an arrow key then q", "\x1b[Aq", 72, 0},
        {"Ctrl-C", "\x03", 130, 0},
        {"a crash", "s", -1, SIGSEGV},
        {"standard input and output closed, then Esc", "c\x1b", 0, 0},
        // Every signal whose default ends the process ends the reader
        // through its normal path, the terminal handed back.
        {"SIGTERM", "", 128 + SIGTERM, 0, SIGTERM},
        {"SIGUSR1", "", 128 + SIGUSR1, 0, SIGUSR1},
        {"SIGUSR2", "", 128 + SIGUSR2, 0, SIGUSR2},
        {"SIGALRM", "", 128 + SIGALRM, 0, SIGALRM},
        {"SIGPIPE", "", 128 + SIGPIPE, 0, SIGPIPE},
        {"SIGXCPU", "", 128 + SIGXCPU, 0, SIGXCPU},
        {"SIGVTALRM", "", 128 + SIGVTALRM, 0, SIGVTALRM},
        {"a real-time signal", "", 128 + SIGRTMIN + 1, 0, SIGRTMIN + 1},
        {"SIGQUIT", "", -1, SIGQUIT, SIGQUIT},
        {"SIGTRAP", "", -1, SIGTRAP, SIGTRAP},
    };
    for (const Case& k : cases) {
        PtyRun run = runOnPty(k.typed, End::byReader, k.sent);
        if (!run.ended) {
            ADD_FAILURE() << k.name << ": the child did not end; it wrote " << run.output.size()
                          << " bytes";
            continue;
        }
        if (k.exitCode >= 0) {
            EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == k.exitCode)
                << k.name << ": status " << run.status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == k.signal)
                << k.name << ": status " << run.status;
        }
        EXPECT_EQ(run.output.rfind("\x1b[?1049h", 0), 0u) << k.name << ": alternate screen first";
        EXPECT_NE(run.output.find("\x1b[8l"), std::string::npos) << k.name;
        std::size_t leave = run.output.rfind("\x1b[?2026l\x1b[0m\x1b[?7h");
        std::string tail = leave == std::string::npos ? "" : run.output.substr(leave);
        EXPECT_NE(tail.find("\x1b[?25h"), std::string::npos) << k.name << ": cursor shown";
        EXPECT_NE(tail.find("\x1b[?1049l"), std::string::npos) << k.name << ": main screen";
        EXPECT_TRUE(run.after.c_lflag & ICANON) << k.name << ": cooked mode";
        EXPECT_TRUE(run.after.c_lflag & ECHO) << k.name << ": echo";
    }
}

// On a poem page Ctrl-C copies by OSC 52 and the reader goes on; the key is
// the one before 'q'.
TEST(TerminalOnPty, CtrlCOnAPoemPageCopiesInsteadOfEnding) {
    PtyRun run = runOnPty("p\x03q");
    ASSERT_TRUE(run.ended);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 3) << run.status;
    EXPECT_NE(run.output.find("\x1b]52;c;2LPZhNin2YU=\a"), std::string::npos);
}

TEST(Terminal, ClipboardSequenceIsOsc52WithBase64) {
    EXPECT_EQ(clipboardSequence(""), "\x1b]52;c;\a");
    EXPECT_EQ(clipboardSequence("a"), "\x1b]52;c;YQ==\a");
    EXPECT_EQ(clipboardSequence("ab"), "\x1b]52;c;YWI=\a");
    EXPECT_EQ(clipboardSequence("سلام"), "\x1b]52;c;2LPZhNin2YU=\a");
}

// The other side closes the terminal and no SIGHUP arrives: poll reports a
// hang-up and reads give nothing. The reader ends as on SIGHUP, at once
// rather than spinning.
TEST(TerminalOnPty, AHangUpWithoutTheSignalEndsTheReader) {
    PtyRun run = runOnPty("x", End::hungUpWithoutSignal);
    ASSERT_TRUE(run.ended) << "the child went on after its terminal was gone";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 128 + SIGHUP)
        << "status " << run.status;
}

// The refusal says which side is not a terminal.
TEST(TerminalOnPty, RefusesWhatIsNotATerminal) {
    const struct {
        bool inputTerminal, outputTerminal;
        std::string why;
    } cases[] = {
        {false, false, "standard input and output are not a terminal"},
        {false, true, "standard input is not a terminal"},
        {true, false, "standard output is not a terminal"},
    };
    for (const auto& c : cases) {
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        const std::string slave = ptsname(master);
        int answer[2];
        ASSERT_EQ(pipe(answer), 0);
        pid_t child = fork();
        if (child == 0) {
            const int terminal = open(slave.c_str(), O_RDWR | O_NOCTTY);
            const int null = open("/dev/null", O_RDWR);
            dup2(c.inputTerminal ? terminal : null, STDIN_FILENO);
            dup2(c.outputTerminal ? terminal : null, STDOUT_FILENO);
            std::string error;
            auto frontEnd = makeTerminalFrontEnd(&error);
            ssize_t w = write(answer[1], error.data(), error.size());
            (void)w;
            _exit(frontEnd == nullptr ? 0 : 1);
        }
        close(answer[1]);
        char buffer[256];
        const ssize_t n = read(answer[0], buffer, sizeof buffer);
        close(answer[0]);
        int status = 0;
        waitpid(child, &status, 0);
        close(master);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.why;
        EXPECT_EQ(std::string(buffer, n > 0 ? std::size_t(n) : 0), c.why);
    }
}

}  // namespace
}  // namespace divan
