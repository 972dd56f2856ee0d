/*
 * Holds the texts of the prompt's help as constants, and finds the line about one built-in name by
 * a search through the table. The whole screen and the table are separate texts, so a change to a
 * function's arguments or meaning has to be made in both.
 */
#include "calculator/help.h"

#include <cstddef>
#include <iterator>

namespace help {

const char overview[] =
    "Numbers: 2, 1.5, .5, 2.5e-3, 3i or 3j, each may end in an SI prefix,\n"
    "  f p n u m k M G T (4.7k is 4700); pi, e, i, j; ans, the last value written.\n"
    "Operators: + - * / ^ (or **), || (impedances in parallel), parentheses;\n"
    "  r<a or r\u2220a, a phasor with its angle in degrees, or in radians with rad.\n"
    "Functions, name(z):\n"
    "  re im abs arg conj sqrt exp log ln log10 cis\n"
    "  sin cos tan asin acos atan sinh cosh tanh asinh acosh atanh\n"
    "  sind cosd tand cisd argd asind acosd atand, of angles in degrees\n"
    "  atan2(y, x), hypot(x, y), log(z, b), root(z, n, k)\n"
    "Statements:\n"
    "  NAME = EXPR         gives the name the value\n"
    "  f(a, b) = EXPR      defines a function of one's own\n"
    "  root(z, n)          writes all n n-th roots of z, a line each\n"
    "  roots(c_n, ..., c_0) writes every root of c_n z^n + ... + c_0\n"
    "  # starts a comment; -d 17 or -d shortest, before -i, writes more digits\n"
    "At the prompt:\n"
    "  help                this\n"
    "  help NAME           a line about a function or a constant\n"
    "  names               the names given values, and the functions of one's own\n"
    "  quit, exit, Ctrl-D  end the prompt; Ctrl-C drops the line\n"
    "  Tab completes a name; the arrows and Ctrl-R recall earlier lines.\n";

// Each name appears once, in the spelling that about compares with, and other spellings of i are
// turned into it there. The order is by kind, constants first and then functions, not by the
// alphabet, so a search cannot halve the table. The line is a whole text that repeats the name,
// since about returns it alone.
const Entry entries[] = {
    {"i", false, "i, or j, I, J: the imaginary unit; 3i is 3 times it"},
    {"pi", false, "pi, or \u03c0: 3.14159..."},
    {"e", false, "e: 2.71828..., the base of the natural logarithm"},
    {"ans", false, "ans: the last value written"},
    {"re", true, "re(z): the real part of z"},
    {"im", true, "im(z): the imaginary part of z"},
    {"abs", true, "abs(z): the modulus of z, |z|"},
    {"arg", true, "arg(z): the angle of z in radians, above -pi and up to pi"},
    {"argd", true, "argd(z): the angle of z in degrees, above -180 and up to 180"},
    {"conj", true, "conj(z): the conjugate of z"},
    {"sqrt", true, "sqrt(z): the principal square root of z; sqrt(-4) is 0+2i"},
    {"exp", true, "exp(z): e to the z"},
    {"log", true, "log(z): the natural logarithm of z; log(z, b) to the base b"},
    {"ln", true, "ln(z): the natural logarithm of z, as log(z)"},
    {"log10", true, "log10(z): the logarithm of z to the base 10"},
    {"cis", true, "cis(z): cos z + i sin z"},
    {"cisd", true, "cisd(a): cos a + i sin a, the angle a in degrees"},
    {"sin", true, "sin(z): the sine of z, in radians"},
    {"cos", true, "cos(z): the cosine of z, in radians"},
    {"tan", true, "tan(z): the tangent of z, in radians"},
    {"sind", true, "sind(a): the sine of a in degrees, exact at 30, 45, 90, ..."},
    {"cosd", true, "cosd(a): the cosine of a in degrees"},
    {"tand", true, "tand(a): the tangent of a in degrees"},
    {"asin", true, "asin(z): the arcsine of z, in radians"},
    {"acos", true, "acos(z): the arccosine of z, in radians"},
    {"atan", true, "atan(z): the arctangent of z, in radians"},
    {"asind", true, "asind(z): the arcsine of z, in degrees"},
    {"acosd", true, "acosd(z): the arccosine of z, in degrees"},
    {"atand", true, "atand(z): the arctangent of z, in degrees"},
    {"sinh", true, "sinh(z): the hyperbolic sine of z"},
    {"cosh", true, "cosh(z): the hyperbolic cosine of z"},
    {"tanh", true, "tanh(z): the hyperbolic tangent of z"},
    {"asinh", true, "asinh(z): the inverse hyperbolic sine of z"},
    {"acosh", true, "acosh(z): the inverse hyperbolic cosine of z"},
    {"atanh", true, "atanh(z): the inverse hyperbolic tangent of z"},
    {"atan2", true, "atan2(y, x): the angle of x + yi in radians, for real x and y"},
    {"hypot", true, "hypot(x, y): sqrt(x^2 + y^2) without overflow, for real x and y"},
    {"root", true, "root(z, n, k): the k-th of the n n-th roots of z, from k = 0 anticlockwise"},
    {"roots", true, "roots(c_n, ..., c_0): every root of c_n z^n + ... + c_0, as a statement"},
};
// Counted here because the header declares the array without its size, so std::size cannot be used
// on it elsewhere. The header's extern declarations also give these constants external linkage,
// which a const at namespace scope would not have by itself.
const std::size_t entry_count = std::size(entries);

const char* about(std::string_view name)
{
    // The table has one entry for the imaginary unit, under i: about("J") looks for "i" and
    // returns the first entry's line. Only the local view changes, not the caller's text.
    if (name == "j" || name == "I" || name == "J") {
        name = "i";
    }
    for (const Entry& entry : entries) {
        // Compares whole names by their characters, with case: "log" does not stop at "log10", and
        // "Sin" finds nothing.
        if (name == entry.name) {
            // Points to a string literal, so it stays valid for the whole run and is not to be
            // freed.
            return entry.line;
        }
    }
    return nullptr;
}

}  // namespace help
