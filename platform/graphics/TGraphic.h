#pragma once
// TGraphic: the abstract picture (bitmap, JPEG image) that pictures, images
// and canvases handle alike.
//
// Contract for subclasses:
//  - Width, Height and Empty describe the picture; an empty one draws nothing.
//  - Draw(canvas, rect) paints the whole picture stretched into rect of the
//    canvas (the canvas's Draw and StretchDraw call it). A Transparent
//    picture leaves the pixels of its transparent colour undrawn.
//  - LoadFromBytes reads a whole file image and replaces the picture only
//    when it was read completely; on failure it raises (EInvalidGraphic,
//    EJPEG...) and the picture is as it was. SaveToBytes returns the file image.
//  - OnChange fires once after every change made from outside (loading,
//    resizing, drawing on it, assigning, changing a property); writing a
//    property's current value fires nothing. Subclasses call Changed(this).
//
// Files: LoadFromFile reads the whole file (EFOpenError "ファイル %s は開けません"
// when it cannot be opened or read, a folder included) and hands it to
// LoadFromBytes. SaveToFile writes SaveToBytes() through WriteFileSafely:
// on failure EFCreateError is raised and an existing file stays as it was.

#include <string>
#include <string_view>

#include "platform/classes/TEvent.h"
#include "platform/classes/TPersistent.h"
#include "platform/graphics/Types.h"
#include "platform/rtl/Export.h"

class TCanvas;

class RUPINAKO_API TGraphic : public TPersistent {
    RUPINAKO_CLASS(TGraphic)
public:
    virtual int Width() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual int Height() const = 0;
    virtual void SetHeight(int value) = 0;
    virtual bool Empty() const = 0;

    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);
    // True once the picture changed since it was loaded or saved.
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;

    virtual void LoadFromFile(const std::string& fileName);
    // Loads a picture that will be drawn stretched to size: a graphic may
    // then keep only what such a draw shows, and read its file again for
    // anything else (see the subclasses). Fails where LoadFromFile fails.
    // This one loads the whole picture.
    virtual void LoadFromFileFitted(const std::string& fileName, TSize size);
    virtual void SaveToFile(const std::string& fileName);
    virtual void LoadFromBytes(std::string_view bytes) = 0;
    virtual std::string SaveToBytes() = 0;

    TNotifyEvent OnChange;

protected:
    // Whether a load fitted to size is worth making, for a subclass whose
    // sides go up to maxSide and whose fitted copy has bitsPerPixel: only for
    // a size it can hold, and a copy small in any case (a tile showing a
    // picture of any size). Otherwise the whole picture is loaded.
    static bool FittingPays(TSize size, int maxSide, int bitsPerPixel);
    // Marks the picture modified and fires OnChange (sender: this picture).
    virtual void Changed(TObject* sender);

    bool FTransparent = false;
    bool FModified = false;
};
