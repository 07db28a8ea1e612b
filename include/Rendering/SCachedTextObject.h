#pragma once
// One queued text of the drawing cache (also built to measure a text): the
// text, its cache parameters and how it is placed and coloured. Taken from
// the window's pool of text objects by DrawingCache::addText and returned to
// it when the queue is drawn; the pool resets it to a fresh object each time
// it hands it out, so nothing of an earlier text (a shadow, say) carries over.

#include "Rendering/BlendModeType.h"
#include "Text/HorAlignType.h"
#include "Text/STextParams.h"
#include "Text/VertAlignType.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TColor.h"

#include <cstdint>
#include <string>

namespace VeltoCore
{
class IBaseObject;
}

namespace VeltoUI
{

struct SCachedTextObject
{
    // Back to a fresh object (the pool index stays): fresh parameters, empty
    // text, position (0, 0), black colours, no shadow, blend mode 0, centred
    // both ways, scale 1, not in a stencil.
    void reset();

    // Pool interface.
    void onAllocated(VeltoCore::IBaseObject* pOwner);
    void setPoolIndex(int64_t iIndex) { myPoolIndex = iIndex; }
    int64_t getPoolIndex() const { return myPoolIndex; }

    STextParams myParams;
    std::string myText;
    bool myIsInsideStencil = false;
    bool myDrawDirectlyInsideStencil = false;
    float myX = 0.0f;
    float myY = 0.0f;
    VeltoCore::TColor<float, 1> myColor{ 0.0f, 0.0f, 0.0f, 1.0f };
    VeltoCore::TColor<float, 1> myShadowColor{ 0.0f, 0.0f, 0.0f, 1.0f };
    VeltoCore::SVector2D myShadowOffset;
    bool myHasShadow = false;
    BlendModeType myBlendMode = BlendModeNormal;
    HorAlignType myHorAlign = HorAlignCenter;
    VertAlignType myVertAlign = VertAlignCenter;
    float myScale = 1.0f;
    int64_t myPoolIndex = -1;
};

} // namespace VeltoUI
