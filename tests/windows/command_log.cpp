// A stand-in for the command interpreter, for the tests: it appends the command line it is given
// to the file named by COMPLEXCALC_COMMAND_LOG, one line a call, and does nothing else.
#include <cstdlib>
#include <fstream>

int main(int argc, char* argv[])
{
    const char* const log = std::getenv("COMPLEXCALC_COMMAND_LOG");
    if (log == nullptr) {
        return 1;
    }
    std::ofstream file(log, std::ios::app);
    for (int i = 1; i < argc; ++i) {
        file << (i > 1 ? " " : "") << argv[i];
    }
    file << '\n';
    return file ? 0 : 1;
}
