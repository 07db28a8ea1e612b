/*
 * Answers the build's VELTOUI_VERSION_STRING.
 */
#include "App/Version.h"

namespace VeltoUI
{
const char* getVersionString()
{
    return VELTOUI_VERSION_STRING;
}
} // namespace VeltoUI
