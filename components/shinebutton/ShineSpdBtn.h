#pragma once
// The unit ShineSpdBtn, whole: the enumerations, the colour set
// TShineBtnColors with ColorToPixel, the button TShineSpeedButton,
// CurrentShiftState and ShineSpdBtn::Register for the component palette.

#include "components/shinebutton/CurrentShiftState.h"
#include "components/shinebutton/ShineSpdBtnRegister.h"
#include "components/shinebutton/ShineTypes.h"
#include "components/shinebutton/TShineBtnColors.h"
#include "components/shinebutton/TShineSpeedButton.h"
