#pragma once
// Walks the entries of a menu and of its submenus (UIMenuElement::
// iterateOverMenuItems).

namespace VeltoUI
{

struct SMenuEntry;
class UIMenuElement;

class IMenuVisitor
{
public:
    virtual ~IMenuVisitor() = default;
    virtual void visit(SMenuEntry* pEntry, UIMenuElement* pMenu, int iIndex) = 0;
};

} // namespace VeltoUI
