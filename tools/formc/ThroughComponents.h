#pragma once
// ThroughComponents: a text form read into live components and written back
// as text, which shows what the form really stores: properties equal to
// their defaults left out, the others in published order.
//
// Every class of the controls layer and of the component units (search,
// shine button) can be created. A root whose class is not registered (a
// program's own form class) is read as a TForm and keeps its class name in
// the output; events bound to its methods are carried over unchanged, in
// their published place. Failures raise what reading raises (EParserError,
// EReadError, EClassNotFound, EInvalidGraphic ...).

#include <string>
#include <string_view>

std::string ThroughComponents(std::string_view text);
