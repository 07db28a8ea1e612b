#pragma once
// One laid-out piece of a rich text: a line of text, or an element embedded
// by the id of its definition.

#include <string>

namespace VeltoUI
{

class UIElement;

struct SRichObject
{
    enum
    {
        TypeText = 0,
        TypeElement = 1,
    };

    // The line's text (text pieces only).
    std::string text;
    int type = TypeText;
    // Text: the line's left and top; element: its centre. Relative to the
    // content origin.
    float x = 0.0f;
    float y = 0.0f;
    // Owned by the rich text element (not a child in the element tree).
    UIElement* element = nullptr;
};

} // namespace VeltoUI
