// The kept state: settings, the last place and bookmarks survive the run,
// damaged files are set aside, two readers keep each other's changes, and a
// write killed at any moment leaves a readable file.
#include "data/State.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "gtest/gtest.h"
#include "tests/support/DataImages.h"

namespace divan {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> setAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".set-aside-") != std::string::npos)
            found.push_back(e.path());
    return found;
}

TEST(StateStore, KeepsSettingsTheLastPlaceAndBookmarksForTheNextRun) {
    const fs::path dir = testing::scratchDirectory("state-kept") / "divan";
    const PoemPlace twelve{"/c/one", 1, 12}, other{"/c/two words", 4, 3};
    {
        StateStore store(dir);
        EXPECT_EQ(store.setting("fontSet"), "1");  // the default before any write
        EXPECT_FALSE(store.lastPlace());
        store.setSetting("fontSet", "7");
        store.setLastPlace(other);
        EXPECT_TRUE(store.toggleBookmark(twelve));
        EXPECT_TRUE(store.toggleBookmark(other));
        EXPECT_TRUE(store.takeNotices().empty());
    }
    StateStore again(dir);
    EXPECT_EQ(again.setting("fontSet"), "7");
    EXPECT_EQ(again.lastPlace(), other);
    EXPECT_EQ(again.bookmarks(), (std::vector{twelve, other}));
    EXPECT_FALSE(again.toggleBookmark(twelve));  // a second time unmarks
    EXPECT_EQ(StateStore(dir).bookmarks(), std::vector{other});
    EXPECT_EQ(slurp(dir / kStateFile).substr(0, 14), "divan-state 1\n");
}

TEST(StateStore, AStoreThatKeepsNothingWritesNoFile) {
    StateStore store;
    store.setSetting("fontSet", "3");
    EXPECT_TRUE(store.toggleBookmark({"/c", 1, 1}));
    EXPECT_EQ(store.setting("fontSet"), "3");
    EXPECT_EQ(store.bookmarks().size(), 1u);
    EXPECT_FALSE(store.keeps());
}

TEST(StateStore, SettingsAreCheckedAgainstTheirTable) {
    StateStore store;
    EXPECT_THROW(store.setting("colour"), std::logic_error);
    EXPECT_THROW(store.setSetting("fontSet", "11"), std::logic_error);
    // A stored value outside the table reads as the default; a line of a
    // setting this build does not know stays in the file.
    const fs::path dir = testing::scratchDirectory("state-values");
    std::ofstream(dir / kStateFile) << "divan-state 1\nset fontSet 12\nset laterSetting on\n";
    StateStore kept(dir);
    EXPECT_EQ(kept.setting("fontSet"), "1");
    kept.setLastPlace({"/c", 1, 2});
    EXPECT_NE(slurp(dir / kStateFile).find("set laterSetting on\n"), std::string::npos);
}

TEST(StateStore, ADamagedOrUnknownFileIsSetAsideWithANotice) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* fault;
    };
    const Case cases[] = {
        {kStateFile, "garbage\n", "not a file of the reader's"},
        {kStateFile, "divan-state 2\nset fontSet 3\n", "another version"},
        {kStateFile, "divan-state 1\nset fontSet 3", "cut off"},
        {kStateFile, "divan-state 1\nlast x 3 /c\n", "line 2 is damaged"},
        {kStateFile, "divan-state 1\nlast 1 3 relative/path\n", "line 2 is damaged"},
        {kStateFile, "", "empty"},
        {kBookmarkFile, "divan-bookmarks 1\nmark 1 2 /c\nmark 9 2 /c\n", "line 3 is damaged"},
        {kBookmarkFile, std::string("divan-bookmarks 1\n\0\n", 20), "line 2 is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const fs::path dir = testing::scratchDirectory("state-damaged");
        std::ofstream(dir / c.file, std::ios::binary) << c.bytes;
        StateStore store(dir);
        EXPECT_EQ(store.setting("fontSet"), "1");
        EXPECT_TRUE(store.bookmarks().empty());
        const std::vector<std::string> notices = store.takeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find((dir / c.file).string()), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find(c.fault), std::string::npos) << notices[0];
        // The old bytes are kept aside; the next change writes a good file.
        ASSERT_EQ(setAside(dir).size(), 1u);
        EXPECT_EQ(slurp(setAside(dir)[0]), c.bytes);
        store.toggleBookmark({"/c", 1, 1});
        store.setSetting("fontSet", "2");
        EXPECT_EQ(StateStore(dir).setting("fontSet"), "2");
        EXPECT_EQ(StateStore(dir).bookmarks().size(), 1u);
    }
}

TEST(StateStore, TwoReadersAtOnceKeepEachOthersChanges) {
    const fs::path dir = testing::scratchDirectory("state-two");
    StateStore first(dir), second(dir);
    first.toggleBookmark({"/a", 1, 12});
    second.toggleBookmark({"/b", 1, 3});
    first.setSetting("fontSet", "4");
    second.setLastPlace({"/b", 1, 3});
    EXPECT_EQ(StateStore(dir).bookmarks().size(), 2u);
    EXPECT_TRUE(first.isBookmarked({"/b", 1, 3}));
    StateStore third(dir);
    EXPECT_EQ(third.setting("fontSet"), "4");
    EXPECT_EQ(third.lastPlace(), (PoemPlace{"/b", 1, 3}));

    // Many changes from two processes at once: none is lost.
    const int each = 60;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StateStore store(dir);
        for (int i = 1; i <= each; ++i) store.toggleBookmark({"/child", 1, i});
        _exit(0);
    }
    for (int i = 1; i <= each; ++i) first.toggleBookmark({"/parent", 1, i});
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(StateStore(dir).bookmarks().size(), 2u + 2 * each);
}

TEST(StateStore, AWriteKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    const fs::path dir = testing::scratchDirectory("state-kill");
    {
        std::ofstream file(dir / kBookmarkFile);
        file << "divan-bookmarks 1\n";
        for (int i = 1; i <= 2000; ++i) file << "mark 1 " << i << " /a/long/collection/folder\n";
    }
    for (int round = 0; round < 25; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StateStore store(dir);
            for (int i = 1;; ++i) store.toggleBookmark({"/killed", 2, i % 7});
        }
        ::usleep(useconds_t(2000 + 700 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        StateStore store(dir);
        const std::size_t marks = store.bookmarks().size();
        EXPECT_TRUE(store.takeNotices().empty()) << "round " << round;
        EXPECT_GE(marks, 2000u);
        EXPECT_LE(marks, 2007u);
    }
    EXPECT_TRUE(setAside(dir).empty());
}

TEST(StateStore, TheFolderFollowsTheStateHome) {
    auto world = [](std::map<std::string, std::string> env) {
        Surroundings w;
        w.environment = [env](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        return w;
    };
    EXPECT_EQ(stateDirectory(world({{"XDG_STATE_HOME", "/s"}, {"HOME", "/h"}})),
              fs::path("/s/divan"));
    EXPECT_EQ(stateDirectory(world({{"XDG_STATE_HOME", "rel"}, {"HOME", "/h"}})),
              fs::path("/h/.local/state/divan"));
    EXPECT_EQ(stateDirectory(world({})), std::nullopt);
}

}  // namespace
}  // namespace divan
