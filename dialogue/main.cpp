#include <cstdint>
#include <iostream>

#include "complex/complex.h"
#include "console.h"
#include "texts.h"

namespace {

// Writes the prompt and reads its answer. False once a read fails: the stream then refuses every
// later read, so the dialogue must end rather than repeat its passes on stale answers.
bool ask(const char* prompt, std::int32_t& n)
{
    std::cout << prompt;
    return static_cast<bool>(std::cin >> n);
}

}  // namespace

// Input that is not an integer, out of range, or missing ends the dialogue at once, with nothing
// more written and no final pause.
int main()
{
    console::colour();
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t x = 0;
    for (;;) {
        std::cout << texts::banner;
        if (!ask(texts::first_real, i) || !ask(texts::first_imaginary, j)) {
            return 0;
        }
        std::cout << texts::separator;
        const Complex a(i, j);
        if (!ask(texts::second_real, i) || !ask(texts::second_imaginary, j)) {
            return 0;
        }
        std::cout << texts::separator;
        const Complex b(i, j);
        if (!ask(texts::menu, j)) {
            return 0;
        }
        std::cout << texts::after_choice;
        if (j == 1) {
            Complex::display(sum(a, b));
        } else if (j == 2) {
            Complex::display(difference(a, b));
        } else if (j == 3) {
            Complex::display(product(a, b));
        }
        if (!ask(texts::go_on, x)) {
            return 0;
        }
        if (x == 0) {
            break;
        }
        console::clear();
    }
    // Keeps the window open: the first character is the line end after the 0, the second waits
    // for one more line.
    std::cin.get();
    std::cin.get();
    return 0;
}
