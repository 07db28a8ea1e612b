#pragma once
// An event handed to the main-thread queue (EventManager::sendMainThreadEvent):
// a type and up to three values. The queue runs execute on the main window's
// next tick and then deletes the event. Subclasses do the work in execute.

#include "VeltoCore/TResourceProperty.h"

namespace VeltoUI
{

class StandaloneEvent
{
public:
    using Value = VeltoCore::TResourceProperty<int, int>;

    // All values empty.
    explicit StandaloneEvent(int iType);
    // Value 1 as text (a null text stores the empty text).
    StandaloneEvent(int iType, const char* pcsValue1);
    // Value 1 as text; values 2 and 3 as text when not null, else empty.
    StandaloneEvent(int iType, const char* pcsValue1, const char* pcsValue2, const char* pcsValue3);
    virtual ~StandaloneEvent() = default;
    StandaloneEvent(const StandaloneEvent&) = delete;
    StandaloneEvent& operator=(const StandaloneEvent&) = delete;

    // Runs on the frame-loop thread under the global lock. Does nothing here.
    virtual void execute() { }

    int getType() const { return myType; }
    const Value& getValue1() const { return myValue1; }
    const Value& getValue2() const { return myValue2; }
    const Value& getValue3() const { return myValue3; }

    // The value's text when it holds text; null when it is empty or holds
    // anything else.
    static const char* getTextOrNull(const Value& rValue);

protected:
    int myType;
    Value myValue1;
    Value myValue2;
    Value myValue3;
};

} // namespace VeltoUI
