/*
 * Registers the form's components and handlers by name so that reading the form resource can bind
 * them, and counts pictures when Count is clicked. CountButtonClick runs SearchFile1 once per
 * chosen mask, and SearchFile1Find, called back during each Search, adds one for every match that
 * is not a directory. FCount is therefore only complete once the last Search call has returned,
 * and the label is written after the loop.
 */
#include "TPictureCounterForm.h"

#include <vector>

const TClassInfo& TPictureCounterForm::StaticClassInfo()
{
    using F = TPictureCounterForm;
    static const TClassInfo info = TClassBuilder<F>("TPictureCounterForm", TForm::StaticClassInfo())
                                       .Field("JpgButton", &F::JpgButton)
                                       .Field("BmpButton", &F::BmpButton)
                                       .Field("BothButton", &F::BothButton)
                                       .Field("CountButton", &F::CountButton)
                                       .Field("CountLabel", &F::CountLabel)
                                       .Field("SearchFile1", &F::SearchFile1)
                                       .Method("CountButtonClick", &F::CountButtonClick)
                                       .Method("SearchFile1Find", &F::SearchFile1Find)
                                       .Build();
    return info;
}

TPictureCounterForm::TPictureCounterForm(TComponent* owner) : TForm(owner)
{
    InitInheritedComponent();
}

void TPictureCounterForm::SetFolder(const std::string& value)
{
    FFolder = value;
    SetCaption("Picture counter - " + value);
}

void TPictureCounterForm::CountButtonClick(TObject*)
{
    std::vector<std::string> masks;
    // A mask is left out only when the other single-type button is down, so with Both down both
    // masks run, and with Jpg down the list is just *.jpg.
    if (!BmpButton->Down())
        masks.push_back("*.jpg");
    if (!JpgButton->Down())
        masks.push_back("*.bmp");
    // Reset before searching because SearchFile1Find keeps adding to FCount across every mask's
    // Search call.
    FCount = 0;
    std::string shown;
    for (const std::string& mask : masks) {
        SearchFile1->SetDirectory(FFolder);
        SearchFile1->SetSearchName(mask);
        SearchFile1->Search();
        shown += (shown.empty() ? "" : " ") + mask;
    }
    // For example, two JPEG files and one BMP file with Both down give "3 files (*.jpg *.bmp)",
    // and a single match gives "1 file (...)".
    CountLabel->SetCaption(std::to_string(FCount) + (FCount == 1 ? " file (" : " files (") + shown + ")");
}

void TPictureCounterForm::SearchFile1Find(TObject*, std::string, const TSearchFileData& data, bool&)
{
    // A folder named like a picture is no picture.
    if (!data.IsDirectory)
        ++FCount;
}
