#include "console.h"

#include <cstdlib>
#include <iostream>

// The command interpreter's own commands colour and clear the console. What has been written so far
// must reach the console first. Whether a command ran makes no difference to the dialogue, and
// the console keeps the colours it is given after the program ends.
namespace console {

void colour()
{
    std::cout.flush();
    static_cast<void>(std::system("color 30"));
}

void clear()
{
    std::cout.flush();
    static_cast<void>(std::system("cls"));
}

}  // namespace console
