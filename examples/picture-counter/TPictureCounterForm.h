#pragma once
// TPictureCounterForm: the picture counter's window, read from its form
// resource (PictureCounterForm.txt). A tool row of shine buttons chooses
// what to count (*.jpg, *.bmp or both: one group, one button down) and the
// Count button counts the matching files under Folder and its sub-folders
// with the form's TSearchFile; the label shows the result ("3 files (*.jpg)").

#include <string>

#include <rupinako/components/search/SearchFile.h>
#include <rupinako/components/shinebutton/ShineSpdBtn.h>
#include <rupinako/platform/controls/TForm.h>
#include <rupinako/platform/controls/TLabel.h>

class TPictureCounterForm : public TForm {
    RUPINAKO_CLASS(TPictureCounterForm)
public:
    explicit TPictureCounterForm(TComponent* owner);

    const std::string& Folder() const { return FFolder; }
    void SetFolder(const std::string& value);

    // The form's components, bound by name when the form is read.
    TShineSpeedButton* JpgButton = nullptr;
    TShineSpeedButton* BmpButton = nullptr;
    TShineSpeedButton* BothButton = nullptr;
    TShineSpeedButton* CountButton = nullptr;
    TLabel* CountLabel = nullptr;
    TSearchFile* SearchFile1 = nullptr;

    // Published handlers, bound by the form's OnClick / OnFind.
    void CountButtonClick(TObject* sender);
    void SearchFile1Find(TObject* sender, std::string name, const TSearchFileData& data, bool& cont);

private:
    std::string FFolder;
    int FCount = 0;
};
