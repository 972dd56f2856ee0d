#include "calculator/names.h"

namespace calculator {

const Complex* Names::find(std::string_view name) const
{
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
    if (values_.size() == most) {
        return false;
    }
    values_.emplace(name, value);
    return true;
}

}  // namespace calculator
