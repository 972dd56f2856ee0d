#include "calculator/statement.h"

#include <string>

#include "calculator/definition.h"
#include "text/characters.h"

namespace {

// Where text assigns, NAME = EXPR: the name, where it starts, and where the expression after the
// = starts; no name where it does not assign.
struct Assignment {
    std::string_view name;
    std::size_t name_at;
    std::size_t expression_at;
};

Assignment assignment_in(std::string_view text)
{
    std::size_t at = after_blanks(text, 0);
    const std::size_t name_at = at;
    if (at == text.size() || !is_letter(text[at])) {
        return {{}, 0, 0};
    }
    while (at < text.size() && is_name_character(text[at])) {
        ++at;
    }
    const std::size_t name_end = at;
    at = after_blanks(text, at);
    if (at == text.size() || text[at] != '=') {
        return {{}, 0, 0};
    }
    return {text.substr(name_at, name_end - name_at), name_at, at + 1};
}

}  // namespace

namespace calculator {

// Runs an assignment or an expression: its value, read where it was an expression to write, and
// names with the assignment made or ans set.
expression::Value statement(std::string_view text, Names& names, bool& answered)
{
    answered = false;
    const Definition definition = definition_in(text);
    if (!definition.name.empty()) {
        return defined(text, definition, names);
    }
    const Assignment assignment = assignment_in(text);
    if (assignment.name.empty()) {
        expression::Value value = expression::evaluate_statement(text, &names);
        if (value.evaluated) {
            names.answered(value.value);
            answered = true;
        }
        return value;
    }
    if (expression::reserved(assignment.name)) {
        return expression::refused(assignment.name_at,
                                   "cannot assign to '" + std::string(assignment.name) + "'");
    }
    if (names.function(assignment.name) != nullptr) {
        return expression::refused(assignment.name_at,
                                   "'" + std::string(assignment.name) + "' names a function");
    }
    expression::Value value = expression::evaluate(text, &names, assignment.expression_at);
    if (!value.evaluated) {
        return value;
    }
    if (!names.assign(assignment.name, value.value)) {
        return expression::refused(assignment.name_at,
                                   "more than " + std::to_string(Names::most) + " names");
    }
    return value;
}

}  // namespace calculator
