/*
 * Maps native element type indices to the names of the Python element object classes, and carries
 * out the operations specific to those classes. Each operation takes the tree lock and finds the
 * native element again from the object's window id and element id. It checks the type with
 * dynamic_cast and acts only when that succeeds. A gone or differently typed element therefore
 * yields -1, 0 or nothing instead of an error.
 */
#include "PythonAPIElementTypes.h"

#include "App/UiElemTypes.h"
#include "PythonLocks.h"
#include "StandardUI/UIProgressElement.h"
#include "StandardUI/UITableCellElement.h"
#include "StandardUI/UITableElement.h"

namespace PythonAPI
{

// There is one entry per type index in the enum's order, then a final null slot. An empty string
// sends the type to the generic class.
const char* const g_pcsUiElemToPythonTypesMap[VeltoUI::UiElemLastType + 1] = {
    "UIElement",         // static
    "",                  // button
    "UITableElement",    // table
    "",                  // horizontalTable
    "UITableCellElement", // tableCell
    "UIProgressElement", // progress
    "",                  // slider
    "",                  // zoomWindow
    "",                  // textField
    "",                  // expressionTextField
    "",                  // expressionEditTextField
    "",                  // multilineTextField
    "",                  // solidColor
    "",                  // checkbox
    "",                  // menu
    "UISplitterElement", // splitter
    "",                  // tabWindow
    "",                  // grid
    "",                  // fixedGrid
    "",                  // colorSwatch
    "",                  // imageDropdown
    "",                  // dropdown
    "",                  // dropdownTextPart
    "",                  // dropdownMenu
    "",                  // unitedNumeric
    "",                  // gradientEdit
    "",                  // roundSlider
    "",                  // roundProgress
    "",                  // popup
    "",                  // thumbnailGrid
    "",                  // histogram
    "",                  // curveEditor
    "",                  // slidingStopsEdit
    "",                  // colorList
    "",                  // richText
    "",                  // colorPalette
    "",                  // recentColorsPalette
    "",                  // colorPicker
    "",                  // user
    nullptr,
};

const char* getPythonClassNameForElemType(int iType)
{
    // Out-of-range indices and the final slot fall back to UIElement. For example, index 2 (table)
    // gives UITableElement, while index 1 (button) has an empty entry and gives UIElement.
    if(iType < 0 || iType >= VeltoUI::UiElemLastType)
        return "UIElement";
    const char* pcsName = g_pcsUiElemToPythonTypesMap[iType];
    // Both null and empty entries give UIElement.
    return pcsName && *pcsName ? pcsName : "UIElement";
}

namespace
{
VeltoUI::UIProgressElement* pythonApiFindProgress(const UIElement& rObject)
{
    // Null when the element is gone or is not a progress bar.
    return dynamic_cast<VeltoUI::UIProgressElement*>(rObject.getNativeElement());
}
VeltoUI::UITableCellElement* pythonApiFindCell(const UIElement& rObject)
{
    // Null when the element is gone or is not a table cell.
    return dynamic_cast<VeltoUI::UITableCellElement*>(rObject.getNativeElement());
}
} // namespace

void UITableElement::selectRow(int iRow)
{
    // The lookup and the use of the returned pointer happen under one tree lock, as in every
    // operation in this file.
    PyVeltoUI::PythonTreeLockGuard lock;
    if(auto* pTable = dynamic_cast<VeltoUI::UITableElement*>(getNativeElement()))
    {
        pTable->selectRow(iRow, true);
        // Activity is marked only when the element really is a table; otherwise nothing is marked.
        markScriptChange();
    }
}

int UITableCellElement::getCol()
{
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UITableCellElement* pCell = pythonApiFindCell(*this);
    // -1 for both a gone element and one that is not a cell, so the caller cannot tell these
    // apart.
    return pCell ? pCell->getCol() : -1;
}

int UITableCellElement::getRow()
{
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UITableCellElement* pCell = pythonApiFindCell(*this);
    return pCell ? pCell->getRow() : -1;
}

void UIProgressElement::setMinProgress(float fValue)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    // Unlike selectRow, the progress setters mark no activity.
    if(VeltoUI::UIProgressElement* pBar = pythonApiFindProgress(*this))
        pBar->setMinProgress(fValue);
}

void UIProgressElement::setMaxProgress(float fValue)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    if(VeltoUI::UIProgressElement* pBar = pythonApiFindProgress(*this))
        pBar->setMaxProgress(fValue);
}

void UIProgressElement::setProgress(float fValue)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    if(VeltoUI::UIProgressElement* pBar = pythonApiFindProgress(*this))
        pBar->setProgress(fValue);
}

float UIProgressElement::getProgress()
{
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIProgressElement* pBar = pythonApiFindProgress(*this);
    // 0.0f whenever the bar cannot be found, which is indistinguishable from a stored 0.
    return pBar ? pBar->getProgress() : 0.0f;
}

} // namespace PythonAPI
