/*
 * Main-thread entry points for file and colour panels. Each checks for a backend and the calling
 * thread, then forwards the request. The file panel's result is normalised before it is returned.
 */
#include "Platform/Panels.h"

#include "Platform/EventLoop.h"

#include "VeltoCore/Logger.h"

namespace Platform
{

namespace
{
IBackend* panelsBackend(const char* pcsWhat)
{
    IBackend* pBackend = EventLoop::getBackend();
    if(!pBackend)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Panels: %s without a platform backend", pcsWhat);
        return nullptr;
    }
    if(!EventLoop::isMainThread())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Panels: %s is for the main thread only", pcsWhat);
        return nullptr;
    }
    return pBackend;
}
} // namespace

PanelResultType Panels::runFilePanel(const SPanelRequest& rRequest, std::vector<std::string>& rPaths)
{
    rPaths.clear();
    if(rRequest.myKind == PanelKindColor)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Panels: runFilePanel cannot show a colour panel");
        return PanelResultFailed;
    }
    IBackend* pBackend = panelsBackend("runFilePanel");
    if(!pBackend)
        return PanelResultFailed;
    PanelResultType eResult = pBackend->runFilePanel(rRequest, rPaths);
    // A chosen result with no paths is reported as cancelled, and any result other than chosen
    // leaves rPaths empty. A successful save panel keeps only its first path.
    if(eResult != PanelResultChosen || rPaths.empty())
    {
        rPaths.clear();
        if(eResult == PanelResultChosen)
            eResult = PanelResultCancelled;
    }
    else if(rRequest.myKind == PanelKindSave)
        rPaths.resize(1);
    return eResult;
}

bool Panels::showColorPanel(const SPanelRequest& rRequest, std::function<void(const SColorRGBA&)> fnChosen)
{
    IBackend* pBackend = panelsBackend("showColorPanel");
    if(!pBackend)
        return false;
    SPanelRequest request = rRequest;
    // The copy forces the colour kind, whatever the caller set.
    request.myKind = PanelKindColor;
    return pBackend->showColorPanel(request, std::move(fnChosen));
}

} // namespace Platform
