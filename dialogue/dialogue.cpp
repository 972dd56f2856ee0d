#include "dialogue.h"

#include <cstdint>
#include <iostream>
#include <utility>

#include "answer.h"
#include "complaint.h"
// The calculator's own header, not the C library's of the same name.
#include "complex.h"  // NOLINT(modernize-deprecated-headers)
#include "console.h"
#include "input.h"
#include "texts.h"

namespace {

using dialogue::Ending;

// The state of one run of the dialogue: its input, which flushes the output whenever a read may
// wait, and how the dialogue ends once it must.
class Conversation {
public:
    Conversation(const output::Output& out, const input::Input::Source& source)
        : out_(out), in_(source, [this] { before_wait(); })
    {
    }

    // Writes the prompt and reads its answer into n. False when the dialogue must end, as
    // ending() says: the output failed, or the answer is missing or cannot be read. Going on
    // would repeat the passes on answers never given.
    bool ask(const char* prompt, std::int32_t& n);

    // Takes the rest of the line of the last answer and one more line.
    void pause();

    // Whether all that was written so far went out, or may still go.
    bool written();

    // Whether all that was written so far went out.
    bool flushed()
    {
        std::cout.flush();
        return written();
    }

    [[nodiscard]] const Ending& ending() const { return ending_; }

private:
    // The prompt is made the one waited at before it goes out: a stop that comes once it is out
    // must find it there to show it again.
    void before_wait()
    {
        console::waiting_at(asking_);
        std::cout.flush();
    }

    bool input_ended();
    bool read_failed();

    const output::Output& out_;
    input::Input in_;
    const char* asking_ = nullptr;
    Ending ending_{Ending::Kind::quit, {}, 0};
};

bool Conversation::written()
{
    if (std::cout) {
        return true;
    }
    ending_ = {Ending::Kind::write_failed, {}, out_.error()};
    return false;
}

// Whether the input ended because a read failed, as the ending then says.
bool Conversation::read_failed()
{
    if (in_.error() == 0) {
        return false;
    }
    ending_ = {Ending::Kind::read_failed, {}, in_.error()};
    return true;
}

bool Conversation::input_ended()
{
    if (read_failed()) {
        return false;
    }
    // The shell's prompt is to start on a line of its own, not after this one.
    if (console::output_is_terminal()) {
        std::cout << '\n';
    }
    if (flushed()) {
        ending_ = {Ending::Kind::input_ended, {}, 0};
    }
    return false;
}

bool Conversation::ask(const char* prompt, std::int32_t& n)
{
    std::cout << prompt;
    for (;;) {
        asking_ = prompt;
        answer::Answer typed = answer::read(in_);
        asking_ = nullptr;
        console::waiting_at(nullptr);
        if (!written()) {
            return false;
        }
        switch (typed.kind) {
        case answer::Answer::Kind::number:
            n = typed.number;
            return true;
        case answer::Answer::Kind::end_of_input:
        case answer::Answer::Kind::read_failed:
            return input_ended();
        case answer::Answer::Kind::not_a_number:
            break;
        }
        // A script must not be answered by its next line; a person at a terminal is asked again.
        if (!console::input_is_terminal()) {
            ending_ = {Ending::Kind::not_a_number, std::move(typed.shown), 0};
            return false;
        }
        if (!flushed()) {
            return false;
        }
        complaint::say(complaint::not_a_number(typed.shown));
        if (answer::skip_line(in_)) {
            std::cout << prompt;
        }
    }
}

void Conversation::pause()
{
    // Keeps a window opened for the calculator open until the result has been read.
    if (answer::skip_line(in_) && answer::skip_line(in_)) {
        return;
    }
    if (!read_failed() && console::output_is_terminal() && !console::input_is_terminal()) {
        // Where no Enter typed at the terminal ended the line, the shell's prompt needs one.
        std::cout << '\n';
    }
}

}  // namespace

namespace dialogue {

Ending run(const output::Output& out, const input::Input::Source& source)
{
    Conversation talk(out, source);
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t x = 0;
    for (;;) {
        std::cout << texts::banner;
        if (!talk.ask(texts::first_real, i) || !talk.ask(texts::first_imaginary, j)) {
            return talk.ending();
        }
        std::cout << texts::separator;
        const Complex a(i, j);
        if (!talk.ask(texts::second_real, i) || !talk.ask(texts::second_imaginary, j)) {
            return talk.ending();
        }
        std::cout << texts::separator;
        const Complex b(i, j);
        if (!talk.ask(texts::menu, j)) {
            return talk.ending();
        }
        std::cout << texts::after_choice;
        if (j == 1) {
            Complex::display(sum(a, b));
        } else if (j == 2) {
            Complex::display(difference(a, b));
        } else if (j == 3) {
            Complex::display(product(a, b));
        }
        if (!talk.ask(texts::go_on, x)) {
            return talk.ending();
        }
        if (x == 0) {
            break;
        }
        console::clear();
    }
    talk.pause();
    talk.flushed();
    return talk.ending();
}

}  // namespace dialogue
