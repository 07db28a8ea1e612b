#pragma once
// A composite control that decides whether the identifiers of its children
// (which name it as their target) leave those children enabled.

namespace VeltoUI
{

class UIElement;

class IUIElementIdentifierCallback
{
public:
    virtual ~IUIElementIdentifierCallback() = default;
    virtual bool getIsChildIdentifierEnabled(UIElement* /*pChild*/) { return true; }
};

} // namespace VeltoUI
