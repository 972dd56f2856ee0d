#!/usr/bin/env python3
"""Writes complex/real_tables.h: the constants, tables and series coefficients of the real
functions (complex/real.h, a file for each family), each the double nearest the true value, or a
pair of doubles whose sum is nearer, computed with mpmath at 1,500 bits. Run it from the top of the tree after changing
what it computes, and format what it writes:
python3 complex/make_tables.py > complex/real_tables.h && clang-format-14 -i complex/real_tables.h"""
import mpmath

mpmath.mp.prec = 1500


def double(value):
    return float(mpmath.mpf(value))


def hex_of(value):
    return float(value).hex()


def pair(value):
    hi = double(value)
    lo = double(mpmath.mpf(value) - mpmath.mpf(hi))
    return hi, lo


def split(value, bits):
    """value as a head of at most bits significant bits and a tail."""
    v = mpmath.mpf(value)
    exponent = int(mpmath.floor(mpmath.log(abs(v), 2)))
    scale = mpmath.mpf(2) ** (bits - 1 - exponent)
    head = mpmath.floor(v * scale) / scale
    return double(head), double(v - head)


def pair_line(name, value, comment):
    hi, lo = pair(value)
    return f"// {comment}\nconstexpr Pair {name}{{{hex_of(hi)}, {hex_of(lo)}}};\n"


def table(name, values, comment):
    rows = []
    for v in values:
        hi, lo = pair(v)
        rows.append(f"    {{{hex_of(hi)}, {hex_of(lo)}}},")
    return f"// {comment}\nconstexpr Pair {name}[] = {{\n" + "\n".join(rows) + "\n};\n"


def coefficients(name, values, comment):
    rows = [f"    {hex_of(double(v))}," for v in values]
    return f"// {comment}\nconstexpr double {name}[] = {{\n" + "\n".join(rows) + "\n};\n"


pi = mpmath.pi
ln2 = mpmath.log(2)
out = []
out.append("#pragma once\n\n// Made by complex/make_tables.py: see there. Do not edit.\n\n"
           '#include <cstdint>\n\n#include "complex/double_double.h"\n\nnamespace real_tables {\n')
out.append(pair_line("pi", pi, "pi"))
out.append(pair_line("half_pi", pi / 2, "pi / 2"))
out.append(pair_line("quarter_pi", pi / 4, "pi / 4"))
out.append(f"// 2 / pi\nconstexpr double two_over_pi_double = {hex_of(double(2 / pi))};\n")
rest = pi / 2
parts = []
for _ in range(3):
    head, _ = split(rest, 33)
    parts.append(head)
    rest -= mpmath.mpf(head)
parts.append(double(rest))
out.append("// pi / 2 in four parts: three of 33 bits, whose products with any whole number below 2^20 "
           "are\n// exact, and the rest.\nconstexpr double half_pi_parts[] = {" +
           ", ".join(hex_of(p) for p in parts) + "};\n")
out.append(pair_line("ln2", ln2, "log 2"))
out.append(pair_line("ln10", mpmath.log(10), "log 10"))
out.append(pair_line("e", mpmath.e, "e"))
out.append(pair_line("radians_per_degree", pi / 180, "pi / 180"))
out.append(pair_line("degrees_per_radian", 180 / pi, "180 / pi"))
head, tail = split(ln2 / 32, 36)
out.append("// log 2 / 32 as a head of 36 bits, whose product with any whole number of up to 17 "
           "bits is exact,\n// and the rest.\n"
           f"constexpr double ln2_32_head = {hex_of(head)};\n"
           f"constexpr double ln2_32_tail = {hex_of(tail)};\n")
out.append(f"// 32 / log 2\nconstexpr double inverse_ln2_32 = {hex_of(double(32 / ln2))};\n")
out.append(table("exp2_32", [mpmath.mpf(2) ** (mpmath.mpf(j) / 32) for j in range(32)],
                 "2^(j/32), for j from 0 to 31"))
out.append(table("log_1_64", [mpmath.log(1 + mpmath.mpf(j) / 64) for j in range(65)],
                 "log(1 + j/64), for j from 0 to 64"))
out.append(table("atan_16", [mpmath.atan(mpmath.mpf(j) / 16) for j in range(17)],
                 "atan(j/16), for j from 0 to 16"))
out.append(coefficients("exp_series", [1 / mpmath.factorial(n) for n in range(2, 9)],
                        "1/n!, for n from 2 to 8: exp(r) - 1 - r for |r| <= log 2 / 64"))
out.append(coefficients("log1p_series", [(-1) ** (n + 1) / mpmath.mpf(n) for n in range(2, 12)],
                        "(-1)^(n+1)/n, for n from 2 to 11: log1p(t) - t for |t| <= 1/64"))
out.append(coefficients("sin_series",
                        [(-1) ** n / mpmath.factorial(2 * n + 1) for n in range(1, 11)],
                        "(-1)^n/(2n+1)!, for n from 1 to 10: sin(r) - r for |r| <= pi/4"))
out.append(coefficients("cos_series",
                        [(-1) ** n / mpmath.factorial(2 * n) for n in range(2, 12)],
                        "(-1)^n/(2n)!, for n from 2 to 11: cos(r) - 1 + r^2/2 for |r| <= pi/4"))
out.append(coefficients("sinh_series", [1 / mpmath.factorial(2 * n + 1) for n in range(1, 11)],
                        "1/(2n+1)!, for n from 1 to 10: sinh(x) - x for |x| <= 1"))
out.append(coefficients("atan_series",
                        [(-1) ** n / mpmath.mpf(2 * n + 1) for n in range(1, 9)],
                        "(-1)^n/(2n+1), for n from 1 to 8: atan(t) - t for |t| <= 1/32"))
# The bits of 2/pi, 32 a word, the first word the bits just after the binary point.
bits = mpmath.mpf(2) / pi
words = []
for _ in range(40):
    bits *= 2 ** 32
    word = int(mpmath.floor(bits))
    words.append(word)
    bits -= word
rows = []
for i in range(0, len(words), 6):
    rows.append("    " + ", ".join(f"0x{w:08x}" for w in words[i:i + 6]) + ",")
out.append("// The first 1,280 bits of 2/pi after the binary point, 32 a word, the first word the "
           "highest.\nconstexpr std::uint32_t two_over_pi[] = {\n" + "\n".join(rows) + "\n};\n")
out.append("\n}  // namespace real_tables\n")
print("\n".join(out), end="")
