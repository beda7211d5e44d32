/*
 * Implements the speed-button group protocol, hot-key test and double-click rule. Announcements
 * travel as CM_BUTTONPRESSED through the parent's Broadcast. Each member decodes them with
 * HearGroupAnnouncement.
 */
#include "platform/controls/SpeedButtonRules.h"

#include "platform/controls/Accelerators.h"
#include "platform/controls/TControlTracker.h"
#include "platform/controls/TSpeedButton.h"
#include "platform/controls/TWinControl.h"

void AnnounceToGroup(TWinControl& parent, int groupIndex, TSpeedButton& carrier)
{
    TMessage m;
    m.Msg = CM_BUTTONPRESSED;
    // The index goes through intptr_t, so a negative group sign-extends and comes back unchanged
    // at the comparison below.
    m.WParam = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(groupIndex));
    m.LParam = reinterpret_cast<std::intptr_t>(&carrier);
    m.Result = 0;
    parent.Broadcast(m);
}

bool HearGroupAnnouncement(
    const TMessage& m, int groupIndex, const TSpeedButton* ownCarrier, bool& down, bool& allowAllUp)
{
    if (groupIndex == 0 || static_cast<int>(static_cast<std::intptr_t>(m.WParam)) != groupIndex)
        return false;
    // A pointer to a non-TSpeedButton object becomes null through dynamic_cast.
    const auto* carrier = dynamic_cast<const TSpeedButton*>(reinterpret_cast<TObject*>(m.LParam));
    if (!carrier || carrier == ownCarrier)
        return false;
    // Example: if the member and the carrier are both Down, down becomes false and the result is
    // true. If the member is up, nothing changes and the result is false.
    const bool released = carrier->Down() && down;
    if (released)
        down = false;
    allowAllUp = carrier->AllowAllUp();
    return released;
}

bool IsHotKeyOf(const TControl& button, const TMessage& m)
{
    // The && evaluates left to right, so Parent() is tested before Showing() is called on it.
    return button.Enabled() && button.Visible() && button.Parent() && button.Parent()->Showing() &&
        IsAccel(static_cast<char32_t>(m.WParam), button.Caption());
}

void DoubleClickSpeedButton(
    TControl& button, const std::function<void()>& pressAgain, const std::function<bool()>& isDown)
{
    // pressAgain may run handlers that free the button. The tracker is checked first, so neither
    // isDown nor DblClick runs on a freed button.
    TControlTracker alive(&button);
    pressAgain();
    if (!alive.Deleted() && isDown())
        button.DblClick();
}
