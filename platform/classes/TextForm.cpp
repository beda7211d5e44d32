/*
 * Joins the text parser, the printer and the binary form codec. Each conversion between text and
 * binary passes through a TFormObject tree and fails wherever the step it calls fails.
 */
#include "platform/classes/TextForm.h"

#include "platform/classes/BinaryForm.h"
#include "platform/classes/TextFormParser.h"
#include "platform/classes/TextFormPrinter.h"

TFormObject ParseTextForm(std::string_view text)
{
    return TTextFormParser(text).ParseForm();
}

std::string PrintTextForm(const TFormObject& form)
{
    TTextFormPrinter p;
    p.Object(form, 0);
    return p.Take();
}

std::string ObjectTextToBinary(std::string_view text)
{
    return WriteBinaryForm(ParseTextForm(text));
}

std::string ObjectBinaryToText(std::string_view binary)
{
    return PrintTextForm(ReadBinaryForm(binary));
}
