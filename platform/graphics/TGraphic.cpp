/*
 * Gives every picture its shared behaviour: the transparency flag, loading and saving files
 * through the subclass's LoadFromBytes and SaveToBytes, and Changed, the one path that sets
 * Modified and fires OnChange.
 */
#include "platform/graphics/TGraphic.h"

#include <cstdint>

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/PixelSurface.h"
#include "platform/os/ReadWholeFile.h"
#include "platform/os/SafeFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

const TClassInfo& TGraphic::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TGraphic>("TGraphic", TPersistent::StaticClassInfo()).Build();
    return info;
}

void TGraphic::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    Changed(this);
}

void TGraphic::LoadFromFile(const std::string& fileName)
{
    std::string bytes;
    ReadWholeFile(fileName, SIZE_MAX, bytes);   // no limit: never returns false
    LoadFromBytes(bytes);
}

// The size is ignored; subclasses may override this to decode a smaller copy.
void TGraphic::LoadFromFileFitted(const std::string& fileName, TSize)
{
    LoadFromFile(fileName);
}

bool TGraphic::FittingPays(TSize size, int maxSide, int bitsPerPixel)
{
    constexpr std::int64_t SmallCopyBytes = 4 * 1024 * 1024;
    // The sides are checked before the product, which keeps it small; 1024 × 1024 at 24 bits is
    // 3072 * 1024 bytes, under the 4 MiB limit.
    return size.cx > 0 && size.cy > 0 && size.cx <= maxSide && size.cy <= maxSide &&
           PaddedRowBytes(size.cx, bitsPerPixel) * size.cy <= SmallCopyBytes;
}

void TGraphic::SaveToFile(const std::string& fileName)
{
    WriteFileSafely(fileName, SaveToBytes());
    // Modified is cleared only after the write returns; a throwing write leaves it set.
    FModified = false;
}

void TGraphic::Changed(TObject*)
{
    // The flag is set before the handler runs, so the handler already sees Modified as true.
    FModified = true;
    if (Assigned(OnChange))
        OnChange(this);
}
