#pragma once
// Makes the controls layer's component classes known to form reading
// (TForm, TImage, TLabel, TButton, TSpeedButton, TTimer, TActionList, TAction). Called by every form before it reads
// its resource; calling it again does nothing. Components of other units register themselves through their own
// functions.

#include "platform/rtl/Export.h"

RUPINAKO_API void RegisterControlClasses();
