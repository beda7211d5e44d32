#pragma once
// How both display back ends read a typed or preset Yes/No answer.
//
// MeansYes(text): "y" or "yes" in any case, with surrounding blanks, is Yes;
// anything else is No. TestAutoAnswer() reads the test hook
// RUPINAKO_TEST_AUTOANSWER: nullopt when it is unset or empty (boxes wait for
// the user), otherwise whether its value means Yes by the same rule.

#include <optional>
#include <string>

#include "platform/rtl/Export.h"

RUPINAKO_API bool MeansYes(const std::string& text);
RUPINAKO_API std::optional<bool> TestAutoAnswer();
