#pragma once
// The example's pages. A page is a layer of the example's UI collection
// whose top-level elements carry PropertyExclusiveGroup "pages", so that
// showing one page hides the others. The row of page buttons ("pageRow",
// radio buttons of one group) shows a page per button: each button's
// PropertyActionValue names its layer. The pages are read from the
// collection: FirstPage, then the others in the order of their first
// top-level element's id (the collection's order); the first of them is the
// page the example opens on unless it is asked for another (ExampleOptions,
// --page).

#include <string>
#include <vector>

namespace VeltoUI
{
class UIPlane;
}

namespace VeltoExample
{

class ExamplePages
{
public:
    static constexpr const char* PageGroup = "pages";
    static constexpr const char* PageRowId = "pageRow";
    // The page of panels, frames, text and shapes, which the note and the
    // shapes card belong to.
    static constexpr const char* FirstPage = "main";

    // The page layers of the loaded UI collection; empty when it is not
    // loaded or has none.
    static std::vector<std::string> getPageLayers();
    // "main, values" for messages.
    static std::string listPages(const std::vector<std::string>& vecPages);
    // Shows the page and pushes its button (releasing the others); a page
    // without a button is logged and shown all the same.
    static void showPage(VeltoUI::UIPlane& rPlane, const std::string& strPage);
};

} // namespace VeltoExample
