/*
 * Keeps values and functions in two separate maps, with ans apart from both. Nothing here stops
 * one name from being in both maps; statement checks for a function before it assigns.
 */
#include "calculator/names.h"

#include <algorithm>
#include <utility>

namespace calculator {

const Complex* Names::find(std::string_view name) const
{
    // ans takes no place in values_, so it does not count towards the most.
    if (name == "ans") {
        return has_answer_ ? &answer_ : nullptr;
    }
    const auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second;
}

bool Names::assign(std::string_view name, const Complex& value)
{
    const auto found = values_.find(name);
    if (found != values_.end()) {
        found->second = value;
        return true;
    }
    // Reached only by a new name, so with 10000 names held an old one can still be given a new
    // value.
    if (values_.size() == most) {
        return false;
    }
    values_.emplace(name, value);
    return true;
}

const Function* Names::function(std::string_view name) const
{
    const auto found = functions_.find(name);
    return found == functions_.end() ? nullptr : &found->second;
}

bool Names::define(std::string_view name, Function function)
{
    const auto found = functions_.find(name);
    if (found != functions_.end()) {
        found->second = std::move(function);
        return true;
    }
    if (functions_.size() == most_functions) {
        return false;
    }
    functions_.emplace(name, std::move(function));
    return true;
}

bool Names::reaches(std::string_view from, std::string_view to) const
{
    // The definitions call no function that calls them back, so every walk ends; each function
    // is looked at once.
    std::vector<std::string_view> waiting{from};
    // These views point into from and the stored calls, which stay unchanged during the walk.
    std::vector<std::string_view> seen;
    while (!waiting.empty()) {
        const std::string_view name = waiting.back();
        waiting.pop_back();
        // Compared before any lookup, so a name reaches itself even when undefined. If f calls g
        // and g calls h, reaches("f", "h") takes f, g, then h, and returns true.
        if (name == to) {
            return true;
        }
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            continue;
        }
        seen.push_back(name);
        if (const Function* const f = function(name)) {
            waiting.insert(waiting.end(), f->calls.begin(), f->calls.end());
        }
    }
    return false;
}

}  // namespace calculator
