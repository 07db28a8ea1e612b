// Empties, when the tests are done, the collections the tests loaded (the
// curve definitions). The resource manager keeps them until the process ends,
// but resource values store their heap pointers in 4-byte words where
// LeakSanitizer does not look for pointers, so their contents would be
// reported as leaked at exit.
#include <gtest/gtest.h>

#include "VeltoCore/ResourceManager.h"

namespace
{
class AnimationTestEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { VeltoCore::ResourceManager::getInstance()->resetAllContent(); }
};

const ::testing::Environment* const g_pAnimationTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new AnimationTestEnvironment());
} // namespace
