#pragma once
// The element allocator the module installs. Types whose names a script
// registered (register_uielement) are made from the Python class of that
// name in __main__: the class is called without arguments, and a native
// bridge element (TBridgeUIElement) is made by the bridge allocator for the
// first direct base of the class it knows ("UIElement" or
// "UISplitterElement"; "UIElement" otherwise). The two are linked by a new
// mapping id (1, 2, ... per process, never reused). Every other type is made
// by the ordinary allocator (the base part), so registered names win over
// built-in ones.
//
// A Python error while an element is made, a class call that answers None
// and an object that is not an element object make no element: the error is
// logged and the answer is null (the plane then logs the item it could not
// make).

#include <mutex>
#include <set>
#include <string>

#include "UI/UIAllocator.h"

namespace PyVeltoUI
{

class PyUIAllocator : public VeltoUI::UIAllocator
{
public:
    // Made on first use; the application owns it once installed.
    static PyUIAllocator* getInstance();

    void registerCustomUIPythonConstructor(const char* pcsClassName);
    bool getIsPythonClassName(const char* pcsName) const;
    VeltoCore::TResourceItem<int, int>* allocateNewItem(const VeltoCore::TResourceItem<int, int>* pDefinition, VeltoCore::IBaseObject* pOwner,
                                                        const char* pcsNodeName) override;
    // The allocator of the bridge element classes.
    VeltoUI::UIAllocator& getBridgeAllocator() { return myBridgeAllocator; }
    long long getLastMappingId() const { return myLastMappingId; }

private:
    PyUIAllocator() = default;
    VeltoCore::TResourceItem<int, int>* allocatePythonElement(const char* pcsTypeName, const VeltoCore::TResourceItem<int, int>* pDefinition,
                                                               VeltoCore::IBaseObject* pOwner, const char* pcsNodeName);

    mutable std::mutex myNamesMutex; // myPythonClassNames
    std::set<std::string> myPythonClassNames;
    long long myLastMappingId = 0;
    VeltoUI::UIAllocator myBridgeAllocator;

    static PyUIAllocator* theInstance;
};

} // namespace PyVeltoUI
