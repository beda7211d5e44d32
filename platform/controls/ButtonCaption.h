#pragma once
// DrawButtonCaption: the caption of the class library's push buttons.
//
// Draws caption in font, centred on one line in rect, with its accelerator
// underlined, over what lies below (no background). A disabled caption is
// drawn in clGrayText. The canvas's brush and font are left as they were.

#include <string>

#include "platform/graphics/Types.h"
#include "platform/rtl/Export.h"

class TCanvas;
class TFont;

RUPINAKO_API void DrawButtonCaption(
    TCanvas& canvas, TFont* font, const std::string& caption, const TRect& rect, bool enabled);
