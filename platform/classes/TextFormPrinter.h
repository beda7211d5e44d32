#pragma once
// Prints a TFormObject in the form text syntax (see TextForm.h): two spaces
// of indent per level, strings longer than 64 UTF-16 units as lines joined
// with +, binary data as 32 bytes of hex per line.
//
// Failure: EWriteError for a float that is not finite and for a name or
// identifier the syntax cannot hold, so that what it prints always parses.

#include <string>
#include <vector>

#include "platform/classes/TFormObject.h"
#include "platform/rtl/Export.h"

class RUPINAKO_API TTextFormPrinter {
public:
    void Object(const TFormObject& obj, int indent);
    std::string Take() { return std::move(FOut); }

private:
    void Pad(int indent) { FOut.append(static_cast<std::size_t>(indent), ' '); }
    void Properties(const std::vector<TFormProperty>& props, int indent);
    void LongString(const std::u16string& units, int indent);
    void Value(const TFormValue& v, int indent);

    std::string FOut;
};
