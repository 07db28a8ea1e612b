/*
 * A scoped guard for tests that touch the user's files. The constructor makes a unique folder with
 * mkdtemp and remembers whether the variable was already set, and the destructor deletes the
 * folder and puts the variable back. filePath, exists, read and write all resolve names against
 * that folder.
 */
#pragma once
// Points the user's files folder (VELTOUI_USER_DIR) at a fresh temporary
// folder for the lifetime of the object, then removes it and restores the
// previous value.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class AppTestUserFolder
{
public:
    AppTestUserFolder()
    {
        const char* pcsOld = std::getenv("VELTOUI_USER_DIR");
        myHadOld = pcsOld != nullptr;
        if(pcsOld)
            myOld = pcsOld;
        std::string strTemplate = (std::filesystem::temp_directory_path() / "veltoui-app-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer. On
        // failure the path stays empty and the variable is set to an empty string.
        char* pcsMade = mkdtemp(strTemplate.data());
        myPath = pcsMade ? pcsMade : "";
        setenv("VELTOUI_USER_DIR", myPath.c_str(), 1);
    }
    ~AppTestUserFolder()
    {
        // The error_code overload of remove_all reports failure through rError instead of throwing
        // from the destructor.
        std::error_code rError;
        if(!myPath.empty())
            std::filesystem::remove_all(myPath, rError);
        if(myHadOld)
            setenv("VELTOUI_USER_DIR", myOld.c_str(), 1);
        else
            unsetenv("VELTOUI_USER_DIR");
    }
    // Copies are deleted so two objects never remove the same folder or restore the variable
    // twice.
    AppTestUserFolder(const AppTestUserFolder&) = delete;
    AppTestUserFolder& operator=(const AppTestUserFolder&) = delete;

    std::string filePath(const char* pcsName) const { return myPath + "/" + pcsName; }
    bool exists(const char* pcsName) const { return std::filesystem::exists(filePath(pcsName)); }
    std::string read(const char* pcsName) const
    {
        // Binary mode keeps the bytes exactly as they are on disk.
        std::ifstream rIn(filePath(pcsName), std::ios::binary);
        std::ostringstream rText;
        rText << rIn.rdbuf();
        return rText.str();
    }
    void write(const char* pcsName, const std::string& strText) const
    {
        std::ofstream rOut(filePath(pcsName), std::ios::binary);
        rOut << strText;
    }
    const std::string& path() const { return myPath; }

private:
    std::string myPath;
    std::string myOld;
    bool myHadOld = false;
};
