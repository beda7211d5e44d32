#pragma once
// TShineSpeedButton: a windowless speed button with a glyph and a caption,
// two colour sets (Colors for the up looks, PressedColors for the down
// looks), two caption fonts (Font, and ActiveFont while the mouse is over
// it), three frame styles and generated glyph effects for the lit and the
// disabled looks.
//
// Ownership: the button owns Colors, PressedColors, Font, ActiveFont, Glyph
// and its hover timer; the object-valued setters copy into them and never
// replace them. CreateStateGlyph hands its new bitmap to the caller.
// Writes: a scalar property write of the stored value does nothing; any
// other write stores it and invalidates (FontShadow and FontHighlight
// always invalidate). Colors/PressedColors take the given set's values by
// Assign (a null set raises EConvertError and changes nothing); Font and
// ActiveFont take the given font's attributes and ignore null; Glyph takes
// the given bitmap's picture, or becomes empty for null.
// Glyph: whenever it is not empty it is a 32-bit device-independent bitmap;
// the bitmap converts itself on every change, however it was made.
// Construction sends no change notification. Destruction frees the timer
// first, then Glyph, Colors, PressedColors, Font and ActiveFont.
// Forms: the published properties stream in the order of StaticClassInfo();
// reading sets GroupIndex before Down, and Down before AllowAllUp.
// A form's glyph with a side longer than 4096 pixels, or whose run-length
// data does not describe its pixels, is refused with EInvalidGraphic
// "ビットマップイメージが不正です" before its pixels are made.

#include <memory>

#include "components/shinebutton/ShineTypes.h"
#include "components/shinebutton/TShineBtnColors.h"
#include "platform/controls/ButtonLayout.h"
#include "platform/controls/TGraphicControl.h"
#include "platform/rtl/Export.h"

class TBitmap;
class TCanvas;
class TFont;
class TSpeedButton;
class TTimer;

class RUPINAKO_API TShineSpeedButton : public TGraphicControl {
    RUPINAKO_CLASS(TShineSpeedButton)
public:
    explicit TShineSpeedButton(TComponent* owner);
    ~TShineSpeedButton() override;

    void Loaded() override;

    // Group membership and the latched state (see "Groups" below).
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);

    bool ClickDownHook() const { return FClickDownHook; }
    void SetClickDownHook(bool value);
    bool AccelCharDown() const { return FAccelCharDown; }
    void SetAccelCharDown(bool value);
    TFrameType FrameType() const { return FFrameType; }
    void SetFrameType(TFrameType value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool ActiveFrame() const { return FActiveFrame; }
    void SetActiveFrame(bool value);
    bool UpFrame() const { return FUpFrame; }
    void SetUpFrame(bool value);
    bool DownFrame() const { return FDownFrame; }
    void SetDownFrame(bool value);
    TActiveImageType ActiveImage() const { return FActiveImage; }
    void SetActiveImage(TActiveImageType value);
    TDisabledImageType DisabledImage() const { return FDisabledImage; }
    void SetDisabledImage(TDisabledImageType value);
    TColor DisabledHighlight() const { return FDisabledHighlight; }
    void SetDisabledHighlight(TColor value);
    TColor DisabledShadow() const { return FDisabledShadow; }
    void SetDisabledShadow(TColor value);
    TShineBtnColors* Colors() const { return FColors.get(); }
    void SetColors(TShineBtnColors* value);
    TShineBtnColors* PressedColors() const { return FPressedColors.get(); }
    void SetPressedColors(TShineBtnColors* value);
    TColor ShineColor() const { return FShineColor; }
    void SetShineColor(TColor value);
    // The caption font of the looks that are not lit; it hides the control's
    // inherited font, which stays reachable as TControl::Font().
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* value);
    TColor FontHighlight() const { return FFontHighlight; }
    void SetFontHighlight(TColor value);
    TColor FontShadow() const { return FFontShadow; }
    void SetFontShadow(TColor value);
    TFont* ActiveFont() const { return FActiveFont.get(); }
    void SetActiveFont(TFont* value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* value);

    TMouseMoveEvent OnMouseEnter;
    TMouseMoveEvent OnMouseLeave;

    // Mouse, messages and groups
    //
    // Mouse: the button lights up while the cursor is over it (CM_MOUSEENTER
    // from the application's idle step) and goes dark when it leaves
    // (CM_MOUSELEAVE, or the next tick of the 200 ms hover timer, which runs
    // only while the button is lit). A left press shows it pushed in while the
    // cursor stays on it; a release on it clicks: without a group the button
    // pops up, in a group it toggles Down within the group rules. A release of
    // any mouse button ends a press. A double click fires OnDblClick only on a
    // Down button. OnMouseEnter and OnMouseLeave fire on every notice, also
    // when the button does not light up (disabled, DragMode dmAutomatic, or
    // while some control holds the mouse capture).
    // Keyboard: the caption's hot key clicks the button when it is enabled,
    // visible and its parent is showing (toggling Down first with
    // AccelCharDown) and answers Result 1; otherwise the character passes on.
    // Groups: shine buttons and TSpeedButtons with the same non-zero
    // GroupIndex under one parent keep at most one member Down, and share one
    // AllowAllUp. A shine button announces itself (GroupUpdateStatus) when its
    // GroupIndex or AllowAllUp changes and when Down is accepted, through a
    // hidden TSpeedButton that carries its values and lives only for the
    // announcement.
    // Lifetime: any event handler may free the button (or its form); nothing
    // touches the button after such a handler has returned.
    RUPINAKO_MESSAGES(TShineSpeedButton)
public:
    // Fires OnClick; with ClickDownHook the handler sees the pressed look.
    void Click() override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // The cursor came over the button or left it (x, y in client
    // coordinates); each fires its event first, then lights or darkens the
    // button when that applies.
    virtual void MouseEnter(TShiftState shift, int x, int y);
    virtual void MouseLeave(TShiftState shift, int x, int y);
    // Lights or darkens the button as the cursor's position now says.
    void UpdateTracking();
    // Stores groupIndex and announces the button to the group under its parent.
    void GroupUpdateStatus(int groupIndex);

private:
    void WMLButtonDblClick(TMessage& m);
    void CMDialogChar(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void CMFontChanged(TMessage& m);
    void CMTextChanged(TMessage& m);
    void CMMouseEnter(TMessage& m);
    void CMMouseLeave(TMessage& m);
    void CMButtonPressed(TMessage& m);
    void CMSysColorChange(TMessage& m);
    // The cursor in client coordinates.
    TPoint CursorInClient() const;
    bool ClientContains(int x, int y) const;

protected:
    // Places the glyph and the caption for a paint: measures the caption on
    // canvas (its font already chosen) and returns the glyph's top-left
    // corner and the caption's rectangle, in client coordinates.
    void CalcDrawPosition(TCanvas* canvas, TPoint& glyphPos, TRect& textRect);
    // The glyph image of the current look (FState): a new bitmap for the
    // caller, or null when Glyph is empty. Glyph itself is never changed. The
    // key colour (Glyph's bottom-left pixel) is the image's transparent
    // colour, also where a halo covers that pixel; the disabled edge mask
    // is a 1-bit image transparent where black.
    std::unique_ptr<TBitmap> CreateStateGlyph();
    // The state glyph that painting draws: made by CreateStateGlyph and kept
    // by the button while the look and everything it is made from stay the
    // same, so that an unchanged glyph is not copied again on every paint.
    // Owned by the button; null when Glyph is empty. A change notice of
    // Glyph (any change through its methods or canvas) makes it anew;
    // pixels written through Glyph's ScanLine, which sends none, show from
    // the next notice (or change of look) on.
    TBitmap* PreparedStateGlyph();

    // Painting
    // Each paint recomputes the whole picture from the properties and FState
    // (a disabled control first turns to sbsDisabled and drops a held press);
    // only the state glyph is kept from one paint to the next while nothing
    // it is made from changes (PreparedStateGlyph).
    // Outside transparent mode the passes draw on an off-screen bitmap that
    // reaches the control's canvas in one opaque copy; in transparent mode
    // they draw straight onto the parent, and no background is painted.
    // The passes run in the order BackDraw, ImageDraw, FrameDraw.
    void Paint() override;
    // The background: Color, or the 256-step ramp from Color to GradColor,
    // of the look's colour set.
    void BackDraw(TCanvas* canvas);
    // The state glyph and the caption, one pixel lower right in the down
    // looks, in ActiveFont while lit and Font otherwise.
    void ImageDraw(TCanvas* canvas);
    // The frame of FrameType in the look's colours, when the look's gate
    // (ActiveFrame, DownFrame or UpFrame) allows it.
    void FrameDraw(TCanvas* canvas);
    // PressedColors in the down looks, Colors otherwise.
    TShineBtnColors* LookColors() const;

    // Handlers of the owned objects' change events.
    void GlyphOnChange(TObject* sender);
    void FontsAndColorsOnChange(TObject* sender);
    // The hover timer's tick.
    void ActiveButtonTimerOnTimer(TObject* sender);

    bool FMouseInside = false; // the mouse is believed over the button (lit)
    bool FMousePressed = false; // the left button went down on it and is held
    TShineButtonState FState = sbsUp; // the current look
    TSpeedButton* FGroupProxy = nullptr; // only while a group announcement is sent
    TTimer* FActiveButtonTimer = nullptr; // owned; polls the cursor while lit

private:
    bool FDown = false;
    TFrameType FFrameType = ftNormalFrame;
    bool FAllowAllUp = false;
    bool FClickDownHook = false;
    bool FAccelCharDown = false;
    int FGroupIndex = 0;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FTransparent = false;
    bool FActiveFrame = true;
    bool FUpFrame = true;
    bool FDownFrame = true;
    TActiveImageType FActiveImage = aiFrameLight;
    TDisabledImageType FDisabledImage = diDefault;
    TColor FDisabledShadow = clBtnShadow;
    TColor FDisabledHighlight = clBtnHighlight;
    std::unique_ptr<TShineBtnColors> FColors;
    std::unique_ptr<TShineBtnColors> FPressedColors;
    TColor FShineColor = clYellow;
    std::unique_ptr<TFont> FFont;
    TColor FFontHighlight = clNone;
    TColor FFontShadow = clNone;
    std::unique_ptr<TFont> FActiveFont;
    std::unique_ptr<TBitmap> FGlyph;

    // What the kept state glyph was made from, besides Glyph itself.
    struct TStateGlyphKey {
        TShineButtonState State;
        TActiveImageType ActiveImage;
        TDisabledImageType DisabledImage;
        TColor ShineColor;
        TColor Face;
        friend bool operator==(const TStateGlyphKey&, const TStateGlyphKey&) = default;
    };
    TStateGlyphKey StateGlyphKey() const;
    std::unique_ptr<TBitmap> FStateGlyph; // kept by PreparedStateGlyph
    TStateGlyphKey FStateGlyphKey{};
    bool FStateGlyphValid = false; // FStateGlyph belongs to the current Glyph

    template <class T> void Write(T& field, T value);
};
