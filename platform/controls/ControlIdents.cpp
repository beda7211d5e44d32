/*
 * Supplies the name tables that forms use to read and write the controls' enumerated properties.
 * Each function returns a reference to a function-local static table. The table is built on the
 * first call and lives until the program ends, so callers may keep the reference.
 */
#include "platform/controls/ControlIdents.h"

#include "platform/controls/ControlTypes.h"

const TIdentTable& CursorIdents()
{
    // Writing takes the first name of a value, so crSizeAll wins over crSize.
    static const TIdentTable idents = {
        {crDefault, "crDefault"}, {crNone, "crNone"}, {crArrow, "crArrow"}, {crCross, "crCross"},
        {crIBeam, "crIBeam"}, {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"}, {crSizeNWSE, "crSizeNWSE"},
        {crSizeWE, "crSizeWE"}, {crUpArrow, "crUpArrow"}, {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
        {crNoDrop, "crNoDrop"}, {crHSplit, "crHSplit"}, {crVSplit, "crVSplit"}, {crMultiDrag, "crMultiDrag"},
        {crSQLWait, "crSQLWait"}, {crNo, "crNo"}, {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
        {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"}, {crSize, "crSize"},
    };
    // crSize has the same value as crSizeAll, so its entry only lets the name "crSize" be read.
    // There is no entry for -5, so that value has no name here.
    return idents;
}

// Names the two THelpType values.
const TIdentTable& HelpTypeIdents()
{
    static const TIdentTable idents = {{htKeyword, "htKeyword"}, {htContext, "htContext"}};
    return idents;
}

// Names the seven TAlign values, in the order of the enumeration.
const TIdentTable& AlignIdents()
{
    static const TIdentTable idents = {{alNone, "alNone"},   {alTop, "alTop"},       {alBottom, "alBottom"},
                                       {alLeft, "alLeft"},   {alRight, "alRight"},   {alClient, "alClient"},
                                       {alCustom, "alCustom"}};
    return idents;
}

// These name anchor kinds (0 to 3), not TAnchors bit sets; AnchorBit turns a kind into its bit.
const TIdentTable& AnchorIdents()
{
    static const TIdentTable idents = {
        {akLeft, "akLeft"}, {akTop, "akTop"}, {akRight, "akRight"}, {akBottom, "akBottom"}};
    return idents;
}

// Names the four TBiDiMode values.
const TIdentTable& BiDiModeIdents()
{
    static const TIdentTable idents = {{bdLeftToRight, "bdLeftToRight"},
                                       {bdRightToLeft, "bdRightToLeft"},
                                       {bdRightToLeftNoAlign, "bdRightToLeftNoAlign"},
                                       {bdRightToLeftReadingOnly, "bdRightToLeftReadingOnly"}};
    return idents;
}
