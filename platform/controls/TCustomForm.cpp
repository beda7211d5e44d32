/*
 * Implements the top-level form: a list of live forms, one active-form pointer, sizes derived from
 * the client size plus a nominal frame per border style, and a 32-bit client pixel buffer that
 * painting fills and the display back end shows. Every size change passes through SetBounds, which
 * checks the client size and then resizes the buffer. Painting either collects an invalid
 * rectangle for PaintInvalidated to paint later, or paints and presents at once in PaintAreaNow.
 * FocusReceived moves the active-form pointer, deactivating the previous form before activating
 * the new one, and Handle creates the back-end window lazily.
 */
#include "platform/controls/TCustomForm.h"

#include <algorithm>

#include "platform/classes/GlobalComponents.h"
#include "platform/classes/TReader.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/TControlScrollBar.h"
#include "platform/graphics/TCanvas.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/TextCase.h"

namespace {

// Holds every live form in construction order; the destructor removes its own entry. The global
// component finder and FindForm both search this list.
std::vector<TCustomForm*>& FormList()
{
    static std::vector<TCustomForm*> forms;
    return forms;
}

// The form that last received focus, or null; it is cleared when that form is hidden or destroyed.
TCustomForm* gActiveForm = nullptr;

// Border is the thickness of each side and Caption the height of the caption bar, both in pixels.
struct TFrame {
    int Border;
    int Caption;
};

// Nominal window frames: they place the client area on the screen and give
// Width and Height; the client size itself is exact.
TFrame FrameOf(TFormBorderStyle style)
{
    switch (style) {
    case bsNone: return {0, 0};
    case bsSingle:
    case bsDialog: return {3, 19};
    case bsSizeable: return {4, 19};
    case bsToolWindow: return {3, 16};
    case bsSizeToolWin: return {4, 16};
    }
    // Reached only by a value outside the enumerators, which a static_cast from a streamed integer
    // can produce; such a style gets no frame.
    return {0, 0};
}

// An empty rectangle counts as nothing, so the other is returned unchanged; otherwise the result
// is the bounding box, e.g. {0,0,10,10} and {20,5,30,8} give {0,0,30,10}.
TRect UnionRects(const TRect& a, const TRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

}

// Name tables used by TForm's class info to read and write BorderStyle, FormStyle and Position as
// identifiers.
const TIdentTable& BorderStyleIdents()
{
    static const TIdentTable idents = {{bsNone, "bsNone"},       {bsSingle, "bsSingle"},
                                       {bsSizeable, "bsSizeable"}, {bsDialog, "bsDialog"},
                                       {bsToolWindow, "bsToolWindow"}, {bsSizeToolWin, "bsSizeToolWin"}};
    return idents;
}

const TIdentTable& FormStyleIdents()
{
    static const TIdentTable idents = {
        {fsNormal, "fsNormal"}, {fsMDIChild, "fsMDIChild"}, {fsMDIForm, "fsMDIForm"}, {fsStayOnTop, "fsStayOnTop"}};
    return idents;
}

const TIdentTable& PositionIdents()
{
    static const TIdentTable idents = {{poDesigned, "poDesigned"},
                                       {poDefault, "poDefault"},
                                       {poDefaultPosOnly, "poDefaultPosOnly"},
                                       {poDefaultSizeOnly, "poDefaultSizeOnly"},
                                       {poScreenCenter, "poScreenCenter"},
                                       {poDesktopCenter, "poDesktopCenter"},
                                       {poMainFormCenter, "poMainFormCenter"},
                                       {poOwnerFormCenter, "poOwnerFormCenter"}};
    return idents;
}

const TClassInfo& TCustomForm::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TCustomForm>("TCustomForm", TWinControl::StaticClassInfo()).Build();
    return info;
}

const TMessageMap& TCustomForm::StaticMessageMap()
{
    // Only CM_TEXTCHANGED is added here; every other message is looked up in TWinControl's map.
    static const TMessageMap map = TMessageMapBuilder<TCustomForm>(TWinControl::StaticMessageMap())
                                       .On(CM_TEXTCHANGED, &TCustomForm::CMTextChanged)
                                       .Build();
    return map;
}

TCustomForm::TCustomForm(TComponent* owner)
    : TWinControl(owner), FHorzScrollBar(std::make_unique<TControlScrollBar>()),
      FVertScrollBar(std::make_unique<TControlScrollBar>()), FCanvas(std::make_unique<TCanvas>())
{
    FormList().push_back(this);
    // Other forms may refer to this one's components by its name.
    SetFindGlobalComponent([](const std::string& name) -> TComponent* {
        // The lambda captures nothing, so installing it again for each new form installs the same
        // search; it matches by Name only and returns the first form created with that name.
        for (TCustomForm* form : FormList())
            if (form->Name() == name)
                return form;
        return nullptr;
    });
    // Hidden until shown; the visibility flag is set directly so that no
    // window is made for a form nobody shows.
    TControl::SetVisible(false);
    // With the default bsSizeable frame (8 across, 27 down) this 320 x 240 outer size leaves a 312
    // x 213 client area.
    SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm()
{
    // Marked first so that InvalidateArea and PaintAreaNow, which test Destroying, do nothing
    // during the rest of the teardown.
    MarkDestroying();
    // Cleared without calling Deactivate, so no OnDeactivate handler runs on a form that is being
    // destroyed.
    if (gActiveForm == this)
        gActiveForm = nullptr;
    auto& forms = FormList();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    // The null check lets a form be destroyed when no application object exists.
    if (Application)
        Application->FormDestroying(this);
    // A window exists only if Handle was called at some point; otherwise there is nothing to
    // destroy.
    if (FHandle)
        Display().DestroyFormWindow(FHandle);
    FHandle = 0;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    // The client size is read under the old style and the outer size rebuilt with the new frame,
    // so the client area keeps its size: a 312 x 213 client under bsSizeable becomes a 312 x 213
    // outer size under bsNone.
    const TRect client = ClientRect();
    FBorderStyle = value;
    const TSize frame = FrameSize();
    SetBounds(Left(), Top(), client.Width() + frame.cx, client.Height() + frame.cy);
}

TSize TCustomForm::FrameSize() const
{
    const TFrame f = FrameOf(FBorderStyle);
    // For bsSizeable, {4, 19} gives 8 pixels across (two borders) and 8 + 19 = 27 down (two
    // borders plus the caption).
    return {2 * f.Border, 2 * f.Border + f.Caption};
}

TRect TCustomForm::ClientRect() const
{
    const TSize frame = FrameSize();
    // Clamped at zero, so an outer size smaller than the frame gives an empty client area, never a
    // negative one.
    return {0, 0, std::max(Width() - frame.cx, 0), std::max(Height() - frame.cy, 0)};
}

namespace {

// The client buffer is the screen the form paints: a size no screen has
// (from a damaged form file, say) is refused before anything changes,
// instead of exhausting memory.
void CheckClientSize(std::int64_t width, std::int64_t height)
{
    constexpr std::int64_t MaxClientExtent = 16384, MaxClientPixels = std::int64_t{1} << 26;
    // The short-circuit means the product is computed only when both sides are at most 16384, so
    // it stays within 2^28. The pixel cap of 2^26 at 4 bytes a pixel bounds the buffer at 256 MiB.
    if (width > MaxClientExtent || height > MaxClientExtent || width * height > MaxClientPixels)
        throw EOutOfResources(Format(SFormTooLarge, {width, height}));
}

}

void TCustomForm::SetClientWidth(int value)
{
    // The new width is checked against the current client height; a negative width then gives a
    // zero client width.
    CheckClientSize(value, ClientHeight());
    SetBounds(Left(), Top(), std::max(value, 0) + FrameSize().cx, Height());
}

void TCustomForm::SetClientHeight(int value)
{
    CheckClientSize(ClientWidth(), value);
    SetBounds(Left(), Top(), Width(), std::max(value, 0) + FrameSize().cy);
}

void TCustomForm::SetBounds(int left, int top, int width, int height)
{
    // The size checked is the one the constraints leave.
    ConstrainSize(width, height);
    const TSize frame = FrameSize();
    // The frame is subtracted in 64 bits and clamped at zero, so an extreme outer size can neither
    // overflow nor pass a negative extent to the check.
    CheckClientSize(std::max<std::int64_t>(std::int64_t{width} - frame.cx, 0),
                    std::max<std::int64_t>(std::int64_t{height} - frame.cy, 0));
    // Reached only after the check passes, so a refused size leaves the bounds and the buffer as
    // they were.
    TWinControl::SetBounds(left, top, width, height);
    ResizeBuffer();
}

TPoint TCustomForm::ClientOrigin() const
{
    const TFrame f = FrameOf(FBorderStyle);
    // Screen position of the client's top-left corner: for bsSizeable at (100, 50) this gives
    // (104, 73).
    return {Left() + f.Border, Top() + f.Border + f.Caption};
}

void TCustomForm::ResizeBuffer()
{
    const TRect client = ClientRect();
    // A move without a resize keeps the existing pixels.
    if (client.Width() == FBufferWidth && client.Height() == FBufferHeight)
        return;
    FBufferWidth = client.Width();
    FBufferHeight = client.Height();
    // The count is multiplied in size_t, not int. The new buffer starts in the form colour, and
    // the invalid area is replaced rather than merged, since an old area may lie outside the new
    // client size.
    FPixels.assign(static_cast<std::size_t>(FBufferWidth) * static_cast<std::size_t>(FBufferHeight),
                   ColorToPixelWord(Color()));
    FInvalid = client;
    // FIXME: a window that already exists keeps its first client size; the
    // back-end interface has no resize, and the program's form never resizes.
}

void TCustomForm::SetVisible(bool value)
{
    if (value == Visible())
        return;
    // The base flag is set first, so that PaintAreaNow presents and FocusReceived accepts the form
    // as visible.
    TControl::SetVisible(value);
    if (value) {
        // Handle() creates the window here if needed; the hide branch uses FHandle instead, so
        // hiding never creates a window.
        Display().ShowFormWindow(Handle(), true);
        PaintAreaNow(ClientRect());
        FocusReceived();
    } else {
        if (FHandle)
            Display().ShowFormWindow(FHandle, false);
        // Hiding the active form deactivates it and leaves no form active; no other form takes its
        // place.
        if (gActiveForm == this) {
            gActiveForm = nullptr;
            FActive = false;
            Deactivate();
        }
    }
}

void TCustomForm::Show()
{
    SetVisible(true);
    // SetVisible already gives focus when the form becomes visible; this call covers a form that
    // was already visible, where SetVisible returns early.
    FocusReceived();
}

void TCustomForm::Close()
{
    // Terminate is asked for before the form is hidden; any other form is only hidden.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    SetVisible(false);
}

void TCustomForm::FocusReceived()
{
    // An already active or hidden form fires nothing, so repeated focus events do not repeat
    // OnActivate.
    if (gActiveForm == this || !Visible())
        return;
    TCustomForm* previous = gActiveForm;
    // The pointer moves before the previous form's Deactivate runs, so ActiveForm already returns
    // this form inside that form's OnDeactivate.
    gActiveForm = this;
    if (previous) {
        previous->FActive = false;
        previous->Deactivate();
    }
    FActive = true;
    Activate();
}

void TCustomForm::Activate()
{
    // The message goes to the form's handlers before the published event fires; an unassigned
    // event is skipped.
    Perform(CM_ACTIVATE, 0, 0);
    if (Assigned(OnActivate))
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    Perform(CM_DEACTIVATE, 0, 0);
    if (Assigned(OnDeactivate))
        OnDeactivate(this);
}

TWindowId TCustomForm::Handle()
{
    if (!FHandle) {
        // The options are read only when the window is made: later changes to client size,
        // BorderStyle, FormStyle or Position do not reach an existing window, but the caption
        // does, through CMTextChanged.
        TWindowOptions options;
        options.Caption = Caption();
        options.ClientWidth = ClientRect().Width();
        options.ClientHeight = ClientRect().Height();
        options.StayOnTop = FFormStyle == fsStayOnTop;
        options.ToolWindow = FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin;
        options.FixedSize = FBorderStyle != bsSizeable && FBorderStyle != bsSizeToolWin;
        options.Centred = FPosition == poScreenCenter || FPosition == poDesktopCenter ||
                          FPosition == poMainFormCenter || FPosition == poOwnerFormCenter;
        FHandle = Display().CreateFormWindow(options);
    }
    return FHandle;
}

void TCustomForm::CMTextChanged(TMessage&)
{
    // Before the window exists there is nothing to update, since Handle reads the caption when it
    // creates the window.
    if (FHandle)
        Display().SetCaption(FHandle, Caption());
}

TCanvas* TCustomForm::Canvas()
{
    // The surface is attached again on each call because ResizeBuffer may reallocate the pixels.
    // Origin and clip are reset so that settings left by earlier drawing do not carry over; an
    // empty buffer gives a null surface that draws nothing.
    FCanvas->SetSurface(FPixels.empty() ? nullptr : FPixels.data(), FBufferWidth, FBufferHeight);
    FCanvas->SetOrigin({0, 0});
    FCanvas->ResetClipRect();
    return FCanvas.get();
}

bool TCustomForm::ClientSurface(TPixelSurface& surface, TPoint& origin) const
{
    // The result is always true; with an empty buffer the caller gets an empty default surface.
    surface = TPixelSurface{};
    if (!FPixels.empty()) {
        // The surface's pointer is non-const, so painting through it writes into this form's
        // buffer even though this method is const. Rows are packed, so the stride is width times 4
        // bytes.
        surface.Bits = reinterpret_cast<std::uint8_t*>(const_cast<std::uint32_t*>(FPixels.data()));
        surface.Width = FBufferWidth;
        surface.Height = FBufferHeight;
        surface.Stride = static_cast<std::ptrdiff_t>(FBufferWidth) * 4;
        surface.BitsPerPixel = 32;
    }
    origin = {0, 0};
    return true;
}

void TCustomForm::Invalidate()
{
    InvalidateArea(ClientRect());
}

void TCustomForm::InvalidateArea(const TRect& area)
{
    if (Destroying())
        return;
    // The area is clipped to the client area and merged as a bounding box, so two small areas far
    // apart invalidate the whole rectangle that spans them.
    FInvalid = UnionRects(FInvalid, IntersectRects(area, ClientRect()));
}

void TCustomForm::PaintAreaNow(const TRect& area)
{
    if (Destroying())
        return;
    const TRect client = ClientRect();
    const TRect r = IntersectRects(area, client);
    if (!r.IsEmpty()) {
        TPixelSurface surface;
        TPoint origin;
        ClientSurface(surface, origin);
        PaintOnSurface(surface, origin, r);
        // What was asked to be painted inside r is done now.
        if (!FInvalid.IsEmpty() && IntersectRects(FInvalid, r) == FInvalid)
            FInvalid = {};
    }
    // The form is presented and the desktop answered whenever it is visible, even when the clipped
    // area was empty.
    if (Visible()) {
        Present();
        Display().AnswerDesktop();
    }
}

void TCustomForm::Repaint()
{
    PaintAreaNow(ClientRect());
}

bool TCustomForm::PaintInvalidated()
{
    if (FInvalid.IsEmpty())
        return false;
    const TRect r = FInvalid;
    // Cleared before painting, so an Invalidate made during painting is kept for the next round
    // instead of being lost.
    FInvalid = {};
    TPixelSurface surface;
    TPoint origin;
    ClientSurface(surface, origin);
    PaintOnSurface(surface, origin, r);
    if (Visible())
        Present();
    return true;
}

void TCustomForm::Present()
{
    // Needs an existing window, visibility and a non-empty buffer; this never creates the window.
    if (FHandle && Visible() && !FPixels.empty())
        Display().Present(FHandle, FPixels.data(), FBufferWidth, FBufferHeight);
}

TCustomForm* TCustomForm::ActiveForm()
{
    return gActiveForm;
}

const std::vector<TCustomForm*>& TCustomForm::AllForms()
{
    return FormList();
}

TCustomForm* TCustomForm::FindForm(TWindowId window)
{
    for (TCustomForm* f : FormList())
        if (f->FHandle == window && window != 0)
            return f;
    return nullptr;
}

void TCustomForm::InitInheritedComponent()
{
    // The control classes are registered before the resource is read, since reading creates the
    // form's components.
    RegisterControlClasses();
    ReadComponentResource(this, UpperCase(ClassName()));
}
