/*
 * Each identifier table is built once, on the first call, as a function-local static and returned
 * by reference, so every caller shares one table for the life of the program.
 */
#include "components/shinebutton/ShineTypes.h"

const TIdentTable& FrameTypeIdents()
{
    // Pairs each enumerator with its own identifier, spelled exactly as in the enumeration.
    static const TIdentTable idents = {
        {ftFlatFrame, "ftFlatFrame"}, {ftNormalFrame, "ftNormalFrame"}, {ftEnclosedFrame, "ftEnclosedFrame"}};
    return idents;
}

const TIdentTable& ActiveImageTypeIdents()
{
    static const TIdentTable idents = {
        {aiNormal, "aiNormal"},
        {aiXorLight, "aiXorLight"},
        {aiHalfLight, "aiHalfLight"},
        {aiQuaterLight, "aiQuaterLight"},
        {aiAddLight, "aiAddLight"},
        {aiFrameLight, "aiFrameLight"},
        {aiFrameLight2, "aiFrameLight2"},
        {aiMaskLight, "aiMaskLight"},
    };
    return idents;
}

const TIdentTable& DisabledImageTypeIdents()
{
    static const TIdentTable idents = {
        {diDefault, "diDefault"},
        {diGrayscale, "diGrayscale"},
        {diAlphaHalfTrans, "diAlphaHalfTrans"},
        {diAlphaQuaterTrans, "diAlphaQuaterTrans"},
        {diMaskTrans, "diMaskTrans"},
    };
    return idents;
}
