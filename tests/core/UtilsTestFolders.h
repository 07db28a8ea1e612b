#pragma once
// Fresh temporary folders for tests that touch the file system, and a scoped
// override of the user's files folder, so that no test writes to the real home.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class UtilsTestFolder
{
public:
    UtilsTestFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "veltoui-test-XXXXXX").string();
        std::vector<char> vecName(strTemplate.begin(), strTemplate.end());
        vecName.push_back('\0');
        const char* pcsMade = mkdtemp(vecName.data());
        EXPECT_NE(pcsMade, nullptr) << "cannot create a temporary folder";
        myPath = pcsMade ? pcsMade : "";
    }
    ~UtilsTestFolder()
    {
        std::error_code ec;
        if(!myPath.empty())
            std::filesystem::remove_all(myPath, ec);
    }
    UtilsTestFolder(const UtilsTestFolder&) = delete;
    UtilsTestFolder& operator=(const UtilsTestFolder&) = delete;

    // The folder, without a trailing '/'.
    const std::string& path() const { return myPath; }
    std::string operator/(const std::string& strName) const { return myPath + "/" + strName; }

private:
    std::string myPath;
};

// Points VELTOUI_USER_DIR at a fresh temporary folder while it lives.
class UtilsTestUserDir
{
public:
    UtilsTestUserDir()
    {
        if(const char* pcsOld = std::getenv("VELTOUI_USER_DIR"))
            myOld = pcsOld;
        myUserPath = myFolder / "user";
        setenv("VELTOUI_USER_DIR", myUserPath.c_str(), 1);
    }
    ~UtilsTestUserDir()
    {
        if(myOld)
            setenv("VELTOUI_USER_DIR", myOld->c_str(), 1);
        else
            unsetenv("VELTOUI_USER_DIR");
    }
    UtilsTestUserDir(const UtilsTestUserDir&) = delete;
    UtilsTestUserDir& operator=(const UtilsTestUserDir&) = delete;

    // The user's files folder (not created), without a trailing '/'.
    const std::string& path() const { return myUserPath; }

private:
    UtilsTestFolder myFolder;
    std::string myUserPath;
    std::optional<std::string> myOld;
};
