// A text as typed without the blanks around it: what a box or a list entry
// holds once the spaces a user typed before and after it are gone.
#pragma once

#include <string_view>

namespace vek {

// `text` without the characters of `blanks` at its start and end (a space
// unless told: a tab or a line feed is kept, for the rule reading it to judge).
constexpr std::string_view trimmed(std::string_view text, std::string_view blanks = " ")
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace vek
