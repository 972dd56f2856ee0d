#pragma once

#include <string_view>

// What the prompt's help says: the whole in one screen, and a line about each built-in function
// and constant.
namespace help {

// The operators, the functions, the constants, ans, the statements and the prompt's own words,
// in lines of at most 80 columns, ending in a line end.
extern const char overview[];

// A line about the built-in function or constant of that name, without its line end; nullptr
// where there is none of that name.
const char* about(std::string_view name);

// Each built-in name that help knows, in the order of its table, for whoever lists them all.
struct Entry {
    const char* name;
    // Whether it is called, name(...), rather than a constant.
    bool called;
    const char* line;
};
extern const Entry entries[];
extern const std::size_t entry_count;

}  // namespace help
