// picture-counter: counts the JPEG and BMP files under a folder, in a small
// window of shine buttons built on an installed Rupinako.
//
//   picture-counter [--jpg | --bmp | --both] FOLDER
//
// With a display it shows the window (the option picks the button that is
// down at the start, Count counts again); without one, or with
// RUPINAKO_HEADLESS=1, it counts once and prints what the label shows, for
// example "3 files (*.jpg *.bmp)". Exit status 1 on an error, 2 on a wrong
// command line.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <rupinako/components/search/SearchFileRegister.h>
#include <rupinako/components/shinebutton/ShineSpdBtnRegister.h>
#include <rupinako/platform/controls/ControlClasses.h>
#include <rupinako/platform/controls/TApplication.h>
#include <rupinako/platform/display/DisplayFactory.h>
#include <rupinako/platform/rtl/Exception.h>

#include "TPictureCounterForm.h"

namespace {

const char* const Usage = "usage: picture-counter [--jpg | --bmp | --both] FOLDER\n";

}

int main(int argc, char** argv)
{
    std::string option = "--both";
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--jpg") == 0 || std::strcmp(argv[i], "--bmp") == 0 ||
            std::strcmp(argv[i], "--both") == 0)
            option = argv[i];
        else if (folder.empty() && argv[i][0] != '-')
            folder = argv[i];
        else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    if (folder.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "picture-counter: %s is not a folder\n", folder.c_str());
        return 1;
    }

    SetDisplayBackEnd(CreateDisplayBackEnd());
    RegisterControlClasses();
    Register();                  // TSearchDir, TSearchFile
    ShineSpdBtn::Register();     // TShineSpeedButton
    RegisterClass(TPictureCounterForm::StaticClassInfo());
    try {
        Application->Initialize();
        Application->SetTitle("Picture counter");
        TPictureCounterForm* form = nullptr;
        Application->CreateForm<TPictureCounterForm>(form);
        form->SetFolder(folder);
        TShineSpeedButton* start = option == "--jpg" ? form->JpgButton
                                   : option == "--bmp" ? form->BmpButton
                                                       : form->BothButton;
        start->SetDown(true);
        form->CountButton->Click();
        if (Display().IsHeadless()) {
            std::printf("%s\n", form->CountLabel->Caption().c_str());
            return 0;
        }
        Application->Run();
    } catch (const Exception& e) {
        std::fprintf(stderr, "picture-counter: %s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
