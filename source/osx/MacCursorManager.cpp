/*
 * Gives each CursorType a native cursor and shows it. A fixed table gives each type either a
 * system cursor kind or a PNG name with a hot spot. setCursor builds a type's cursor on first use
 * through makeCursor, keeps it in myCursors, and shows it when valid. Image cursors that fail to
 * load fall back to the system arrow.
 */
#include "osx/MacCursorManager.h"

#include "Platform/ImageDecoder.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// Builds a table row that names a system cursor; the image fields stay empty and are never read,
// because makeCursor checks myIsImage first.
constexpr SCursorShape cursorSystemShape(Platform::SystemCursorType eType)
{
    return SCursorShape{false, eType, nullptr, 0, 0};
}

// Builds a table row for a PNG cursor; the arrow in the system field is not used for these rows,
// since the fallback in makeCursor names the arrow itself.
constexpr SCursorShape cursorImageShape(const char* pcsName, int iHotX, int iHotY)
{
    return SCursorShape{true, Platform::SystemCursorArrow, pcsName, iHotX, iHotY};
}

// Indexed by CursorType 0..16.
constexpr SCursorShape g_cursorShapes[MacCursorManager::NumCursors] = {
    cursorSystemShape(Platform::SystemCursorArrow),           // 0 arrow
    cursorSystemShape(Platform::SystemCursorArrow),           // 1 wait
    cursorSystemShape(Platform::SystemCursorResizeLeftRight), // 2
    cursorSystemShape(Platform::SystemCursorResizeUpDown),    // 3
    cursorSystemShape(Platform::SystemCursorArrow),           // 4 forbidden
    cursorSystemShape(Platform::SystemCursorCrosshair),       // 5
    cursorSystemShape(Platform::SystemCursorIBeam),           // 6
    cursorImageShape("cursor_eyedropper", 2, 19),             // 7
    cursorImageShape("cursor_pan", 10, 12),                   // 8
    cursorImageShape("cursor_fill", 1, 18),                   // 9
    cursorImageShape("cursor_target", 15, 15),                // 10
    cursorImageShape("cursor_mwand", 2, 1),                   // 11
    cursorImageShape("cursor_zoom", 1, 1),                    // 12
    cursorSystemShape(Platform::SystemCursorPointingHand),    // 13
    cursorSystemShape(Platform::SystemCursorPointingHand),    // 14
    cursorSystemShape(Platform::SystemCursorPointingHand),    // 15
    cursorSystemShape(Platform::SystemCursorPointingHand),    // 16
};
} // namespace

MacCursorManager::MacCursorManager()
{
    // The base pushed the arrow as the bottom entry; show it now that the
    // native call can be reached.
    setCursor(CursorArrow);
}

MacCursorManager::~MacCursorManager() = default;

// Returns null for any value outside 0..NumCursors-1, so callers can use it as the range check
// before indexing.
const SCursorShape* MacCursorManager::getShape(CursorType eType)
{
    if(eType < 0 || eType >= NumCursors)
        return nullptr;
    return &g_cursorShapes[eType];
}

// Returns null for an out-of-range type and also for a type whose cursor setCursor has not built
// yet.
const Platform::Cursor* MacCursorManager::getCachedCursor(CursorType eType) const
{
    if(eType < 0 || eType >= NumCursors)
        return nullptr;
    return myCursors[eType].get();
}

// The range check here guards both myCursors and makeCursor, which indexes the table without
// checking.
void MacCursorManager::setCursor(CursorType eType)
{
    if(!getShape(eType))
        return;
    std::unique_ptr<Platform::Cursor>& rCursor = myCursors[eType];
    // The cursor is built once per type. If makeCursor fails, the invalid cursor stays cached and
    // later calls only skip showing it.
    if(!rCursor)
    {
        rCursor = std::make_unique<Platform::Cursor>();
        makeCursor(eType, *rCursor);
    }
    if(rCursor->isValid())
        rCursor->show();
}

// The caller must pass a type in range, because the table is indexed directly.
bool MacCursorManager::makeCursor(CursorType eType, Platform::Cursor& rCursor)
{
    const SCursorShape& rShape = g_cursorShapes[eType];
    if(!rShape.myIsImage)
        return rCursor.createSystem(rShape.mySystemType);

    const std::string strFileName = std::string(rShape.myImageName) + ".png";
    std::string strPath;
    // The path built with the flag set is tried first. The path built with it cleared is used only
    // when no file exists at the first one.
    getCursorFilePath(strFileName.c_str(), true, strPath);
    if(!VeltoCore::FileUtils::doesFileExist(strPath))
        getCursorFilePath(strFileName.c_str(), false, strPath);

    Platform::SImageRGBA image;
    if(Platform::ImageDecoder::decodeFile(strPath.c_str(), image))
    {
        // Hot spots are given in points and scaled by the density factor. For example,
        // cursor_eyedropper (2, 19) at factor 2 gets its hot spot at (4, 38).
        const int iDensity = VeltoCore::getScreenDensityScalingFactor(-1);
        if(rCursor.createImage(image, rShape.myHotX * iDensity, rShape.myHotY * iDensity, true))
            return true;
    }
    // A missing or broken image must not leave the pointer invisible over the
    // element that asked for it: the arrow stands in.
    VeltoCore::Logger::log(3, "Cursor image %s could not be used (expected a PNG file); showing the arrow instead\n", strPath.c_str());
    return rCursor.createSystem(Platform::SystemCursorArrow);
}

} // namespace VeltoUI
