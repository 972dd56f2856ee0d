// The C++ library's complex function that the first argument names, applied to each number of
// the file that the second names, one a line, as the imaginary part's 0 beside it; `none` applies
// nothing, which functions.sh counts as the cost of the rest. What it prints keeps the calls.
#include <complex>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using Function = std::complex<double> (*)(std::complex<double>);

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: library_functions NAME FILE\n");
        return 2;
    }
    const std::map<std::string, Function> functions{
        {"none", [](std::complex<double> z) { return z; }},
        {"sqrt", [](std::complex<double> z) { return std::sqrt(z); }},
        {"exp", [](std::complex<double> z) { return std::exp(z); }},
        {"log", [](std::complex<double> z) { return std::log(z); }},
        {"log10", [](std::complex<double> z) { return std::log10(z); }},
        {"sin", [](std::complex<double> z) { return std::sin(z); }},
        {"cos", [](std::complex<double> z) { return std::cos(z); }},
        {"tan", [](std::complex<double> z) { return std::tan(z); }},
        {"sinh", [](std::complex<double> z) { return std::sinh(z); }},
        {"cosh", [](std::complex<double> z) { return std::cosh(z); }},
        {"tanh", [](std::complex<double> z) { return std::tanh(z); }},
        {"asin", [](std::complex<double> z) { return std::asin(z); }},
        {"acos", [](std::complex<double> z) { return std::acos(z); }},
        {"atan", [](std::complex<double> z) { return std::atan(z); }},
        {"asinh", [](std::complex<double> z) { return std::asinh(z); }},
        {"acosh", [](std::complex<double> z) { return std::acosh(z); }},
        {"atanh", [](std::complex<double> z) { return std::atanh(z); }},
    };
    const auto chosen = functions.find(argv[1]);
    if (chosen == functions.end()) {
        std::fprintf(stderr, "library_functions: no function '%s'\n", argv[1]);
        return 2;
    }
    std::ifstream in(argv[2]);
    std::vector<double> numbers;
    for (double x = 0; in >> x;) {
        numbers.push_back(x);
    }
    std::complex<double> sum = 0;
    for (const double x : numbers) {
        sum += chosen->second({x, 0});
    }
    std::printf("%g %g\n", sum.real(), sum.imag());
}
