/*
 * Changed fires OnChange with the object as sender, and does nothing while no handler is assigned.
 */
#include "platform/graphics/TGraphicsObject.h"

#include "platform/classes/TypeInfo.h"

const TClassInfo& TGraphicsObject::StaticClassInfo()
{
    static const TClassInfo info =
        TClassBuilder<TGraphicsObject>("TGraphicsObject", TPersistent::StaticClassInfo()).Build();
    return info;
}

void TGraphicsObject::Changed()
{
    if (Assigned(OnChange))
        OnChange(this);
}
