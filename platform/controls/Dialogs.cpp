/*
 * Implements the message boxes by choosing a caption and a box kind, then handing them to the
 * installed display back end.
 */
#include "platform/controls/Dialogs.h"

#include <algorithm>

#include "platform/controls/DisplayBackEnd.h"
#include "platform/controls/TApplication.h"
#include "platform/rtl/Messages.h"

void ShowMessage(const std::string& text)
{
    Application->MessageBox(text);
}

// The unnamed last parameter is the help context, which is ignored.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons, int)
{
    std::string caption;
    switch (type) {
    case mtWarning: caption = SMsgDlgWarning; break;
    case mtError: caption = SMsgDlgError; break;
    case mtInformation: caption = SMsgDlgInformation; break;
    case mtConfirmation: caption = SMsgDlgConfirm; break;
    // A value outside the five types leaves caption empty.
    case mtCustom: caption = Application->Title(); break;
    }
    auto has = [&](TMsgDlgBtn b) { return std::find(buttons.begin(), buttons.end(), b) != buttons.end(); };
    if (has(mbYes) && has(mbNo))
        return Display().Confirm(caption, text) == TConfirmAnswer::Yes ? mrYes : mrNo;
    if (type == mtError)
        Display().ErrorBox(caption, text);
    else
        Display().MessageBox(caption, text);
    // Every combination without both mbYes and mbNo returns mrOk, including a list with only
    // mbCancel.
    return mrOk;
}
