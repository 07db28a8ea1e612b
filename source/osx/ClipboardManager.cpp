#include "osx/ClipboardManager.h"

#include "Platform/Clipboard.h"
#include "Platform/EventLoop.h"

namespace VeltoUI
{

bool ClipboardManager::getDoHaveTextInClipboard()
{
    return Platform::Clipboard::hasText();
}

void ClipboardManager::getClipboardText(std::string& rText)
{
    if(!Platform::Clipboard::getText(rText))
        rText.clear();
}

void ClipboardManager::setClipboardText(const char* pcsText)
{
    if(Platform::EventLoop::isMainThread())
    {
        Platform::Clipboard::setText(pcsText);
        return;
    }
    // The posted task owns its copy: the caller's buffer may be gone by then.
    const bool bIsNull = (pcsText == nullptr);
    std::string strText = pcsText ? pcsText : "";
    Platform::EventLoop::post([bIsNull, strText] { Platform::Clipboard::setText(bIsNull ? nullptr : strText.c_str()); });
}

} // namespace VeltoUI
