#pragma once
// The toolkit's version, as built.

namespace VeltoUI
{
// "major.minor.patch" of the library the program runs against.
const char* getVersionString();
} // namespace VeltoUI
