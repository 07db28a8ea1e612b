#pragma once
// The window's cursor manager on this platform: shows the shapes of the
// cursor stack as system cursors or as the application's cursor images
// ("cursors" folder, density suffix on the folder name, PNG files). Each
// shape's cursor object is made on first use and kept as long as the
// manager. Main thread only.

#include <memory>

#include "App/ICursorManager.h"
#include "Platform/Cursor.h"

namespace VeltoUI
{

// How one CursorType is shown: a system cursor, or an image with its hot
// spot in design units.
struct SCursorShape
{
    bool myIsImage = false;
    Platform::SystemCursorType mySystemType = Platform::SystemCursorArrow;
    const char* myImageName = nullptr;
    int myHotX = 0;
    int myHotY = 0;
};

class MacCursorManager : public ICursorManager
{
public:
    static constexpr int NumCursors = 17;

    // Pushes the arrow.
    MacCursorManager();
    ~MacCursorManager() override;

    // Nothing for CursorNoChange or a value outside the table. Otherwise makes
    // the shape's cursor when it has none yet, then shows it.
    void setCursor(CursorType eType) override;

    // The table entry of a shape (0..16); null outside.
    static const SCursorShape* getShape(CursorType eType);
    // The cursor object made for a shape; null before it is first shown.
    const Platform::Cursor* getCachedCursor(CursorType eType) const;

private:
    bool makeCursor(CursorType eType, Platform::Cursor& rCursor);

    std::unique_ptr<Platform::Cursor> myCursors[NumCursors];
};

} // namespace VeltoUI
