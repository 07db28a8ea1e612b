// Frees, when the tests are done, the process singletons that hold resource
// items. The toolkit keeps them until the process ends, but resource values
// store their heap pointers in 4-byte words where LeakSanitizer does not look
// for pointers, so their contents would be reported as leaked at exit.
#include <gtest/gtest.h>

#include "App/KeyManager.h"
#include "App/SettingsCollection.h"

namespace
{
class AppTestEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        delete VeltoUI::KeyManager::getInstance();
        delete VeltoUI::SettingsCollection::getInstance();
        VeltoUI::SettingsCollection::unloadStartupSettings();
    }
};

const ::testing::Environment* const g_pAppTestEnvironment = ::testing::AddGlobalTestEnvironment(new AppTestEnvironment());
} // namespace
