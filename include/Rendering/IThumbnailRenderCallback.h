#pragma once
// What receives a thumbnail rendered on a host thread: UI elements implement
// it. Called on the job's thread, under the global lock.

namespace VeltoUI
{

class IBaseImage;
class IThumbnailProvider;

class IThumbnailRenderCallback
{
public:
    virtual ~IThumbnailRenderCallback() = default;

    // The image stays the caller's: the receiver copies what it keeps.
    virtual void onThreadedThumbnailRenderFinished(const IBaseImage* pImage, IThumbnailProvider* pProvider, int iTargetId,
                                                   const char* pcsName) = 0;
};

} // namespace VeltoUI
