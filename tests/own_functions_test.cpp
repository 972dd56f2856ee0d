// Functions of one's own: defined, called, defined again, and refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/names.h"
#include "calculator/statement.h"

namespace {

// What each statement in turn gives with one set of names: its value as written, nothing for a
// definition or an assignment, or its error.
std::vector<std::string> answered(const std::vector<std::string>& statements)
{
    // One set of names lives through the whole list, so a later statement meets what the earlier
    // ones defined or assigned, while another call of answered starts with none of it.
    calculator::Names names;
    std::vector<std::string> said;
    for (const std::string& text : statements) {
        // Set back for each statement, so that an answer given by the one before cannot make a
        // definition look like a result.
        bool has_answer = false;
        const expression::Value value = calculator::statement(text, names, has_answer);
        char written[formatted_size];
        said.push_back(!value.evaluated ? "error: " + value.error
                       : has_answer     ? std::string(written, format(written, value.value, 6))
                                        : "");
    }
    return said;
}

TEST(OwnFunctions, AreCalledWithTheNamesTheyFindThen)
{
    // A body's names are looked up at the call: k may use c before c has a value, and h(3) goes
    // from 3*2 = 6 to (3+1)*2 = 8 once f is defined again. A parameter hides a value of the same
    // name inside the body alone, so with z = 7, f(1) + z is 1 + 7. The parallel pair is
    // 100*(-50i) / (100-50i) = 20-40i, written with its plus kept.
    const struct {
        std::vector<std::string> statements;
        std::vector<std::string> said;
    } cases[] = {
        {{"f(z) = z^2 + 1", "f(2)", "f(i)"}, {"", "5+0i", "0+0i"}},
        {{"g(a, b) = a*b + 1", "g(2, 3i)"}, {"", "1+6i"}},
        {{"k(z) = z + c", "c = 5", "k(1)"}, {"", "", "6+0i"}},
        {{"f(z) = z", "h(z) = f(z)*2", "h(3)", "f(z) = z + 1", "h(3)"},
         {"", "", "6+0i", "", "8+0i"}},
        {{"f() = 42", "f() * 2"}, {"", "84+0i"}},
        {{"z = 7", "f(z) = z", "f(1) + z"}, {"", "", "8+0i"}},
        {{"f(x) = abs(x)^2", "f(3+4i)"}, {"", "25+0i"}},
        {{"f(z) = ans * z", "3", "f(2)"}, {"", "3+0i", "6+0i"}},
        {{" r ( a , b ) = a || b ", "r(100, -50i)"}, {"", "20+-40i"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answered(c.statements), c.said) << c.statements.front();
    }
}

TEST(OwnFunctions, AreRefusedAtTheColumnOfWhatIsWrong)
{
    // Columns count from 1 in the statement typed last. Text that ends too early is reported one
    // past its end: "f(z) = (z" has 9 characters, hence column 10. An error inside a body bears
    // the name of the function it arose in but the column of the call as typed, so 3 * g(0) gives
    // f's error at column 5, where g stands. The last two cases go over their limits by one: 17
    // parameters and 4097 bytes.
    const struct {
        std::vector<std::string> statements;
        std::string said;
    } cases[] = {
        {{"sin(z) = 1"}, "cannot define 'sin' at column 1"},
        {{"pi(z) = z"}, "cannot define 'pi' at column 1"},
        {{"root(z) = z"}, "cannot define 'root' at column 1"},
        {{"f(a, a) = a"}, "parameter 'a' named twice at column 6"},
        {{"f(i) = 2"}, "cannot name a parameter 'i' at column 3"},
        {{"f(z) = (z"}, "expected ')' at column 10"},
        {{"f(z) = z +"}, "expected a number, i, j, a function or '(' at column 11"},
        {{"f(z) = q(z)"}, "unknown function 'q' at column 8"},
        {{"f(z) = f(z)"}, "unknown function 'f' at column 8"},
        {{"f(z) = z", "g(z) = f(z)", "f(z) = g(z)"},
         "'f' would call itself through 'g' at column 1"},
        {{"f(z) = z", "f(z) = f(z) + 1"}, "'f' would call itself through 'f' at column 1"},
        {{"f(z) = z", "f(1, 2)"}, "f takes 1 argument, not 2 at column 1"},
        {{"f(a, b) = a", "2 * f(1)"}, "f takes 2 arguments, not 1 at column 5"},
        {{"g(a, b) = a + b", "h(z) = g(z)"}, "g takes 2 arguments, not 1 at column 8"},
        {{"f(z) = 1/z", "f(0)"}, "f: division by zero at column 1"},
        {{"f(z) = 1/z", "g(z) = 2 + f(z)", "3 * g(0)"}, "f: division by zero at column 5"},
        {{"f(z) = z + c", "f(1)"}, "f: unknown name 'c' at column 1"},
        {{"x = 1", "x(z) = z"}, "'x' names a value at column 1"},
        {{"f(z) = z", "f = 2"}, "'f' names a function at column 1"},
        {{"f(z) = root(z, 3)"},
         "root(z, n) gives n values, and stands as a statement of its own at column 8"},
        {{"f(a, b, c, d, e1, f1, g, h, k, l, m, n, o, p, q, r, s) = 1"},
         "more than 16 parameters at column 1"},
        {{"f(z) = " + std::string(4097, '1')}, "a body longer than 4096 bytes at column 8"},
    };
    for (const auto& c : cases) {
        // The statements before the last merely set the names up; what they give is not compared.
        EXPECT_EQ(answered(c.statements).back(), "error: " + c.said) << c.statements.back();
    }
}

// A chain of functions that each call the next twice calls no more than the most, however long.
TEST(OwnFunctions, MakeNoMoreThanTheMostCallsAStatement)
{
    std::vector<std::string> statements{"f0(z) = z"};
    // Each function doubles the one before, so fk(1) is 2^k and takes 2^(k+1) - 1 calls: 2047 for
    // f10, within the limit, and about 2.2 million million for f40.
    for (int k = 1; k <= 40; ++k) {
        statements.push_back("f" + std::to_string(k) + "(z) = f" + std::to_string(k - 1) +
                             "(z) + f" + std::to_string(k - 1) + "(z)");
    }
    statements.push_back("f10(1)");
    statements.push_back("f40(1)");
    const std::vector<std::string> said = answered(statements);
    EXPECT_EQ(said[said.size() - 2], "1024+0i");
    // Counted from the outermost call inward, left operand first, the 100000th call is of f4. The
    // call its body then makes is one too many, so the error bears f4's name, with the column of
    // f40 as typed.
    EXPECT_EQ(said.back(), "error: f4: more than 100000 calls of functions at column 1");
}

}  // namespace
