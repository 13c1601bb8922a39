#include "console/terminal/Terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <vector>

#include "console/terminal/KeyDecoder.h"
#include "console/terminal/Presenter.h"
#include "console/terminal/Tty.h"

namespace divan {
namespace {

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr double kIdleWait = 0.1;

// Tones closer together than this are one series, and ring the bell once.
constexpr double kSeriesGap = 0.25;

class TerminalFrontEnd final : public FrontEnd {
public:
    explicit TerminalFrontEnd(std::unique_ptr<Tty> tty) : tty_(std::move(tty)) { readSize(); }

    void pump(Console& console, double seconds) override {
        handleEvents();
        decoder_.setKeypadAsCursor(console.numLockCleared());
        if (dirty_ || console.revision() != shownRevision_) present(console);

        double now = monotonicSeconds();
        double wait = std::max(0.0, seconds);
        if (auto d = decoder_.deadline()) wait = std::min(wait, std::max(0.0, *d - now));
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {tty_->eventFd(), POLLIN, 0}};
        int timeout = int(std::ceil(wait * 1000.0));
        int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) throw SystemEnd{1};

        std::vector<Text> keys;
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            char buf[4096];
            ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n > 0) {
                decoder_.feed(std::string_view(buf, std::size_t(n)), monotonicSeconds(), keys);
            } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
                throw SystemEnd{128 + SIGHUP};  // the terminal is gone
            }
        } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            throw SystemEnd{128 + SIGHUP};
        }
        decoder_.tick(monotonicSeconds(), keys);
        if (!tooSmall_) {
            for (Text& k : keys) console.pushKey(std::move(k));
        }
        handleEvents();
        if (dirty_) present(console);
    }

    // Blinking is the terminal's own (SGR 5) and keys, resizes and signals
    // wake the wait, so an idle reader only needs an occasional turn.
    double idleWait() const override { return kIdleWait; }

    // The terminal has one sound: the bell, once per series of tones.
    void playTone(double hertz, double seconds) override {
        double now = monotonicSeconds();
        if (now > seriesEnd_ + kSeriesGap) {
            seriesRang_ = false;
            seriesEnd_ = now;
        }
        seriesEnd_ = std::max(seriesEnd_, now) + std::max(0.0, seconds);
        bool audible = hertz > 0 && hertz < 20000;
        if (audible && !seriesRang_) {
            tty_->write("\a");
            seriesRang_ = true;
        }
    }

private:
    void readSize() {
        int rows = 0, columns = 0;
        if (!tty_->size(rows, columns)) {
            rows = kRows;  // unknown: assume the page fits
            columns = kColumns;
        }
        if (rows != rows_ || columns != columns_) {
            rows_ = rows;
            columns_ = columns;
            tooSmall_ = rows < kRows || columns < kColumns;
            presenter_.invalidate();
            dirty_ = true;
        }
    }

    void handleEvents() {
        Tty::Events e = tty_->takeEvents();
        if (e.endSignal) throw SystemEnd{128 + e.endSignal};
        if (e.resumed) {
            presenter_.invalidate();
            dirty_ = true;
        }
        if (e.resized || e.resumed) readSize();
    }

    void present(Console& console) {
        out_.clear();
        if (tooSmall_) {
            if (dirty_) out_ = sizeMessage(rows_, columns_);
        } else {
            presenter_.present(frameOf(console), out_);
        }
        if (!out_.empty() && !tty_->write(out_)) throw SystemEnd{128 + SIGHUP};
        shownRevision_ = console.revision();
        dirty_ = false;
    }

    std::unique_ptr<Tty> tty_;
    Presenter presenter_;
    KeyDecoder decoder_;
    std::string out_;
    std::uint64_t shownRevision_ = 0;
    bool dirty_ = true;
    int rows_ = 0;
    int columns_ = 0;
    bool tooSmall_ = false;
    double seriesEnd_ = -1e9;
    bool seriesRang_ = false;
};

}  // namespace

std::unique_ptr<FrontEnd> makeTerminalFrontEnd(std::string* error) {
    auto tty = Tty::open(error);
    if (!tty) return nullptr;
    return std::make_unique<TerminalFrontEnd>(std::move(tty));
}

std::string sizeMessage(int rows, int columns) {
    std::string text = "Please enlarge the terminal to 80 x 25 (it is now " +
                       std::to_string(columns) + " x " + std::to_string(rows) + ").";
    std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
    int width = std::max(columns, 1);
    int row = 1;
    std::size_t at = 0;
    while (at < text.size() && row <= std::max(rows, 1)) {
        std::size_t take = std::min(text.size() - at, std::size_t(width));
        if (at + take < text.size()) {  // break at the last blank that fits
            std::size_t blank = text.rfind(' ', at + take);
            if (blank != std::string::npos && blank > at) take = blank - at;
        }
        out += "\x1b[" + std::to_string(row) + ";1H";
        out.append(text, at, take);
        at += take;
        while (at < text.size() && text[at] == ' ') ++at;
        ++row;
    }
    return out;
}

}  // namespace divan
