// The creation parameters a Python window object gives its window.

#include <gtest/gtest.h>

#include "EmbeddedPython.h"
#include "PythonAPIWindow.h"

TEST(PythonWindowObject, CreationParametersKeepTheirDefaultsForEmptyTexts)
{
    getEmbeddedMainNamespace();
    struct SCase
    {
        const char* myTitle;
        int myWidth;
        int myHeight;
        const char* myLayer;
        const char* myExpectedTitle;
        const char* myExpectedLayer;
    };
    // Null or empty texts fall back to "VeltoUI Window" and "main", and the layer text "__none__"
    // also gives "main". Width and height, including 0 and -1, are copied as given.
    const SCase aCases[] = {
        {nullptr, 0, 0, "__none__", "VeltoUI Window", "main"},
        {"", -1, -1, "", "VeltoUI Window", "main"},
        {"Tools", 640, 480, "tools", "Tools", "tools"},
    };
    for(const SCase& rCase : aCases)
    {
        PythonAPI::Window window(nullptr, rCase.myTitle, rCase.myWidth, rCase.myHeight, rCase.myLayer);
        VeltoUI::SWindowParms parms;
        // The preset title proves that applyCreationParms writes the default title itself rather
        // than leaving the field alone.
        parms.myTitle = "overwritten";
        window.applyCreationParms(parms);
        EXPECT_EQ(parms.myTitle, rCase.myExpectedTitle);
        EXPECT_EQ(parms.myInitLayerToShow, rCase.myExpectedLayer);
        EXPECT_EQ(parms.myWidth, rCase.myWidth);
        EXPECT_EQ(parms.myHeight, rCase.myHeight);
        // The 800 x 600 minimum is the same in every row, whatever width and height were given.
        EXPECT_EQ(parms.myMinWidth, 800);
        EXPECT_EQ(parms.myMinHeight, 600);
        EXPECT_EQ(parms.myInitCollectionType, -1) << "no collection: an empty plane";
        EXPECT_EQ(window.getNativeWindow(), nullptr);
        EXPECT_TRUE(window.getPyObject().is_none());
    }
    // The constructor taking only a path leaves the size at -1 x -1 and adds the path as the
    // initial collection.
    PythonAPI::Window pathOnly("SomeCollection.xml");
    VeltoUI::SWindowParms parms;
    pathOnly.applyCreationParms(parms);
    EXPECT_EQ(parms.myWidth, -1);
    EXPECT_EQ(parms.myHeight, -1);
    EXPECT_GE(parms.myInitCollectionType, 0) << "the path was added as a collection";
}
