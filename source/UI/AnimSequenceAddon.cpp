// The extra image of a control: read from the owner's property, drawn
// through the owner's drawing cache.

#include "UI/AnimSequenceAddon.h"

#include "UI/IPlaneObject.h"

namespace VeltoUI
{

AnimSequenceAddon::AnimSequenceAddon(int iPropertyId) : myPropertyId(iPropertyId)
{
}

AnimSequenceAddon::~AnimSequenceAddon() = default;

void AnimSequenceAddon::onAllocated(int iPropertyId)
{
    myPropertyId = iPropertyId;
    mySequence = nullptr;
    myFrame = -1;
}

void AnimSequenceAddon::resetEvalCache()
{
    mySequence = loadAnim(myPropertyId, myFrame);
}

IPlaneObject* AnimSequenceAddon::getOwnerObject()
{
    // The owning control derives from both classes: a cross cast reaches it.
    return dynamic_cast<IPlaneObject*>(this);
}

CachedSequence* AnimSequenceAddon::loadAnim(int iPropertyId, int& rFrame)
{
    rFrame = -1;
    IPlaneObject* pOwner = getOwnerObject();
    return pOwner ? pOwner->loadAnim(iPropertyId, rFrame) : nullptr;
}

void AnimSequenceAddon::setBaseAnim(const char* pcsName)
{
    IPlaneObject* pOwner = getOwnerObject();
    if(!pOwner)
    {
        mySequence = nullptr;
        myFrame = -1;
        return;
    }
    pOwner->setStringProp(myPropertyId, pcsName ? pcsName : "");
    mySequence = pOwner->loadAnim(myPropertyId, myFrame);
}

void AnimSequenceAddon::getFullBaseAnimName(std::string& rOut) const
{
    IPlaneObject::makeFullAnimName(mySequence, myFrame, rOut);
}

} // namespace VeltoUI
