#pragma once
// The common base of the objects handed around as the source or data of an
// action or an event, and of the owner given to pooled objects. It only
// fixes a virtual destructor, so that such an object can be deleted through
// this base and identified with dynamic_cast.

namespace VeltoCore
{

class IBaseObject
{
public:
    IBaseObject() = default;
    IBaseObject(const IBaseObject&) = default;
    IBaseObject& operator=(const IBaseObject&) = default;
    virtual ~IBaseObject();
};

} // namespace VeltoCore
