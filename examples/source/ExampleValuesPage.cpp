/*
 * Looks up the Values page's controls by id and type. setUp gives them their first values and then
 * syncs once. sync copies the slider into the bar and the dial into the pie, writing only where
 * they differ.
 */
#include "ExampleValuesPage.h"

#include <cmath>

#include "StandardUI/UIProgressElement.h"
#include "StandardUI/UIRoundProgressElement.h"
#include "StandardUI/UIRoundSliderElement.h"
#include "StandardUI/UISliderElement.h"
#include "UI/UIPlane.h"

namespace VeltoExample
{

namespace
{
template<class T>
T* valuesElement(VeltoUI::UIPlane& rPlane, const char* pcsId)
{
    // dynamic_cast turns a missing element, or one of another type, into null, and each caller
    // checks for that.
    return dynamic_cast<T*>(rPlane.getElementByIdInternal(pcsId, true, false));
}
} // namespace

void ExampleValuesPage::setUp(VeltoUI::UIPlane& rPlane)
{
    if(auto* pBar = valuesElement<VeltoUI::UIProgressElement>(rPlane, "valuesBar"))
        pBar->setMaxProgress(100.0f);
    if(auto* pSlider = valuesElement<VeltoUI::UISliderElement>(rPlane, "valuesSlider"))
        pSlider->setValue(FirstSliderValue);
    if(auto* pVertical = valuesElement<VeltoUI::UISliderElement>(rPlane, "valuesVertical"))
        pVertical->setValue(FirstVerticalValue);
    auto* pDial = valuesElement<VeltoUI::UIRoundSliderElement>(rPlane, "valuesDial");
    if(pDial)
        pDial->setValue(FirstDialDegrees);
    // The pie takes the dial's progress rather than its degrees, and only when both controls
    // exist. setUp passes true here where sync passes false.
    if(auto* pPie = valuesElement<VeltoUI::UIRoundProgressElement>(rPlane, "valuesPie"); pPie && pDial)
        pPie->setProgress(pDial->getProgress(), true, 0.0f, false, 0.0f);
    sync(rPlane);
}

void ExampleValuesPage::sync(VeltoUI::UIPlane& rPlane)
{
    auto* pSlider = valuesElement<VeltoUI::UISliderElement>(rPlane, "valuesSlider");
    auto* pBar = valuesElement<VeltoUI::UIProgressElement>(rPlane, "valuesBar");
    if(pSlider && pBar && pBar->getProgress() != pSlider->getValue())
        pBar->setProgress(pSlider->getValue());
    auto* pDial = valuesElement<VeltoUI::UIRoundSliderElement>(rPlane, "valuesDial");
    auto* pPie = valuesElement<VeltoUI::UIRoundProgressElement>(rPlane, "valuesPie");
    if(pDial && pPie && pPie->getProgress() != pDial->getProgress())
        pPie->setProgress(pDial->getProgress(), false, 0.0f, false, 0.0f);
}

} // namespace VeltoExample
