#pragma once
// TGraphicsObject: what fonts, pens and brushes share: an OnChange event
// that fires once for every change of a value (sender: the object), so that
// the canvas or control owning the object can follow it. Subclasses call
// Changed() after each change they make.

#include "platform/classes/TEvent.h"
#include "platform/classes/TPersistent.h"
#include "platform/rtl/Export.h"

class RUPINAKO_API TGraphicsObject : public TPersistent {
    RUPINAKO_CLASS(TGraphicsObject)
public:
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
};
