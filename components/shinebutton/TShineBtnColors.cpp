/*
 * A persistent set of button colours whose setters and assignment all funnel into Changed, which
 * calls the owner's OnChange hook. StaticClassInfo exposes the seven values to forms through
 * setter adapters.
 */
#include "components/shinebutton/TShineBtnColors.h"

std::uint32_t ColorToPixel(TColor color)
{
    return ColorToPixelWord(color);
}

const TClassInfo& TShineBtnColors::StaticClassInfo()
{
    using C = TShineBtnColors;
    // Forms hand every value over as a 64-bit integer. These adapters cast it back to TColor, or
    // to bool (nonzero is true), and call the matching setter, so form writes still notify.
    auto color = [](void (C::*set)(TColor)) {
        return [set](C& c, std::int64_t v) { (c.*set)(static_cast<TColor>(v)); };
    };
    auto flag = [](void (C::*set)(bool)) { return [set](C& c, std::int64_t v) { (c.*set)(v != 0); }; };
    // Built once on the first call; Color alone is listed without a default value.
    static const TClassInfo info = TClassBuilder<C>("TShineBtnColors", TPersistent::StaticClassInfo())
                                       .Int("Highlight", &C::Highlight, color(&C::SetHighlight), clBtnHighlight,
                                           &ColorIdents())
                                       .Int("Shadow", &C::Shadow, color(&C::SetShadow), clBtnShadow, &ColorIdents())
                                       .Int("DarkShadow", &C::DarkShadow, color(&C::SetDarkShadow), clWindowFrame,
                                           &ColorIdents())
                                       .Int("GradColor", &C::GradColor, color(&C::SetGradColor), clBlue, &ColorIdents())
                                       .Bool("GradVertical", &C::GradVertical, flag(&C::SetGradVertical), false)
                                       .Bool("Gradation", &C::Gradation, flag(&C::SetGradation), false)
                                       .Int("Color", &C::Color, color(&C::SetColor), std::nullopt, &ColorIdents())
                                       .Build();
    return info;
}

TShineBtnColors::TShineBtnColors() = default;

// The handler is cleared so the set never calls its owner once destruction has begun.
TShineBtnColors::~TShineBtnColors()
{
    OnChange.Clear();
}

template <class T> void TShineBtnColors::Write(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    Changed();
}

void TShineBtnColors::SetColor(TColor value)
{
    Write(FColor, value);
}
void TShineBtnColors::SetHighlight(TColor value)
{
    Write(FHighlight, value);
}
void TShineBtnColors::SetShadow(TColor value)
{
    Write(FShadow, value);
}
void TShineBtnColors::SetDarkShadow(TColor value)
{
    Write(FDarkShadow, value);
}
void TShineBtnColors::SetGradColor(TColor value)
{
    Write(FGradColor, value);
}
void TShineBtnColors::SetGradVertical(bool value)
{
    Write(FGradVertical, value);
}
void TShineBtnColors::SetGradation(bool value)
{
    Write(FGradation, value);
}

// Copies all seven fields without notifying; Assign and AssignTo notify after calling it.
void TShineBtnColors::CopyValuesFrom(const TShineBtnColors& source)
{
    FColor = source.FColor;
    FHighlight = source.FHighlight;
    FShadow = source.FShadow;
    FDarkShadow = source.FDarkShadow;
    FGradColor = source.FGradColor;
    FGradVertical = source.FGradVertical;
    FGradation = source.FGradation;
}

// The values are taken first, then the inherited assignment hands the work
// to the source's AssignTo (which copies and notifies once), then this set
// notifies once more: the owner always hears of an assignment twice.
void TShineBtnColors::Assign(TPersistent* source)
{
    auto* colors = dynamic_cast<TShineBtnColors*>(source);
    if (!colors) {
        TPersistent::Assign(source); // raises the assignment error
        return;
    }
    CopyValuesFrom(*colors);
    TPersistent::Assign(source);
    Changed();
}

// Reached from TPersistent::Assign of a colour set: dest takes this set's values and fires its own
// OnChange once. Any other destination goes to the inherited AssignTo.
void TShineBtnColors::AssignTo(TPersistent* dest)
{
    auto* colors = dynamic_cast<TShineBtnColors*>(dest);
    if (!colors) {
        TPersistent::AssignTo(dest);
        return;
    }
    colors->CopyValuesFrom(*this);
    colors->Changed();
}

// Fires only when a handler is assigned, so a set with no owner hooked changes silently.
void TShineBtnColors::Changed()
{
    if (Assigned(OnChange))
        OnChange(this);
}
