#pragma once
// The system clipboard, plain text only. Text goes in and comes out as the
// same bytes (UTF-8 for anything beyond ASCII); nothing is converted or
// dropped. Main thread only, like NSPasteboard.

#include <string>

namespace Platform
{

class Clipboard
{
public:
    // Whether the clipboard holds text (false without a backend).
    static bool hasText();
    // The clipboard's text; empty (and false) when it holds none.
    static bool getText(std::string& rText);
    // Replaces the clipboard's contents with the text. A null or empty text
    // empties it: hasText() then answers false and getText() gives "" and
    // false. False (logged) when the system refuses.
    static bool setText(const char* pcsText);
};

} // namespace Platform
