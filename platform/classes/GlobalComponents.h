#pragma once
// Top-level components that forms may refer to by name from another form
// ("OtherForm.Act1"): the forms that exist. Form reading sits below the
// layer that knows forms, so that layer installs the lookup here.
//
//   SetFindGlobalComponent([](const std::string& name) -> TComponent* { ... });
//   TComponent* form = FindGlobalComponent("OtherForm");   // null: none
//
// Without an installed lookup nothing is found. GUI thread only.

#include <string>

#include "platform/rtl/Export.h"

class TComponent;

using TFindGlobalComponent = TComponent* (*)(const std::string& name);

RUPINAKO_API void SetFindGlobalComponent(TFindGlobalComponent lookup);
RUPINAKO_API TComponent* FindGlobalComponent(const std::string& name);
