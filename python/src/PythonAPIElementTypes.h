#pragma once
// The element object classes for elements of particular types, and the
// table that chooses an element object's Python class by the element's type
// index. They add only the operations of their controls to UIElement.

#include "PythonAPIUIElement.h"

namespace PythonAPI
{

// One entry per element type index (UiElemType); empty entries mean
// "UIElement".
extern const char* const g_pcsUiElemToPythonTypesMap[];
// The Python class name for a type index ("UIElement" for the others).
const char* getPythonClassNameForElemType(int iType);

class UISplitterElement : public UIElement
{
public:
    using UIElement::UIElement;
    const char* getPythonClassName() const override { return "UISplitterElement"; }
};

class UITableElement : public UIElement
{
public:
    using UIElement::UIElement;
    const char* getPythonClassName() const override { return "UITableElement"; }

    // Selects the row alone, as a click would (the table's selection actions
    // follow). Nothing when the element is gone, is not a table or has no
    // such row.
    void selectRow(int iRow);
};

class UITableCellElement : public UIElement
{
public:
    using UIElement::UIElement;
    const char* getPythonClassName() const override { return "UITableCellElement"; }

    // The cell's place in its table; -1 when the element is gone or is not
    // a table cell.
    int getCol();
    int getRow();
};

class UIProgressElement : public UIElement
{
public:
    using UIElement::UIElement;
    const char* getPythonClassName() const override { return "UIProgressElement"; }

    // Nothing when the element is gone or is not a progress bar.
    void setMinProgress(float fValue);
    void setMaxProgress(float fValue);
    void setProgress(float fValue);
    // The value setProgress stored; 0 when the element is gone or is not a
    // progress bar.
    float getProgress();
};

} // namespace PythonAPI
