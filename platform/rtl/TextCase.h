#pragma once
// Case rules for names, identifiers and answers: only the ASCII letters fold,
// every other byte (UTF-8 or double-byte text included) compares as it is.
// This is what file masks, form identifiers, resource names and accelerator
// keys use, so that a multi-byte name is never altered by case folding.

#include <string>
#include <string_view>

#include "platform/rtl/Export.h"

// The upper-case letter of an ASCII lower-case letter; any other byte as it is.
constexpr char UpCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char32_t UpCase(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

RUPINAKO_API std::string UpperCase(std::string_view text);
RUPINAKO_API std::string LowerCase(std::string_view text);

// Equal apart from the case of ASCII letters.
RUPINAKO_API bool SameText(std::string_view a, std::string_view b);
