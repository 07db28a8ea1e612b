// The plane's part of a tick (the keyboard focus queued from any thread),
// clicks that become UI actions, and running an action without a control.
// The actions themselves run in UIPlaneActions.cpp.
//
// The focus queue is the one structure of the plane that other threads write.
// The tick takes the queued ids out under the queue's mutex and gives the
// focus after releasing it, so that a control whose focus handlers queue
// focus again (from the same thread) neither blocks on the mutex nor changes
// the queue while it is walked: what it queues is handled at the next tick.

#include "UI/UIPlane.h"

#include <cstring>

#include "App/ActivityManager.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TokenizeUtils.h"

namespace VeltoUI
{

namespace
{
bool tickIsUsableText(const char* pcsText)
{
    return pcsText && pcsText[0] && std::strcmp(pcsText, "__none__") != 0;
}

// Whether every word of a modifier combination ("Ctrl+Shift") is held; false
// for a combination without words.
bool tickAreModifiersHeld(const char* pcsCombination)
{
    std::string strWords(pcsCombination ? pcsCombination : "");
    std::vector<char*> vecWords;
    VeltoCore::TokenizeUtils::tokenizeStringToCharPtrsInPlace(strWords.data(), " +", vecWords);
    if(vecWords.empty())
        return false;
    KeyManager* pKeys = KeyManager::getInstance();
    for(char* pcsWord : vecWords)
    {
        int iModifier = KeyManager::mapModifierKeyStringToType(pcsWord);
        if(!iModifier || !pKeys->getIsModifierKeyDown(iModifier, false))
            return false;
    }
    return true;
}
} // namespace

void UIPlane::queueForFocus(const char* pcsElementId)
{
    VeltoCore::Mutex::Guard guard(myFocusQueueMutex);
    myFocusQueue.insert(pcsElementId ? pcsElementId : "");
}

void UIPlane::onTimerTickBegin(long long iTick)
{
    myScratchFocusIds.clear();
    {
        VeltoCore::Mutex::Guard guard(myFocusQueueMutex);
        myScratchFocusIds.assign(myFocusQueue.begin(), myFocusQueue.end());
        myFocusQueue.clear();
    }
    // Ascending id order, as the queue keeps them. Each id is looked up right
    // before its turn: a focus handler may have deleted an element.
    for(const std::string& strId : myScratchFocusIds)
        if(myWindow)
            myWindow->setFocusElement(getElementByIdInternal(strId.c_str(), true, false), false);
    // Focus queued from another thread changes what is drawn without input.
    if(!myScratchFocusIds.empty())
        ActivityManager::getInstance()->markActivity();

    recomputeRenderableFlag();
    // An element without work and without a hide to finish would do nothing
    // here: it is passed over, and when none has any, the stages are not
    // looked at. The flag is gathered afresh from what the tick sees; an
    // element that gets work meanwhile sets it again.
    const bool bEvery = UIElement::getTicksEveryElement();
    if(!myHasTickWork && !bEvery)
        return;
    myHasTickWork = false;
    for(auto& [iZIndex, pStage] : myElementStages)
    {
        if(!pStage)
            continue;
        // By index: a tick may add top-level elements to a stage.
        for(size_t i = 0; i < pStage->size(); i++)
        {
            UIElement* pElement = (*pStage)[i];
            if(!bEvery && !pElement->getNeedsTick() && !pElement->getIsHidingFlag())
                continue;
            bool bWanted = pElement->getIsAnimating() || getIsLayerShown(pElement->getStringProp(PropertyLayer));
            if(bWanted && pElement->allowRendering())
                pElement->onTimerTick(iTick);
            else if(pElement->getIsHidingFlag())
                pElement->onFinishHidingRecursive();
            // The element is read again only while it is still in its place;
            // otherwise the next tick looks again.
            bool bSamePlace = i < pStage->size() && (*pStage)[i] == pElement;
            if(!bSamePlace || pElement->getNeedsTick() || pElement->getIsHidingFlag())
                myHasTickWork = true;
        }
    }
}

void UIPlane::performUiAction(const char* pcsAction, const char* pcsValue, const char* pcsValue2, const char* pcsDataSource)
{
    UIElement dummyElement(this);
    dummyElement.setStringProp(PropertyAction, pcsAction ? pcsAction : "");
    dummyElement.setStringProp(PropertyId, "__performUiActionDummy__");
    if(tickIsUsableText(pcsValue))
        dummyElement.setStringProp(PropertyActionValue, pcsValue);
    if(tickIsUsableText(pcsValue2))
        dummyElement.setStringProp(PropertyActionValue2, pcsValue2);
    if(tickIsUsableText(pcsDataSource))
        dummyElement.setStringProp(PropertyTargetDataSource, pcsDataSource);
    // Keys, menus and queued events are no clicks: a mouse button held
    // meanwhile does not drop them (see onButtonClicked).
    myIsPerformingUiAction = true;
    onButtonClicked(&dummyElement, MouseButtonLeft, false);
    myIsPerformingUiAction = false;
}

void UIPlane::onButtonClicked(UIElement* pElement, MouseButtonType eButton, bool bIdAsDataSource)
{
    if(!pElement)
        return;
    bool bRight = eButton == MouseButtonRight;
    const int iActionProperty = bRight ? PropertyRmbAction : PropertyAction;
    const int iValueProperty = bRight ? PropertyRmbActionValue : PropertyActionValue;
    const int iValue2Property = bRight ? PropertyRmbActionValue2 : PropertyActionValue2;
    const int iValue3Property = bRight ? PropertyRmbActionValue3 : PropertyActionValue3;

    std::string strDataSource;
    bool bHasDataSource = true;
    if(pElement->doesPropertyExist(PropertyTargetDataSource) && pElement->getStringProp(PropertyTargetDataSource)[0])
        strDataSource = pElement->getStringProp(PropertyTargetDataSource);
    else if(pElement->getGenericDataSource())
        strDataSource = pElement->getGenericDataSource();
    else if(bIdAsDataSource)
        strDataSource = pElement->getId();
    else
        bHasDataSource = false;

    std::string strValue(pElement->getStringProp(iValueProperty));
    std::string strValue2(pElement->getStringProp(iValue2Property));
    std::string strValue3(pElement->getStringProp(iValue3Property));
    std::string strId(pElement->doesPropertyExist(PropertyId) ? pElement->getId() : "__none__");
    std::string strAction(pElement->getStringProp(iActionProperty));

    if(!bRight && pElement->doesPropertyExist(PropertyActionModifierKeys))
    {
        int iCount = pElement->getEnumPropCount(PropertyActionModifierKeys);
        for(int i = 0; i < iCount; i++)
        {
            std::string strCombination(pElement->getEnumPropValue(PropertyActionModifierKeys, i));
            if(!tickAreModifiersHeld(strCombination.c_str()))
                continue;
            strAction = pElement->getEnumPropValue(PropertyActionModKeyAction, i);
            break;
        }
    }

    // A click while another touch is still down does not fire; an action
    // run without a control (keys, menus, queued events) fires whatever the
    // pointer does.
    bool bTouchesClear = myIsPerformingUiAction || !myWindow || myWindow->getTouches().empty();
    bool bFires = !strAction.empty() && strAction != "__none__" && bTouchesClear;
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "Button pressed id = %s action = %s actionValue = %s actionValue2 = %s actionValue3 = %s dataSource = %s\n", strId.c_str(),
                    strAction.c_str(), strValue.c_str(), strValue2.c_str(), strValue3.c_str(), strDataSource.c_str());
    if(!bFires)
        return;
    if(pElement->handleActionUpParentChain(strAction, bRight, nullptr))
        return;
    processAction(pElement, strAction, bHasDataSource ? strDataSource.c_str() : nullptr, iValueProperty, iValue2Property, iValue3Property, eButton);
}

} // namespace VeltoUI
