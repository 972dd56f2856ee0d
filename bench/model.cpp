// The dialogue as plain iostreams with nothing tied and no stdio sync: the speed that reading
// typed-ahead answers can reach through the streams. It writes what the calculator writes to a
// file or a pipe, for answers that are all numbers, and takes the banner address as its first
// argument. With --tied second, std::cin stays tied to std::cout and stdio in step, as by default:
// the plainest dialogue, which the calculator is measured against on Windows.
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 3 || std::strcmp(argv[2], "--tied") != 0) {
        std::ios::sync_with_stdio(false);
        std::cin.tie(nullptr);
    }
    const std::string address = argc > 1 ? argv[1] : "";
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t x = 0;
    const auto ask = [](const char* prompt, std::int32_t& n) {
        std::cout << prompt;
        return static_cast<bool>(std::cin >> n);
    };
    for (;;) {
        std::cout << "\n\n\t\t****" << address << "****\n\n";
        if (!ask("a+bj:\n a ra vared konid:", i) || !ask("\n b ra vared konid:", j)) {
            return 0;
        }
        std::cout << "-------------------\n";
        const double are = i;
        const double aim = j;
        if (!ask("a1+b1j:\n a1 ra vared konid:", i) || !ask("\n b1 ra vared konid:", j)) {
            return 0;
        }
        std::cout << "-------------------\n";
        const double bre = i;
        const double bim = j;
        if (!ask("baraye jam 1:\nbaraye tafrigh 2:\nbaraye zarb 3:\n", j)) {
            return 0;
        }
        std::cout << "\n";
        if (j == 1) {
            std::cout << are + bre << '+' << aim + bim << 'i';
        } else if (j == 2) {
            std::cout << are - bre << '+' << aim - bim << 'i';
        } else if (j == 3) {
            std::cout << (are * bre) - (aim * bim) << '+' << (are * bim) + (aim * bre) << 'i';
        }
        if (!ask("\n\n\nbaraye khoroj '0' va baraye edame '1' ra vared kond:", x)) {
            return 0;
        }
        if (x == 0) {
            return 0;
        }
    }
}
