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

class TComponent;

using TFindGlobalComponent = TComponent* (*)(const std::string& name);

void SetFindGlobalComponent(TFindGlobalComponent lookup);
TComponent* FindGlobalComponent(const std::string& name);
