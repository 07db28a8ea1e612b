// Fuzzes the user's own files: the bytes become settings.txt,
// shortcuts.txt or startup_settings.txt (by the first byte) in a private
// user folder and are loaded as the application does at start. Nothing may
// crash, and a file that does not load is kept unchanged.

#include "App/KeyManager.h"
#include "App/SettingsCollection.h"
#include "VeltoCore/Logger.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string g_strUserFuzzFolder;

std::string userFuzzRead(const std::string& strPath)
{
    std::ifstream rIn(strPath, std::ios::binary);
    std::ostringstream rText;
    rText << rIn.rdbuf();
    return rText.str();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VeltoCore::Logger::setSink([](int, std::string_view) {});
    char acTemplate[] = "/tmp/velto-fuzz-user-XXXXXX";
    const char* pcsMade = mkdtemp(acTemplate);
    g_strUserFuzzFolder = pcsMade ? pcsMade : "/tmp";
    setenv("VELTOUI_USER_DIR", g_strUserFuzzFolder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    if(iSize == 0)
        return 0;
    static const char* const aFiles[] = { "settings.txt", "shortcuts.txt", "startup_settings.txt" };
    int iFile = pData[0] % 3;
    std::string strText(reinterpret_cast<const char*>(pData + 1), iSize - 1);
    std::string strPath = g_strUserFuzzFolder + "/" + aFiles[iFile];
    {
        std::ofstream rOut(strPath, std::ios::binary | std::ios::trunc);
        rOut << strText;
    }
    bool bLoaded = false;
    if(iFile == 0)
    {
        VeltoUI::SettingsCollection* pSettings = VeltoUI::SettingsCollection::getInstance();
        bLoaded = pSettings->reload();
        pSettings->save();
    }
    else if(iFile == 1)
    {
        VeltoUI::KeyManager* pKeys = VeltoUI::KeyManager::getInstance();
        pKeys->loadDefaults();
        bLoaded = pKeys->load(nullptr) && !pKeys->getIsFileProtected();
        pKeys->mapKey('z', true, false, false);
        pKeys->save(nullptr);
    }
    else
    {
        VeltoUI::SettingsCollection::unloadStartupSettings();
        VeltoUI::SettingsCollection::getStartupSettings();
        VeltoUI::SettingsCollection::saveStartupSettings();
        bLoaded = true;
    }
    // A file that did not load is never written over.
    if(!bLoaded && userFuzzRead(strPath) != strText)
        std::abort();
    std::remove(strPath.c_str());
    return 0;
}
