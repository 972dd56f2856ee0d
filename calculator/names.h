#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "complex/complex.h"

// The values that the calculator's names hold for the run of the program: each assigned as
// NAME = EXPR, and ans, the last expression's value; and the functions of one's own, each defined
// as NAME(PARAMETER, ...) = EXPR.
namespace calculator {

// A function of one's own: its parameters, the text of its body, read again at each call, and the
// functions of one's own that the body calls, by name.
struct Function {
    std::vector<std::string> parameters;
    std::string body;
    std::vector<std::string> calls;
};

class Names {
public:
    // The most names a run may assign, so that no input makes the program hold memory that grows
    // with it.
    static constexpr std::size_t most = 10000;

    // The value of the name, or nullptr where it has none.
    [[nodiscard]] const Complex* find(std::string_view name) const;

    // Gives the name the value; false where the name would be one past the most.
    bool assign(std::string_view name, const Complex& value);

    // The most functions a run may define, and the longest body each may have: together they
    // bound what the definitions hold.
    static constexpr std::size_t most_functions = 1000;
    static constexpr std::size_t longest_body = 4096;

    // The function of that name, or nullptr where there is none.
    [[nodiscard]] const Function* function(std::string_view name) const;

    // Defines the function, or defines it again; false where it would be one past the most.
    bool define(std::string_view name, Function function);

    // Whether the function of that name calls the other, itself or through those it calls.
    [[nodiscard]] bool reaches(std::string_view from, std::string_view to) const;

    // Every name given a value, and every function of one's own, in the order of their names.
    [[nodiscard]] const std::map<std::string, Complex, std::less<>>& values() const
    {
        return values_;
    }
    [[nodiscard]] const std::map<std::string, Function, std::less<>>& functions() const
    {
        return functions_;
    }

    void answered(const Complex& value)
    {
        answer_ = value;
        has_answer_ = true;
    }

private:
    std::map<std::string, Complex, std::less<>> values_;
    std::map<std::string, Function, std::less<>> functions_;
    Complex answer_{0, 0};
    bool has_answer_ = false;
};

}  // namespace calculator
