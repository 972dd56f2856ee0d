#pragma once

// The calculator that the tests run, and the transcripts it is expected to write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Replaces this process with the calculator, given these arguments, started through the emulator
// when the build is a cross build. Exits with 127 when it cannot be started.
[[noreturn]] void exec_calculator(const std::vector<std::string>& arguments = {});

// The standard output that transcripts/<name>.in is expected to give, with this build's banner.
std::string transcript(const std::string& name);

// The path of the input transcripts/<name>.in.
std::string transcript_input(const std::string& name);

// Whether a wait status tells that the calculator exited with code, or was ended by signal.
testing::AssertionResult exited_with(int wait_status, int code);
testing::AssertionResult killed_by(int wait_status, int signal);
