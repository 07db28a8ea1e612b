/*
 * Forwards clipboard text queries and changes to the active platform backend, and refuses any call
 * made without a backend or off the main thread.
 */
#include "Platform/Clipboard.h"

#include "Platform/EventLoop.h"

#include "VeltoCore/Logger.h"

namespace Platform
{

namespace
{
// Logs and returns null both when no backend is active and when called off the main thread.
IBackend* clipboardBackend(const char* pcsWhat)
{
    IBackend* pBackend = EventLoop::getBackend();
    if(!pBackend)
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Clipboard: %s without a platform backend", pcsWhat);
    else if(!EventLoop::isMainThread())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Clipboard: %s is for the main thread only", pcsWhat);
        return nullptr;
    }
    return pBackend;
}
} // namespace

bool Clipboard::hasText()
{
    IBackend* pBackend = clipboardBackend("hasText");
    return pBackend && pBackend->hasClipboardText();
}

bool Clipboard::getText(std::string& rText)
{
    // rText is cleared before the call and again on failure, so a failed call never leaves partial
    // or older text.
    rText.clear();
    IBackend* pBackend = clipboardBackend("getText");
    if(!pBackend || !pBackend->getClipboardText(rText))
    {
        rText.clear();
        return false;
    }
    return true;
}

bool Clipboard::setText(const char* pcsText)
{
    IBackend* pBackend = clipboardBackend("setText");
    // A null pointer is passed on as an empty string.
    return pBackend && pBackend->setClipboardText(pcsText ? pcsText : "");
}

} // namespace Platform
