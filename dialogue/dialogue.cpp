#include "dialogue/dialogue.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "complex/complex.h"
#include "console/complaint.h"
#include "console/console.h"
#include "console/input.h"
#include "dialogue/answer.h"
#include "dialogue/texts.h"

namespace {

using dialogue::Ending;

// The state of one run of the dialogue: its input, which flushes the output before every read of
// the source, which may wait, and how the dialogue ends once it must.
class Conversation {
public:
    Conversation(output::Output& out, input::Input::Source source)
        : out_(out), in_([this, source = std::move(source)](char* buffer, std::size_t size) {
              before_wait();
              return source(buffer, size);
          })
    {
    }

    // Writes the prompt and reads its answer into n. False when the dialogue must end, as
    // end() says: the output failed, or the answer is missing or cannot be read. Going on
    // would repeat the passes on answers never given. The prompt is a text of the program's, whose
    // length is known here and which the console may show again from its start to its NUL.
    template <std::size_t size> bool ask(const char (&prompt)[size], std::int32_t& n)
    {
        return ask_text(std::string_view(prompt, size - 1), n);
    }

    // Puts the text into standard output's buffer.
    void put(std::string_view text) { out_.put(text); }

    // Writes the value, as the dialogue's results are written.
    void display(const Complex& value) { Complex::display(value, out_); }

    // What the pass wrote goes out before the window is cleared; to a file or a pipe, which is
    // never cleared, it goes out in blocks.
    void clear()
    {
        if (console::output_is_terminal()) {
            out_.flush();
        }
        console::clear();
    }

    // Takes the rest of the line of the last answer and one more line.
    void pause();

    // How the dialogue ends, once all it wrote is out. On a terminal the shell's prompt, and a
    // complaint, are to start at the left, not after what the dialogue left on its last line.
    const Ending& end()
    {
        end_line();
        flush();
        return ending_;
    }

private:
    // Ends the dialogue with the write's error where what was written so far could not go out:
    // whether it did.
    bool ended_by_the_output()
    {
        if (out_.error() == 0) {
            return false;
        }
        ending_ = {Ending::Kind::write_failed, {}, out_.error()};
        return true;
    }

    // Sends out all that was written: false where that fails, which ends the dialogue.
    bool flush()
    {
        out_.flush();
        return !ended_by_the_output();
    }

    // Ends the line that the terminal shows open, once all before is out.
    void end_line()
    {
        if (console::output_is_terminal() && flush() && console::line_open()) {
            put("\n");
        }
    }

    // A read from a file never waits, and the output then goes out in full blocks.
    void before_wait()
    {
        if (reads_may_wait_) {
            out_.flush();
        }
    }

    // The input ended, or could not be read: so does the dialogue.
    void end_with_the_input()
    {
        ending_ = in_.error() == 0 ? Ending{Ending::Kind::input_ended, {}, 0}
                                   : Ending{Ending::Kind::read_failed, {}, in_.error()};
    }

    // ask() with the prompt's text, which a NUL ends.
    bool ask_text(std::string_view prompt, std::int32_t& n);

    output::Output& out_;
    const bool reads_may_wait_ = console::input_may_wait();
    input::Input in_;
    Ending ending_{Ending::Kind::quit, {}, 0};
};

bool Conversation::ask_text(std::string_view prompt, std::int32_t& n)
{
    put(prompt);
    for (;;) {
        // The prompt is made the one waited at before it goes out: a stop that comes once it is
        // out must find it there to show it again.
        if (reads_may_wait_) {
            console::waiting_at(prompt.data());
        }
        answer::Answer typed = answer::next(in_);
        if (reads_may_wait_) {
            console::waiting_at(nullptr);
        }
        if (ended_by_the_output()) {
            return false;
        }
        switch (typed.kind) {
        case answer::Answer::Kind::number:
            n = typed.number;
            return true;
        case answer::Answer::Kind::end_of_input:
            end_with_the_input();
            return false;
        case answer::Answer::Kind::not_a_number:
            break;
        }
        // A script must not be answered by its next line; a person at a terminal is asked again.
        if (!console::input_is_terminal()) {
            ending_ = {Ending::Kind::not_a_number, std::move(typed.shown), 0};
            return false;
        }
        end_line();
        if (!flush()) {
            return false;
        }
        complaint::say(dialogue::not_a_number(typed.shown));
        if (answer::skip_line(in_)) {
            put(prompt);
        }
    }
}

void Conversation::pause()
{
    // Keeps a window opened for the calculator open until the result has been read.
    if (!(answer::skip_line(in_) && answer::skip_line(in_)) && in_.error() != 0) {
        end_with_the_input();
    }
}

}  // namespace

namespace dialogue {

std::string not_a_number(const std::string& shown)
{
    return shown + " is not a whole number from -2147483648 to 2147483647";
}

Ending run(output::Output& out, input::Input::Source source)
{
    Conversation talk(out, std::move(source));
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t x = 0;
    for (;;) {
        talk.put(texts::banner);
        if (!talk.ask(texts::first_real, i) || !talk.ask(texts::first_imaginary, j)) {
            return talk.end();
        }
        talk.put(texts::separator);
        const Complex a(i, j);
        if (!talk.ask(texts::second_real, i) || !talk.ask(texts::second_imaginary, j)) {
            return talk.end();
        }
        talk.put(texts::separator);
        const Complex b(i, j);
        if (!talk.ask(texts::menu, j)) {
            return talk.end();
        }
        talk.put(texts::after_choice);
        if (j == 1) {
            talk.display(sum(a, b));
        } else if (j == 2) {
            talk.display(difference(a, b));
        } else if (j == 3) {
            talk.display(product(a, b));
        }
        if (!talk.ask(texts::go_on, x)) {
            return talk.end();
        }
        if (x == 0) {
            break;
        }
        talk.clear();
    }
    talk.pause();
    return talk.end();
}

}  // namespace dialogue
