#include "prompt/line_editor.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <histedit.h>
#include <termios.h>
#include <unistd.h>

#include "console/complaint.h"
#include "console/console.h"
#include "prompt/history_file.h"
#include "prompt/plain_lines.h"
#include "text/characters.h"
#include "text/utf8.h"

// BSD libedit's editing: the arrow keys, Home and End, Emacs's keys, Ctrl-R to search the history,
// and the history of earlier runs. Its keys come through the console's reads, and what it shows
// through the console's writes, so that the terminal layer's waits, stops and endings hold while
// it edits. It handles no signal of its own.
//
// The keys are read as UTF-8 whatever the locale, and the editor runs in a UTF-8 locale's character
// classes, so that every character typed is taken, shown and kept in the history as itself:
// in the C locale it would take each byte from 0x80 on for a Meta key, and drop the character.
// Where the system has no UTF-8 locale (a static program on a system without glibc's), the lines
// are read with the terminal's own editing instead, as that says once before the first prompt.
//
// The terminal keeps the editor's modes from the start of the prompt to its end, between lines
// too, where the editor would set modes of its own that echo and edit what is typed or pasted
// ahead: so every key reaches the editor as typed, whenever it comes.
namespace line_editor {

struct Editor::State {
    const char* prompt = nullptr;
    EditLine* editor = nullptr;
    History* history = nullptr;
    HistEvent event{};
    std::FILE* shown = nullptr;
    // The lines of earlier runs; none where the terminal's own editing reads the lines.
    std::optional<history_file::History> kept;
    std::unique_ptr<PlainLines> plain;
    termios editing_modes{};
    bool editing_modes_known = false;
    bool interrupted = false;
    // The error of a read that failed in the editor's own call.
    int read_error = 0;
    // A byte read after a character that it did not continue, which starts the next key.
    int pending = -1;
    // The character classes the program had, given back at the end.
    std::string character_classes;
    Words words;
};

namespace {

// The editor's state, which it carries for its callbacks.
Editor::State& state_of(EditLine* editor)
{
    void* state = nullptr;
    el_get(editor, EL_CLIENTDATA, &state);
    return *static_cast<Editor::State*>(state);
}

char* prompt_of(EditLine* editor) { return const_cast<char*>(state_of(editor).prompt); }

// One byte of a key, or -1 where the read ended or failed, as the state then says.
int key_byte(Editor::State& state)
{
    if (state.pending >= 0) {
        const int byte = state.pending;
        state.pending = -1;
        return byte;
    }
    char byte = 0;
    const std::ptrdiff_t got = console::read(&byte, 1);
    if (got == 1) {
        return static_cast<unsigned char>(byte);
    }
    if (got < 0 && errno == EINTR) {
        state.interrupted = true;
    } else if (got < 0) {
        state.read_error = errno;
    }
    return -1;
}

// One key's character at a time, read a byte at a time: the editor reads no further than the
// line it edits. A byte that is not UTF-8, or a sequence cut short, is the replacement character.
int next_key(EditLine* editor, wchar_t* key)
{
    Editor::State& state = state_of(editor);
    const int first = key_byte(state);
    if (first < 0) {
        return state.interrupted || state.read_error != 0 ? -1 : 0;
    }
    std::string bytes(1, static_cast<char>(first));
    const std::size_t size = utf8::sequence_size(static_cast<unsigned char>(first));
    while (bytes.size() < size) {
        const int byte = key_byte(state);
        if (byte < 0 && (state.interrupted || state.read_error != 0)) {
            return -1;
        }
        // The input ended inside the character, or the byte starts the next one.
        if (byte < 0 || (byte & 0xc0) != 0x80) {
            state.pending = byte;
            break;
        }
        bytes += static_cast<char>(byte);
    }
    const utf8::Character c = utf8::character_at(bytes, 0);
    *key = c.valid && c.size == bytes.size() ? static_cast<wchar_t>(c.code) : L'\ufffd';
    return 1;
}

ssize_t shown_through_console(void* /*cookie*/, const char* data, std::size_t size)
{
    return console::write(data, size) ? static_cast<ssize_t>(size) : -1;
}

// Shows the prompt and the line again from where the cursor is. At a new size of the window, the
// terminal has wrapped them again at its new width, as terminals that keep what they show do: the
// cursor goes back up to the row where the prompt now starts, and all below it is drawn anew.
void redraw(void* state, bool resized)
{
    const Editor::State& editing = *static_cast<Editor::State*>(state);
    EditLine* const editor = editing.editor;
    if (resized) {
        el_resize(editor);
        int width = 0;
        const LineInfo* const line = el_line(editor);
        if (el_get(editor, EL_GETTC, "co", &width) == 0 && width > 0) {
            const std::string before =
                std::string(editing.prompt) +
                std::string(line->buffer, static_cast<std::size_t>(line->cursor - line->buffer));
            const std::size_t rows_up = utf8::columns_of(before) / static_cast<std::size_t>(width);
            const std::string back =
                (rows_up > 0 ? "\x1b[" + std::to_string(rows_up) + "A" : std::string()) +
                "\r\x1b[J";
            static_cast<void>(console::write(back.data(), back.size()));
        }
    }
    el_set(editor, EL_REFRESH);
}

// Tab: the name that ends at the cursor completed as far as the words that it begins agree,
// or, where they agree no further, those words listed under the line.
unsigned char complete(EditLine* editor, int /*key*/)
{
    Editor::State& state = state_of(editor);
    const LineInfo* const line = el_line(editor);
    const char* start = line->cursor;
    while (start > line->buffer && is_name_character(static_cast<unsigned char>(start[-1]))) {
        --start;
    }
    while (start < line->cursor && !is_letter(static_cast<unsigned char>(*start))) {
        ++start;
    }
    const std::string_view typed(start, static_cast<std::size_t>(line->cursor - start));
    std::vector<std::string> found;
    if (!typed.empty() && state.words) {
        for (std::string& word : state.words()) {
            if (word.compare(0, typed.size(), typed) == 0) {
                found.push_back(std::move(word));
            }
        }
    }
    if (found.empty()) {
        return CC_REFRESH_BEEP;
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // How far every word agrees with the first.
    std::size_t agreed = found.front().size();
    for (const std::string& word : found) {
        std::size_t same = 0;
        while (same < agreed && same < word.size() && word[same] == found.front()[same]) {
            ++same;
        }
        agreed = same;
    }
    if (agreed > typed.size()) {
        const std::string rest = found.front().substr(typed.size(), agreed - typed.size());
        return el_insertstr(editor, rest.c_str()) == 0 ? CC_REFRESH : CC_ERROR;
    }
    if (found.size() == 1) {
        return CC_REFRESH;
    }
    std::string listed = "\n";
    for (const std::string& word : found) {
        listed += word;
        listed += &word == &found.back() ? "\n" : "  ";
    }
    static_cast<void>(console::write(listed.data(), listed.size()));
    return CC_REDISPLAY;
}

// Ctrl-D: the end of input on an empty line, without showing itself; elsewhere it deletes the
// character under the cursor, as Emacs's key does.
unsigned char end_or_delete(EditLine* editor, int /*key*/)
{
    const LineInfo* const line = el_line(editor);
    if (line->buffer == line->lastchar) {
        return CC_EOF;
    }
    if (line->cursor == line->lastchar) {
        return CC_NORM;
    }
    el_cursor(editor, 1);
    el_deletestr(editor, 1);
    return CC_REFRESH;
}

// The editor's modes, once it has set them, in place of those it sets after a line.
void keep_editing_modes(Editor::State& state)
{
    if (state.editing_modes_known) {
        tcsetattr(STDIN_FILENO, TCSANOW, &state.editing_modes);
    } else {
        state.editing_modes_known = tcgetattr(STDIN_FILENO, &state.editing_modes) == 0;
    }
}

// Sets the C library's character classes to a UTF-8 locale's, the first that the system has;
// false where it has none.
bool use_utf8(Editor::State& state)
{
    const char* const had = std::setlocale(LC_CTYPE, nullptr);
    state.character_classes = had != nullptr ? had : "C";
    const auto names = {"C.UTF-8", "C.utf8", "en_US.UTF-8"};
    return std::any_of(names.begin(), names.end(),
                       [](const char* name) { return std::setlocale(LC_CTYPE, name) != nullptr; });
}

}  // namespace

Editor::Editor(const char* prompt, Words words) : state_(std::make_unique<State>())
{
    State& state = *state_;
    state.prompt = prompt;
    state.words = std::move(words);
    if (!use_utf8(state)) {
        complaint::say("lines not edited: the system has no UTF-8 locale");
        state.plain = std::make_unique<PlainLines>(prompt);
        return;
    }
    state.kept.emplace();
    state.shown = fopencookie(nullptr, "w", {nullptr, shown_through_console, nullptr, nullptr});
    state.history = history_init();
    state.editor = el_init_fd("complexcalc", stdin, state.shown != nullptr ? state.shown : stdout,
                              stderr, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
    history(state.history, &state.event, H_SETSIZE, static_cast<int>(history_file::most_lines));
    history(state.history, &state.event, H_SETUNIQUE, 1);
    for (const std::string& line : state.kept->lines()) {
        history(state.history, &state.event, H_ENTER, line.c_str());
    }
    el_set(state.editor, EL_CLIENTDATA, &state);
    el_set(state.editor, EL_EDITOR, "emacs");
    el_set(state.editor, EL_SIGNAL, 0);
    el_set(state.editor, EL_PROMPT, prompt_of);
    el_set(state.editor, EL_HIST, history, state.history);
    el_set(state.editor, EL_GETCFN, next_key);
    el_set(state.editor, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    // Named in the wide interface, which keeps the names given: the narrow one copies them, and
    // the copies are never freed.
    el_wset(state.editor, EL_ADDFN, L"complexcalc-complete", L"complete a name", complete);
    el_set(state.editor, EL_BIND, "^I", "complexcalc-complete", nullptr);
    el_wset(state.editor, EL_ADDFN, L"complexcalc-end-or-delete", L"end, or delete a character",
            end_or_delete);
    el_set(state.editor, EL_BIND, "^D", "complexcalc-end-or-delete", nullptr);
    el_set(state.editor, EL_PREP_TERM, 1);
    keep_editing_modes(state);
    console::editing(redraw, &state);
}

Editor::~Editor()
{
    if (state_->plain != nullptr) {
        return;
    }
    console::editing(nullptr, nullptr);
    el_end(state_->editor);
    history_end(state_->history);
    if (state_->shown != nullptr) {
        std::fclose(state_->shown);
    }
    std::setlocale(LC_CTYPE, state_->character_classes.c_str());
}

Got Editor::read(std::string& line)
{
    State& state = *state_;
    if (state.plain != nullptr) {
        return state.plain->read(line, error_);
    }
    line.clear();
    state.interrupted = false;
    int count = 0;
    const char* const got = el_gets(state.editor, &count);
    keep_editing_modes(state);
    if (state.interrupted) {
        return ended_line(error_) ? Got::interrupted : Got::write_failed;
    }
    if (got == nullptr || count <= 0) {
        if (state.read_error != 0) {
            error_ = state.read_error;
            return Got::read_failed;
        }
        if (console::line_open() && !ended_line(error_)) {
            return Got::write_failed;
        }
        return Got::ended;
    }
    line.assign(got, static_cast<std::size_t>(count));
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    } else if (console::line_open() && !ended_line(error_)) {
        return Got::write_failed;
    }
    if (line.size() > longest_line) {
        line.clear();
        return Got::too_long;
    }
    if (state.kept->add(line)) {
        history(state.history, &state.event, H_ENTER, line.c_str());
    }
    return Got::line;
}

}  // namespace line_editor
