/*
 * Tests FormatsManager through a subclass whose populateFormats supplies fixed entries. The
 * manager is expected to stop at an end entry (empty extension, flags -1), so the tif entry after
 * it is ignored unless the end entry is left out. Lists are filtered by flags: in these tests 0x20
 * selects the open formats and 0x1 the save formats, and the native extension doc can be excluded
 * on request. Path checks match extensions case-insensitively on the path side but take entry
 * extensions as written.
 */
#include <gtest/gtest.h>

#include <memory>

#include "App/Application.h"
#include "App/FormatsManager.h"
#include "App/PropertyRegistry.h"
#include "AppTestUserFolder.h"

using namespace VeltoUI;

// A format of the test application: extension, flags and a description item.
class FormatsTestEntry : public IFormatEntry
{
public:
    // The description is stored as a string property of a resource item, which the manager reads
    // back through getDescriptionItem.
    FormatsTestEntry(const char* pcsExtension, int iFlags, const char* pcsDescription) : myExtension(pcsExtension), myFlags(iFlags)
    {
        myDescription.setStringProp(PropertyDescription, pcsDescription);
    }
    const char* getExtension() const override { return myExtension.c_str(); }
    const VeltoCore::TResourceItem<int, int>* getDescriptionItem() const override { return &myDescription; }
    int getFlags() const override { return myFlags; }

private:
    std::string myExtension;
    int myFlags;
    VeltoCore::TResourceItem<int, int> myDescription;
};

// png (open and save), jpg (open), doc (save, native), then the end entry.
class FormatsTestManager : public FormatsManager
{
public:
    explicit FormatsTestManager(bool bWithEndEntry = true)
    {
        myEntries.push_back(std::make_unique<FormatsTestEntry>("png", 0x21, "PNG Image"));
        myEntries.push_back(std::make_unique<FormatsTestEntry>("jpg", 0x20, "JPEG Image"));
        myEntries.push_back(std::make_unique<FormatsTestEntry>("doc", 0x1, "Document"));
        if(bWithEndEntry)
            myEntries.push_back(std::make_unique<FormatsTestEntry>("", -1, ""));
        // Past the end entry: never offered.
        myEntries.push_back(std::make_unique<FormatsTestEntry>("tif", 0x21, "TIFF"));
    }
    // Counts its calls so a test can check that the manager keeps the list instead of asking for
    // it again.
    void populateFormats(std::vector<IFormatEntry*>& rFormats) override
    {
        myPopulateCalls++;
        for(auto& pEntry : myEntries)
            rFormats.push_back(pEntry.get());
    }
    const char* getNativeExtension() override { return "doc"; }

    int myPopulateCalls = 0;

private:
    std::vector<std::unique_ptr<FormatsTestEntry>> myEntries;
};

TEST(FormatsManager, ExtensionAndDescriptionLists)
{
    FormatsTestManager rManager;
    // Starts non-empty to show that each call replaces the output rather than appending to it.
    std::vector<std::string> vecOut{"stale"};
    rManager.getExtensionsList(false, 0x20, vecOut, false);
    EXPECT_EQ(vecOut, (std::vector<std::string>{"png", "jpg"}));
    rManager.getExtensionsList(false, 0x1, vecOut, false);
    EXPECT_EQ(vecOut, (std::vector<std::string>{"png", "doc"}));
    // A last argument of true drops the native format: doc goes, png stays.
    rManager.getExtensionsList(false, 0x1, vecOut, true);
    EXPECT_EQ(vecOut, (std::vector<std::string>{"png"}));
    // A first argument of true lists each entry twice; for descriptions the second copy is
    // lower-cased, as the next check shows.
    rManager.getExtensionsList(true, 0x20, vecOut, false);
    EXPECT_EQ(vecOut, (std::vector<std::string>{"png", "png", "jpg", "jpg"}));
    rManager.getDescriptionsList(true, 0x20, vecOut, false);
    EXPECT_EQ(vecOut, (std::vector<std::string>{"PNG Image", "png image", "JPEG Image", "jpeg image"}));
    EXPECT_EQ(rManager.myPopulateCalls, 1) << "the list is filled once";

    std::vector<std::string> vecExtensions, vecDescriptions;
    // Here the save filters leave out the native doc, leaving only png.
    Application::getSaveDialogFilters(&rManager, true, vecExtensions, vecDescriptions);
    EXPECT_EQ(vecExtensions, (std::vector<std::string>{"png"}));
    EXPECT_EQ(vecDescriptions, (std::vector<std::string>{"PNG Image"}));
    Application::getOpenDialogFilters(&rManager, vecExtensions, vecDescriptions);
    EXPECT_EQ(vecExtensions, (std::vector<std::string>{"png", "jpg"}));
    EXPECT_EQ(vecDescriptions, (std::vector<std::string>{"PNG Image", "JPEG Image"}));
}

TEST(FormatsManager, FilterIndexAndOpenChecks)
{
    FormatsTestManager rManager;
    // The expected index is the 1-based position in the filtered list: jpg is second among the
    // open formats (png, jpg), and doc is second among the save formats (png, doc). Upper case in
    // the path still matches. An unknown extension expects 1, an empty or null path 0.
    EXPECT_EQ(rManager.getFilterIndexFromPath("/a/b/photo.JPG", false), 2);
    EXPECT_EQ(rManager.getFilterIndexFromPath("/a/b/photo.tif", false), 1);
    EXPECT_EQ(rManager.getFilterIndexFromPath("", false), 0);
    EXPECT_EQ(rManager.getFilterIndexFromPath(nullptr, true), 0);
    EXPECT_EQ(rManager.getFilterIndexFromPath("x.doc", true), 2);

    EXPECT_TRUE(rManager.canOpenFile("/x/IMAGE.PNG"));
    // doc is a save-only format, so it cannot be opened.
    EXPECT_FALSE(rManager.canOpenFile("/x/report.doc"));
    EXPECT_FALSE(rManager.canOpenFile("/x/scan.tif")) << "entries after the end entry do not count";
    EXPECT_FALSE(rManager.canOpenFile(nullptr));

    std::vector<std::string> vecPaths{"a.doc", "b.png", "c.txt", "d.jpg"};
    // Keeps only paths whose extension is an open format, in their original order.
    rManager.reduceToSupportedOpenTypes(vecPaths);
    EXPECT_EQ(vecPaths, (std::vector<std::string>{"b.png", "d.jpg"}));

    EXPECT_TRUE(rManager.getIsNativeFormat("DOC"));
    EXPECT_FALSE(rManager.getIsNativeFormat("png"));
    EXPECT_FALSE(rManager.getIsNativeFormat(nullptr));
}

TEST(FormatsManager, UpperCaseEntryIsComparedAsWritten)
{
    // A local manager with a single upper-case entry and no end entry.
    class UpperCaseManager : public FormatsManager
    {
    public:
        void populateFormats(std::vector<IFormatEntry*>& rFormats) override { rFormats.push_back(&myEntry); }
        const char* getNativeExtension() override { return "png"; }
        FormatsTestEntry myEntry{"PNG", 0x20, "PNG"};
    };
    UpperCaseManager rManager;
    // The path's extension is matched in lower case but the entry is not, so an entry written as
    // PNG matches neither spelling.
    EXPECT_FALSE(rManager.canOpenFile("a.PNG"));
    EXPECT_FALSE(rManager.canOpenFile("a.png"));
    EXPECT_EQ(rManager.getAllFormats().size(), 1u) << "a list without an end entry ends with the list";
}

TEST(FormatsManager, FoldersCountOnlyWhenAllowed)
{
    AppTestUserFolder rFolder;
    // Passing false leaves out the end entry, so the tif entry counts as an open format.
    FormatsTestManager rManager(false);
    std::vector<std::string> vecPaths{rFolder.path()};
    // The path names a real folder, which counts as openable only when the second argument allows
    // folders.
    EXPECT_FALSE(rManager.canOpenAnyFileFrom(vecPaths, false));
    EXPECT_TRUE(rManager.canOpenAnyFileFrom(vecPaths, true));
    vecPaths = {"x.txt", "y.jpg"};
    // One supported file in the list is enough.
    EXPECT_TRUE(rManager.canOpenAnyFileFrom(vecPaths, false));
    EXPECT_TRUE(rManager.canOpenFile("z.tif")) << "without an end entry every entry counts";
}
