/*
 * Maps file extensions and graphic classes to the known formats through one table, and owns the
 * graphic in FGraphic. Every replacement goes through Replace: loading, copying, Bitmap() and
 * Adopt. Replace hooks the new graphic's OnChange to GraphicChanged and then fires the picture's
 * own change. A new graphic is fully loaded or copied before Replace runs, so a failure leaves the
 * old graphic in place.
 */
#include "platform/graphics/TPicture.h"

#include <functional>

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/TextCase.h"

namespace {

// The picture formats: file extensions (lower case) and the class that reads them.
struct GraphicFormat {
    const char* Extensions[2];   // unused places are null
    const TClassInfo& (*Class)();
    std::unique_ptr<TGraphic> (*Create)();
};

// Both lookups walk this table in order and return the first match; a new format needs only a new
// entry here.
const GraphicFormat Formats[] = {
    {{"bmp", nullptr}, &TBitmap::StaticClassInfo, [] { return std::unique_ptr<TGraphic>(new TBitmap); }},
    {{"jpg", "jpeg"}, &TJPEGImage::StaticClassInfo, [] { return std::unique_ptr<TGraphic>(new TJPEGImage); }},
};

const GraphicFormat* FormatForExtension(const std::string& extension)
{
    for (const GraphicFormat& f : Formats)
        for (const char* e : f.Extensions)
            if (e && SameText(extension, e))
                return &f;
    return nullptr;
}

// Matches by the address of the class information, not by inheritance: only the exact listed
// classes are found.
const GraphicFormat* FormatForClass(const TClassInfo& info)
{
    for (const GraphicFormat& f : Formats)
        if (&f.Class() == &info)
            return &f;
    return nullptr;
}

}   // namespace

const TClassInfo& TPicture::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TPicture>("TPicture", TPersistent::StaticClassInfo()).Build();
    return info;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

int TPicture::Width() const { return FGraphic ? FGraphic->Width() : 0; }
int TPicture::Height() const { return FGraphic ? FGraphic->Height() : 0; }

void TPicture::Replace(std::unique_ptr<TGraphic> graphic)
{
    // The hook is set before the graphic is stored, so its later changes reach this picture.
    // Replacing with nullptr clears the picture and still fires Changed.
    if (graphic)
        graphic->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
    FGraphic = std::move(graphic);
    Changed(this);
}

void TPicture::SetGraphic(TGraphic* value)
{
    if (!value) {
        if (FGraphic)
            Replace(nullptr);
        return;
    }
    // Passing the graphic already held returns early and fires nothing, instead of copying it into
    // itself.
    if (value == FGraphic.get())
        return;
    const GraphicFormat* format = FormatForClass(value->ClassType());
    if (!format)
        throw EInvalidGraphic(Format(SUnknownGraphicClass, {value->ClassName()}));
    // The copy is complete before Replace destroys the old graphic, so an exception from Assign
    // leaves the picture unchanged.
    std::unique_ptr<TGraphic> copy = format->Create();
    copy->Assign(value);
    Replace(std::move(copy));
}

TBitmap* TPicture::Bitmap()
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get()))
        return bitmap;
    // A graphic of any other class, or none, is discarded here, and OnChange fires.
    Replace(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    Replace(LoadGraphic(fileName, FFitSize));
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic)
{
    Replace(std::move(graphic));
}

std::unique_ptr<TGraphic> TPicture::LoadGraphic(const std::string& fileName, TSize fitSize)
{
    std::string extension = ExtractFileExt(fileName);
    // ExtractFileExt keeps the dot: "photo.JPG" gives ".JPG", then "JPG", which SameText matches
    // to "jpg".
    if (!extension.empty())
        extension.erase(0, 1);   // the dot
    const GraphicFormat* format = FormatForExtension(extension);
    if (!format)
        throw EInvalidGraphic(Format(SUnknownExtension, {extension}));
    std::unique_ptr<TGraphic> graphic = format->Create();
    // Fitted loading is used only when both dimensions are positive; (0, 0) or any negative size
    // loads the whole picture.
    if (fitSize.cx > 0 && fitSize.cy > 0)
        graphic->LoadFromFileFitted(fileName, fitSize);
    else
        graphic->LoadFromFile(fileName);
    return graphic;
}

void TPicture::SaveToFile(const std::string& fileName)
{
    if (!FGraphic)
        throw EInvalidGraphic(SNoPictureToSave);
    FGraphic->SaveToFile(fileName);
}

void TPicture::Assign(TPersistent* source)
{
    if (!source) {
        SetGraphic(nullptr);
    } else if (auto* picture = dynamic_cast<TPicture*>(source)) {
        // A picture assigned to itself is left alone. An empty source picture passes nullptr and
        // so clears this one.
        if (picture != this)
            SetGraphic(picture->Graphic());
    } else if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(graphic);
    } else {
        TPersistent::Assign(source);
    }
}

void TPicture::AssignTo(TPersistent* dest)
{
    if (auto* graphic = dynamic_cast<TGraphic*>(dest)) {
        // The destination receives the raw pointer, which is null when this picture is empty.
        graphic->Assign(FGraphic.get());
        return;
    }
    TPersistent::AssignTo(dest);
}

void TPicture::GraphicChanged(TObject*)
{
    // The graphic's change is reported with the picture, not the graphic, as sender.
    Changed(this);
}

void TPicture::Changed(TObject*)
{
    if (Assigned(OnChange))
        OnChange(this);
}
