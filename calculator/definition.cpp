/*
 * Recognises a line of the form NAME(PARAMETER, ...) = EXPR and enters the function in the table
 * of names. Parsing comes first and only notes views and byte offsets into the line; a line of
 * another form gives a nameless result, not an error. The second step must get that same text,
 * since it cuts the body out by offset. It stores nothing until every check has passed.
 */
#include "calculator/definition.h"

#include <algorithm>
#include <string>

#include "text/characters.h"

namespace {

// Where the name that starts at at ends, or at where none does.
std::size_t name_end(std::string_view text, std::size_t at)
{
    if (at == text.size() || !is_letter(text[at])) {
        return at;
    }
    while (at < text.size() && is_name_character(text[at])) {
        ++at;
    }
    return at;
}

}  // namespace

namespace calculator {

Definition definition_in(std::string_view text)
{
    // The name stays out of found until the = is seen, as a filled name is what marks a
    // definition.
    Definition found;
    found.name_at = after_blanks(text, 0);
    std::size_t at = name_end(text, found.name_at);
    const std::string_view name = text.substr(found.name_at, at - found.name_at);
    at = after_blanks(text, at);
    if (name.empty() || at == text.size() || text[at] != '(') {
        return {};
    }
    at = after_blanks(text, at + 1);
    // In "f(a, b) = a" the parameters start at 2 and 5 and body_at is 9. An empty list, f(), skips
    // the loop.
    while (at < text.size() && text[at] != ')') {
        const std::size_t end = name_end(text, at);
        if (end == at) {
            return {};
        }
        found.parameters.push_back(text.substr(at, end - at));
        found.parameters_at.push_back(at);
        at = after_blanks(text, end);
        if (at < text.size() && text[at] == ',') {
            at = after_blanks(text, at + 1);
        } else if (at == text.size() || text[at] != ')') {
            return {};
        }
    }
    // The loop also ends where the text does, with no parenthesis to step over.
    if (at == text.size()) {
        return {};
    }
    at = after_blanks(text, at + 1);
    if (at == text.size() || text[at] != '=') {
        return {};
    }
    found.name = name;
    found.body_at = at + 1;
    return found;
}

expression::Value defined(std::string_view text, const Definition& definition, Names& names)
{
    const std::string name(definition.name);
    if (expression::reserved(name)) {
        return expression::refused(definition.name_at, "cannot define '" + name + "'");
    }
    // The reader looks for a value before a function, so the value would hide the function.
    if (names.find(name) != nullptr) {
        return expression::refused(definition.name_at, "'" + name + "' names a value");
    }
    // The reader keeps a call's arguments in an array of this size, which a longer parameter list
    // would overrun.
    if (definition.parameters.size() > expression::most_parameters) {
        return expression::refused(definition.name_at,
                                   "more than " + std::to_string(expression::most_parameters) +
                                       " parameters");
    }
    Function function;
    for (std::size_t k = 0; k < definition.parameters.size(); ++k) {
        const std::string parameter(definition.parameters[k]);
        if (expression::reserved(parameter)) {
            return expression::refused(definition.parameters_at[k],
                                       "cannot name a parameter '" + parameter + "'");
        }
        if (std::find(function.parameters.begin(), function.parameters.end(), parameter) !=
            function.parameters.end()) {
            return expression::refused(definition.parameters_at[k],
                                       "parameter '" + parameter + "' named twice");
        }
        function.parameters.push_back(parameter);
    }
    if (text.size() - definition.body_at > Names::longest_body) {
        return expression::refused(after_blanks(text, definition.body_at),
                                   "a body longer than " + std::to_string(Names::longest_body) +
                                       " bytes");
    }
    // Reads the body with each parameter as 1 and notes the functions it calls; a division by zero
    // is left to show at a call.
    expression::Value checked = expression::checked_body(text, definition.body_at, names,
                                                         function.parameters, function.calls);
    if (!checked.evaluated) {
        return checked;
    }
    // An undefined function is refused above, so a loop can only come from redefining: with g(x) =
    // f(x) there, f(x) = g(x) stops here.
    for (const std::string& called : function.calls) {
        if (called == name || names.reaches(called, name)) {
            std::string why = "'" + name + "' would call itself through '";
            why += called;
            why += "'";
            return expression::refused(definition.name_at, why);
        }
    }
    // A copy, because the definition's views last only as long as the line.
    function.body = std::string(text.substr(definition.body_at));
    if (!names.define(name, std::move(function))) {
        return expression::refused(definition.name_at, "more than " +
                                                           std::to_string(Names::most_functions) +
                                                           " functions");
    }
    return checked;
}

}  // namespace calculator
