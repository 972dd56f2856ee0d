#include "dialogue.h"

#include <cerrno>
#include <cstdint>
#include <iostream>
#include <utility>

#include "answer.h"
#include "complex/complex.h"
#include "console.h"
#include "texts.h"

namespace {

using dialogue::Ending;

// Whether all that was written so far reached the output.
bool flushed(Ending& ending)
{
    if (std::cout.flush()) {
        return true;
    }
    ending = {Ending::Kind::write_failed, {}, errno};
    return false;
}

// Writes the prompt and reads its answer. False when the dialogue must end, as ending says: the
// output failed, or the answer is missing or no number. Going on would repeat the passes on
// answers never given.
bool ask(const char* prompt, std::int32_t& n, Ending& ending)
{
    std::cout << prompt;
    if (!flushed(ending)) {
        return false;
    }
    console::waiting_at(prompt);
    answer::Answer typed = answer::read(std::cin);
    console::waiting_at(nullptr);
    switch (typed.kind) {
    case answer::Answer::Kind::number:
        n = typed.number;
        return true;
    case answer::Answer::Kind::end_of_input:
        // The shell's prompt is to start on a line of its own, not after this one.
        if (console::interactive()) {
            std::cout << '\n';
        }
        if (flushed(ending)) {
            ending = {Ending::Kind::input_ended, {}, 0};
        }
        return false;
    case answer::Answer::Kind::not_a_number:
        ending = {Ending::Kind::not_a_number, std::move(typed.shown), 0};
        return false;
    }
    return false;
}

}  // namespace

namespace dialogue {

Ending run()
{
    Ending ending{Ending::Kind::stopped, {}, 0};
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t x = 0;
    for (;;) {
        std::cout << texts::banner;
        if (!ask(texts::first_real, i, ending) || !ask(texts::first_imaginary, j, ending)) {
            return ending;
        }
        std::cout << texts::separator;
        const Complex a(i, j);
        if (!ask(texts::second_real, i, ending) || !ask(texts::second_imaginary, j, ending)) {
            return ending;
        }
        std::cout << texts::separator;
        const Complex b(i, j);
        if (!ask(texts::menu, j, ending)) {
            return ending;
        }
        std::cout << texts::after_choice;
        if (j == 1) {
            Complex::display(sum(a, b));
        } else if (j == 2) {
            Complex::display(difference(a, b));
        } else if (j == 3) {
            Complex::display(product(a, b));
        }
        if (!ask(texts::go_on, x, ending)) {
            return ending;
        }
        if (x == 0) {
            break;
        }
        console::clear();
    }
    // Keeps a window opened for the calculator open until the result has been read.
    answer::pause(std::cin);
    return ending;
}

}  // namespace dialogue
