#include "App/UserFileLoader.h"

#include <mutex>
#include <string>
#include <vector>

#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"

namespace VeltoUI
{

namespace
{
// Holds back the log lines of one load so that they can be counted, then
// passes them on. Lines logged by other threads meanwhile are held back too
// and passed on in order with the rest.
class UserFileLoaderLogCounter
{
public:
    UserFileLoaderLogCounter()
    {
        myPrevious = VeltoCore::Logger::setSink([this](int iLevel, std::string_view svLine) {
            std::lock_guard<std::mutex> rGuard(myMutex);
            myLines.push_back({iLevel, std::string(svLine)});
        });
    }
    // Restores the previous sink, passes the held lines on and answers how
    // many were warnings or errors.
    int finish()
    {
        VeltoCore::Logger::setSink(std::move(myPrevious));
        std::vector<std::pair<int, std::string>> vecLines;
        {
            std::lock_guard<std::mutex> rGuard(myMutex);
            vecLines.swap(myLines);
        }
        int iFaults = 0;
        for(const auto& rLine : vecLines)
        {
            if(rLine.first >= VeltoCore::LogLevelWarning)
                iFaults++;
            VeltoCore::Logger::log(rLine.first, "%s", rLine.second.c_str());
        }
        return iFaults;
    }

private:
    VeltoCore::Logger::Sink myPrevious;
    std::mutex myMutex;
    std::vector<std::pair<int, std::string>> myLines;
};
} // namespace

template <class K, class KS>
UserFileLoadType UserFileLoader::loadCollection(VeltoCore::TResourceCollection<K, KS>& rCollection, const char* pcsPath, VeltoCore::FileSourceType eSource)
{
    if(!VeltoCore::FileUtils::doesFileExist(pcsPath, eSource))
        return UserFileMissing;
    UserFileLoaderLogCounter rCounter;
    bool bLoaded = rCollection.loadFromFile(pcsPath, eSource, nullptr, false);
    int iFaults = rCounter.finish();
    if(!bLoaded || iFaults > 0)
        return UserFileFaulty;
    return UserFileLoaded;
}

template UserFileLoadType UserFileLoader::loadCollection<int, int>(VeltoCore::TResourceCollection<int, int>&, const char*, VeltoCore::FileSourceType);
template UserFileLoadType UserFileLoader::loadCollection<const char*, VeltoCore::SString>(VeltoCore::TResourceCollection<const char*, VeltoCore::SString>&, const char*,
                                                                                          VeltoCore::FileSourceType);

} // namespace VeltoUI
