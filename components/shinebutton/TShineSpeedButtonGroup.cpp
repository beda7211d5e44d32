// The shine button as a member of a button group: announcing itself and
// hearing the other members' announcements.

#include "components/shinebutton/TShineSpeedButton.h"

#include "platform/controls/TSpeedButton.h"
#include "platform/controls/TWinControl.h"

// The announcement carries a class-library speed button holding this
// button's group settings, so that receivers of either kind read them the
// same way. Giving the carrier its values makes it announce itself up to
// three times before the final announcement; this button ignores all of
// them, since the carrier is known as FGroupProxy from the start. The
// carrier is hidden: it never shows and asks for no painting while it lies
// among the parent's controls.
void TShineSpeedButton::GroupUpdateStatus(int groupIndex)
{
    FGroupIndex = groupIndex;
    TWinControl* parent = Parent();
    if (groupIndex == 0 || !parent)
        return;
    auto* proxy = new TSpeedButton(parent);
    proxy->SetVisible(false);
    FGroupProxy = proxy;
    // Taken out of the parent and freed on every way out, an exception of a
    // receiver included.
    struct ProxyRelease {
        TShineSpeedButton* Self;
        TWinControl* Parent;
        TSpeedButton* Proxy;
        ~ProxyRelease()
        {
            Parent->RemoveControl(Proxy);
            delete Proxy;
            Self->FGroupProxy = nullptr;
        }
    } release{this, parent, proxy};
    parent->InsertControl(proxy);

    proxy->SetGroupIndex(FGroupIndex);
    proxy->SetAllowAllUp(FAllowAllUp);
    proxy->SetDown(FDown);

    TMessage message;
    message.Msg = CM_BUTTONPRESSED;
    message.WParam = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(FGroupIndex));
    message.LParam = reinterpret_cast<std::intptr_t>(proxy);
    message.Result = 0;
    parent->Broadcast(message);
}

// Another member announced itself: when it is down, this button is released
// (quietly: the announcer has told the group already), and the group's
// AllowAllUp is taken over. Hearing the same announcement twice changes
// nothing more.
void TShineSpeedButton::CMButtonPressed(TMessage& m)
{
    // A button without a group belongs to none, whatever a message says.
    if (FGroupIndex == 0 || static_cast<int>(static_cast<std::intptr_t>(m.WParam)) != FGroupIndex)
        return;
    auto* sender = dynamic_cast<TSpeedButton*>(reinterpret_cast<TObject*>(m.LParam));
    if (!sender || sender == FGroupProxy)
        return;
    if (sender->Down() && FDown) {
        FDown = false;
        FState = sbsUp;
        Invalidate();
    }
    FAllowAllUp = sender->AllowAllUp();
}
