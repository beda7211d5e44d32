/*
 * Implements an image control that draws a picture into its rectangle. The picture's OnChange
 * leads to PictureChanged, which pushes the Transparent flag into the graphic, applies AutoSize
 * and invalidates. The Stretch, Proportional and Transparent setters also refresh the picture's
 * fit size, and Paint draws the graphic into the rectangle that DestRect computes. Canvas gives
 * drawing access to the picture's bitmap, adding a bitmap of the control's size when the picture
 * has none.
 */
#include "platform/controls/TImage.h"

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TPicture.h"
#include "platform/rtl/FlagScope.h"
#include "platform/rtl/Messages.h"

const TClassInfo& TImage::StaticClassInfo()
{
    using I = TImage;
    // Adapts a bool setter to the builder's int64 setter form; any nonzero value reads as true.
    auto boolSetter = [](void (I::*set)(bool)) {
        return [set](I& image, std::int64_t v) { (image.*set)(v != 0); };
    };
    static const TClassInfo info =
        TClassBuilder<I>("TImage", TGraphicControl::StaticClassInfo())
            .Creatable()
            .Publish("Align", "Anchors")
            .Bool("AutoSize", &I::AutoSize, boolSetter(&I::SetAutoSize), false)
            .Bool("Center", &I::Center, boolSetter(&I::SetCenter), false)
            .Publish("Constraints", "Enabled", "ParentShowHint")
            .Object("Picture", [](I& i) { return i.Picture(); })
            .Bool("Proportional", &I::Proportional, boolSetter(&I::SetProportional), false)
            .Publish("ShowHint")
            .Bool("Stretch", &I::Stretch, boolSetter(&I::SetStretch), false)
            .Bool("Transparent", &I::Transparent, boolSetter(&I::SetTransparent), false)
            .Publish("Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp")
            .Build();
    return info;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>())
{
    SetControlStyle(ControlStyle() | csReplicatable);
    // The default size is 105 x 105, set after csReplicatable is added to the inherited style.
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
}

TImage::~TImage()
{
    // Unhooked first, so nothing the picture does while it is destroyed after this body can call
    // back into the image.
    FPicture->OnChange.Clear();
}

void TImage::SetPicture(TPicture* value)
{
    // Copies the source's contents with Assign; the image keeps its own picture object and its
    // OnChange hook.
    FPicture->Assign(value);
}

TCanvas* TImage::Canvas()
{
    TGraphic* graphic = FPicture->Graphic();
    if (!graphic) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(Width(), Height());
        FPicture->SetGraphic(bitmap.get());
    } else if (!dynamic_cast<TBitmap*>(graphic)) {
        // Only a bitmap has a canvas here; a picture holding any other graphic raises instead of
        // returning one.
        throw EInvalidOperation(SImageCanvasNeedsBitmap);
    }
    return FPicture->Bitmap()->Canvas();
}

void TImage::SetStretch(bool value)
{
    if (value == FStretch)
        return;
    FStretch = value;
    UpdateFitSize();
    Invalidate();
}

void TImage::SetCenter(bool value)
{
    if (value == FCenter)
        return;
    FCenter = value;
    Invalidate();
}

void TImage::SetProportional(bool value)
{
    if (value == FProportional)
        return;
    FProportional = value;
    UpdateFitSize();
    Invalidate();
}

void TImage::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    UpdateFitSize();
    ApplyTransparent();
    Invalidate();
}

void TImage::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    ApplyAutoSize();
}

void TImage::SetBounds(int left, int top, int width, int height)
{
    TGraphicControl::SetBounds(left, top, width, height);
    UpdateFitSize();
}

void TImage::UpdateFitSize()
{
    // Only then does every draw stretch the whole picture to the client size.
    if (FStretch && !FProportional && !FTransparent)
        FPicture->SetFitSize({Width(), Height()});
    else
        FPicture->SetFitSize({});
}

void TImage::ApplyTransparent()
{
    TGraphic* graphic = FPicture->Graphic();
    // Returns early when the graphic already matches, so the round trip through OnChange stops
    // after a single set.
    if (!graphic || graphic->Transparent() == FTransparent || FApplying)
        return;
    // Setting it fires the picture's OnChange, which comes back here.
    FlagScope applying(FApplying);
    graphic->SetTransparent(FTransparent);
}

void TImage::ApplyAutoSize()
{
    // Runs only while AutoSize is on and the picture has a size. It goes through
    // TImage::SetBounds, so the fit size follows; turning AutoSize off leaves the size as it is.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

void TImage::PictureChanged(TObject*)
{
    ApplyTransparent();
    ApplyAutoSize();
    Invalidate();
}

TRect TImage::DestRect() const
{
    const int cw = Width(), ch = Height();
    int w = FPicture->Width(), h = FPicture->Height();
    if (w <= 0 || h <= 0)
        return {};
    // Without Stretch, Proportional only shrinks a picture larger than the control; a smaller one
    // keeps its natural size.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        if (FProportional) {
            // As large as fits: the side that runs out first sets the scale.
            if (static_cast<long long>(cw) * h < static_cast<long long>(ch) * w) {
                h = static_cast<int>(static_cast<long long>(h) * cw / w);
                w = cw;
            } else {
                w = static_cast<int>(static_cast<long long>(w) * ch / h);
                h = ch;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    int x = 0, y = 0;
    if (FCenter) {
        // A picture larger than the control gives negative offsets, so the centre of the picture
        // stays in view.
        x = (cw - w) / 2;
        y = (ch - h) / 2;
    }
    return Bounds(x, y, w, h);
}

void TImage::Paint()
{
    TGraphic* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty())
        return;
    // The base class's Canvas is named here because TImage::Canvas returns the picture bitmap's
    // canvas, not the surface the control paints on.
    TGraphicControl::Canvas()->StretchDraw(DestRect(), graphic);
}
