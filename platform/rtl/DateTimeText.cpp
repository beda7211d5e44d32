/*
 * Writes a TDateTime as "YYYY-MM-DD hh:mm:ss": DecodeDate and DecodeTime split the value into
 * fields, and each field is appended as zero-padded decimal digits.
 */
#include "platform/rtl/DateTimeText.h"

namespace {

// Appends value (not negative) as decimal digits, at least width of them.
void AppendDigits(std::string& out, int value, int width)
{
    char digits[12];
    int n = 0;
    auto v = static_cast<unsigned>(value);
    // Digits come out lowest first, with zeros added until width is reached: 7 at width 2 stores
    // '7','0', and the loop below appends them reversed as "07".
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 || n < width);
    while (n > 0)
        out += digits[--n];
}

}

std::string DateTimeToText(TDateTime value)
{
    std::string text;
    AppendDateTimeText(text, value);
    return text;
}

void AppendDateTimeText(std::string& out, TDateTime value)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(value, year, month, day);
    // The decoded milliseconds are not written.
    DecodeTime(value, hour, minute, second, msec);
    AppendDigits(out, year, 4);
    out += '-';
    AppendDigits(out, month, 2);
    out += '-';
    AppendDigits(out, day, 2);
    out += ' ';
    AppendDigits(out, hour, 2);
    out += ':';
    AppendDigits(out, minute, 2);
    out += ':';
    AppendDigits(out, second, 2);
}
