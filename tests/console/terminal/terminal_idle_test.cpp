// The terminal front end waiting for a key sleeps until something happens:
// no wake-ups while idle, with or without a blinking cell on the page (the
// terminal blinks by itself).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "tests/console/terminal/TerminalChild.h"

namespace divan {
namespace {

[[noreturn]] void idleReader(bool blinking) {
    runOnTerminal([blinking](Console& c) {
        if (blinking) c.setColours(16 + 14);
        c.writeText("ready");
        while (c.pollKey() != keys::esc) {
        }
        return 0;
    });
}

// The times the process went to sleep of its own accord.
long sleepsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string field;
    long value = -1;
    while (in >> field)
        if (field == "voluntary_ctxt_switches:") in >> value;
    return value;
}

// Reads what the child writes until `text` is among it (at most 5 s).
bool readUntil(int master, const std::string& text) {
    std::string got;
    for (int turn = 0; turn < 100 && got.find(text) == std::string::npos; ++turn) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) return false;
        got.append(buf, std::size_t(n));
    }
    return got.find(text) != std::string::npos;
}

TEST(TerminalIdle, AWaitingReaderDoesNotWakeUp) {
    for (bool blinking : {false, true}) {
        SCOPED_TRACE(blinking ? "a blinking cell shown" : "nothing blinking");
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        int master = -1;
        pid_t child = forkpty(&master, nullptr, nullptr, &ws);
        ASSERT_GE(child, 0);
        if (child == 0) idleReader(blinking);
        ASSERT_TRUE(readUntil(master, "ready"));
        // Settled: the page written, the terminal's answers read.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        long before = sleepsOf(child);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        long after = sleepsOf(child);
        ASSERT_GE(before, 0);
        // A timed poll of 100 ms made 15 here; none is left.
        EXPECT_LE(after - before, 1);
        ASSERT_EQ(write(master, "\x1b", 1), 1);
        int status = 0;
        for (int turn = 0; turn < 100 && waitpid(child, &status, WNOHANG) != child; ++turn) {
            pollfd p{master, POLLIN, 0};
            char buf[4096];
            if (poll(&p, 1, 50) > 0 && read(master, buf, sizeof buf) <= 0) break;
        }
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        close(master);
    }
}

}  // namespace
}  // namespace divan
