#pragma once
// The element class of elements whose type is a Python class: the base
// element's behaviour, plus calls to the Python object by method name for
// ticks (on_timer_tick(tick)), data updates (on_update()) and actions that
// travel up the parent chain (handle_action(source, action, data)).
// Instantiated for UIElement and UISplitterElement; a class's first direct
// base that names one of these chooses it.
//
// The Python object is the one registered under the element's mapping id;
// until the allocator links it (and after the element is deallocated) the
// hooks answer their defaults. A Python error in a hook is logged and the
// hook answers its default.

#include <string>

#include "BridgeElementBase.h"
#include "UI/UIElement.h"

namespace VeltoCore
{
class IBaseObject;
} // namespace VeltoCore

namespace PyVeltoUI
{

// The Python object of a bridge element with its registered native part,
// and the calls the template makes; kept out of the template so that the
// two instances share one body.
class BridgeElementCalls
{
public:
    // The registered Python object of the mapping id; null when none (the
    // interpreter lock must be held).
    static PyObject* findPyObject(const BridgeElementBase& rBridge);
    static void callOnTimerTick(const BridgeElementBase& rBridge, int64_t iTick);
    static void callOnUpdate(const BridgeElementBase& rBridge);
    // handle_action's answer; bDefault when there is no Python object, on
    // an error or for None.
    static bool callHandleAction(const BridgeElementBase& rBridge, const std::string& strAction, VeltoUI::UIElement* pSource,
                                 VeltoCore::IBaseObject* pData);
};

template<class Base>
class TBridgeUIElement : public Base, public BridgeElementBase
{
public:
    explicit TBridgeUIElement(VeltoUI::UIPlane* pPlane) : Base(pPlane) { }
    // Deallocated first, so that the Python object goes before the element.
    ~TBridgeUIElement() override
    {
        VeltoUI::IPlaneObject::onDeallocated();
        BridgeElementBase::deallocate();
    }

    static VeltoUI::UIElement* allocateSelf(VeltoUI::UIPlane* pPlane) { return new TBridgeUIElement(pPlane); }
    static const char* getTypeString() { return "TBridgeUIElement"; }

    void onDeallocated() override
    {
        VeltoUI::IPlaneObject::onDeallocated();
        BridgeElementBase::deallocate();
    }

    void onTimerTick(int64_t iTick) override
    {
        Base::onTimerTick(iTick);
        BridgeElementCalls::callOnTimerTick(*this, iTick);
    }

    void updateOwnData(VeltoUI::SUpdateInfo& rInfo) override
    {
        Base::updateOwnData(rInfo);
        BridgeElementCalls::callOnUpdate(*this);
    }

    // The script's answer first; when it does not take the action, the
    // base's own handling (a splitter's, say) still runs.
    bool handleAction(std::string& strAction, VeltoUI::UIElement* pSource, VeltoCore::IBaseObject* pData) override
    {
        if(BridgeElementCalls::callHandleAction(*this, strAction, pSource, pData))
            return true;
        return Base::handleAction(strAction, pSource, pData);
    }
};

} // namespace PyVeltoUI
