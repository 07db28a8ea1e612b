#pragma once
// A value of each GL context, for process-wide records of what lives in a
// context (texture names, what was handed to OpenGL): get() answers the
// value of the context current on the calling thread
// (Platform::GLCurrentContext), made with T's default constructor the first
// time. The values of destroyed contexts are dropped when a later get()
// meets another context.
//
// Render thread only (the thread that holds the toolkit's global lock): no
// lock of its own.

#include "Platform/GLCurrentContext.h"

#include <cstdint>
#include <unordered_map>

namespace VeltoUI
{

template<class T>
class TPerGLContext
{
public:
    T& get()
    {
        const uint64_t iContext = Platform::GLCurrentContext::getCurrent();
        if(myCurrent && iContext == myCurrentContext)
            return *myCurrent;
        dropDestroyed();
        // Nodes of the map stay where they are while others come and go.
        myCurrent = &myValues[iContext];
        myCurrentContext = iContext;
        return *myCurrent;
    }

    // How many contexts have a value, for tests.
    size_t getContextCount() const { return myValues.size(); }

private:
    void dropDestroyed()
    {
        const uint64_t iDestroyed = Platform::GLCurrentContext::getDestroyedCount();
        if(iDestroyed == myDestroyedSeen)
            return;
        myDestroyedSeen = iDestroyed;
        for(auto it = myValues.begin(); it != myValues.end();)
        {
            // A context the platform did not make is never destroyed by it.
            if(it->first != Platform::GLCurrentContext::NoContext && !Platform::GLCurrentContext::isAlive(it->first))
            {
                if(&it->second == myCurrent)
                    myCurrent = nullptr;
                it = myValues.erase(it);
            }
            else
                ++it;
        }
    }

    std::unordered_map<uint64_t, T> myValues;
    T* myCurrent = nullptr;
    uint64_t myCurrentContext = Platform::GLCurrentContext::NoContext;
    uint64_t myDestroyedSeen = 0;
};

} // namespace VeltoUI
