#pragma once
// A form with two shine buttons for the streaming tests: Button1 with every
// stored property changed and a 16 x 16 glyph, Button2 untouched.

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/TFormObject.h"
#include "platform/controls/TForm.h"

std::unique_ptr<TForm> MakeTwoButtonForm();
// The 16 x 16 24-bit glyph that Button1 is given.
std::string GlyphBmp();
// The properties Button1 stores, in the order a form file holds them.
const std::vector<std::string>& ChangedButtonProperties();
// What an untouched button stores, in published order.
const std::vector<std::string>& UntouchedButtonProperties();
// The property names of the object called name in a form's tree ({} if none).
std::vector<std::string> PropertyNames(const TFormObject& form, const std::string& name);
const TFormProperty* FindProperty(const TFormObject& form, const std::string& object, const std::string& property);
