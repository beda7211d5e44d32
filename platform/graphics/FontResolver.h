#pragma once
// Font family resolution through fontconfig.
//
// ResolveFontFamily(name) is the installed family that text drawn in the font
// `name` uses: the family itself when fontconfig has it (names compared
// case-insensitively), otherwise the program's Japanese stand-ins in order:
// IPAPGothic, IPAGothic, then whatever fontconfig picks for Japanese text,
// and finally fontconfig's own best match for the name. The window font
// "ＭＳ Ｐゴシック" is not installed on Linux, so it becomes IPAPGothic there.
//
// Results are cached per name for the life of the process (fonts installed
// while the program runs are not seen). Never raises; an empty name resolves
// like the default font. GUI thread only.

#include <string>

#include "platform/rtl/Export.h"

RUPINAKO_API std::string ResolveFontFamily(const std::string& name);
