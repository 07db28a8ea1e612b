#pragma once
// Plain-text clipboard access for text fields and actions. Text is bytes:
// UTF-8 goes in and comes out unchanged.
//
// The system clipboard belongs to the main thread. Reads from another thread
// answer empty (logged); a write from another thread (an action run by the
// frame loop, say) is handed to the main thread and happens on its next pass.

#include <string>

namespace VeltoUI
{

class ClipboardManager
{
public:
    static bool getDoHaveTextInClipboard();
    // rText becomes the clipboard's text, or empty when it holds none.
    static void getClipboardText(std::string& rText);
    // A null or empty text empties the clipboard: afterwards
    // getDoHaveTextInClipboard() answers false and getClipboardText() gives "".
    static void setClipboardText(const char* pcsText);
};

} // namespace VeltoUI
