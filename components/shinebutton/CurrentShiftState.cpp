/*
 * Builds a shift state from GetKeyState, one flag per entry of a fixed table, so code without a
 * message still learns what is held now.
 */
#include "components/shinebutton/CurrentShiftState.h"

#include "platform/controls/SystemCalls.h"
#include "platform/controls/TMessage.h"

TShiftState CurrentShiftState()
{
    struct KeyFlag {
        int Key;
        TShiftState Flag;
    };
    static constexpr KeyFlag Keys[] = {
        {VK_LBUTTON, ssLeft},
        {VK_RBUTTON, ssRight},
        {VK_MBUTTON, ssMiddle},
        {VK_SHIFT, ssShift},
        {VK_CONTROL, ssCtrl},
        {VK_MENU, ssAlt},
    };
    // Starts empty: a key not held adds nothing.
    TShiftState shift = 0;
    for (const KeyFlag& k : Keys)
        if (GetKeyState(k.Key) < 0) // the top bit: held down
            shift |= k.Flag;
    return shift;
}
