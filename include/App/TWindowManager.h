#pragma once
// The process-wide registry of windows by 64-bit id, with the main window
// (the last one created as main) and the current window (the one the user
// activated last). The registry and its windows draw their ids from one
// counter: the registry, created first, takes 1, so the first window gets 2.
// Ids are never reused. The registry never deletes a window unless asked to.
//
// T must offer setWindowId(long long), which the registry calls once when the
// window registers.
//
// All changes run on the main thread under the global lock; lookups from the
// frame-loop thread run under the same lock.

#include "Basic/GlobalIdGeneratorInternal.h"
#include "VeltoCore/IdMapContainer.h"

namespace VeltoUI
{

template <class T>
class TWindowManager : public VeltoCore::IdMapContainer<T>, public GlobalIdGeneratorInternal<TWindowManager<T>>
{
public:
    // Made on first use. The first call must come from one thread before any
    // other thread uses the registry.
    static TWindowManager* getInstance()
    {
        if(!theInstance)
            theInstance = new TWindowManager();
        return theInstance;
    }

    ~TWindowManager() override = default;

    // Gives the window the next id and enters it. A main window replaces any
    // earlier main window. Null is ignored.
    void onWindowCreated(T* pWindow, bool bIsMainWindow)
    {
        if(!pWindow)
            return;
        if(bIsMainWindow)
            myMainWindow = pWindow;
        long long iId = GlobalIdGeneratorInternal<TWindowManager<T>>::generateNewId();
        pWindow->setWindowId(iId);
        this->myObjects[iId] = pWindow;
    }

    // Forgets the window: the main and current fields are cleared when they
    // point to it, and its entry is removed. With bDeleteWindow a registered
    // window is then deleted; a window that is not registered is never
    // deleted here. Null is ignored.
    void onWindowDestroyed(T* pWindow, bool bDeleteWindow)
    {
        if(!pWindow)
            return;
        if(myMainWindow == pWindow)
            myMainWindow = nullptr;
        if(myCurrentWindow == pWindow)
            myCurrentWindow = nullptr;
        for(auto it = this->myObjects.begin(); it != this->myObjects.end(); ++it)
        {
            if(it->second != pWindow)
                continue;
            this->myObjects.erase(it);
            if(bDeleteWindow)
                delete pWindow;
            return;
        }
    }

    // Null when the window of that id is gone (or never existed).
    T* getWindowById(long long iId) const { return this->findById(iId); }

    T* getMainWindow() const { return myMainWindow; }
    T* getCurrentWindow() const { return myCurrentWindow; }
    // The window the user activated last; null clears it.
    void setCurrentWindow(T* pWindow) { myCurrentWindow = pWindow; }

private:
    TWindowManager() = default;

    T* myMainWindow = nullptr;
    T* myCurrentWindow = nullptr;

    static inline TWindowManager* theInstance = nullptr;
};

} // namespace VeltoUI
