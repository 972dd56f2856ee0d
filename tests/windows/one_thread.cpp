// Every test that passes leaves the test program with the one thread it started with. Under Wine's
// 32-bit half a program that returns from main while a thread of its own is still starting may be
// killed as it ends, after its tests have passed; GoogleTest's SCOPED_TRACE starts such a thread on
// Windows, the first time it is used, so a test names its cases in its assertions' messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

namespace {

int threads_of_this_process()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return -1;
    }
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    int threads = 0;
    for (BOOL found = Thread32First(snapshot, &thread); found != FALSE;
         found = Thread32Next(snapshot, &thread)) {
        if (thread.th32OwnerProcessID == GetCurrentProcessId()) {
            ++threads;
        }
    }
    CloseHandle(snapshot);
    return threads;
}

class OneThread : public testing::Environment {
public:
    void TearDown() override
    {
        EXPECT_EQ(threads_of_this_process(), 1)
            << "the tests left a thread of their own running, which may crash the program as it "
               "ends (SCOPED_TRACE starts one)";
    }
};

[[maybe_unused]] testing::Environment* const one_thread =
    testing::AddGlobalTestEnvironment(new OneThread);

}  // namespace
