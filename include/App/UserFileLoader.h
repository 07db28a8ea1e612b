#pragma once
// Loads the user's own files (settings, shortcuts) and tells a file that is
// missing from one that is there but did not load completely. The toolkit
// writes these files back, so a file that failed to load, even in part, must
// be kept rather than overwritten with defaults.

#include "VeltoCore/AppPaths.h"
#include "VeltoCore/TResourceCollection.h"

namespace VeltoUI
{

enum UserFileLoadType : int
{
    // No such file.
    UserFileMissing = 0,
    // Loaded with no fault reported.
    UserFileLoaded = 1,
    // There, but unreadable, not well-formed, or loaded with faults (each
    // fault is logged with the file and line by the loader).
    UserFileFaulty = 2,
};

class UserFileLoader
{
public:
    // Loads the file into the collection (replacing its contents). The
    // loader's log lines are passed on unchanged, in order, once the load is
    // done; a warning or error among them makes the file faulty.
    template <class K, class KS>
    static UserFileLoadType loadCollection(VeltoCore::TResourceCollection<K, KS>& rCollection, const char* pcsPath, VeltoCore::FileSourceType eSource);
};

} // namespace VeltoUI
