/*
 * Streams the four limits through class info, clamps sizes with them, and keeps them consistent on
 * every write. Each setter clamps a negative value to 0, returns on an equal value, corrects the
 * opposite limit of the same direction when they would cross, and then calls Change, which fires
 * OnChange if one is assigned.
 */
#include "platform/controls/TSizeConstraints.h"

#include <algorithm>

#include "platform/classes/TypeInfo.h"

const TClassInfo& TSizeConstraints::StaticClassInfo()
{
    using S = TSizeConstraints;
    // integer adapts an int setter to the streaming writer, which hands over an int64 value; the
    // value is narrowed with static_cast before the setter's own clamping.
    auto integer = [](void (S::*set)(int)) { return [set](S& s, std::int64_t v) { (s.*set)(static_cast<int>(v)); }; };
    static const TClassInfo info = TClassBuilder<S>("TSizeConstraints", TPersistent::StaticClassInfo())
                                       .Int("MaxHeight", &S::MaxHeight, integer(&S::SetMaxHeight), 0)
                                       .Int("MaxWidth", &S::MaxWidth, integer(&S::SetMaxWidth), 0)
                                       .Int("MinHeight", &S::MinHeight, integer(&S::SetMinHeight), 0)
                                       .Int("MinWidth", &S::MinWidth, integer(&S::SetMinWidth), 0)
                                       .Build();
    return info;
}

// A limit of 0 or less is skipped. Examples: Constrain(500, 100, 400) gives 400; Constrain(50,
// 100, 0) gives 100, since the 0 maximum sets no limit.
int TSizeConstraints::Constrain(int value, int lowest, int highest)
{
    if (highest > 0 && value > highest)
        value = highest;
    if (lowest > 0 && value < lowest)
        value = lowest;
    return value;
}

void TSizeConstraints::SetMaxHeight(int value)
{
    value = std::max(value, 0);
    if (value == FMaxHeight)
        return;
    FMaxHeight = value;
    // Example: with MinHeight 300, SetMaxHeight(200) also lowers MinHeight to 200; SetMaxHeight(0)
    // leaves the minimum alone, because 0 means no limit.
    if (value > 0 && FMinHeight > value)
        FMinHeight = value;
    Change();
}

void TSizeConstraints::SetMaxWidth(int value)
{
    value = std::max(value, 0);
    if (value == FMaxWidth)
        return;
    FMaxWidth = value;
    if (value > 0 && FMinWidth > value)
        FMinWidth = value;
    Change();
}

void TSizeConstraints::SetMinHeight(int value)
{
    value = std::max(value, 0);
    if (value == FMinHeight)
        return;
    FMinHeight = value;
    // Example: with MaxHeight 200, SetMinHeight(300) raises MaxHeight to 300; an unlimited maximum
    // (0) stays 0.
    if (FMaxHeight > 0 && FMaxHeight < value)
        FMaxHeight = value;
    Change();
}

void TSizeConstraints::SetMinWidth(int value)
{
    value = std::max(value, 0);
    if (value == FMinWidth)
        return;
    FMinWidth = value;
    if (FMaxWidth > 0 && FMaxWidth < value)
        FMaxWidth = value;
    Change();
}

void TSizeConstraints::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TSizeConstraints*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // The fields are copied directly rather than through the setters, so the four changes fire a
    // single OnChange, and no limit is corrected against a half-copied partner.
    FMaxHeight = other->FMaxHeight;
    FMaxWidth = other->FMaxWidth;
    FMinHeight = other->FMinHeight;
    FMinWidth = other->FMinWidth;
    Change();
}

void TSizeConstraints::Change()
{
    if (Assigned(OnChange))
        OnChange(this);
}
