#pragma once
// RUPINAKO_API: what the class library and the component libraries export.
//
// The libraries are built with hidden symbols (-fvisibility=hidden), so only
// declarations that carry this mark leave a shared library: every class,
// function and variable that a header of platform/ or components/ declares
// carries it; a source file's own helpers (in an anonymous namespace, or
// static) never do. A program built on the libraries sees the mark as the
// default visibility, which changes nothing for it; in a static library it
// changes nothing either.
//
//   class RUPINAKO_API TLabel : public TGraphicControl { ... };
//   RUPINAKO_API std::string ExpandFileName(const std::string& fileName);
//   extern RUPINAKO_API TApplication* Application;

#define RUPINAKO_API __attribute__((visibility("default")))
