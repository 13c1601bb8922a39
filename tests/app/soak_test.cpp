// Long runs: seeded random keys over every screen end cleanly with the heap
// flat, and a run full of tones keeps a bounded tone log whose dump counts
// what it dropped.
//   DIVAN_SOAK_KEYS=N runs the random soak for N keys instead (for example
//   1000000 under /usr/bin/time -v, for the peak memory of a long run),
//   DIVAN_SOAK_SEED=S with another seed.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "tests/support/Command.h"
#include "tests/support/Fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace divan {
namespace {

std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;  // large blocks are mapped apart
#endif
}

// Keys drawn from a seeded sequence, weighted towards the keys that lead
// into screens (Enter, Down) so that the walk goes deep, with the search's
// letters, digits and every key a screen names.
class RandomKeys final : public FrontEnd {
public:
    RandomKeys(unsigned seed, long count) : random_(seed), left_(count) {
        auto add = [&](const Text& key, int weight) { keys_.insert(keys_.end(), weight, key); };
        add(keys::enter, 12);
        add(keys::down, 10);
        add(keys::up, 8);
        add(keys::esc, 6);
        add(keys::left, 4);
        add(keys::right, 4);
        for (const Text& k : {keys::pgUp, keys::pgDn, keys::del, keys::home, keys::end,
                              keys::backspace, keys::function(5), keys::function(6), Text(" ")})
            add(k, 1);
        for (char c = '0'; c <= '9'; ++c) add(Text(1, c), 1);
        for (char c = 'A'; c <= 'P'; ++c) add(Text(1, c), 1);
    }
    void pump(Console& console, double) override {
        if (left_ == 0) throw ScriptEnd{};
        --left_;
        ++delivered;
        pages.insert(console.shownPage());
        if (delivered % kSampleEvery == 0) heap.push_back(heapInUse());
        console.pushKey(keys_[random_() % keys_.size()]);
    }
    static constexpr long kSampleEvery = 250;
    long delivered = 0;
    std::set<int> pages;
    std::vector<std::size_t> heap;

private:
    std::mt19937 random_;
    long left_;
    std::vector<Text> keys_;
};

long soakKeys() {
    const char* n = std::getenv("DIVAN_SOAK_KEYS");
    return n && *n ? std::atol(n) : 20000;
}

// The reader again and again on one console (as one long run would keep its
// tone log) until the keys are used up; a run may end only by the exit
// screen (0) or with the keys.
TEST(Soak, RandomKeysOverEveryScreenEndCleanlyWithTheHeapFlat) {
    const long count = soakKeys();
    const char* seed = std::getenv("DIVAN_SOAK_SEED");
    RandomKeys frontEnd(seed && *seed ? unsigned(std::atol(seed)) : 20261224, count);
    Console console(&frontEnd);
    int runs = 0;
    for (bool used = false; !used; ++runs) {
        try {
            int code = runReader(console, RunOptions{testing::dataDir().string()});
            FAIL() << "the reader returned " << code;
        } catch (const ScriptEnd&) {
            used = true;
        } catch (const SystemEnd& end) {
            ASSERT_EQ(end.exitCode, 0) << "after " << frontEnd.delivered << " keys";
        }
    }
    EXPECT_EQ(frontEnd.delivered, count);
    // Menus (0-2), their screens (3, 4) and the meter screen's pages (5, 6).
    for (int page = 0; page <= 6; ++page)
        EXPECT_TRUE(frontEnd.pages.count(page)) << "page " << page << " never shown";
    EXPECT_LE(console.tones().size(), Console::kToneLogLimit);
    // What the reader allocates once (hit tables, the tone log's room) it
    // allocates early on; a leak grows with the keys. So the second half of
    // the run may not rise more than 128 KB above the first half's highest.
    const auto& heap = frontEnd.heap;
    ASSERT_GE(heap.size(), 10u);
    const std::size_t half = heap.size() / 2;
    const std::size_t firstHalf =
        *std::max_element(heap.begin(), heap.begin() + std::ptrdiff_t(half));
    const std::size_t secondHalf =
        *std::max_element(heap.begin() + std::ptrdiff_t(half), heap.end());
    EXPECT_LE(secondHalf, firstHalf + 128 * 1024) << runs << " runs";
    std::printf(
        "%ld keys, %d runs, %zu tones kept, %llu dropped, highest heap %zu then %zu bytes\n", count,
        runs, console.tones().size(), (unsigned long long)console.tonesDropped(), firstHalf,
        secondHalf);
}

// The script mode on a run of tones: the number dialog refuses 300 arrow
// keys with 22 tones each.
TEST(Soak, AScriptFullOfTonesDumpsTheLastOnesAndCountsTheRest) {
    const std::string script = (std::filesystem::temp_directory_path() /
                                ("divan-soak-tones-" + std::to_string(::getpid()) + ".keys"))
                                   .string();
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(("Enter Enter Enter " + testing::repeat("Up", 300)).c_str(), f);
        std::fclose(f);
    }
    const std::string command = std::string(DIVAN_BINARY_DIR) + "/divan --script '" + script +
                                "' --dump json --data '" + testing::dataDir().string() + "'";
    const testing::CommandRun run = testing::runCommand(command);
    std::remove(script.c_str());
    EXPECT_TRUE(run.succeeded()) << run.status;
    const auto doc = nlohmann::json::parse(run.output);
    ASSERT_EQ(doc["tones"].size(), Console::kToneLogLimit);
    EXPECT_EQ(doc["tonesDropped"], 300 * 22 - Console::kToneLogLimit);
    // The last kept are the last sounded: the fall of the last refusal.
    EXPECT_EQ(doc["tones"][Console::kToneLogLimit - 2][0], 2000.0);
    EXPECT_EQ(doc["tones"][Console::kToneLogLimit - 1][0], 25000.0);
}

}  // namespace
}  // namespace divan
