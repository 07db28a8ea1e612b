#pragma once
// The mouse button of a press, as windows, planes and actions carry it.

namespace VeltoUI
{

enum MouseButtonType : int
{
    MouseButtonLeft = 1,
    MouseButtonRight = 2,
};

} // namespace VeltoUI
