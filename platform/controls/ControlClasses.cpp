/*
 * Registers the controls layer's eight component classes with the class registry, so form reading
 * can create them by name.
 */
#include "platform/controls/ControlClasses.h"

#include "platform/classes/TypeInfo.h"
#include "platform/controls/TAction.h"
#include "platform/controls/TActionList.h"
#include "platform/controls/TButton.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TSpeedButton.h"
#include "platform/controls/TTimer.h"

void RegisterControlClasses()
{
    // The function-local static runs the lambda once only, on the first call (C++ makes this
    // initialisation thread-safe). Later calls find it already initialised and register nothing.
    static const bool registered = [] {
        RegisterClass(TForm::StaticClassInfo());
        RegisterClass(TImage::StaticClassInfo());
        RegisterClass(TLabel::StaticClassInfo());
        RegisterClass(TButton::StaticClassInfo());
        RegisterClass(TTimer::StaticClassInfo());
        RegisterClass(TSpeedButton::StaticClassInfo());
        RegisterClass(TActionList::StaticClassInfo());
        RegisterClass(TAction::StaticClassInfo());
        return true;
    }();
    (void)registered;
}
