#pragma once
// TPicture: holds one graphic, a TBitmap or a TJPEGImage, or none, and owns it.
//
// LoadFromFile picks the class by the file's extension, compared without
// regard to case: "bmp" gives a TBitmap, "jpg" and "jpeg" a TJPEGImage; any
// other (or none) raises EInvalidGraphic "拡張子 .%s の画像形式は処理できません"
// with the extension as written, without its dot. The new graphic reads the
// whole file at once (EFOpenError "ファイル %s は開けません" for a folder, a
// missing or an unreadable file; then the graphic's own errors, EInvalidGraphic
// for bitmaps, EJPEG for JPEG files). Only a successful load replaces the
// picture; on any failure the old graphic stays as it was. The file's class
// goes by its name alone: a JPEG file named .bmp fails as a bitmap.
//
// FitSize: the size the picture will be drawn at, stretched, when its owner
// knows it (an image that stretches the picture over its whole client area);
// (0, 0), the default, when not known. LoadFromFile hands it to the new
// graphic (TGraphic::LoadFromFileFitted), which may keep less than the whole
// picture; what the picture shows and every operation on it stay the same.
//
// Loading in two steps, for loading ahead on another thread: LoadGraphic
// makes and loads a graphic as LoadFromFile does, touching no picture (it
// may run on any thread; the graphic it returns belongs to the caller), and
// Adopt puts such a graphic in place, as a successful LoadFromFile does.
//
// SetGraphic(g) and Assign(g) store a copy of g in a new graphic of g's
// class (JPEG images share their immutable data, so that copy is cheap);
// nullptr clears the picture. Only the classes LoadFromFile knows can be
// copied in; another raises EInvalidGraphic. Assign also takes a TPicture.
// AssignTo gives a TGraphic (a TBitmap, say) this picture's graphic.
// Bitmap() returns the graphic as a TBitmap; a picture that holds anything
// else, or nothing, first gets a new empty TBitmap in its place.
//
// SaveToFile saves the graphic in its own format; an empty picture raises
// EInvalidGraphic instead of pretending to have written something.
//
// OnChange (sender: the picture) fires after the graphic was replaced or
// cleared, and whenever the graphic itself changes.

#include <memory>
#include <string>

#include "platform/classes/TEvent.h"
#include "platform/classes/TPersistent.h"
#include "platform/graphics/Types.h"
#include "platform/rtl/Export.h"

class TBitmap;
class TGraphic;

class RUPINAKO_API TPicture : public TPersistent {
    RUPINAKO_CLASS(TPicture)
public:
    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(TGraphic* value);
    TBitmap* Bitmap();
    int Width() const;
    int Height() const;

    TSize FitSize() const { return FFitSize; }
    void SetFitSize(TSize value) { FFitSize = value; }

    void LoadFromFile(const std::string& fileName);
    static std::unique_ptr<TGraphic> LoadGraphic(const std::string& fileName, TSize fitSize);
    void Adopt(std::unique_ptr<TGraphic> graphic);
    void SaveToFile(const std::string& fileName);
    void Assign(TPersistent* source) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* dest) override;
    // Fires OnChange with this picture as the sender.
    virtual void Changed(TObject* sender);

private:
    void GraphicChanged(TObject* sender);
    void Replace(std::unique_ptr<TGraphic> graphic);

    std::unique_ptr<TGraphic> FGraphic;
    TSize FFitSize;
};
