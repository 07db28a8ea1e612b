/*
 * Returns a pooled text-drawing record to its default state whenever the pool hands it out
 * (onAllocated calls reset). The text's buffer and the pool slots of both the record and its
 * parameters are kept, so the pool can still find them.
 */
#include "Rendering/SCachedTextObject.h"

namespace VeltoUI
{

void SCachedTextObject::reset()
{
    // Both pool indexes are read before anything is cleared and written back afterwards, so the
    // reset cannot detach the record or its parameters from their pool slots.
    int64_t iPoolIndex = myPoolIndex;
    int64_t iParamsPoolIndex = myParams.getPoolIndex();
    myParams.reset();
    myParams.setPoolIndex(iParamsPoolIndex);
    // The text keeps its buffer: pooled objects allocate nothing once warm.
    myText.clear();
    myIsInsideStencil = false;
    myDrawDirectlyInsideStencil = false;
    myX = 0.0f;
    myY = 0.0f;
    myColor = VeltoCore::TColor<float, 1>(0.0f, 0.0f, 0.0f, 1.0f);
    myShadowColor = VeltoCore::TColor<float, 1>(0.0f, 0.0f, 0.0f, 1.0f);
    myShadowOffset = VeltoCore::SVector2D();
    myHasShadow = false;
    myBlendMode = BlendModeNormal;
    myHorAlign = HorAlignCenter;
    myVertAlign = VertAlignCenter;
    myScale = 1.0f;
    myPoolIndex = iPoolIndex;
}

void SCachedTextObject::onAllocated(VeltoCore::IBaseObject*)
{
    reset();
}

} // namespace VeltoUI
