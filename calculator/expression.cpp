#include "calculator/expression.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "calculator/names.h"
#include "complex/real_tables.h"
#include "console/characters.h"

namespace {

bool is_imaginary_unit(char c) { return c == 'i' || c == 'j' || c == 'I' || c == 'J'; }

// Whether the byte starts an operand, as a number, a name or a parenthesis does.
bool starts_an_operand(char c) { return is_digit(c) || c == '.' || is_letter(c) || c == '('; }

// The double nearest to the decimal text, or infinity where it lies beyond the largest; one below
// the smallest is 0. Where the C++ library reads doubles itself, as its from_chars does on every
// platform, Windows included, it rounds correctly; elsewhere, as in a portable build, the C
// library's strtod does, in the C locale that the program keeps.
double decimal(const std::string& text)
{
#if defined(__cpp_lib_to_chars) && !COMPLEXCALC_PORTABLE
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    static_cast<void>(end);
    if (error == std::errc::result_out_of_range) {
        // Beyond the largest, or below the smallest: strtod tells which.
        return std::fabs(std::strtod(text.c_str(), nullptr)) > 1 ? HUGE_VAL : 0;
    }
    return value;
#else
    return std::strtod(text.c_str(), nullptr);
#endif
}

// Reads the expression by recursive descent, one function for each level of precedence, and
// computes its value as it goes. Each function reads what it names at the cursor, sets the
// value, and returns whether it could; where not, the error says why, at the column where it
// found out. The recursion goes no deeper than deeper() lets it.
// NOLINTBEGIN(misc-no-recursion)
class Reader {
public:
    Reader(std::string_view text, const calculator::Names* names, std::size_t from)
        : text_(text), names_(names), at_(from)
    {
    }

    expression::Value whole()
    {
        Complex value(0, 0);
        if (sum(value)) {
            const char c = next();
            if (c == ')') {
                fail(at_, "unexpected ')'");
            } else if (starts_an_operand(c)) {
                fail(at_, "expected an operator", " (write * for a product)");
            } else if (at_ < text_.size()) {
                fail(at_, "expected an operator");
            }
        }
        return {error_.empty(), value, error_, column_, why_, advice_};
    }

private:
    // sum: product, then any number of + or - and another product.
    bool sum(Complex& value)
    {
        if (!product(value)) {
            return false;
        }
        for (;;) {
            const char op = next();
            if (op != '+' && op != '-') {
                return true;
            }
            const std::size_t column = at_++;
            Complex right(0, 0);
            if (!product(right)) {
                return false;
            }
            value = op == '+' ? ::sum(value, right) : difference(value, right);
            if (!settled(value, column)) {
                return false;
            }
        }
    }

    // product: signed, then any number of * or / and another signed.
    bool product(Complex& value)
    {
        if (!signed_value(value)) {
            return false;
        }
        for (;;) {
            const char op = next();
            if (op != '*' && op != '/') {
                return true;
            }
            const std::size_t column = at_++;
            Complex right(0, 0);
            if (!signed_value(right)) {
                return false;
            }
            if (op == '/' && right.re == 0 && right.im == 0) {
                return fail(column, "division by zero");
            }
            value = op == '*' ? ::product(value, right) : quotient(value, right);
            if (!settled(value, column)) {
                return false;
            }
        }
    }

    // signed: + or - and another signed, or a power. A sign binds less tightly than ^, so that
    // -2^2 is -(2^2).
    bool signed_value(Complex& value)
    {
        const char sign = next();
        if (sign != '+' && sign != '-') {
            return power_of(value);
        }
        const std::size_t column = at_++;
        if (!deeper(column)) {
            return false;
        }
        const bool read = signed_value(value);
        --depth_;
        if (read && sign == '-') {
            value = negation(value);
            return settled(value, column);
        }
        return read;
    }

    // Whether the cursor is at ** , which is read as ^.
    bool power_sign() { return text_.substr(at_, 2) == "**"; }

    // power: an operand, then ^ (or **) and a signed exponent, itself perhaps a power: 2^3^2 is
    // 2^9, and 2^-1 is a half.
    bool power_of(Complex& value)
    {
        if (!operand(value)) {
            return false;
        }
        if (next() != '^' && !power_sign()) {
            return true;
        }
        const std::size_t column = at_;
        at_ += power_sign() ? 2U : 1U;
        if (!deeper(column)) {
            return false;
        }
        Complex exponent(0, 0);
        const bool read = signed_value(exponent);
        --depth_;
        if (!read) {
            return false;
        }
        const bool whole = exponent.im == 0 && exponent.re == std::floor(exponent.re);
        if (value.re == 0 && value.im == 0) {
            // 0^w is 0 where w's real part is more than 0, 1 for w = 0, and otherwise 1/0.
            if (whole && exponent.re == 0) {
                value = parts(1, 0);
                return true;
            }
            if (exponent.re <= 0) {
                return fail(column, "division by zero");
            }
            return true;
        }
        value = whole ? power(value, exponent.re) : power(value, exponent);
        return settled(value, column);
    }

    // operand: a number, i or j, a function of an expression, or an expression in parentheses.
    bool operand(Complex& value)
    {
        const char c = next();
        const std::size_t column = at_;
        if (is_digit(c) || (c == '.' && at_ + 1 < text_.size() && is_digit(text_[at_ + 1]))) {
            return number(value);
        }
        if (c == '(') {
            ++at_;
            return enclosed(column, value);
        }
        if (!is_letter(c)) {
            return fail(column, "expected a number, i, j, a function or '('");
        }
        std::size_t end = at_ + 1;
        while (end < text_.size() && is_name_character(text_[end])) {
            ++end;
        }
        const std::string_view name = text_.substr(at_, end - at_);
        at_ = end;
        if (name.size() == 1 && is_imaginary_unit(name[0])) {
            value = parts(0, 1);
            return true;
        }
        if (name == "pi") {
            value = parts(real_tables::pi.hi, 0);
            return true;
        }
        if (name == "e") {
            value = parts(real_tables::e.hi, 0);
            return true;
        }
        if (const Complex* const named = names_ == nullptr ? nullptr : names_->find(name)) {
            value = *named;
            return true;
        }
        if (name == "ans") {
            return fail(column, "'ans' has no value yet");
        }
        Complex (*const function)(const Complex&) = function_named(name);
        if (function == nullptr) {
            return fail(column, (next() == '(' ? "unknown function '" : "unknown name '") +
                                    std::string(name) + "'");
        }
        if (next() != '(') {
            return fail(at_, "expected '('");
        }
        ++at_;
        if (!enclosed(column, value)) {
            return false;
        }
        value = function(value);
        return settled(value, column);
    }

    // What follows an opening parenthesis at column: an expression and its closing one.
    bool enclosed(std::size_t column, Complex& value)
    {
        if (!deeper(column)) {
            return false;
        }
        const bool read = sum(value);
        --depth_;
        if (!read) {
            return false;
        }
        if (next() != ')') {
            return fail(at_, "expected ')'");
        }
        ++at_;
        return true;
    }

    // number: digits with an optional fraction and exponent, at once followed by i or j for an
    // imaginary one.
    bool number(Complex& value)
    {
        const std::size_t start = at_;
        skip_digits();
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            skip_digits();
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            std::size_t after = at_ + 1;
            if (after < text_.size() && (text_[after] == '+' || text_[after] == '-')) {
                ++after;
            }
            if (after < text_.size() && is_digit(text_[after])) {
                at_ = after;
                skip_digits();
            }
        }
        const double magnitude = decimal(std::string(text_.substr(start, at_ - start)));
        if (std::isinf(magnitude)) {
            return fail(start, "number beyond the range of a double");
        }
        const bool imaginary = at_ < text_.size() && is_imaginary_unit(text_[at_]) &&
                               (at_ + 1 == text_.size() || !is_name_character(text_[at_ + 1]));
        if (imaginary) {
            ++at_;
        }
        value = imaginary ? parts(0, magnitude) : parts(magnitude, 0);
        return true;
    }

public:
    static Complex (*function_named(std::string_view name))(const Complex&)
    {
        struct Function {
            const char* name;
            Complex (*function)(const Complex&);
        };
        static const Function functions[] = {
            {"re", real_part},
            {"im", imaginary_part},
            {"abs", modulus},
            {"arg", argument},
            {"conj", conjugate},
            {"sqrt", square_root},
            {"exp", exponential},
            {"log", logarithm},
            {"ln", logarithm},
            {"log10", logarithm_10},
            {"cis", cis},
            {"sin", sine},
            {"cos", cosine},
            {"tan", tangent},
            {"asin", arc_sine},
            {"acos", arc_cosine},
            {"atan", arc_tangent},
            {"sinh", hyperbolic_sine},
            {"cosh", hyperbolic_cosine},
            {"tanh", hyperbolic_tangent},
            {"asinh", arc_hyperbolic_sine},
            {"acosh", arc_hyperbolic_cosine},
            {"atanh", arc_hyperbolic_tangent},
        };
        for (const Function& f : functions) {
            if (name == f.name) {
                return f.function;
            }
        }
        return nullptr;
    }

private:
    void skip_digits()
    {
        while (at_ < text_.size() && is_digit(text_[at_])) {
            ++at_;
        }
    }

    void blanks()
    {
        while (at_ < text_.size() && is_blank(text_[at_])) {
            ++at_;
        }
    }

    // The next byte after blanks, which the cursor is then at; NUL at the end.
    char next()
    {
        blanks();
        return at_ < text_.size() ? text_[at_] : '\0';
    }

    // One level deeper, for what opened at column; false past the deepest.
    bool deeper(std::size_t column)
    {
        if (depth_ == expression::deepest) {
            return fail(column, "nesting deeper than " + std::to_string(expression::deepest));
        }
        ++depth_;
        return true;
    }

    // Every value on the way has zeros without a sign, and is finite.
    bool settled(Complex& value, std::size_t column)
    {
        value = without_signed_zeros(value);
        return (std::isfinite(value.re) && std::isfinite(value.im)) ||
               fail(column, "a value on the way is not finite");
    }

    bool fail(std::size_t column, const std::string& why, const std::string& advice = "")
    {
        if (error_.empty()) {
            error_ = expression::told(why, column, advice);
            column_ = column;
            why_ = why;
            advice_ = advice;
        }
        return false;
    }

    std::string_view text_;
    const calculator::Names* names_;
    std::size_t at_;
    int depth_ = 0;
    std::string error_;
    std::size_t column_ = 0;
    std::string why_;
    std::string advice_;
};
// NOLINTEND(misc-no-recursion)

}  // namespace

namespace expression {

Value evaluate(std::string_view text, const calculator::Names* names, std::size_t from)
{
    return Reader(text, names, from).whole();
}

std::string told(const std::string& why, std::size_t column, const std::string& advice)
{
    return why + " at column " + std::to_string(column + 1) + advice;
}

Function function_named(std::string_view name) { return Reader::function_named(name); }

}  // namespace expression
