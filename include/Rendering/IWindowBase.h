#pragma once
// What the rendering code needs of a window: its blend mode. `Window`
// derives from it; the drawing operations take an IWindowBase* so that they
// do not depend on the whole window.

#include "Rendering/BlendModeType.h"

namespace VeltoUI
{

class IWindowBase
{
public:
    virtual ~IWindowBase() = default;

    // Applies the OpenGL blend function of the mode when it differs from the
    // stored one (the window's blend table); a mode above 3 is stored and
    // reaches no OpenGL call.
    virtual void setBlendMode(BlendModeType eMode) = 0;
    // The mode last set.
    virtual BlendModeType getBlendMode() const = 0;
};

} // namespace VeltoUI
