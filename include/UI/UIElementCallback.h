#pragma once
// Where controls report what the user did with them: a button its completed
// click, a slider every change of its value by the user (and every tick of a
// glide). Every element on a UIPlane is given the plane as its callback when it
// is allocated (UIElement::getElementCallback); elements on other planes have
// none and report nothing. Calls arrive under the global lock.

#include "osx/MouseButtonType.h"

namespace VeltoUI
{

class UIElement;
class UISliderElement;

class UIElementCallback
{
public:
    virtual ~UIElementCallback() = default;

    // A completed click on the element with that mouse button. With
    // bIdAsDataSource the element's id may serve as the data source of its
    // action.
    virtual void onButtonClicked(UIElement* pElement, MouseButtonType eButton, bool bIdAsDataSource) = 0;
    // The slider's value changed through its input or a glide; the slider
    // ignores setValue while this runs.
    virtual void onSliderValueChanged(UISliderElement* pSlider) = 0;
};

} // namespace VeltoUI
