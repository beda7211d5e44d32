// shinepreview: shows a text form headless and writes what its client area
// looks like, as a 24-bit BMP.
//
//   shinepreview FORM OUT.bmp [--client WxH] [--mouse X,Y] [--press] [--disable NAME]...
//
// The form (a TForm holding shine buttons and other controls of the class
// library; a root of another class is read as a TForm, its event bindings
// left out) is read and then given the client size W x H when asked (so its
// aligned and anchored controls take their places for that size); it is
// shown, the named controls are disabled, the pointer is put
// at client point (X, Y) and the application's idle step runs, so the
// control under it lights up; --press then presses the left button there
// and keeps it held. Errors (an unreadable form or output, a name that
// names no control, bad arguments) go to standard error as
// "shinepreview: ..." and the exit status is 1; nothing is written then.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "components/shinebutton/ShineSpdBtnRegister.h"
#include "platform/classes/TFormObject.h"
#include "platform/classes/TReader.h"
#include "platform/classes/TextForm.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/TForm.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/graphics/TBitmap.h"
#include "platform/os/ReadWholeFile.h"
#include "platform/rtl/Exception.h"

namespace {

const char* const Usage =
    "usage: shinepreview FORM OUT.bmp [--client WxH] [--mouse X,Y] [--press] [--disable NAME]...\n"
    "Shows a text form headless, at client size WxH when given, with the\n"
    "mouse at client point X,Y (and the left button held there with --press),\n"
    "and writes its client area as a 24-bit BMP.\n";

struct TOptions {
    std::string Form, Output;
    bool Mouse = false;
    int X = 0, Y = 0;
    bool Press = false;
    bool Client = false;
    int ClientWidth = 0, ClientHeight = 0;
    std::vector<std::string> Disabled;
};

class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool ParsePoint(const std::string& text, int& x, int& y)
{
    char tail = 0;
    return std::sscanf(text.c_str(), "%d,%d%c", &x, &y, &tail) == 2;
}

TOptions ParseArguments(int argc, char** argv)
{
    TOptions o;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--client") {
            if (i + 1 >= argc)
                throw TUsageError(a + " needs a value");
            const std::string value = argv[++i];
            char tail = 0;
            if (std::sscanf(value.c_str(), "%dx%d%c", &o.ClientWidth, &o.ClientHeight, &tail) != 2 ||
                o.ClientWidth < 0 || o.ClientHeight < 0)
                throw TUsageError("--client takes WxH, not \"" + value + "\"");
            o.Client = true;
        } else if (a == "--mouse" || a == "--disable") {
            if (i + 1 >= argc)
                throw TUsageError(a + " needs a value");
            const std::string value = argv[++i];
            if (a == "--disable") {
                o.Disabled.push_back(value);
            } else if (!ParsePoint(value, o.X, o.Y)) {
                throw TUsageError("--mouse takes X,Y, not \"" + value + "\"");
            } else {
                o.Mouse = true;
            }
        } else if (a == "--press") {
            o.Press = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw TUsageError("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2)
        throw TUsageError("give one form and one output file");
    o.Form = files[0];
    o.Output = files[1];
    return o;
}

// A preview has none of the form's methods, so event bindings are left out.
void DropEvents(TFormObject& object)
{
    std::vector<TFormProperty> kept;
    for (TFormProperty& p : object.Properties)
        if (!p.IsEventBinding())
            kept.push_back(std::move(p));
    object.Properties = std::move(kept);
    for (TFormObject& child : object.Children)
        DropEvents(child);
}

std::unique_ptr<TForm> ReadForm(const std::string& path)
{
    std::string text;
    ReadWholeFile(path, SIZE_MAX, text);
    TFormObject tree = ParseTextForm(text);
    if (tree.ClassName != "TForm") {
        tree.ClassName = "TForm";
        DropEvents(tree);
    }
    std::unique_ptr<TComponent> root(ReadComponentTree(tree, nullptr));
    auto* form = dynamic_cast<TForm*>(root.get());
    if (!form)
        throw Exception("the form's root is not a form");
    root.release();
    return std::unique_ptr<TForm>(form);
}

void WriteClientArea(TForm& form, const std::string& path)
{
    const int w = form.ClientWidth(), h = form.ClientHeight();
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(w, h);
    const std::uint32_t* pixels = form.ClientPixels();
    for (int y = 0; y < h; ++y)
        std::memcpy(bitmap.ScanLine(y), pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
            static_cast<std::size_t>(w) * 4);
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SaveToFile(path);
}

int Preview(const TOptions& o)
{
    auto owned = std::make_unique<HeadlessDisplay>();
    HeadlessDisplay* display = owned.get();
    SetDisplayBackEnd(std::move(owned));
    RegisterControlClasses();
    ShineSpdBtn::Register();

    std::unique_ptr<TForm> form = ReadForm(o.Form);
    if (o.Client) {
        form->SetClientWidth(o.ClientWidth);
        form->SetClientHeight(o.ClientHeight);
    }
    for (const std::string& name : o.Disabled) {
        auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
        if (!control)
            throw Exception("the form has no control named " + name);
        control->SetEnabled(false);
    }
    form->Show();
    Application->ProcessMessages();

    if (o.Mouse) {
        const TWindowId window = form->Handle();
        TPointerState pointer;
        pointer.X = o.X;
        pointer.Y = o.Y;
        display->SetPointer(window, pointer);
        TInputEvent move;
        move.Kind = TInputKind::MouseMove;
        move.Window = window;
        move.X = o.X;
        move.Y = o.Y;
        display->PushInput(move);
        Application->ProcessMessages();
        // The idle step: the application asks where the pointer is and
        // tells the control under it that the mouse came in.
        Application->HandleMessage();
        if (o.Press) {
            pointer.Buttons = 1;
            display->SetPointer(window, pointer);
            TInputEvent down = move;
            down.Kind = TInputKind::MouseDown;
            down.Button = 1;
            display->PushInput(down);
            Application->ProcessMessages();
        }
    }
    Application->ProcessMessages();
    WriteClientArea(*form, o.Output);
    form.reset();
    SetDisplayBackEnd(nullptr);
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << Usage;
        return 0;
    }
    TOptions options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const TUsageError& e) {
        std::cerr << "shinepreview: " << e.what() << "\n" << Usage;
        return 1;
    }
    if (options.Press && !options.Mouse) {
        std::cerr << "shinepreview: --press needs --mouse X,Y\n" << Usage;
        return 1;
    }
    try {
        return Preview(options);
    } catch (const Exception& e) {
        std::cerr << "shinepreview: " << options.Form << ": " << e.Message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "shinepreview: " << options.Form << ": " << e.what() << "\n";
        return 1;
    }
}
