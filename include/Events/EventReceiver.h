#pragma once
// Something that listens to broadcast events. Usually a further base of a
// control, which registers and unregisters itself with the EventManager.

namespace VeltoCore
{
class IBaseObject;
}

namespace VeltoUI
{

class EventReceiver
{
public:
    virtual ~EventReceiver() = default;
    // Called on the sender's thread. May send further events and may register
    // or unregister receivers (itself included).
    virtual void receiveEvent(int iEventId, VeltoCore::IBaseObject* pSource) = 0;
};

} // namespace VeltoUI
