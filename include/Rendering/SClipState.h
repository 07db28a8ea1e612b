#pragma once
// The clip a piece of the drawing cache's stream is drawn under: the
// scissor box in force (OpenGL's bottom-up window pixels, as glScissor takes
// it) and the depth-buffer stencil rectangle in force (window pixels, y
// down), each when one is open. Runs of the stream carry it, so that
// clipping needs no commit and a kept frame can compare it like any state.

#include <cstring>

namespace VeltoUI
{

struct SClipState
{
    bool myHasScissor = false;
    int myScissorX = 0;
    int myScissorY = 0;
    int myScissorWidth = 0;
    int myScissorHeight = 0;
    bool myHasStencil = false;
    bool myIsStencilInverted = false;
    float myStencilX = 0.0f;
    float myStencilY = 0.0f;
    float myStencilWidth = 0.0f;
    float myStencilHeight = 0.0f;

    bool isNone() const { return !myHasScissor && !myHasStencil; }
    bool hasSameScissor(const SClipState& rOther) const
    {
        return myHasScissor == rOther.myHasScissor &&
               (!myHasScissor || (myScissorX == rOther.myScissorX && myScissorY == rOther.myScissorY &&
                                  myScissorWidth == rOther.myScissorWidth && myScissorHeight == rOther.myScissorHeight));
    }
    // Bit for bit, so that a stencil rectangle of NaN still equals itself.
    bool hasSameStencil(const SClipState& rOther) const;
    bool operator==(const SClipState& rOther) const { return hasSameScissor(rOther) && hasSameStencil(rOther); }
};

inline bool SClipState::hasSameStencil(const SClipState& rOther) const
{
    if(myHasStencil != rOther.myHasStencil)
        return false;
    if(!myHasStencil)
        return true;
    auto same = [](float fA, float fB) { return std::memcmp(&fA, &fB, sizeof(float)) == 0; };
    return myIsStencilInverted == rOther.myIsStencilInverted && same(myStencilX, rOther.myStencilX) && same(myStencilY, rOther.myStencilY) &&
           same(myStencilWidth, rOther.myStencilWidth) && same(myStencilHeight, rOther.myStencilHeight);
}

} // namespace VeltoUI
