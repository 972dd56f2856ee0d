# Writes the answers of so many passes typed ahead (awk -v passes=N): operands across the whole
# 32-bit range mostly, some small and some at the limits, every menu choice in turn, some
# products of a negative zero, and every pass but the last going on.
function operand(kind) {
    if (kind < 0.8) return int(rand() * 4294967296) - 2147483648
    if (kind < 0.9) return int(rand() * 2001) - 1000
    return limits[1 + int(rand() * 5)]
}
BEGIN {
    srand(20261220)
    split("-2147483648 -2147483647 0 2147483646 2147483647", limits, " ")
    for (p = 1; p <= passes; p++) {
        if (p % 50 == 0) {
            printf "0 1 -5 0 3 %d\n", p < passes
            continue
        }
        kind = rand()
        printf "%d %d %d %d %d %d\n", operand(kind), operand(kind), operand(kind), operand(kind),
            p % 5, p < passes
    }
    print ""
}
