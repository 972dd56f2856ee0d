// Expressions as -e takes them: their values as the program writes them, the errors it finds and
// where, and random expressions against an evaluation of their own.
#include "calculator/expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "calculator/calculation.h"
#include "evaluated.h"

namespace {

struct Case {
    const char* text;
    const char* expected;
};

TEST(Expression, WritesEachValueAsTheDialogueWritesItsResults)
{
    const Case cases[] = {
        {"1", "1+0i"},
        {"1.5", "1.5+0i"},
        {".5", "0.5+0i"},
        {"2e3", "2000+0i"},
        {"2.5E-3", "0.0025+0i"},
        {"2i", "0+2i"},
        {"3.5j", "0+3.5i"},
        {"i", "0+1i"},
        {"j*j", "-1+0i"},
        {"1e10", "1e+10+0i"},
        {"(1+2j)*(3+4j)", "-5+10i"},
        {" ( 1 + 2i ) * ( 3 + 4i ) ", "-5+10i"},
        {"\t3-4i", "3+-4i"},
        {"1+2*3", "7+0i"},
        {"(1+2)*3", "9+0i"},
        {"8/2/2", "2+0i"},
        {"8-2-2", "4+0i"},
        {"2^3^2", "512+0i"},
        {"-2^2", "-4+0i"},
        {"2^-1", "0.5+0i"},
        {"--2", "2+0i"},
        {"+2", "2+0i"},
        {"-0", "0+0i"},
        {"(1+i)^8", "16+0i"},
        {"i^4", "1+0i"},
        {"-5*-1", "5+0i"},
        {"0*-1", "0+0i"},
        {"sqrt(1/(-4))", "0+0.5i"},
        {"arg(0*-1)", "0+0i"},
        {"1E-2J", "0+0.01i"},
        {"2I", "0+2i"},
        {"J", "0+1i"},
        {"2**10", "1024+0i"},
        {"2**-1", "0.5+0i"},
        {"1\n+\t2\r\f\v", "3+0i"},
        {"2^0.5", "1.41421+0i"},
        {"(-8)^(1/3)", "1+1.73205i"},
        {"i^i", "0.20788+0i"},
        {"0^0.5", "0+0i"},
        {"0^(1+i)", "0+0i"},
        {"(1+2i)^3", "-11+-2i"},
        {"2^-1024", "5.56268e-309+0i"},
        {"10^-309", "1e-309+0i"},
        {"2^-1074", "4.94066e-324+0i"},
        {"2^1023", "8.98847e+307+0i"},
        {"(-1)^1e300", "1+0i"},
        {"1.0000001^1e9", "2.6881e+43+0i"},
        {"(0.6+0.8i)^1e15", "-0.199428+1.00282i"},
        {"2^0", "1+0i"},
        {"0^0", "1+0i"},
        {"(1+i)^-2", "0+-0.5i"},
        {"(-1)^999999", "-1+0i"},
        {"(1+2i)/(3+4i)", "0.44+0.08i"},
        {"1/(1e300+1e300i)", "5e-301+-5e-301i"},
        {"1e300i/(1e300+1e300i)", "0.5+0.5i"},
        {"1/i", "0+-1i"},
        {"(2147483647-2147483648i)*(2147483647-2147483646i)", "0+-9.22337e+18i"},
        {"re(3+4i)", "3+0i"},
        {"im(3+4i)", "4+0i"},
        {"abs(3+4i)", "5+0i"},
        {"arg(-1)", "3.14159+0i"},
        {"arg(i)", "1.5708+0i"},
        {"conj(3)", "3+0i"},
        {"conj(3+4i)", "3+-4i"},
        {"sqrt(-4)", "0+2i"},
        {"sqrt(2i)", "1+1i"},
        {"exp(0)", "1+0i"},
        {"log(1)", "0+0i"},
        {"log(-1)", "0+3.14159i"},
        {"abs(sqrt(3+4i))", "2.23607+0i"},
        {"1e-400", "0+0i"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluated(c.text), c.expected) << c.text;
    }
}

TEST(Expression, TellsWhatIsWrongAndWhere)
{
    const Case cases[] = {
        {"", "expected a number, i, j, a function or '(' at column 1"},
        {"   ", "expected a number, i, j, a function or '(' at column 4"},
        {"(1+2i", "expected ')' at column 6"},
        {"1+", "expected a number, i, j, a function or '(' at column 3"},
        {"2x", "expected an operator at column 2 (write * for a product)"},
        {"2 i", "expected an operator at column 3 (write * for a product)"},
        {"1 2", "expected an operator at column 3 (write * for a product)"},
        {"(1+2i)(3+4i)", "expected an operator at column 7 (write * for a product)"},
        {"2pi", "expected an operator at column 2 (write * for a product)"},
        {"2 (3)", "expected an operator at column 3 (write * for a product)"},
        {"(1+2i))", "unexpected ')' at column 7"},
        {"1 ) 2", "unexpected ')' at column 3"},
        {"1 $", "expected an operator at column 3"},
        {")", "expected a number, i, j, a function or '(' at column 1"},
        {"sine(1)", "unknown function 'sine' at column 1"},
        {"2*x", "unknown name 'x' at column 3"},
        {"pi(2)", "expected an operator at column 3 (write * for a product)"},
        {"abs 3", "expected '(' at column 5"},
        {"abs()", "expected a number, i, j, a function or '(' at column 5"},
        {"1/0", "division by zero at column 2"},
        {"1/(1-1)", "division by zero at column 2"},
        {"0^-1", "division by zero at column 2"},
        {"0^-0.5", "division by zero at column 2"},
        {"0^i", "division by zero at column 2"},
        {"2^1e300", "a value on the way is not finite at column 2"},
        {"exp(1000)", "a value on the way is not finite at column 1"},
        {"atanh(1)", "a value on the way is not finite at column 1"},
        {"1e308*10", "a value on the way is not finite at column 6"},
        {"1/(1e308*10)", "a value on the way is not finite at column 9"},
        {"2^999999", "a value on the way is not finite at column 2"},
        {"log(0)", "a value on the way is not finite at column 1"},
        {"log10(0)", "a value on the way is not finite at column 1"},
        {"atan(i)", "a value on the way is not finite at column 1"},
        {"atanh(-1)", "a value on the way is not finite at column 1"},
        {"cosh(1e300)", "a value on the way is not finite at column 1"},
        {"1e400", "number beyond the range of a double at column 1"},
        {"1+1e400i", "number beyond the range of a double at column 3"},
        {"1..2", "expected an operator at column 3 (write * for a product)"},
        {"1\x01", "expected an operator at column 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluated(c.text), std::string("error: ") + c.expected) << c.text;
    }
}

TEST(Expression, ComplaintShowsTheFortyBytesAroundWhereItWentWrong)
{
    const std::string long_text = "1234567890123456789012345678901234567890123456789";
    const struct {
        std::string text;
        std::size_t column;
        const char* shown;
    } cases[] = {
        {"(1+2i", 5, "(1+2i: why"},
        {long_text, 3, "1234567890123456789012345678901234567890...: why"},
        {long_text, 48, "...0123456789012345678901234567890123456789: why"},
        {long_text, 25, "...6789012345678901234567890123456789012345...: why"},
        {std::string("\x01\\'"), 0, "\\x01\\x5c\\x27: why"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calculator::shown_around(c.text, c.column) + ": why", c.shown) << c.text;
    }
}

TEST(Expression, NestsAThousandDeepAndNoDeeper)
{
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int level = 0; level < depth; ++level) {
            text += open;
        }
        text += "1";
        for (int level = 0; level < depth; ++level) {
            text += close;
        }
        return text;
    };
    EXPECT_EQ(evaluated(nested(expression::deepest, "(", ")")), "1+0i");
    EXPECT_EQ(evaluated(nested(expression::deepest, "abs(", ")")), "1+0i");
    EXPECT_EQ(evaluated(nested(expression::deepest, "-", "")), "1+0i");
    const std::string deeper = "nesting deeper than 1000 at column 1001";
    EXPECT_EQ(evaluated(nested(expression::deepest + 1, "(", ")")), "error: " + deeper);
    EXPECT_EQ(evaluated(nested(expression::deepest + 1, "-", "")), "error: " + deeper);
    // Far deeper than any stack would hold, an error all the same.
    EXPECT_EQ(evaluated(nested(1000000, "(", ")")), "error: " + deeper);
    EXPECT_EQ(evaluated(nested(1000000, "1^", "")).substr(0, 7), "error: ");
}

// A random expression of integers and decimals with + - * / ^, parentheses and unary minus, as a
// tree that computes its own value with the standard library's complex numbers.
struct Node {
    char op;  // 'n' for a number, '~' for a negation, else the operator
    std::complex<double> number;
    std::string written;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;

    // How tightly it binds: a child that binds less tightly than its place asks is parenthesised.
    int binding() const
    {
        switch (op) {
        case '+':
        case '-':
            return 1;
        case '*':
        case '/':
            return 2;
        case '~':
            return 3;
        case '^':
            return 4;
        default:
            return 5;
        }
    }
};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    std::unique_ptr<Node> make(int depth)
    {
        auto node = std::make_unique<Node>();
        const int choice = depth == 0 ? 0 : pick(0, 9);
        if (choice <= 2) {
            node->op = 'n';
            if (pick(0, 1) == 0) {
                const int whole = pick(0, 20);
                node->number = whole;
                node->written = std::to_string(whole);
            } else {
                const int tenths = pick(1, 99);
                node->number = tenths / 10.0;
                node->written = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
            }
            if (pick(0, 3) == 0) {
                node->number *= std::complex<double>(0, 1);
                node->written += "i";
            }
            return node;
        }
        if (choice == 3) {
            node->op = '~';
            node->left = make(depth - 1);
            return node;
        }
        if (choice == 4) {
            node->op = '^';
            node->left = make(depth - 1);
            auto exponent = std::make_unique<Node>();
            exponent->op = 'n';
            const int n = pick(-3, 3);
            exponent->number = n;
            exponent->written = std::to_string(n);
            node->right = std::move(exponent);
            return node;
        }
        static const char ops[] = {'+', '-', '*', '/'};
        node->op = ops[pick(0, 3)];
        node->left = make(depth - 1);
        node->right = make(depth - 1);
        return node;
    }

    // The text of the tree, with only the parentheses its precedence needs, and blanks here and
    // there.
    std::string text(const Node& node)
    {
        switch (node.op) {
        case 'n':
            return node.written;
        case '~':
            return "-" + blank() + operand(*node.left, 3, true);
        case '^':
            return operand(*node.left, 5, true) + blank() + "^" + blank() + node.right->written;
        default:
            return operand(*node.left, node.binding(), true) + blank() + node.op + blank() +
                   operand(*node.right, node.binding(), false);
        }
    }

private:
    // A left operand needs to bind at least as tightly as its place, a right one more tightly:
    // the operators but ^ group from the left.
    std::string operand(const Node& child, int place, bool left)
    {
        const bool enclosed = left ? child.binding() < place : child.binding() <= place;
        const std::string inner = text(child);
        return enclosed ? "(" + blank() + inner + blank() + ")" : inner;
    }

    std::string blank() { return pick(0, 4) == 0 ? " " : ""; }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::mt19937 random_;
};

// The tree's value as the standard library computes it; false where it divides by zero or a value
// on the way is not finite. Its largest part on the way, for the tolerance.
bool reference(const Node& node, std::complex<double>& value, double& largest)
{
    std::complex<double> left;
    std::complex<double> right;
    if (node.op == 'n') {
        value = node.number;
    } else if (!reference(*node.left, left, largest) ||
               (node.right && !reference(*node.right, right, largest))) {
        return false;
    } else if (node.op == '~') {
        value = -left;
    } else if (node.op == '^') {
        const int n = static_cast<int>(right.real());
        std::complex<double> p = 1;
        for (int times = 0; times < std::abs(n); ++times) {
            p *= left;
        }
        if (n < 0 && p == 0.0) {
            return false;
        }
        value = n < 0 ? 1.0 / p : p;
    } else if (node.op == '/' && right == 0.0) {
        return false;
    } else {
        value = node.op == '+'   ? left + right
                : node.op == '-' ? left - right
                : node.op == '*' ? left * right
                                 : left / right;
    }
    largest = std::max({largest, std::fabs(value.real()), std::fabs(value.imag())});
    return std::isfinite(value.real()) && std::isfinite(value.imag());
}

TEST(Expression, AgreesWithTheStandardLibraryOnRandomExpressions)
{
    Generator generator(20261221);
    int compared = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const std::unique_ptr<Node> tree = generator.make(trial % 6);
        const std::string text = generator.text(*tree);
        std::complex<double> expected;
        double largest = 1;
        const bool computed = reference(*tree, expected, largest);
        const expression::Value value = expression::evaluate(text);
        if (!computed) {
            // Near a zero or an overflow the two may round apart; where either finds a value,
            // the program's must be finite.
            EXPECT_TRUE(!value.read ||
                        (std::isfinite(value.value.re) && std::isfinite(value.value.im)))
                << text;
            continue;
        }
        ASSERT_TRUE(value.read) << text << ": " << value.error;
        // Rounding on the way grows with the largest value met, by which a difference of near
        // values may be divided.
        const double tolerance = 1e-9 * largest * largest;
        EXPECT_NEAR(value.value.re, expected.real(), tolerance) << text;
        EXPECT_NEAR(value.value.im, expected.imag(), tolerance) << text;
        ++compared;
    }
    EXPECT_GT(compared, 15000);
}

}  // namespace
