#include "prompt/history_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

#include "calculator.h"

namespace {

// The history kept under a state folder of its own, gone with the test.
class HistoryFile : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/complexcalc-history-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        ASSERT_EQ(setenv("XDG_STATE_HOME", folder_.c_str(), 1), 0);
    }
    void TearDown() override
    {
        unsetenv("XDG_STATE_HOME");
        std::filesystem::remove_all(folder_);
    }

    [[nodiscard]] std::string path() const { return folder_ + "/complexcalc/history"; }

private:
    std::string folder_;
};

TEST_F(HistoryFile, KeepsTheLastThousandLinesEachOnceInARowForTheNextRun)
{
    {
        history_file::History history;
        EXPECT_TRUE(history.lines().empty());
        for (int line = 1; line <= 1005; ++line) {
            EXPECT_TRUE(history.add("2^" + std::to_string(line)));
        }
        EXPECT_FALSE(history.add("2^1005")) << "the last line again";
        EXPECT_FALSE(history.add("  \t")) << "a blank line";
        EXPECT_FALSE(history.add(std::string(history_file::longest_line + 1, '1')));
        EXPECT_TRUE(history.add("2^1"));
    }
    struct stat kept {};
    ASSERT_EQ(stat(path().c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 0777U, 0600U);

    const history_file::History next;
    ASSERT_EQ(next.lines().size(), history_file::most_lines);
    EXPECT_EQ(next.lines().front(), "2^7");
    EXPECT_EQ(next.lines()[998], "2^1005");
    EXPECT_EQ(next.lines().back(), "2^1");
    EXPECT_EQ(contents(path()).substr(0, 8), "2^7\n2^8\n");
}

// What stands at the history's path is used only where it is a regular file: a FIFO, a device and
// a folder are left as they are, and the prompt goes on without a history, at once.
TEST_F(HistoryFile, LeavesWhatIsNoRegularFileAloneAndWaitsOnNothing)
{
    const struct {
        const char* what;
        std::function<int(const std::string&)> make;
        mode_t type;
    } cases[] = {
        {"a FIFO", [](const std::string& at) { return mkfifo(at.c_str(), 0600); }, S_IFIFO},
        {"a link to /dev/zero",
         [](const std::string& at) { return symlink("/dev/zero", at.c_str()); }, S_IFCHR},
        {"a folder", [](const std::string& at) { return mkdir(at.c_str(), 0700); }, S_IFDIR},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(path());
        std::filesystem::create_directories(path().substr(0, path().rfind('/')));
        ASSERT_EQ(c.make(path()), 0) << c.what;
        history_file::History history;
        EXPECT_TRUE(history.lines().empty()) << c.what;
        // A line typed is kept for the run, and not written over what stands there.
        EXPECT_TRUE(history.add("1+1")) << c.what;
        struct stat left {};
        ASSERT_EQ(stat(path().c_str(), &left), 0) << c.what;
        EXPECT_EQ(left.st_mode & S_IFMT, c.type) << c.what << " is still there as it was";
    }
}

}  // namespace
