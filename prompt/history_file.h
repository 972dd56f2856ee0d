#pragma once

#include <cstddef>
#include <deque>
#include <string>

// The lines typed at the prompt, kept from one run to the next in
// $XDG_STATE_HOME/complexcalc/history, or ~/.local/state/complexcalc/history where that is unset:
// the last of them, a line typed twice in a row once, one a line, readable by its owner alone.
// Prompts that run at once each keep every line of theirs in it. A history that cannot be read or
// written costs the history alone, and says so once, when the prompt starts where it can tell.
namespace history_file {

// The most lines kept, and the longest line kept: a longer one is answered but not kept.
constexpr std::size_t most_lines = 1000;
constexpr std::size_t longest_line = 4096;

class History {
public:
    // Reads the lines kept by earlier runs and by the prompts that run now.
    History();

    // The lines, the oldest first.
    [[nodiscard]] const std::deque<std::string>& lines() const { return lines_; }

    // Keeps the line, and appends it to the file. Whether it was kept: not where it was the last
    // one again, blank, or too long.
    bool add(const std::string& line);

private:
    // Keeps the line after the others, where it is not the last one again; whether it did.
    bool kept(const std::string& line);
    void append(const std::string& line);
    void say_once(const std::string& why);

    std::string path_;
    std::deque<std::string> lines_;
    bool said_ = false;
};

}  // namespace history_file
