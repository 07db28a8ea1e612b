#pragma once
// A process-wide map from a 64-bit id to an object the map does not own: the
// links between Python objects and the native objects they stand for are
// kept by id in three of these (element objects, window objects and bridge
// elements by mapping id or window id), so that neither side points at the
// other. Adding under a negative id does nothing; adding under a present id
// replaces the pointer; removing a negative or absent id does nothing.
//
// A mutex guards the map: entries are added and removed by Python object
// destructors (interpreter lock held) and by element destructors (global
// lock held), which need not hold the same lock.

#include <map>
#include <mutex>

namespace PyVeltoUI
{

template<class T>
class PyObjectMap
{
public:
    // Made on first use, never freed.
    static PyObjectMap* getInstance()
    {
        static PyObjectMap* theInstance = new PyObjectMap();
        return theInstance;
    }

    void add(long long iId, T* pObject)
    {
        if(iId < 0)
            return;
        std::lock_guard<std::mutex> lock(myMutex);
        myObjects[iId] = pObject;
    }

    void remove(long long iId)
    {
        if(iId < 0)
            return;
        std::lock_guard<std::mutex> lock(myMutex);
        myObjects.erase(iId);
    }

    // Null when the id is absent.
    T* find(long long iId) const
    {
        std::lock_guard<std::mutex> lock(myMutex);
        auto it = myObjects.find(iId);
        return it == myObjects.end() ? nullptr : it->second;
    }

private:
    PyObjectMap() = default;

    mutable std::mutex myMutex;
    std::map<long long, T*> myObjects;
};

} // namespace PyVeltoUI
