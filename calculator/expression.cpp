#include "calculator/expression.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "calculator/names.h"
#include "complex/number_text.h"
#include "complex/polynomial.h"
#include "complex/real.h"
#include "complex/roots.h"
#include "complex/rounded.h"
#include "console/complaint.h"
#include "text/characters.h"
#include "text/utf8.h"

namespace {

bool is_imaginary_unit(char c) { return c == 'i' || c == 'j' || c == 'I' || c == 'J'; }

// The signs beyond ASCII that the reader takes. Those with an ASCII form stand for it: the
// reader sees x and the middle dot as *, the division sign as /, the minus sign as - and the
// angle as <. The others stand for themselves.
constexpr char32_t pi_sign = U'\u03c0';
constexpr char32_t root_sign = U'\u221a';
constexpr char32_t degree_sign = U'\u00b0';
constexpr char32_t micro_sign = U'\u00b5';
constexpr char32_t greek_mu = U'\u03bc';

// What the character stands for, or 0 where the reader takes no such character.
char32_t symbol_for(char32_t code)
{
    switch (code) {
    case U'\u00d7':
    case U'\u00b7':
        return '*';
    case U'\u00f7':
        return '/';
    case U'\u2212':
        return '-';
    case U'\u2220':
        return '<';
    case pi_sign:
    case root_sign:
    case degree_sign:
        return code;
    case micro_sign:
    case greek_mu:
        return micro_sign;
    default:
        return code < 0x80 ? code : 0;
    }
}

// Whether the symbol starts an operand, as a number, a name, a parenthesis, pi or a root does.
bool starts_an_operand(char32_t c)
{
    return is_digit(static_cast<int>(c)) || c == '.' ||
           (c < 0x80 && is_letter(static_cast<int>(c))) || c == '(' || c == pi_sign ||
           c == root_sign;
}

// The powers of ten that a number's last letter may give it: femto to tera.
int prefix_power(char32_t c)
{
    switch (c) {
    case 'f':
        return -15;
    case 'p':
        return -12;
    case 'n':
        return -9;
    case 'u':
    case micro_sign:
        return -6;
    case 'm':
        return -3;
    case 'k':
        return 3;
    case 'M':
        return 6;
    case 'G':
        return 9;
    case 'T':
        return 12;
    default:
        return 0;
    }
}

// The larger of the two parts' sizes.
double size_of(const Complex& z) { return std::max(std::fabs(z.re), std::fabs(z.im)); }

// a b / (a + b), where both, their sum, is not 0: the larger of the two divided by the sum before
// the product with the other, so that no step goes beyond the range where the value does not.
Complex in_parallel(const Complex& a, const Complex& b, const Complex& both)
{
    const bool a_larger = size_of(a) >= size_of(b);
    return product(quotient(a_larger ? a : b, both), a_larger ? b : a);
}

// A name of up to eight bytes as one number, its bytes in turn, so that a table of names is
// searched by comparing numbers; 0 for a longer name, which no function has.
constexpr std::uint64_t key_of(std::string_view name)
{
    std::uint64_t key = 0;
    if (name.size() > sizeof key) {
        return 0;
    }
    for (const char c : name) {
        key = (key << 8U) | static_cast<unsigned char>(c);
    }
    return key;
}

// The keys of a table's names, in its order.
template <typename Entry, std::size_t n>
constexpr std::array<std::uint64_t, n> keys_of(const Entry (&table)[n])
{
    std::array<std::uint64_t, n> keys{};
    for (std::size_t k = 0; k < n; ++k) {
        keys[k] = key_of(table[k].name);
    }
    return keys;
}

// The entry of the table with the name, or nullptr.
template <typename Entry, std::size_t n>
const Entry* entry_named(const Entry (&table)[n], const std::array<std::uint64_t, n>& keys,
                         std::string_view name)
{
    const std::uint64_t key = key_of(name);
    if (key == 0) {
        return nullptr;
    }
    const auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? nullptr : &table[found - keys.begin()];
}

// The reader's constants, and ans: names that no value may be given.
constexpr std::string_view constants[] = {"i", "j", "I", "J", "pi", "e", "ans"};

// The functions of one argument.
struct OneArgument {
    std::string_view name;
    Complex (*function)(const Complex&);
};
constexpr OneArgument one_argument[] = {
    {"re", real_part},
    {"im", imaginary_part},
    {"abs", modulus},
    {"arg", argument},
    {"argd", argument_degrees},
    {"conj", conjugate},
    {"sqrt", square_root},
    {"exp", exponential},
    {"log", logarithm},
    {"ln", logarithm},
    {"log10", logarithm_10},
    {"cis", cis},
    {"cisd", cis_degrees},
    {"sin", sine},
    {"cos", cosine},
    {"tan", tangent},
    {"sind", sine_degrees},
    {"cosd", cosine_degrees},
    {"tand", tangent_degrees},
    {"asin", arc_sine},
    {"acos", arc_cosine},
    {"atan", arc_tangent},
    {"asind", arc_sine_degrees},
    {"acosd", arc_cosine_degrees},
    {"atand", arc_tangent_degrees},
    {"sinh", hyperbolic_sine},
    {"cosh", hyperbolic_cosine},
    {"tanh", hyperbolic_tangent},
    {"asinh", arc_hyperbolic_sine},
    {"acosh", arc_hyperbolic_cosine},
    {"atanh", arc_hyperbolic_tangent},
};

constexpr auto one_argument_keys = keys_of(one_argument);

// The functions of several arguments, each with the fewest and the most it takes; log takes one
// too.
struct SeveralArguments {
    std::string_view name;
    std::size_t fewest;
    std::size_t most;
};
constexpr SeveralArguments several_arguments[] = {
    {"atan2", 2, 2},
    {"hypot", 2, 2},
    {"log", 1, 2},
    {"root", 2, 3},
    {"roots", 1, polynomial::most_degree + 1},
};

constexpr auto several_arguments_keys = keys_of(several_arguments);

const SeveralArguments* several_named(std::string_view name)
{
    return entry_named(several_arguments, several_arguments_keys, name);
}

// The most arguments a call holds on to, as many as a function of one's own may take; past them it
// counts them alone.
constexpr std::size_t most_arguments = expression::most_parameters;

// That many arguments, each 0 until read.
template <std::size_t... k>
std::array<Complex, sizeof...(k)> zeros(std::index_sequence<k...> /*indices*/)
{
    return {{(static_cast<void>(k), parts(0, 0))...}};
}

// Beyond this an exponent's size makes no difference to the double, whatever the digits before
// it: a line holds far fewer.
constexpr std::int64_t most_exponent = std::int64_t{1} << 30;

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

    // The whole text as an expression; or, where several are asked for, as a statement that gives
    // several values, each into all.
    expression::Value whole(bool several, std::vector<Complex>& all)
    {
        Complex value(0, 0);
        if (every_character_taken() && several && all_roots(all)) {
            value = all.front();
        } else if (error_.empty() && sum(value)) {
            const char32_t c = next();
            if (c == ')') {
                fail(at_, "unexpected ')'");
            } else if (starts_an_operand(c)) {
                fail(at_, "expected an operator", " (write * for a product)");
            } else if (!stray_degree(c) && at_ < text_.size()) {
                fail(at_, "expected an operator");
            }
        }
        return {error_.empty(),     value, std::move(error_), column_, std::move(why_),
                std::move(advice_), {}};
    }

private:
    // Whether every character from the cursor on is one that the reader takes: ASCII, or a sign
    // that it knows; where not, the first is refused by its code point.
    bool every_character_taken()
    {
        for (std::size_t at = at_; at < text_.size();) {
            const utf8::Character c = utf8::character_at(text_, at);
            if (!c.valid) {
                constexpr char hex[] = "0123456789abcdef";
                return fail(at,
                            std::string("invalid byte 0x") + hex[c.code / 16] + hex[c.code % 16]);
            }
            if (symbol_for(c.code) == 0) {
                return fail(at, "unexpected character '" +
                                    complaint::shown_text(text_.substr(at, c.size)) + "' (" +
                                    utf8::code_point(c.code) + ")");
            }
            at += c.size;
        }
        return true;
    }

    // sum: parallel, then any number of + or - and another parallel.
    bool sum(Complex& value)
    {
        if (!parallel(value)) {
            return false;
        }
        for (;;) {
            const char32_t op = next();
            if (op != '+' && op != '-') {
                return true;
            }
            const std::size_t column = take();
            Complex right(0, 0);
            if (!parallel(right)) {
                return false;
            }
            value = op == '+' ? ::sum(value, right) : difference(value, right);
            if (!settled(value, column)) {
                return false;
            }
        }
    }

    // parallel: product, then any number of || and another product, as impedances in parallel
    // are written: R1 + R2 || R3 is R1 + (R2 || R3).
    bool parallel(Complex& value)
    {
        if (!product(value)) {
            return false;
        }
        while (next() == '|' && text_.substr(at_, 2) == "||") {
            const std::size_t column = at_;
            at_ += 2;
            Complex right(0, 0);
            if (!product(right)) {
                return false;
            }
            const Complex both = ::sum(value, right);
            if (both.re == 0 && both.im == 0 && !checking()) {
                return fail(column, "division by zero");
            }
            value = in_parallel(value, right, both);
            if (!settled(value, column)) {
                return false;
            }
        }
        return true;
    }

    // product: phasor, then any number of * or / and another phasor.
    bool product(Complex& value)
    {
        if (!phasor(value)) {
            return false;
        }
        for (;;) {
            const char32_t op = next();
            if (op != '*' && op != '/') {
                return true;
            }
            const std::size_t column = take();
            Complex right(0, 0);
            if (!phasor(right)) {
                return false;
            }
            if (op == '/' && right.re == 0 && right.im == 0 && !checking()) {
                return fail(column, "division by zero");
            }
            value = op == '*' ? ::product(value, right) : quotient(value, right);
            if (!settled(value, column)) {
                return false;
            }
        }
    }

    // phasor: signed, then perhaps < (or the angle sign) and a real angle, in degrees unless rad
    // follows it; deg or the degree sign may follow it and change nothing. It binds less tightly
    // than signs and ^, so that -5<30 is (-5)<30 and 2^-1<30 is 0.5<30.
    bool phasor(Complex& value)
    {
        if (!signed_value(value)) {
            return false;
        }
        if (next() != '<') {
            return true;
        }
        const std::size_t column = take();
        next();
        const std::size_t angle_at = at_;
        Complex angle(0, 0);
        if (!signed_value(angle)) {
            return false;
        }
        if (angle.im != 0 && !checking()) {
            return fail(angle_at, "a phasor's angle must be real");
        }
        const bool radians = unit() == Unit::radians;
        if (next() == '<') {
            return fail(at_, "a phasor takes one angle");
        }
        value = radians ? ::product(value, cis(angle)) : phasor_degrees(value, angle.re);
        return settled(value, column);
    }

    enum class Unit { none, degrees, radians };

    // The unit after a phasor's angle, which the cursor is then past: the degree sign, deg or rad.
    Unit unit()
    {
        if (next() == degree_sign) {
            take();
            return Unit::degrees;
        }
        const std::string_view word = name_at(at_);
        if (word == "deg" || word == "rad") {
            at_ += word.size();
            return word == "rad" ? Unit::radians : Unit::degrees;
        }
        return Unit::none;
    }

    // signed: + or -, or the root sign, and another signed, or a power. A sign binds less
    // tightly than ^, so that -2^2 is -(2^2) and the root of 4^2 is 4.
    bool signed_value(Complex& value)
    {
        const char32_t sign = next();
        if (sign != '+' && sign != '-' && sign != root_sign) {
            return power_of(value);
        }
        const std::size_t column = take();
        if (!deeper(column)) {
            return false;
        }
        const bool read = signed_value(value);
        --depth_;
        if (read && sign == '-') {
            value = negation(value);
            return settled(value, column);
        }
        if (read && sign == root_sign) {
            value = square_root(value);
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
            if (exponent.re <= 0 && !checking()) {
                return fail(column, "division by zero");
            }
            return true;
        }
        value = whole ? power(value, exponent.re) : power(value, exponent);
        return settled(value, column);
    }

    // root(z, n) or roots(...) as the whole text: their roots into all. False, with nothing read,
    // where the text is anything else, or with the error where the arguments are wrong.
    bool all_roots(std::vector<Complex>& all)
    {
        const std::size_t start = at_;
        blanks();
        const std::size_t column = at_;
        const std::string_view name = name_at(at_);
        if (name != "root" && name != "roots") {
            at_ = start;
            return false;
        }
        at_ += name.size();
        const bool polynomial = name == "roots";
        const std::size_t capacity = polynomial ? polynomial::most_degree + 1 : most_arguments;
        std::vector<Complex> values(capacity, parts(0, 0));
        std::vector<std::size_t> columns(capacity);
        std::size_t count = 0;
        if (next() != '(' ||
            (++at_, !arguments(column, values.data(), columns.data(), capacity, count, true)) ||
            (!polynomial && count != 2) || next() != 0) {
            if (error_.empty()) {
                at_ = start;
                symbol_at_ = std::string_view::npos;
            }
            return false;
        }
        if (polynomial) {
            return polynomial_roots(column, values, count, all);
        }
        int n = 0;
        if (!whole_from(values[1], columns[1], 1, roots::most, "n", n)) {
            return false;
        }
        all.reserve(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            all.push_back(roots::root(values[0], n, k));
        }
        return true;
    }

    // The roots of the polynomial of the count coefficients, highest first, leading zeros left out.
    bool polynomial_roots(std::size_t column, std::vector<Complex>& coefficients, std::size_t count,
                          std::vector<Complex>& all)
    {
        if (count > polynomial::most_degree + 1) {
            return fail(column, "roots takes at most " +
                                    std::to_string(polynomial::most_degree + 1) +
                                    " coefficients, not " + std::to_string(count));
        }
        coefficients.erase(coefficients.begin() + static_cast<std::ptrdiff_t>(count),
                           coefficients.end());
        const auto leading = std::find_if(coefficients.begin(), coefficients.end(),
                                          [](const Complex& c) { return c.re != 0 || c.im != 0; });
        coefficients.erase(coefficients.begin(), leading);
        if (coefficients.size() < 2) {
            return fail(column, "roots needs a polynomial of degree 1 or more");
        }
        all = polynomial::roots(coefficients);
        return true;
    }

    // The argument as a whole number from fewest to most, named so where it is not one.
    bool whole_from(const Complex& value, std::size_t column, int fewest, int most,
                    const char* name, int& whole)
    {
        if (checking()) {
            whole = std::max(fewest, 1);
            return true;
        }
        if (value.im != 0 || value.re != std::floor(value.re) || value.re < fewest ||
            value.re > most) {
            return fail(column, std::string(name) + " must be a whole number from " +
                                    std::to_string(fewest) + " to " + std::to_string(most));
        }
        whole = static_cast<int>(value.re);
        return true;
    }

    // The arguments of a call that opened at column, up to its closing parenthesis: their count,
    // and the first capacity of them with the columns they start at. Where the function takes one
    // alone, what is neither a comma nor the closing parenthesis is told as "expected ')'".
    bool arguments(std::size_t column, Complex* values, std::size_t* columns, std::size_t capacity,
                   std::size_t& count, bool several)
    {
        if (!deeper(column)) {
            return false;
        }
        count = 0;
        for (;;) {
            next();
            const std::size_t at = at_;
            Complex value = parts(0, 0);
            if (!sum(value)) {
                --depth_;
                return false;
            }
            if (count < capacity) {
                values[count] = value;
                columns[count] = at;
            }
            ++count;
            const char32_t c = next();
            if (c == ',') {
                ++at_;
                continue;
            }
            --depth_;
            if (c != ')') {
                return stray_degree(c) ||
                       fail(at_, several ? "expected ',' or ')'" : "expected ')'");
            }
            ++at_;
            return true;
        }
    }

    // A call of a function of several arguments, named name at column, its arguments read.
    bool call_of_several(const SeveralArguments& f, std::size_t column, const Complex* values,
                         const std::size_t* columns, std::size_t count, Complex& value)
    {
        const std::string name(f.name);
        if (count < f.fewest || count > f.most) {
            return wrong_count(name, f.fewest, f.most, count, column);
        }
        if (name == "log") {
            value = count == 1 ? logarithm(values[0]) : logarithm_to(values[0], values[1], column);
            return error_.empty() && settled(value, column);
        }
        if (name == "atan2" || name == "hypot") {
            for (std::size_t at = 0; at < 2; ++at) {
                if (values[at].im != 0 && !checking()) {
                    return fail(columns[at], name + " takes real arguments");
                }
            }
            value = name == "atan2" ? argument(parts(values[1].re, values[0].re))
                                    : parts(real::hypot(values[0].re, values[1].re), 0);
            return settled(value, column);
        }
        if (name == "roots") {
            return fail(column, "roots(...) gives its roots, and stands as a statement of its own");
        }
        if (count == 2) {
            return fail(column, "root(z, n) gives n values, and stands as a statement of its own");
        }
        return kth_root(values, columns, column, value);
    }

    // root(z, n, k), its arguments read.
    bool kth_root(const Complex* values, const std::size_t* columns, std::size_t column,
                  Complex& value)
    {
        int n = 0;
        int k = 0;
        if (!whole_from(values[1], columns[1], 1, roots::most, "n", n) ||
            !whole_from(values[2], columns[2], 0, n - 1, "k", k)) {
            return false;
        }
        value = roots::root(values[0], n, k);
        return settled(value, column);
    }

    // A function that takes from fewest to most arguments given count, refused at its column.
    bool wrong_count(const std::string& name, std::size_t fewest, std::size_t most,
                     std::size_t count, std::size_t column)
    {
        const std::string takes =
            fewest == most       ? std::to_string(fewest)
            : most == fewest + 1 ? std::to_string(fewest) + " or " + std::to_string(most)
                                 : "from " + std::to_string(fewest) + " to " + std::to_string(most);
        return fail(column, name + " takes " + takes + (most == 1 ? " argument" : " arguments") +
                                ", not " + std::to_string(count));
    }

    // A call of a function of one's own: its body read again with its parameters given the
    // arguments, as deep as the call stands, within the calls a statement may make.
    bool call_of_own(std::string_view name, const calculator::Function& own, std::size_t column,
                     const Complex* values, std::size_t count, Complex& value)
    {
        const std::size_t takes = own.parameters.size();
        if (count != takes) {
            return wrong_count(std::string(name), takes, takes, count, column);
        }
        if (checking()) {
            if (body_->calls != nullptr && std::find(body_->calls->begin(), body_->calls->end(),
                                                     name) == body_->calls->end()) {
                body_->calls->emplace_back(name);
            }
            value = parts(1, 0);
            return true;
        }
        if (++*calls_ > expression::most_calls) {
            return fail(column, "more than " + std::to_string(expression::most_calls) +
                                    " calls of functions");
        }
        Body body{own.parameters, values, nullptr};
        Reader reader(own.body, names_, 0);
        reader.body_ = &body;
        reader.depth_ = depth_ + 1;
        reader.calls_ = calls_;
        if (reader.depth_ > expression::deepest) {
            return fail(column, "nesting deeper than " + std::to_string(expression::deepest));
        }
        std::vector<Complex> none;
        const expression::Value got = reader.whole(false, none);
        if (!got.evaluated) {
            // Named by the function whose own body went wrong, however deep the call.
            failed_in_ = reader.failed_in_.empty() ? std::string(name) : reader.failed_in_;
            failed_why_ = reader.failed_in_.empty() ? got.why + got.advice : reader.failed_why_;
            return fail(column, failed_in_ + ": " + failed_why_);
        }
        value = got.value;
        return settled(value, column);
    }

    // The logarithm of z to the base b: for positive z and b the quotient of their logarithms as
    // pairs, rounded once, so that log(1000, 10) is 3; else log z / log b, each part divided alone
    // where log b is real.
    Complex logarithm_to(const Complex& z, const Complex& b, std::size_t column)
    {
        if (z.im == 0 && b.im == 0 && z.re > 0 && b.re > 0 && b.re != 1 && std::isfinite(z.re) &&
            std::isfinite(b.re)) {
            return parts(real::log_to(z.re, b.re), 0);
        }
        Complex l = logarithm(z);
        Complex base = logarithm(b);
        if (!settled(l, column) || !settled(base, column)) {
            return l;
        }
        if (base.re == 0 && base.im == 0 && !checking()) {
            fail(column, "a logarithm to the base 1");
            return l;
        }
        if (base.im == 0) {
            return parts(rounded_quotient(l.re, base.re), rounded_quotient(l.im, base.re));
        }
        return quotient(l, base);
    }

    // operand: a number, i or j, a function of an expression, or an expression in parentheses.
    bool operand(Complex& value)
    {
        const char32_t c = next();
        const std::size_t column = at_;
        if (is_digit(static_cast<int>(c)) ||
            (c == '.' && at_ + 1 < text_.size() && is_digit(text_[at_ + 1]))) {
            return number(value);
        }
        if (c == '(') {
            ++at_;
            return enclosed(column, value);
        }
        if (c == pi_sign) {
            take();
            value = parts(real::pi, 0);
            return true;
        }
        if (stray_degree(c)) {
            return false;
        }
        if (c >= 0x80 || !is_letter(static_cast<int>(c))) {
            return fail(column, "expected a number, i, j, a function or '('");
        }
        const std::string_view name = name_at(at_);
        at_ += name.size();
        return named(name, column, value);
    }

    // What a name at column stands for: a constant, a parameter, a name given a value, or a
    // function called.
    bool named(std::string_view name, std::size_t column, Complex& value)
    {
        if (name.size() == 1 && is_imaginary_unit(name[0])) {
            value = parts(0, 1);
            return true;
        }
        if (name == "pi") {
            value = parts(real::pi, 0);
            return true;
        }
        if (name == "e") {
            value = parts(real::euler, 0);
            return true;
        }
        if (body_ != nullptr) {
            const auto& parameters = body_->parameters;
            const auto parameter = std::find(parameters.begin(), parameters.end(), name);
            if (parameter != parameters.end()) {
                value = body_->arguments == nullptr
                            ? parts(1, 0)
                            : body_->arguments[parameter - parameters.begin()];
                return true;
            }
        }
        if (const Complex* const named = names_ == nullptr ? nullptr : names_->find(name)) {
            value = *named;
            return true;
        }
        const calculator::Function* const own =
            names_ == nullptr ? nullptr : names_->function(name);
        Complex (*const function)(const Complex&) = expression::function_named(name);
        const SeveralArguments* const several = several_named(name);
        // A body is read before the names it uses have values: each has its value at a call.
        if (checking() && own == nullptr && function == nullptr && several == nullptr &&
            next() != '(') {
            value = parts(1, 0);
            return true;
        }
        if (name == "ans") {
            return fail(column, "'ans' has no value yet");
        }
        if (function == nullptr && several == nullptr && own == nullptr) {
            return fail(column, (next() == '(' ? "unknown function '" : "unknown name '") +
                                    std::string(name) + "'");
        }
        return call(name, column, {own, function, several}, value);
    }

    // The functions a name may call: one's own, or a built-in function of one argument or of
    // several; the built-in one where both are.
    struct Callee {
        const calculator::Function* own;
        Complex (*function)(const Complex&);
        const SeveralArguments* several;
    };

    // A call of the function named name at column, from its opening parenthesis on.
    bool call(std::string_view name, std::size_t column, const Callee& callee, Complex& value)
    {
        const calculator::Function* const own = callee.own;
        Complex (*const function)(const Complex&) = callee.function;
        const SeveralArguments* const several = callee.several;
        if (next() != '(') {
            return fail(at_, "expected '('");
        }
        ++at_;
        std::array<Complex, most_arguments> values =
            zeros(std::make_index_sequence<most_arguments>());
        std::size_t columns[most_arguments] = {};
        std::size_t count = 0;
        // A function of one's own may take no argument: f().
        const bool none = own != nullptr && function == nullptr && several == nullptr &&
                          next() == ')' && (++at_, true);
        if (!none && !arguments(column, values.data(), columns, most_arguments, count,
                                several != nullptr || own != nullptr)) {
            return false;
        }
        if (own != nullptr && function == nullptr && several == nullptr) {
            return call_of_own(name, *own, column, values.data(), count, value);
        }
        if (several != nullptr) {
            return call_of_several(*several, column, values.data(), columns, count, value);
        }
        if (count != 1) {
            return fail(column,
                        std::string(name) + " takes 1 argument, not " + std::to_string(count));
        }
        value = function(values[0]);
        return settled(value, column);
    }

    // The name that starts at at, a letter and name characters, or nothing.
    [[nodiscard]] std::string_view name_at(std::size_t at) const
    {
        if (at == text_.size() || !is_letter(text_[at])) {
            return {};
        }
        std::size_t end = at + 1;
        while (end < text_.size() && is_name_character(text_[end])) {
            ++end;
        }
        return text_.substr(at, end - at);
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
        const char32_t c = next();
        if (c != ')') {
            return stray_degree(c) || fail(at_, "expected ')'");
        }
        ++at_;
        return true;
    }

    // A degree sign where no phasor's angle ends, told as such; false where it is not one.
    bool stray_degree(char32_t c)
    {
        if (c != degree_sign) {
            return false;
        }
        fail(at_, "a degree sign stands only after a phasor's angle");
        return true;
    }

    // number: digits with an optional fraction and exponent, then perhaps a prefix of SI's, at
    // once followed by i or j for an imaginary one.
    bool number(Complex& value)
    {
        const std::size_t start = at_;
        skip_digits();
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            skip_digits();
        }
        const std::size_t mantissa_end = at_;
        const std::int64_t exponent = exponent_part();
        const int prefix = prefix_at(at_);
        std::string scaled;
        if (prefix != 0) {
            scaled = std::string(text_.substr(start, mantissa_end - start)) + 'e' +
                     std::to_string(exponent + prefix);
            at_ += utf8::character_at(text_, at_).size;
        }
        const double magnitude = number_text::from_text(
            prefix != 0 ? std::string_view(scaled) : text_.substr(start, at_ - start));
        if (std::isinf(magnitude)) {
            return fail(start, "number beyond the range of a double");
        }
        const bool imaginary = prefix == 0 && at_ < text_.size() && is_imaginary_unit(text_[at_]) &&
                               (at_ + 1 == text_.size() || !is_name_character(text_[at_ + 1]));
        if (imaginary) {
            ++at_;
        }
        value = imaginary ? parts(0, magnitude) : parts(magnitude, 0);
        return true;
    }

    // The exponent after a number's digits, e and perhaps a sign, then digits, which the cursor is
    // then past, as far as its size makes a difference; 0 where none follows.
    std::int64_t exponent_part()
    {
        if (at_ == text_.size() || (text_[at_] != 'e' && text_[at_] != 'E')) {
            return 0;
        }
        std::size_t after = at_ + 1;
        const bool negative = after < text_.size() && text_[after] == '-';
        if (after < text_.size() && (text_[after] == '+' || text_[after] == '-')) {
            ++after;
        }
        if (after == text_.size() || !is_digit(text_[after])) {
            return 0;
        }
        std::int64_t exponent = 0;
        for (at_ = after; at_ < text_.size() && is_digit(text_[at_]); ++at_) {
            exponent = std::min(most_exponent, exponent * 10 + (text_[at_] - '0'));
        }
        return negative ? -exponent : exponent;
    }

    // The power of ten of the prefix at at, or 0 where none is: a prefix is the number's last
    // letter, so that 2pi and 2ki stay a number before a name.
    [[nodiscard]] int prefix_at(std::size_t at) const
    {
        if (at == text_.size()) {
            return 0;
        }
        const utf8::Character c = utf8::character_at(text_, at);
        const std::size_t after = at + c.size;
        if (after < text_.size() && is_name_character(text_[after])) {
            return 0;
        }
        return prefix_power(symbol_for(c.code));
    }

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

    // The symbol of the next character after blanks, which the cursor is then at; 0 at the end.
    char32_t next()
    {
        blanks();
        if (at_ == text_.size()) {
            return 0;
        }
        // Each level of precedence asks again at the same place.
        if (at_ != symbol_at_) {
            const utf8::Character c = utf8::character_at(text_, at_);
            symbol_at_ = at_;
            symbol_ = symbol_for(c.code);
            size_ = c.size;
        }
        return symbol_;
    }

    // Moves past the character that next() found, and returns where it was.
    std::size_t take()
    {
        const std::size_t was = at_;
        at_ += size_;
        return was;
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
        return checking() || (std::isfinite(value.re) && std::isfinite(value.im)) ||
               fail(column, "a value on the way is not finite");
    }

    // Fails at the byte at; the error's column counts characters.
    bool fail(std::size_t at, const std::string& why, const std::string& advice = "")
    {
        if (error_.empty()) {
            column_ = utf8::characters_in(text_.substr(0, at));
            error_ = expression::error_text(why, column_, advice);
            why_ = why;
            advice_ = advice;
        }
        return false;
    }

public:
    // What a body of a function of one's own is read with: the parameters, and the arguments of a
    // call, parallel to them; none where the body is only checked as it is defined, when each
    // function of one's own it calls is noted in calls.
    struct Body {
        const std::vector<std::string>& parameters;
        const Complex* arguments;
        std::vector<std::string>* calls;
    };

    // Reads the text as a body, only checked, or called with the arguments.
    void read_as(const Body* body) { body_ = body; }

private:
    [[nodiscard]] bool checking() const { return body_ != nullptr && body_->arguments == nullptr; }

    std::string_view text_;
    const calculator::Names* names_;
    std::size_t at_;
    const Body* body_ = nullptr;
    // The calls of functions of one's own that the statement has made, shared by every reader it
    // starts.
    std::size_t calls_made_ = 0;
    std::size_t* calls_ = &calls_made_;
    // Where the value failed in the body of a function of one's own: its name, and why.
    std::string failed_in_;
    std::string failed_why_;
    // Where next() last found a character, what it stands for, and how many bytes it takes.
    std::size_t symbol_at_ = std::string_view::npos;
    char32_t symbol_ = 0;
    std::size_t size_ = 0;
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
    std::vector<Complex> none;
    return Reader(text, names, from).whole(false, none);
}

Value checked_body(std::string_view text, std::size_t from, const calculator::Names& names,
                   const std::vector<std::string>& parameters, std::vector<std::string>& calls)
{
    const Reader::Body body{parameters, nullptr, &calls};
    Reader reader(text, &names, from);
    reader.read_as(&body);
    std::vector<Complex> none;
    return reader.whole(false, none);
}

Value evaluate_statement(std::string_view text, const calculator::Names* names)
{
    std::vector<Complex> all;
    Value value = Reader(text, names, 0).whole(true, all);
    if (value.evaluated && all.size() > 1) {
        value.all = std::move(all);
    }
    return value;
}

Value refused(std::size_t column, const std::string& why)
{
    return {false, parts(0, 0), error_text(why, column), column, why, "", {}};
}

std::string error_text(const std::string& why, std::size_t column, const std::string& advice)
{
    return why + " at column " + std::to_string(column + 1) + advice;
}

Function function_named(std::string_view name)
{
    const OneArgument* const found = entry_named(one_argument, one_argument_keys, name);
    return found == nullptr ? nullptr : found->function;
}

std::vector<std::string_view> built_in_names()
{
    std::vector<std::string_view> names(std::begin(constants), std::end(constants));
    for (const OneArgument& f : one_argument) {
        names.push_back(f.name);
    }
    for (const SeveralArguments& f : several_arguments) {
        if (function_named(f.name) == nullptr) {
            names.push_back(f.name);
        }
    }
    return names;
}

bool reserved(std::string_view name)
{
    return std::find(std::begin(constants), std::end(constants), name) != std::end(constants) ||
           function_named(name) != nullptr || several_named(name) != nullptr;
}

}  // namespace expression
