#pragma once
// Boxes one value as an IBaseObject, so that a number or a text can travel as
// the data object of an action or an event. A boxed text is not owned: the
// box keeps the pointer only, and the text must outlive the box.

#include "VeltoCore/IBaseObject.h"

namespace VeltoCore
{

template<class T>
class TBaseValue : public IBaseObject
{
public:
    explicit TBaseValue(T value) : myValue(value) { }

    T getValue() const { return myValue; }
    void setValue(T value) { myValue = value; }

private:
    T myValue;
};

} // namespace VeltoCore
