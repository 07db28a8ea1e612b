/*
 * Compares the parameters that shape a text's rendering, and resets a pooled record to defaults on
 * allocation while keeping its pool index.
 */
#include "Text/STextParams.h"

namespace VeltoUI
{

bool STextParams::isEqualTo(const STextParams& rOther) const
{
    return myWrapWidth == rOther.myWrapWidth && myFontSize == rOther.myFontSize && myFont == rOther.myFont &&
           myCharSpacing == rOther.myCharSpacing && mySecondSpacing == rOther.mySecondSpacing &&
           myIsNearest == rOther.myIsNearest && myAltColor == rOther.myAltColor;
}

void STextParams::reset()
{
    // Copied out first, because assigning a default object would overwrite the index too.
    int64_t iPoolIndex = myPoolIndex;
    *this = STextParams();
    myPoolIndex = iPoolIndex;
}

void STextParams::onAllocated(VeltoCore::IBaseObject*)
{
    reset();
}

} // namespace VeltoUI
