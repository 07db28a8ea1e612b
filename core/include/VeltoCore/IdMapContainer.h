#pragma once
// Objects by 64-bit id, walked in ascending id order. The container refers to
// its objects; it never deletes them.

#include <map>

namespace VeltoCore
{

template <class T>
class IdMapContainer
{
public:
    IdMapContainer() = default;
    virtual ~IdMapContainer() = default;
    IdMapContainer(const IdMapContainer&) = delete;
    IdMapContainer& operator=(const IdMapContainer&) = delete;

    using IdMap = std::map<long long, T*>;

    // Null when no object is registered under the id.
    T* findById(long long iId) const
    {
        auto it = myObjects.find(iId);
        return it == myObjects.end() ? nullptr : it->second;
    }
    int getNumObjects() const { return (int)myObjects.size(); }
    // Ascending ids. Copy the map before calling code that may register or
    // unregister objects while walking it.
    const IdMap& getObjects() const { return myObjects; }

protected:
    IdMap myObjects;
};

} // namespace VeltoCore
