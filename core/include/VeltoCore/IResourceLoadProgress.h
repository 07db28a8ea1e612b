#pragma once
// Hears how far a collection load has come; a host can drive a progress bar
// with it. Called on the loading thread, once per top-level item filed.

namespace VeltoCore
{

class IResourceLoadProgress
{
public:
    virtual ~IResourceLoadProgress() = default;
    // iDone items of iTotal are in the collection.
    virtual void onItemLoaded(int iDone, int iTotal) = 0;
};

} // namespace VeltoCore
