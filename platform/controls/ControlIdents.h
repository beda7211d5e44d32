#pragma once
// The identifiers that forms write for the controls' enumerated properties:
// cursors (crDefault ... crSizeAll; crSize reads as crSizeAll, and a number
// without a name is written as a number), help types, alignments, anchors
// and bidirectional modes. Each table lists its values in the order of the
// enumeration.

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Export.h"

RUPINAKO_API const TIdentTable& CursorIdents();
RUPINAKO_API const TIdentTable& HelpTypeIdents();
RUPINAKO_API const TIdentTable& AlignIdents();
RUPINAKO_API const TIdentTable& AnchorIdents();
RUPINAKO_API const TIdentTable& BiDiModeIdents();
