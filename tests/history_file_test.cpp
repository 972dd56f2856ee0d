#include "prompt/history_file.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    [[nodiscard]] const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

// A run of the prompt in a process of its own, which types count lines "name 1", "name 2" and so
// on, and ends.
pid_t typing(const std::string& name, int count)
{
    const pid_t child = fork();
    if (child == 0) {
        history_file::History history;
        for (int line = 1; line <= count; ++line) {
            history.add(name + " " + std::to_string(line));
        }
        _exit(0);
    }
    return child;
}

// The lines of the text, split at its line ends; false where the text does not end in one.
bool split(const std::string& text, std::vector<std::string>& lines)
{
    lines.clear();
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return text.empty() || text.back() == '\n';
}

// Whether the lines that the prompt typed, "name N", stand in the order typed, one after another,
// and how many there are.
testing::AssertionResult in_order(const std::vector<std::string>& lines, const std::string& name,
                                  int& count)
{
    count = 0;
    int last = 0;
    for (const std::string& line : lines) {
        if (line.rfind(name + " ", 0) != 0) {
            continue;
        }
        const int number = std::stoi(line.substr(name.size() + 1));
        if (last != 0 && number != last + 1) {
            return testing::AssertionFailure() << "'" << line << "' after " << name << " " << last;
        }
        last = number;
        ++count;
    }
    return testing::AssertionSuccess();
}

// The files in the history's folder other than the history itself that hold anything.
std::vector<std::string> others_with_content(const std::string& folder)
{
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != "history" && entry.is_regular_file() &&
            entry.file_size() > 0) {
            others.push_back(entry.path().filename());
        }
    }
    return others;
}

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

// Two prompts at once each keep every line of theirs, in the order typed, and the file stays at
// the most lines where together they typed more.
TEST_F(HistoryFile, TwoPromptsAtOnceKeepEveryLineOfEach)
{
    const struct {
        int each;
        int kept;
    } cases[] = {{150, 300}, {700, 1000}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(path());
        const pid_t first = typing("first", c.each);
        const pid_t second = typing("second", c.each);
        for (const pid_t child : {first, second}) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(exited_with(status, 0));
        }
        std::vector<std::string> lines;
        ASSERT_TRUE(split(contents(path()), lines)) << "the file ends in a line end";
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.kept));
        int firsts = 0;
        int seconds = 0;
        EXPECT_TRUE(in_order(lines, "first", firsts));
        EXPECT_TRUE(in_order(lines, "second", seconds));
        EXPECT_EQ(firsts + seconds, c.kept) << "every line is one that was typed, whole";
        if (c.kept == 2 * c.each) {
            EXPECT_EQ(firsts, c.each);
            EXPECT_EQ(seconds, c.each);
        }
        EXPECT_NE(std::find(lines.begin(), lines.end(), "first " + std::to_string(c.each)),
                  lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "second " + std::to_string(c.each)),
                  lines.end());
        EXPECT_TRUE(others_with_content(path().substr(0, path().rfind('/'))).empty());
    }
}

// A history kept as a link, as dotfile managers keep them, stays a link, and its file takes the
// lines, trimmed too.
TEST_F(HistoryFile, AHistoryKeptAsALinkStaysOne)
{
    const std::string elsewhere = folder() + "/dotfiles";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(path().substr(0, path().rfind('/')));
    ASSERT_EQ(symlink((elsewhere + "/history").c_str(), path().c_str()), 0);
    {
        history_file::History history;
        for (int line = 1; line <= 1002; ++line) {
            EXPECT_TRUE(history.add("x" + std::to_string(line)));
        }
    }
    struct stat link {};
    ASSERT_EQ(lstat(path().c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    std::vector<std::string> lines;
    ASSERT_TRUE(split(contents(elsewhere + "/history"), lines));
    ASSERT_EQ(lines.size(), history_file::most_lines);
    EXPECT_EQ(lines.front(), "x3");
    EXPECT_EQ(lines.back(), "x1002");
    EXPECT_TRUE(others_with_content(elsewhere).empty());
}

// The number of the last line of the file, "k N", or 0.
int last_typed(const std::string& path)
{
    const std::string text = contents(path);
    const std::size_t end = text.rfind('\n');
    const std::size_t start = end == std::string::npos ? end : text.rfind('\n', end - 1);
    const std::string last = text.substr(start == std::string::npos ? 0 : start + 1);
    return last.rfind("k ", 0) == 0 ? std::atoi(last.c_str() + 2) : 0;
}

// A prompt killed at any moment, while it appends or while it trims, leaves the file whole: each
// line one that it typed, in order. The next run finds no other file with content beside it.
TEST_F(HistoryFile, AKillAtAnyMomentLeavesTheFileWhole)
{
    // Beyond the most lines, each line typed trims the file.
    for (const int typed : {1, 300, 999, 1000, 1001, 1002, 1010, 1200, 1500, 2000}) {
        std::filesystem::remove_all(path());
        const pid_t child = typing("k", 1000000);
        while (last_typed(path()) < typed) {
            ASSERT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "typed to the end";
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(killed_by(status, SIGKILL));
        std::vector<std::string> lines;
        ASSERT_TRUE(split(contents(path()), lines)) << "killed after line " << typed;
        int count = 0;
        EXPECT_TRUE(in_order(lines, "k", count)) << "killed after line " << typed;
        EXPECT_EQ(count, static_cast<int>(lines.size())) << "killed after line " << typed;
        // Killed between a line's append and its trim, the file holds one line more.
        EXPECT_LE(lines.size(), history_file::most_lines + 1);
        const history_file::History next;
        EXPECT_EQ(next.lines().size(), std::min(lines.size(), history_file::most_lines));
        EXPECT_TRUE(others_with_content(path().substr(0, path().rfind('/'))).empty())
            << "killed after line " << typed;
    }
}

// How the history is kept from being written in SaysWhyItCannotBeKept.
enum class Kept {
    // On a file system of its own that is full, or read only, as root may mount one.
    on_a_full_disk,
    on_a_read_only_disk,
    // Beyond the size that the process may write a file to, where the write is cut short.
    beyond_the_largest_file,
};

// Runs a prompt that types a long line in a process of its own, with the history that was there,
// "1+1", kept from being written as said. What it said on standard error, and the file it left;
// nothing said where it cannot be kept so here.
std::string said_when(const std::string& folder, Kept kept, std::string& left)
{
    const std::array<int, 2> said = make_pipe();
    const std::array<int, 2> file = make_pipe();
    const pid_t child = fork();
    if (child == 0) {
        close(said[0]);
        close(file[0]);
        dup2(said[1], STDERR_FILENO);
        if (kept != Kept::beyond_the_largest_file &&
            (unshare(CLONE_NEWNS) != 0 ||
             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)) {
            _exit(77);
        }
        std::filesystem::create_directories(folder + "/complexcalc");
        const std::string path = folder + "/complexcalc/history";
        std::ofstream(path) << "1+1\n";
        if (kept == Kept::on_a_full_disk) {
            std::ofstream(folder + "/filler") << std::string(1 << 20, 'x');
        } else if (kept == Kept::on_a_read_only_disk &&
                   mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            _exit(77);
        } else if (kept == Kept::beyond_the_largest_file) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit largest{1000, 1000};
            setrlimit(RLIMIT_FSIZE, &largest);
        }
        {
            history_file::History history;
            // Longer than what is left of the page that holds the file's first line.
            history.add(std::string(history_file::longest_line, '2'));
        }
        write_all(file[1], contents(path));
        _exit(0);
    }
    close(said[1]);
    close(file[1]);
    std::string text;
    read_to_end(said[0], text);
    read_to_end(file[0], left);
    close(said[0]);
    close(file[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 77 ? "" : text;
}

// The history that cannot be written is said to be not kept, with the right reason, once, and is
// left as it was: a write cut short is taken back.
TEST_F(HistoryFile, SaysWhyItCannotBeKept)
{
    const struct {
        Kept kept;
        const char* why;
    } cases[] = {
        {Kept::beyond_the_largest_file, "File too large"},
        {Kept::on_a_full_disk, "No space left on device"},
        {Kept::on_a_read_only_disk, "Read-only file system"},
    };
    int skipped = 0;
    for (const auto& c : cases) {
        std::string left;
        const std::string said = said_when(folder(), c.kept, left);
        if (said.empty()) {
            ++skipped;
            continue;
        }
        EXPECT_EQ(said, "complexcalc: history not kept: " + path() + ": " + c.why + "\n");
        EXPECT_EQ(left, "1+1\n") << c.why;
        std::filesystem::remove_all(folder() + "/complexcalc");
    }
    if (skipped > 0) {
        GTEST_SKIP() << skipped << " of the cases need a file system of the test's own, which "
                     << "cannot be mounted here";
    }
}

}  // namespace
