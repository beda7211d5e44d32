// The shine button as a member of a button group: announcing itself and
// hearing the other members' announcements.

#include "components/shinebutton/TShineSpeedButton.h"

#include "platform/controls/SpeedButtonRules.h"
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
    AnnounceToGroup(*parent, FGroupIndex, *proxy);
}

// Another member announced itself: when it is down, this button is released
// (quietly: the announcer has told the group already), and the group's
// AllowAllUp is taken over. Hearing the same announcement twice changes
// nothing more. This button's own announcements come with FGroupProxy.
void TShineSpeedButton::CMButtonPressed(TMessage& m)
{
    if (HearGroupAnnouncement(m, FGroupIndex, FGroupProxy, FDown, FAllowAllUp)) {
        FState = sbsUp;
        Invalidate();
    }
}
