// The dialogue as the plainest iostreams write it: std::cin tied to std::cout as by default,
// stdio kept in step, every number read and written by the streams. It is what the calculator is
// measured against on Windows, where the console's costs differ; it takes the banner address as
// its one argument and writes what the calculator writes to a file or a pipe.
#include <cstdint>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    const std::string address = argc > 1 ? argv[1] : "";
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t x = 0;
    for (;;) {
        std::cout << "\n\n\t\t****" << address << "****\n\n";
        std::cout << "a+bj:\n a ra vared konid:";
        std::cin >> i;
        std::cout << "\n b ra vared konid:";
        std::cin >> j;
        std::cout << "-------------------\n";
        const double are = i;
        const double aim = j;
        std::cout << "a1+b1j:\n a1 ra vared konid:";
        std::cin >> i;
        std::cout << "\n b1 ra vared konid:";
        std::cin >> j;
        std::cout << "-------------------\n";
        const double bre = i;
        const double bim = j;
        std::cout << "baraye jam 1:\nbaraye tafrigh 2:\nbaraye zarb 3:\n";
        std::cin >> j;
        std::cout << "\n";
        if (j == 1) {
            std::cout << are + bre << '+' << aim + bim << 'i';
        } else if (j == 2) {
            std::cout << are - bre << '+' << aim - bim << 'i';
        } else if (j == 3) {
            std::cout << (are * bre) - (aim * bim) << '+' << (are * bim) + (aim * bre) << 'i';
        }
        std::cout << "\n\n\nbaraye khoroj '0' va baraye edame '1' ra vared kond:";
        std::cin >> x;
        if (!std::cin || x == 0) {
            return 0;
        }
    }
}
