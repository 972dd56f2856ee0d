#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "complex/complex.h"

// The values that the calculator's names hold for the run of the program: each assigned as
// NAME = EXPR, and ans, the last expression's value.
namespace calculator {

class Names {
public:
    // The most names a run may assign, so that no input makes the program hold memory that grows
    // with it.
    static constexpr std::size_t most = 10000;

    // The value of the name, or nullptr where it has none.
    [[nodiscard]] const Complex* find(std::string_view name) const;

    // Gives the name the value; false where the name would be one past the most.
    bool assign(std::string_view name, const Complex& value);

    void answered(const Complex& value)
    {
        answer_ = value;
        has_answer_ = true;
    }

private:
    std::map<std::string, Complex, std::less<>> values_;
    Complex answer_{0, 0};
    bool has_answer_ = false;
};

}  // namespace calculator
