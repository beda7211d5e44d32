/*
 * Puts TShineSpeedButton's class info on the "Rupinako" palette page through the component
 * registry.
 */
#include "components/shinebutton/ShineSpdBtnRegister.h"

#include "components/shinebutton/TShineSpeedButton.h"
#include "platform/classes/ComponentRegistry.h"

void ShineSpdBtn::Register()
{
    RegisterComponents("Rupinako", {&TShineSpeedButton::StaticClassInfo()});
}
