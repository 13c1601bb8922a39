#include "console/terminal/Terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "console/CodePage.h"
#include "console/terminal/KeyDecoder.h"
#include "console/terminal/Presenter.h"
#include "console/terminal/Tty.h"

namespace divan {
namespace {

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Raw input returns at once, so a read that finds nothing after the terminal
// said it was readable is the end of input; a few in a row, not one, since
// another reader of the terminal may have taken the bytes meanwhile.
constexpr int kEmptyReadsAtEnd = 3;

// Tones closer together than this are one series, and ring the bell once.
constexpr double kSeriesGap = 0.25;

class TerminalFrontEnd final : public FrontEnd {
public:
    TerminalFrontEnd(std::unique_ptr<Tty> tty, ColourMode colours, PersianShaper shape)
        : tty_(std::move(tty)), presenter_(colours), shape_(std::move(shape)) {
        readSize();
    }

    void pump(Console& console, double seconds) override {
        endOnUnansweredInterrupt(console);
        handleEvents();
        decoder_.setKeypadAsCursor(console.numLockCleared());
        if (dirty_ || console.revision() != shownRevision_) present(console);

        double now = monotonicSeconds();
        double wait = std::max(0.0, seconds);
        if (auto d = decoder_.deadline()) wait = std::min(wait, std::max(0.0, *d - now));
        pollfd fds[2] = {{tty_->inputFd(), POLLIN, 0}, {tty_->eventFd(), POLLIN, 0}};
        // Without a deadline the wait lasts until input or a signal.
        int timeout = wait < 1e6 ? int(std::ceil(wait * 1000.0)) : -1;
        int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) throw SystemEnd{1};

        // A terminal that went away without a SIGHUP reaching us (the pane
        // killed, the shell ignoring HUP) reads as the end of input or a
        // hang-up: both end the reader as SIGHUP does.
        std::vector<Text> keys;
        const short events = ready > 0 ? fds[0].revents : 0;
        ssize_t n = -1;
        if (events & POLLIN) {
            char buf[4096];
            n = ::read(tty_->inputFd(), buf, sizeof buf);
            if (n > 0) {
                emptyReads_ = 0;
                decoder_.feed(std::string_view(buf, std::size_t(n)), monotonicSeconds(), keys);
            } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
                throw SystemEnd{128 + SIGHUP};
            } else if (n == 0 && ++emptyReads_ >= kEmptyReadsAtEnd) {
                throw SystemEnd{128 + SIGHUP};  // readable, yet nothing to read: the end
            }
        }
        if (n <= 0 && (events & (POLLHUP | POLLERR | POLLNVAL))) throw SystemEnd{128 + SIGHUP};
        decoder_.tick(monotonicSeconds(), keys);
        if (tooSmall_) {  // the reader is not seen: only Ctrl-C counts
            for (const Text& k : keys)
                if (k == keys::ctrlC) throw SystemEnd{128 + SIGINT};
        } else {
            for (Text& k : keys) {
                if (k == keys::ctrlC) noteInterrupt(console);
                console.pushKey(std::move(k));
            }
        }
        handleEvents();
        if (dirty_) present(console);
    }

    // Blinking is the terminal's own (SGR 5), and keys, resizes and signals
    // (through the event pipe) end the wait, and so does a pending escape
    // key's deadline: an idle reader sleeps until one of them.
    double idleWait() const override { return std::numeric_limits<double>::infinity(); }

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

    void copyText(const std::string& utf8) override {
        if (!tty_->write(clipboardSequence(utf8))) throw SystemEnd{128 + SIGHUP};
    }

private:
    // Ctrl-C comes as a key, so that a poem page can copy with it. Where no
    // screen copied by the time its key and those before it are used up, it
    // ends the reader as the interrupt does.
    void noteInterrupt(const Console& console) {
        if (interruptPending_) return;
        interruptPending_ = true;
        copiesAtInterrupt_ = console.copyCount();
    }
    void endOnUnansweredInterrupt(const Console& console) {
        if (!interruptPending_) return;
        if (console.copyCount() != copiesAtInterrupt_) {
            interruptPending_ = false;
        } else if (!console.keyWaiting()) {
            throw SystemEnd{128 + SIGINT};
        }
    }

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
            // The page in the middle of a larger terminal.
            presenter_.setOrigin(1 + std::max(0, rows - kRows) / 2,
                                 1 + std::max(0, columns - kColumns) / 2);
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
            if (dirty_) out_ = sizeMessage(rows_, columns_, shape_);
        } else {
            presenter_.present(frameOf(console), out_);
        }
        if (!out_.empty() && !tty_->write(out_)) throw SystemEnd{128 + SIGHUP};
        shownRevision_ = console.revision();
        dirty_ = false;
    }

    std::unique_ptr<Tty> tty_;
    Presenter presenter_;
    PersianShaper shape_;
    KeyDecoder decoder_;
    std::string out_;
    std::uint64_t shownRevision_ = 0;
    bool dirty_ = true;
    int rows_ = 0;
    int columns_ = 0;
    bool tooSmall_ = false;
    int emptyReads_ = 0;
    double seriesEnd_ = -1e9;
    bool seriesRang_ = false;
    bool interruptPending_ = false;
    std::uint64_t copiesAtInterrupt_ = 0;
};

}  // namespace

std::unique_ptr<FrontEnd> makeTerminalFrontEnd(std::string* error, const TerminalOptions& options) {
    ColourMode colours =
        options.colours.value_or(colourModeFor(std::getenv("COLORTERM"), std::getenv("TERM")));
    auto tty = Tty::open(error);
    if (!tty) return nullptr;
    return std::make_unique<TerminalFrontEnd>(std::move(tty), colours, options.shapePersian);
}

std::string clipboardSequence(std::string_view utf8) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "\x1b]52;c;";
    for (std::size_t i = 0; i < utf8.size(); i += 3) {
        std::uint32_t n = std::uint32_t(static_cast<unsigned char>(utf8[i])) << 16;
        if (i + 1 < utf8.size()) n |= std::uint32_t(static_cast<unsigned char>(utf8[i + 1])) << 8;
        if (i + 2 < utf8.size()) n |= static_cast<unsigned char>(utf8[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < utf8.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < utf8.size() ? kDigits[n & 63] : '=';
    }
    return out + "\a";
}

std::string localeProblem() {
    // The locale the environment names, as the C library would pick it.
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    auto utf8 = [](std::string s) {
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
    };
    if (utf8(name)) return {};
    // A name without the character set (a bare "fa_IR", say) may still be UTF-8.
    std::string before = std::setlocale(LC_CTYPE, nullptr);
    bool isUtf8 = std::setlocale(LC_CTYPE, "") && utf8(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, before.c_str());
    if (isUtf8) return {};
    return "the locale (" + (name.empty() ? std::string("none set: POSIX") : name) +
           ") is not UTF-8, which the terminal front end writes; set one, for example "
           "LANG=C.UTF-8, in a terminal that shows UTF-8, or use --window";
}

namespace {

// `text` split into lines of at most `width` cells at its blanks (a word
// longer than the width is cut).
std::vector<std::string> wrapWords(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t take = std::min(text.size() - at, std::size_t(width));
        if (at + take < text.size()) {  // break at the last blank that fits
            std::size_t blank = text.rfind(' ', at + take);
            if (blank != std::string::npos && blank > at) take = blank - at;
        }
        lines.push_back(text.substr(at, take));
        at += take;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    return lines;
}

struct NoticeLine {
    std::string utf8;  // what the terminal is sent
    int cells = 0;
};

// The Persian request in the reader's own letter shapes, in screen order,
// wrapped to `width`: words are gathered in reading order, each line encoded
// on its own. Empty when a word is wider than the width.
std::vector<NoticeLine> persianNotice(int width, const PersianShaper& shape) {
    if (!shape) return {};
    // A word that ends in a letter with a final shape takes two blanks after
    // it: the first only closes the word (as in the reader's letter texts).
    static const std::string kRequest =
        "پنجره  را دست کم  تا 80 در 25 بزرگ کنید. برای  بیرون  رفتن  Ctrl-C را بزنید.";
    // A wide letter's word end shows its final form beside the blank of its
    // tail, as on the reader's own rows.
    auto shown = [&shape](const std::string& logical) {
        NoticeLine line;
        const Text codes = shape(logical);
        std::vector<char32_t> chars(codes.size());
        rowUnicode(reinterpret_cast<const std::uint8_t*>(codes.data()), codes.size(), true,
                   chars.data());
        for (char32_t c : chars) appendUtf8(line.utf8, c);
        line.cells = int(codes.size());
        return line;
    };
    // The words with the blanks that follow each, in reading order.
    std::vector<std::pair<std::string, std::string>> words;
    for (std::size_t at = 0; at < kRequest.size();) {
        std::size_t blank = std::min(kRequest.find(' ', at), kRequest.size());
        std::size_t next = std::min(kRequest.find_first_not_of(' ', blank), kRequest.size());
        words.push_back({kRequest.substr(at, blank - at), kRequest.substr(blank, next - blank)});
        at = next;
    }
    std::vector<NoticeLine> lines;
    try {
        std::string current, gap;
        for (const auto& [word, blanks] : words) {
            std::string longer = current.empty() ? word : current + gap + word;
            if (shown(longer).cells <= width) {
                current = longer;
            } else {
                if (current.empty()) return {};
                lines.push_back(shown(current));
                current = word;
                if (shown(current).cells > width) return {};
            }
            gap = blanks;
        }
        if (!current.empty()) lines.push_back(shown(current));
    } catch (const std::exception&) {
        return {};  // a shaper that cannot: English only
    }
    return lines;
}

}  // namespace

std::string sizeMessage(int rows, int columns, const PersianShaper& shape) {
    const int width = std::max(columns, 1);
    const int height = std::max(rows, 1);
    std::string english = "Please enlarge the terminal to 80 x 25 (it is now " +
                          std::to_string(columns) + " x " + std::to_string(rows) +
                          "). Ctrl-C leaves the reader.";
    std::vector<NoticeLine> lines = persianNotice(width, shape);
    if (!lines.empty()) lines.push_back({});  // a blank line between the two
    for (const std::string& text : wrapWords(english, width))
        lines.push_back({text, int(text.size())});
    if (int(lines.size()) > height) {  // English alone, cut to the height
        lines.clear();
        for (const std::string& text : wrapWords(english, width))
            lines.push_back({text, int(text.size())});
        lines.resize(std::min(lines.size(), std::size_t(height)));
    }
    std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
    int row = 1 + (height - int(lines.size())) / 2;
    for (const NoticeLine& line : lines) {
        if (line.cells > 0) {
            appendCursorPosition(out, row, 1 + (width - line.cells) / 2);
            out += line.utf8;
        }
        ++row;
    }
    return out;
}

}  // namespace divan
