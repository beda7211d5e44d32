/*
 * Answers the back end's pointer question by finding the form that owns the window, the deepest
 * control under the point, its cursor, and the hint of the nearest control that has one.
 */
#include "platform/controls/PointerFeedback.h"

#include "platform/controls/TCustomForm.h"

namespace {

// The deepest visible control at a client point of parent, disabled ones included; null when none.
TControl* DeepestAt(TWinControl* parent, TPoint client)
{
    // The child's offset is subtracted so the recursion works in that child's client coordinates.
    TControl* c = parent->ControlAtPos(client, true);
    if (auto* w = dynamic_cast<TWinControl*>(c))
        if (TControl* inner = DeepestAt(w, {client.X - w->Left(), client.Y - w->Top()}))
            return inner;
    return c;
}

}

// For "Open|Opens a file" this gives "Open". When there is no '|', find returns npos and substr
// keeps the whole string.
std::string GetShortHint(const std::string& hint)
{
    return hint.substr(0, hint.find('|'));
}

bool PointerFeedbackAt(TWindowId window, TPoint client, TPointerFeedback& feedback)
{
    feedback = {};
    TCustomForm* form = nullptr;
    // The loop does not stop at a match, so the last matching form in AllForms wins.
    for (TCustomForm* f : TCustomForm::AllForms())
        if (f->HandleAllocated() && f->Handle() == window)
            form = f;
    if (!form)
        return false;
    // A point outside the client area, which the back end may report, falls back to the form
    // itself.
    TControl* control = form->ClientRect().Contains(client) ? DeepestAt(form, client) : nullptr;
    if (!control)
        control = form;
    feedback.Cursor = control->EffectiveCursor();
    for (TControl* c = control; c; c = c->Parent()) {
        if (c->Hint().empty())
            continue;
        // The walk stops at the first non-empty Hint. When that control's ShowHint is false, no
        // hint shows, even if an ancestor has one.
        if (c->ShowHint()) {
            feedback.Hint = GetShortHint(c->Hint());
            // The position goes through screen coordinates, so controls nested in several parents
            // still land in form client coordinates.
            const TPoint origin = form->ScreenToClient(c->ClientToScreen({0, 0}));
            feedback.HintArea = c == form ? form->ClientRect() : Bounds(origin.X, origin.Y, c->Width(), c->Height());
        }
        break;
    }
    return true;
}
