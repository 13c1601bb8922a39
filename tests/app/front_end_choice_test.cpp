// The reader binary's choice of front end, as a user meets it: conflicting
// options are usage errors, a missing window module or an unopenable display
// is named, the terminal still works without the module, and the headless
// modes load no SDL.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/DataImages.h"

namespace {

// The binary is started as a separate process, since exit codes, standard error and loaded
// libraries can only be judged from outside.
const std::string kReader = DIVAN_BINARY_DIR "/divan";

struct Result {
    // Stays -1 when the command did not exit normally, a value no exit code can take.
    int code = -1;
    std::string out;
    std::string err;
};

// Gives an empty string for a file that cannot be opened, so a lost output shows up as a failed
// search in the caller.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `command` (a shell line) with only PATH, HOME and `env` set, standard
// input from /dev/null.
// The home is a folder of this process's own, so that nothing another run
// left under /tmp reaches the reader.
Result run(const std::string& env, const std::string& command) {
    static int serial = 0;
    std::string base =
        testing::TempDir() + "/choice" + std::to_string(getpid()) + "_" + std::to_string(++serial);
    static const divan::testing::ScratchFolder home("choice-home");
    std::string line = "env -i PATH=/usr/bin:/bin HOME='" + home.dir.string() + "' " + env + " " +
                       command + " </dev/null >" + base + ".out 2>" + base + ".err";
    int status = std::system(line.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(base + ".out");
    r.err = slurp(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}

TEST(FrontEndChoice, ConflictingOrRepeatedOptionsAreUsageErrors) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--window --terminal", "--window and --terminal exclude each other"},
        {"--terminal --window", "--window and --terminal exclude each other"},
        {"--terminal --terminal", "--terminal given twice"},
        {"--seed 1 --seed 2", "--seed given twice"},
        {"--script /dev/null --window", "--window does not go with --script"},
        {"--script /dev/null --colors 16", "--colors does not go with --script"},
        {"--terminal --scale whole", "--scale is for the window, not --terminal"},
        {"--window --colors 256", "--colors is for the terminal, not --window"},
        {"--colors 8", "--colors takes 16, 256 or 24"},
        {"--scale half", "--scale takes fill or whole"},
        {"--data ''", "--data needs a folder"},
        {"--collection ''", "--collection needs a name"},
        {"--collection hafez --list",
         "--list lists the installed collections and opens none: it "
         "does not go with --collection"},
        {"--list --data /tmp",
         "--list lists the installed collections and opens none: it does "
         "not go with --data"},
    };
    for (const Case& c : cases) {
        Result r = run("LANG=C.UTF-8", kReader + " " + c.arguments);
        EXPECT_EQ(r.code, 2) << c.arguments;
        EXPECT_NE(r.err.find(std::string("divan: ") + c.message), std::string::npos)
            << c.arguments << ": " << r.err;
        EXPECT_NE(r.err.find("usage: divan"), std::string::npos) << c.arguments;
    }
}

// A script is read up to a bound: a device that never ends is refused.
TEST(FrontEndChoice, AScriptPastItsBoundIsAUsageError) {
    Result r = run("LANG=C.UTF-8", kReader + " --script /dev/zero");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "divan: cannot read the script /dev/zero: longer than 16777216 bytes, more "
              "than a script holds\n");
}

TEST(FrontEndChoice, HelpListsTheKeysAndExitCodes) {
    // The empty environment shows that help needs neither a display nor a UTF-8 locale.
    Result r = run("", kReader + " --help");
    EXPECT_EQ(r.code, 0);
    for (const char* what : {"Alt+Enter", "Left/Right", "Esc", "--scale fill|whole",
                             "--colors 16|256|24", "143 SIGTERM"})
        EXPECT_NE(r.out.find(what), std::string::npos) << what;
}

// Every line on standard error is the reader's own: SDL and the libraries
// it loads say nothing there.
void expectOnlyOwnLines(const std::string& err) {
    std::istringstream lines(err);
    // rfind with position 0 looks at the start of the line only, so it is a prefix test. No output
    // at all passes too.
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("divan: ", 0), 0u) << "a stray line: " << line;
}

TEST(FrontEndChoice, AWindowThatCannotOpenSaysWhy) {
    struct Case {
        const char* env;
        const char* arguments;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"", "--window", 1,
         "divan: no window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"DISPLAY=:12345 XDG_RUNTIME_DIR=/nonexistent", "--window", 1,
         "divan: no window: cannot open display :12345"},
        // Not a terminal either: both reasons.
        {"DISPLAY=:12345 LANG=C.UTF-8", "", 1,
         "divan: no window: cannot open display :12345; trying the terminal"},
        {"LANG=C.UTF-8", "", 1, "divan: no window: no display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.env << " " << c.arguments);
        Result r = run(c.env, kReader + " " + c.arguments);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        expectOnlyOwnLines(r.err);
    }
}

// True once process `pid` catches `signal` (its handlers are in place).
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

// The window, like the terminal, ends through its normal path on every
// signal that ends a program by default: an exit with 128 + N, not a death.
TEST(FrontEndChoice, TheWindowEndsOnEverySignalThatAsksItTo) {
    for (int signal : {SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU}) {
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0), dup2(null, 1), dup2(null, 2);
            setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display needed
            execl(kReader.c_str(), kReader.c_str(), "--window", (char*)nullptr);
            _exit(99);
        }
        // A guard against a reader that never gets there, not a measure of speed.
        for (int turn = 0; turn < 600 && !catches(child, signal); ++turn) usleep(50000);
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal)
            << "signal " << signal << ": status " << status;
    }
}

TEST(FrontEndChoice, ATerminalWithoutUtf8IsRefusedWithTheWayOut) {
    // LC_ALL outranks LANG, so the third case is refused despite its UTF-8 LANG; the last sets
    // nothing, which means the C locale. The locale must be named even though standard input is no
    // terminal here.
    for (const char* env : {"LC_ALL=C", "LANG=C", "LC_ALL=POSIX LANG=C.UTF-8", ""}) {
        Result r = run(env, kReader + " --terminal");
        EXPECT_EQ(r.code, 1) << env;
        EXPECT_NE(r.err.find("is not UTF-8"), std::string::npos) << env << ": " << r.err;
        EXPECT_NE(r.err.find("LANG=C.UTF-8"), std::string::npos) << env;
    }
}

TEST(FrontEndChoice, TheHeadlessModeLoadsNoSdl) {
    Result r = run("LD_DEBUG=libs LANG=C.UTF-8", kReader + " --script /dev/null --dump text");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("calling init"), std::string::npos) << "LD_DEBUG not honoured";
    EXPECT_EQ(r.err.find("libSDL2"), std::string::npos) << "SDL was loaded";
    EXPECT_EQ(r.err.find("divan-window.so"), std::string::npos) << "the window module was loaded";
    for (const char* typeLibrary : {"libharfbuzz", "libfreetype"})
        EXPECT_EQ(r.err.find(typeLibrary), std::string::npos) << typeLibrary << " was loaded";
    // Nor the libraries it opens only when a line needs the bidirectional
    // algorithm or a picture is written.
    for (const char* onDemand : {"libfribidi", "libz.so"})
        EXPECT_EQ(r.err.find(onDemand), std::string::npos) << onDemand << " was loaded";
}

// --render type draws the screenshot through the window module, at the
// picture size of a full HD screen; cells stay the default.
TEST(FrontEndChoice, TheScreenshotSetsTypeThroughTheWindowModule) {
    // Pictures of this process's own: suites run side by side write theirs too.
    const divan::testing::ScratchFolder shots("screenshots");
    const std::string dir = shots.dir.string();
    const std::string cells = dir + "/cells.png", type = dir + "/type.png";
    Result r = run("", kReader + " --script /dev/null --dump text --screenshot " + cells);
    ASSERT_EQ(r.code, 0) << r.err;
    r = run("", kReader + " --script /dev/null --dump text --render type --screenshot " + type);
    ASSERT_EQ(r.code, 0) << r.err;
    auto size = [](const std::string& png) {
        std::ifstream in(png, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        auto word = [&](int at) {
            return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
        };
        return std::pair{word(16), word(20)};
    };
    EXPECT_EQ(size(cells), std::pair(640, 400));
    EXPECT_EQ(size(type), std::pair(1440, 1080));
#if DIVAN_BUILT_IN_RUNTIME
    // The module runs on the reader's own C++ runtime: no second one (nor
    // the shared unwinder) comes with it.
    r = run("LD_DEBUG=libs", kReader + " --script /dev/null --render type --screenshot " + type);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("divan-window.so"), std::string::npos) << "the module was not loaded";
    for (const char* runtime : {"libstdc++", "libgcc_s"})
        EXPECT_EQ(r.err.find(runtime), std::string::npos) << runtime << " was loaded";
#endif
    r = run("", kReader + " --script /dev/null --render type");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--render needs --screenshot"), std::string::npos) << r.err;
}

// A reader copied without its window module: --window names the module and
// where it was looked for; the terminal front end runs, and Ctrl-C leaves it
// with 130 and the terminal handed back.
TEST(FrontEndChoice, WithoutTheWindowModuleTheTerminalStillWorks) {
    namespace fs = std::filesystem;
    const divan::testing::ScratchFolder scratch("nomodule");
    const fs::path& dir = scratch.dir;
    fs::copy_file(kReader, dir / "divan", fs::copy_options::overwrite_existing);
    const std::string reader = (dir / "divan").string();

    Result r = run("DISPLAY=:12345", reader + " --window");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("divan: no window: the window module divan-window.so is not installed "
                         "(looked for " +
                         (dir / "divan-window.so").string()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the package divan-window holds it"), std::string::npos) << r.err;

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string slave = ptsname(master);
    winsize ws{};
    ws.ws_row = 30;
    ws.ws_col = 100;
    ioctl(master, TIOCSWINSZ, &ws);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        int fd = open(slave.c_str(), O_RDWR);
        ioctl(fd, TIOCSCTTY, 0);
        dup2(fd, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        close(master);
        const char* env[] = {"TERM=xterm", "LANG=C.UTF-8", "DISPLAY=:12345", nullptr};
        execle(reader.c_str(), reader.c_str(), "--data", DIVAN_BINARY_DIR "/collection", nullptr,
               env);
        _exit(127);
    }
    // Read until the title screen's frame is drawn, then Ctrl-C.
    std::string seen;
    auto readFor = [&](double seconds, const std::string& until) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end &&
               (until.empty() || seen.find(until) == std::string::npos)) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            seen.append(buf, std::size_t(n));
        }
    };
    readFor(10, "\x1b[?2026l");
    // The page is centred: its first row at row 3, column 11.
    EXPECT_NE(seen.find("\x1b[3;11H"), std::string::npos);
    ASSERT_EQ(write(master, "\x03", 1), 1);
    readFor(5, "\x1b[?1049l");
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(seen.find("divan: no window: the window module"), std::string::npos)
        << "the reason the window did not open";
    EXPECT_NE(seen.find("\x1b[?1049l"), std::string::npos) << "the terminal handed back";
}

}  // namespace
