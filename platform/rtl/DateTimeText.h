#pragma once
// A date-time as "YYYY-MM-DD hh:mm:ss" (24-hour clock, milliseconds rounded
// off as the decoding does). Raises EConvertError for a value DecodeDate
// cannot decode.

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Export.h"

RUPINAKO_API std::string DateTimeToText(TDateTime value);
// Appends the same text to out, without a string of its own (for callers
// that write many, a line at a time).
RUPINAKO_API void AppendDateTimeText(std::string& out, TDateTime value);
