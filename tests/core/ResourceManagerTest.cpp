#include "ResourceTestNames.h"

#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/TBaseValue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace VeltoCore;
using namespace ResourceTestNames;

namespace
{
// Collections registered the way the framework's vocabulary does it.
const SCollectionAdder g_managerTestUiAdder("ManagerTestUI", 901, CollectionRoleUI);
const SCollectionAdder g_managerTestGraphicsAdder("ManagerTestGraphics", 903, CollectionRoleGraphics);
// Read only by the test of an application without a data folder.
const SCollectionAdder g_managerTestNoFolderUiAdder("ManagerTestNoFolderUI", 904, CollectionRoleUI);
const SCollectionAdder g_managerTestNoFolderFontsAdder("ManagerTestNoFolderFonts", 905, CollectionRoleGeneric);

class ManagerTestFolder
{
public:
    ManagerTestFolder() : myPath(std::filesystem::temp_directory_path() / "velto_manager_test")
    {
        std::filesystem::create_directories(myPath);
    }
    ~ManagerTestFolder() { std::filesystem::remove_all(myPath); }
    std::string write(const char* pcsName, const char* pcsText) const
    {
        std::string strPath = (myPath / pcsName).string();
        EXPECT_TRUE(FileUtils::saveToFile(strPath.c_str(), pcsText, true));
        return strPath;
    }

private:
    std::filesystem::path myPath;
};
} // namespace

TEST(ResourceManager, RegisteredCollectionsHaveEntriesRolesAndLoadOnce)
{
    ResourceManager* pManager = ResourceManager::getInstance();
    ASSERT_EQ(pManager, ResourceManager::getInstance());
    ASSERT_NE(pManager->getCollection(901), nullptr);
    EXPECT_GT(pManager->getNumCollections(), 903);
    EXPECT_EQ(pManager->getCollection(-1), nullptr);
    EXPECT_EQ(pManager->getCollection(902), nullptr);
    EXPECT_EQ(pManager->getCollection(pManager->getNumCollections()), nullptr);
    EXPECT_STREQ(pManager->getCollectionName(901), "ManagerTestUI");
    std::vector<int> vecGraphics = pManager->getCollectionsForRole(CollectionRoleGraphics);
    EXPECT_NE(std::find(vecGraphics.begin(), vecGraphics.end(), 903), vecGraphics.end());
    EXPECT_EQ(std::find(vecGraphics.begin(), vecGraphics.end(), 901), vecGraphics.end());
    EXPECT_FALSE(pManager->ensureCollectionLoaded(902));

    ManagerTestFolder folder;
    std::string strPath = folder.write("ui.xml", "<button id='ok' PropertyWidth='10'/>");
    ASSERT_TRUE(pManager->setCollectionSource(901, strPath.c_str(), FileSourceFullPath));
    ASSERT_TRUE(pManager->ensureCollectionLoaded(901));
    TResourceCollection<int, int>* pCollection = pManager->getCollection(901);
    ASSERT_EQ(pCollection->getNumItems(), 1);

    // Loaded once: a changed file is read only after a reset.
    folder.write("ui.xml", "<button id='ok' PropertyWidth='20'/><button id='more'/>");
    EXPECT_TRUE(pManager->ensureCollectionLoaded(901));
    EXPECT_EQ(pCollection->getNumItems(), 1);
    pManager->resetAllContent();
    EXPECT_FALSE(pManager->getIsCollectionLoaded(901));
    EXPECT_TRUE(pManager->ensureCollectionLoaded(901));
    EXPECT_EQ(pCollection->getNumItems(), 2);

    // A missing file is reported once and the collection stays empty.
    pManager->setCollectionSource(901, (strPath + ".missing").c_str(), FileSourceFullPath);
    Logger::Capture capture;
    EXPECT_FALSE(pManager->ensureCollectionLoaded(901));
    EXPECT_FALSE(pManager->ensureCollectionLoaded(901));
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u);
    EXPECT_TRUE(capture.contains("ManagerTestUI"));
    EXPECT_EQ(pCollection->getNumItems(), 0);

    // A collection other than UI, such as textures, may not exist at all: an
    // info line that names the path.
    capture.clear();
    pManager->setCollectionSource(903, (strPath + ".none").c_str(), FileSourceFullPath);
    EXPECT_FALSE(pManager->ensureCollectionLoaded(903));
    EXPECT_TRUE(capture.linesAtLeast(LogLevelNotice).empty());
    EXPECT_TRUE(capture.contains("ManagerTestGraphics"));
    EXPECT_TRUE(capture.contains(strPath + ".none"));
}

TEST(ResourceManager, ResetKeepsDefinitionsAliveForElementsMadeFromThem)
{
    ResourceManager* pManager = ResourceManager::getInstance();
    ManagerTestFolder folder;
    std::string strPath = folder.write("defs.xml", "<_defaults for='panel' PropertyHeight='7'/>"
                                                   "<panel id='p' PropertyWidth='30'><panel id='inner' PropertyX='2'/></panel>");
    int iId = pManager->addCollection(strPath.c_str(), true, CollectionRoleUI, "images");
    EXPECT_GE(iId, 904);
    EXPECT_TRUE(pManager->getIsCollectionLoaded(iId));
    EXPECT_STREQ(pManager->getCollectionFolder(iId), "images");
    TResourceCollection<int, int>* pCollection = pManager->getCollection(iId);
    ASSERT_NE(pCollection, nullptr);

    std::unique_ptr<TResourceItem<int, int>> pElement(
        pCollection->createItemOfType<TResourceItem<int, int>, IBaseObject>("p", nullptr, nullptr, nullptr));
    ASSERT_NE(pElement, nullptr);
    pElement->removeProperty(g_iPropWidth);
    pElement->getChild(0)->removeProperty(g_iPropX);

    // The reset empties the collection; the element still reads through its
    // definition chain (the definitions and their defaults are retired, not
    // freed: ASan would report a read of freed memory).
    pManager->resetAllContent();
    EXPECT_EQ(pCollection->getNumItems(), 0);
    EXPECT_EQ(pElement->getNumProp(g_iPropWidth), 30.0f);
    EXPECT_EQ(pElement->getNumProp(g_iPropHeight), 7.0f);
    EXPECT_EQ(pElement->getChild(0)->getNumProp(g_iPropX), 2.0f);

    // The next use loads the file again: a fresh definition.
    folder.write("defs.xml", "<panel id='p' PropertyWidth='31'/>");
    ASSERT_TRUE(pManager->ensureCollectionLoaded(iId));
    EXPECT_NE(pCollection->getItemById("p"), pElement->getFallbackItem());
    EXPECT_EQ(pCollection->getItemById("p")->getNumProp(g_iPropWidth), 31.0f);
    pElement.reset();
}

// An application run by an interpreter has no data folder unless it names
// one: its registered collections are not looked for in the interpreter's
// folder, and nothing says a file is missing there. A collection it adds by
// a relative path is looked for in the current folder and reported.
TEST(ResourceManager, WithoutADataFolderRegisteredCollectionsAreNotLookedFor)
{
    ResourceManager* pManager = ResourceManager::getInstance();
    ManagerTestFolder folder;
    // The executable's folder has no such file: looked for there, it would
    // be reported missing at that path.
    const std::string strExeFolder = AppPaths::getFullAppPath();
    ASSERT_FALSE(FileUtils::doesFileExist("ManagerTestNoFolderFonts.xml", FileSourceAppData)) << strExeFolder;
    AppPaths::setIsExecutableFolderData(false);
    EXPECT_FALSE(AppPaths::getHasDataFolder());
    {
        Logger::Capture capture;
        EXPECT_FALSE(pManager->ensureCollectionLoaded(905));
        EXPECT_FALSE(capture.contains("no file for collection")) << ::testing::PrintToString(capture.lines());
        EXPECT_FALSE(capture.contains(strExeFolder)) << ::testing::PrintToString(capture.lines());
        EXPECT_TRUE(capture.linesAtLeast(LogLevelInfo).empty()) << ::testing::PrintToString(capture.lines());

        // A window's collection that cannot be read is still an error.
        EXPECT_FALSE(pManager->ensureCollectionLoaded(904));
        EXPECT_TRUE(capture.contains("collection 904 ('ManagerTestNoFolderUI') cannot be read: the application has no data folder"))
            << ::testing::PrintToString(capture.lines());
        EXPECT_FALSE(capture.contains(strExeFolder)) << ::testing::PrintToString(capture.lines());

        capture.clear();
        const int iAdded = pManager->addCollection("ManagerTestAdded.xml", true, CollectionRoleGeneric, nullptr);
        EXPECT_FALSE(pManager->getIsCollectionLoaded(iAdded));
        EXPECT_TRUE(capture.contains("no file for collection " + std::to_string(iAdded))) << ::testing::PrintToString(capture.lines());
        // ... where the script itself would look: in the current folder, not
        // in the interpreter's.
        const std::filesystem::path pathWasCurrent = std::filesystem::current_path();
        const std::string strHere = folder.write("ManagerTestHere.xml", "<font id='here' PropertyWidth='2'/>");
        std::filesystem::current_path(std::filesystem::path(strHere).parent_path());
        capture.clear();
        const int iHere = pManager->addCollection("ManagerTestHere.xml", true, CollectionRoleGeneric, nullptr);
        const int iMissing = pManager->addCollection("ManagerTestNotHere.xml", true, CollectionRoleGeneric, nullptr);
        std::filesystem::current_path(pathWasCurrent);
        EXPECT_TRUE(pManager->getIsCollectionLoaded(iHere)) << ::testing::PrintToString(capture.lines());
        EXPECT_FALSE(pManager->getIsCollectionLoaded(iMissing));
        const std::string strMissing = (std::filesystem::path(strHere).parent_path() / "ManagerTestNotHere.xml").string();
        EXPECT_TRUE(capture.contains(strMissing)) << ::testing::PrintToString(capture.lines());
    }
    // A data folder given at start-up is one again, and a full path is read
    // without any.
    setOverrideAppPathName(folder.write("x.xml", "<resources/>").c_str());
    EXPECT_TRUE(AppPaths::getHasDataFolder());
    setOverrideAppPathName(nullptr);
    EXPECT_FALSE(AppPaths::getHasDataFolder());
    const std::string strPath = folder.write("fonts.xml", "<font id='f' PropertyWidth='1'/>");
    const int iFull = pManager->addCollection(strPath.c_str(), true, CollectionRoleGeneric, nullptr);
    EXPECT_TRUE(pManager->getIsCollectionLoaded(iFull));
    AppPaths::setIsExecutableFolderData(true);
    EXPECT_TRUE(AppPaths::getHasDataFolder());
}

TEST(ResourceManager, DensitySuffixAndPaths)
{
    ResourceManager* pManager = ResourceManager::getInstance();
    std::string strSuffix = "unchanged";
    setScreenDensityFactor(1);
    pManager->getDensityFileSuffix(strSuffix);
    EXPECT_EQ(strSuffix, "");
    setScreenDensityFactor(2);
    pManager->getDensityFileSuffix(strSuffix);
    EXPECT_EQ(strSuffix, "@2x");
    resetScreenDensityFactor();
    pManager->getDensityFileSuffix(strSuffix);
    EXPECT_EQ(strSuffix, "");
    EXPECT_EQ(ResourceManager::getFullAppPath(), AppPaths::getFullAppPath());
    EXPECT_EQ(ResourceManager::getStandardDataPathPrefix(), AppPaths::getStandardDataPathPrefix());
}

TEST(TBaseValue, BoxesNumbersAndTextsWithoutOwningThem)
{
    const char* pcsText = "row";
    std::unique_ptr<IBaseObject> pBoxedText(new TBaseValue<const char*>(pcsText));
    std::unique_ptr<IBaseObject> pBoxedNumber(new TBaseValue<int>(7));
    auto* pText = dynamic_cast<TBaseValue<const char*>*>(pBoxedText.get());
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->getValue(), pcsText);
    EXPECT_EQ(dynamic_cast<TBaseValue<const char*>*>(pBoxedNumber.get()), nullptr);
    auto* pNumber = dynamic_cast<TBaseValue<int>*>(pBoxedNumber.get());
    ASSERT_NE(pNumber, nullptr);
    pNumber->setValue(8);
    EXPECT_EQ(pNumber->getValue(), 8);
}
