#pragma once
// The element class of elements whose type is a Python class: the base
// element's behaviour, plus calls to the Python object by method name for
// ticks (on_timer_tick(tick)), data updates (on_update()) and actions that
// travel up the parent chain (handle_action(source, action, data)).
// Instantiated for UIElement and UISplitterElement; a class's first direct
// base that names one of these chooses it.
//
// Every bridge element implements the table and grid provider interfaces,
// but provides only when its Python class has TableCellInfoProvider
// (GridCellInfoProvider) as a direct base: get_num_rows(table),
// get_num_columns(table), update_cell(cell), on_post_create_rows(table),
// get_num_total_cells(grid). Any other bridge element is passed over by a
// table or grid looking for its provider, which then finds the one above.
//
// The Python object is the one registered under the element's mapping id;
// until the allocator links it (and after the element is deallocated) the
// hooks answer their defaults. A Python error in a hook is logged and the
// hook answers its default.

#include <string>

#include "BridgeElementBase.h"
#include "StandardUI/IGridCellInfoProvider.h"
#include "StandardUI/ITableCellInfoProvider.h"
#include "StandardUI/UIGrid.h"
#include "StandardUI/UITableCellElement.h"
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
    // A provider method called with the element object of pArgument. With
    // bMustFindElement the bridge element must still be found by its window
    // and element id. The answer: the Python result as an int; iDefault
    // when the Python side is absent or answers None; iOnError after a
    // Python error or a result that is no int (logged).
    static int callProviderInt(const BridgeElementBase& rBridge, const char* pcsMethod, VeltoUI::UIElement* pArgument, bool bMustFindElement,
                               int iDefault, int iOnError);
    // The same for a method whose result is not used; the bridge element
    // must be found.
    static void callProvider(const BridgeElementBase& rBridge, const char* pcsMethod, VeltoUI::UIElement* pArgument);
};

template<class Base>
class TBridgeUIElement : public Base, public BridgeElementBase, public VeltoUI::ITableCellInfoProvider, public VeltoUI::IGridCellInfoProvider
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

    // ---- Tables and grids --------------------------------------------------
    bool getIsProvidingCellInfo() const override { return getIsTableProvider(); }
    bool getIsProvidingGridCells() const override { return getIsGridProvider(); }

    // -1 (the table's own counts) unless the class provides; a Python error
    // leaves the table empty.
    int getNumRows(VeltoUI::UIElement* pTable) override
    {
        return getIsTableProvider() ? BridgeElementCalls::callProviderInt(*this, "get_num_rows", pTable, false, -1, 0) : -1;
    }
    int getNumColumns(VeltoUI::UIElement* pTable) override
    {
        return getIsTableProvider() ? BridgeElementCalls::callProviderInt(*this, "get_num_columns", pTable, false, -1, -1) : -1;
    }
    void updateCell(VeltoUI::UITableCellElement* pCell) override
    {
        if(getIsTableProvider())
            BridgeElementCalls::callProvider(*this, "update_cell", pCell);
    }
    void onPostCreateRows(VeltoUI::UITableElement* pTable) override
    {
        if(getIsTableProvider())
            BridgeElementCalls::callProvider(*this, "on_post_create_rows", pTable);
    }
    // 1 unless the class provides; a Python error leaves the grid empty.
    int getNumTotalCells(VeltoUI::UIGrid* pGrid) override
    {
        return getIsGridProvider() ? BridgeElementCalls::callProviderInt(*this, "get_num_total_cells", pGrid, true, 1, 0) : 1;
    }
};

} // namespace PyVeltoUI
