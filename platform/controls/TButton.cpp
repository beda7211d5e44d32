/*
 * Sets up the push button: it registers the button's published properties and dialog-message
 * handlers, gives it a starting size, and paints it. CM_DIALOGCHAR clicks the button when the
 * typed character is its caption's hot key. CM_DIALOGKEY clicks it on Enter when it is Default and
 * on Esc when it is Cancel. Either message clicks only while the button is enabled and showing,
 * and otherwise goes to TWinControl's handling. PaintWindow draws the face first and the caption
 * over it.
 */
#include "platform/controls/TButton.h"

#include "platform/controls/Accelerators.h"
#include "platform/controls/ButtonCaption.h"
#include "platform/graphics/ButtonFace.h"
#include "platform/graphics/TCanvas.h"

const TClassInfo& TButton::StaticClassInfo()
{
    using B = TButton;
    // Built once, on the first call; Publish names properties that TControl declares but leaves
    // unpublished.
    static const TClassInfo info =
        TClassBuilder<B>("TButton", TWinControl::StaticClassInfo())
            .Creatable()
            .Publish("Action", "Align", "Anchors", "BiDiMode")
            .Bool("Cancel", &B::Cancel, [](B& b, std::int64_t v) { b.SetCancel(v != 0); }, false)
            .Publish("Caption", "Constraints")
            .Bool("Default", &B::Default, [](B& b, std::int64_t v) { b.SetDefault(v != 0); }, false)
            .Publish("Enabled")
            .Int("ModalResult", &B::ModalResult, [](B& b, std::int64_t v) { b.SetModalResult(static_cast<int>(v)); }, 0)
            .Publish("ParentBiDiMode", "ParentShowHint", "ShowHint")
            .Int("TabOrder", &B::TabOrder, [](B& b, std::int64_t v) { b.SetTabOrder(static_cast<int>(v)); })
            .Publish("Visible", "OnClick", "OnMouseDown", "OnMouseMove", "OnMouseUp")
            .Build();
    return info;
}

const TMessageMap& TButton::StaticMessageMap()
{
    static const TMessageMap map = TMessageMapBuilder<TButton>(TWinControl::StaticMessageMap())
                                       .On(CM_DIALOGCHAR, &TButton::CMDialogChar)
                                       .On(CM_DIALOGKEY, &TButton::CMDialogKey)
                                       .On(CM_TEXTCHANGED, &TButton::CMTextChanged)
                                       .Build();
    return map;
}

TButton::TButton(TComponent* owner) : TWinControl(owner)
{
    // Goes through SetBounds, so the 75 by 25 start still passes the Constraints.
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool value)
{
    // Returns early on no change, to skip a repaint; a change repaints because PaintWindow draws
    // the rim from FDefault.
    if (value == FDefault)
        return;
    FDefault = value;
    Invalidate();
}

void TButton::CMDialogChar(TMessage& m)
{
    // WParam carries the typed character, which IsAccel matches against the caption's hot key.
    if (CanClick() && IsAccel(static_cast<char32_t>(m.WParam), Caption())) {
        Click();
        // A Result of 1 tells the sender the key was used.
        m.Result = 1;
        return;
    }
    InheritedMessage(StaticMessageMap(), m);
}

void TButton::CMDialogKey(TMessage& m)
{
    // A button that is both Default and Cancel answers both Enter and Esc.
    const bool key = (FDefault && m.WParam == VK_RETURN) || (FCancel && m.WParam == VK_ESCAPE);
    if (key && CanClick()) {
        Click();
        m.Result = 1;
        return;
    }
    InheritedMessage(StaticMessageMap(), m);
}

void TButton::CMTextChanged(TMessage&)
{
    Invalidate();
}

void TButton::PaintWindow(TCanvas& canvas)
{
    // The flags are 0 unless the button is Default, and then only the rim is asked for.
    DrawButtonFace(canvas, ClientRect(), TButtonFaceColors{}, FDefault ? bfDefaultRim : 0);
    DrawButtonCaption(canvas, Font(), Caption(), ClientRect(), Enabled());
}
