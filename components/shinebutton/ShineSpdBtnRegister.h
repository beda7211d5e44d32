#pragma once
// Register: puts TShineSpeedButton on the component palette page "Rupinako"
// (which also registers the class, so that forms can create it by class
// name). Calling it again changes nothing. It lives in the namespace of its
// unit, since every unit has a routine of this name.

#include "platform/rtl/Export.h"

namespace ShineSpdBtn {

RUPINAKO_API void Register();

}
