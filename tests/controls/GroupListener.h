#pragma once
// TGroupListener: a control for group tests that writes down every group
// announcement (CM_BUTTONPRESSED) it hears, as "<group> up|down[ allup][ stray]":
// the announcing button's Down and AllowAllUp at that moment, and "stray"
// when the announcer is not among the parent's controls. The parent owns it.

#include <string>
#include <vector>

#include "platform/classes/TypeInfo.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TSpeedButton.h"
#include "platform/controls/TWinControl.h"
#include "platform/rtl/Format.h"

class TGroupListener : public TGraphicControl {
    RUPINAKO_CLASS(TGroupListener)
    RUPINAKO_MESSAGES(TGroupListener)
public:
    using TGraphicControl::TGraphicControl;
    std::vector<std::string> Heard;

private:
    void CMButtonPressed(TMessage& m)
    {
        auto* b = dynamic_cast<TSpeedButton*>(reinterpret_cast<TObject*>(m.LParam));
        bool among = false;
        for (int i = 0; b && i < Parent()->ControlCount(); ++i)
            among = among || Parent()->Controls(i) == b;
        Heard.push_back(IntToStr(static_cast<int>(m.WParam)) + (b && b->Down() ? " down" : " up") +
                        (b && b->AllowAllUp() ? " allup" : "") + (b && !among ? " stray" : ""));
    }
};

inline const TClassInfo& TGroupListener::StaticClassInfo()
{
    static const TClassInfo info =
        TClassBuilder<TGroupListener>("TGroupListener", TGraphicControl::StaticClassInfo()).Build();
    return info;
}

inline const TMessageMap& TGroupListener::StaticMessageMap()
{
    static const TMessageMap map = TMessageMapBuilder<TGroupListener>(TGraphicControl::StaticMessageMap())
                                       .On(CM_BUTTONPRESSED, &TGroupListener::CMButtonPressed)
                                       .Build();
    return map;
}
