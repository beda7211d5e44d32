/*
 * Trims spaces, tabs, CR and LF, then compares the word with "y" and "yes", ignoring case.
 * TestAutoAnswer applies the same rule to the environment value, so "no" or any other non-empty
 * text answers No.
 */
#include "platform/display/TypedAnswer.h"

#include <cstdlib>

#include "platform/rtl/TextCase.h"

bool MeansYes(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return false;
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    const std::string word = text.substr(begin, end - begin + 1);
    return SameText(word, "y") || SameText(word, "yes");
}

std::optional<bool> TestAutoAnswer()
{
    const char* value = std::getenv("RUPINAKO_TEST_AUTOANSWER");
    if (!value || !*value)
        return std::nullopt;
    return MeansYes(value);
}
