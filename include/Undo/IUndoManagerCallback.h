#pragma once
// The host's choice of the undo manager that records a change.

namespace VeltoCore
{
class IBaseObject;
}

namespace VeltoUI
{

class UndoManager;
class Window;

class IUndoManagerCallback
{
public:
    virtual ~IUndoManagerCallback() = default;
    // The manager for a change made by pObject in pWindow (either may be
    // null); null when the change is not to be recorded.
    virtual UndoManager* getUndoManager(VeltoCore::IBaseObject* pObject, Window* pWindow) = 0;
};

} // namespace VeltoUI
