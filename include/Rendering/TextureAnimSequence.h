#pragma once
// One named image as the drawing code sees it: a single picture, an
// animation of numbered frame files, or an atlas (one image cut into a grid
// of equal frames). It owns the OpenGL texture names of its frames, loads
// its image files on first use, answers which texture and texture
// coordinates a frame has, and carries the drawing attributes of its
// definition (blend mode, render stage, real content size, nine-slice corner
// size, alpha-test flags, subtile map).
//
// Sequences are made and registered only by a window's TextureManager, which
// holds one reference per animation id that uses the sequence; release()
// destroys it with the last reference. Textures marked unloadable are given
// back to OpenGL when they have not been used for 900 ticks of application
// clock 0 and load again on their next use.
//
// Frames: the frame count is (last frame - first frame) / frame step + 1, or
// 0 when the last frame lies before the first (such a sequence has no frame
// textures and answers texture 0). An atlas has one texture; any other
// sequence one per frame, frame k read from the file "<file name><first
// frame + k * step as four digits>.png" when it has several frames, or
// "<file name>.png" when it has one.
//
// Image files are searched with makeImagePath and decoded by
// Platform::ImageDecoder into premultiplied RGBA8. An unreadable image (logged
// by the decoder) leaves its texture without an image and the file size 0 by
// 0; the sequence still counts as loaded.
//
// Render thread only (the current OpenGL context is used); no lock of its own.

#include "Rendering/BlendModeType.h"

#include "VeltoCore/SUVSet.h"
#include "VeltoCore/TResourceItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VeltoUI
{

class TextureAnimSequence
{
public:
    // iFirstFrame and iFrameStep are at least 1 (the texture manager makes
    // sure). Frame width and height both above 0 make an atlas. From the
    // definition item (through its fallback chain) come the two alpha-test
    // flags and the subtile map; without one they are false and none. A
    // folder that is empty or "__none__" means the standard graphics folder.
    TextureAnimSequence(const char* pcsAnimId, const char* pcsFileName, int iFirstFrame, int iLastFrame, int iFrameStep,
                        float fFrameWidth, float fFrameHeight, bool bNonPng, BlendModeType eBlendMode,
                        bool bResampleNearest, int iRenderStage, bool bUnloadable,
                        const VeltoCore::TResourceItem<int, int>* pDefinition, const char* pcsFolder);
    // Deletes the textures when they are loaded (the window's context must be
    // current; without a current context the call reaches nothing).
    ~TextureAnimSequence();
    TextureAnimSequence(const TextureAnimSequence&) = delete;
    TextureAnimSequence& operator=(const TextureAnimSequence&) = delete;

    // ---- Reference counting

    void addRef() { myRefCount++; }
    // Drops one reference; the sequence destroys itself when the count was 1
    // or less.
    void release();
    int getRefCount() const { return myRefCount; }

    // ---- Sizes and attributes

    void setRealImageDims(int iWidth, int iHeight);
    void getRealImageDims(int& rWidth, int& rHeight) const;
    void setCornerSize(int iWidth, int iHeight);
    void getCornerSize(int& rWidth, int& rHeight) const;
    // The size of the image file last loaded (0 before the first load and
    // after a failed one).
    int getFileWidth() const { return myFileWidth; }
    int getFileHeight() const { return myFileHeight; }
    // The frame size of an atlas, else the file size.
    float getWidth() const;
    float getHeight() const;
    bool isTextureAnAtlas() const { return myFrameWidth > 0.0f && myFrameHeight > 0.0f; }
    bool getIsTextureUnloadable() const { return myIsUnloadable; }
    int getRenderStage() const { return myRenderStage; }
    BlendModeType getBlendMode() const { return myBlendMode; }
    void setBlendMode(BlendModeType eMode) { myBlendMode = eMode; }
    bool getDisableAlphaTest() const { return myDisableAlphaTest; }
    bool getForceAlphaTest() const { return myForceAlphaTest; }
    bool getIsNonPng() const { return myIsNonPng; }
    bool getResampleNearest() const { return myResampleNearest; }
    // The subtile map row by row, with its width and height; null (0 by 0)
    // when the definition has none.
    const int* getSubtileMap(int& rWidth, int& rHeight) const;
    const std::string& getAnimId() const { return myAnimId; }
    // "path:line" of the definition item the sequence was made from, for log
    // lines; "" without one, or when it was not read from a file.
    const std::string& getSourceLocation() const { return mySourceLocation; }
    const std::string& getFileName() const { return myFileName; }
    const std::string& getFolder() const { return myFolder; }
    int getFirstFrame() const { return myFirstFrame; }
    int getFrameStep() const { return myFrameStep; }
    int getFrameCount() const { return myFrameCount; }
    int getTextureCount() const { return myTextureCount; }

    // ---- Frames

    // The file name of a frame: file name + (first frame + offset) as four
    // digits + ".png" (walk, first frame 1, offset 4: "walk0005.png").
    void getName(int iFrameOffset, std::string& rOut) const;
    // getName of int(frame count * progress) * frame step.
    void getNameFromProgress(float fProgress, std::string& rOut) const;
    // The texture of a frame and its coordinates. An atlas answers its one
    // texture with the frame's cell: column = index mod columns, row = index
    // div columns (not clamped: rows past the image give coordinates past 1;
    // the flag byte is left alone). An atlas image narrower than one frame
    // counts as one column; one of width or height 0 (not loaded) gives the
    // coordinates (0, 0, 0, 0). Any other sequence clamps the index to its
    // frames and answers (0, 0, 1, 1) with the flag byte cleared; 0 when it
    // has no frames.
    unsigned int getFrame(int iFrameIndex, VeltoCore::SUVSet& rCoordsOut) const;
    // getFrame of int(frame count * progress).
    unsigned int getFrameFromProgress(float fProgress, VeltoCore::SUVSet& rCoordsOut) const;

    // The image file of a name (without extension): in the folder (or the
    // application's graphics folder without one) with the density suffix,
    // then without it; the first that exists gives "<folder><suffix>/<name>.png".
    // When none exists, the name itself.
    static void makeImagePath(const char* pcsName, int iFrameNumber, bool bFlag, const char* pcsFolder,
                              std::string& rOut);

    // ---- Loading

    bool isLoaded() const { return myIsLoaded; }
    // A number no other load in the process had: it changes with every load
    // (0 before the first), so copies of the pixels can tell that they are
    // out of date.
    uint64_t getLoadSerial() const { return myLoadSerial; }
    // Generates the texture names, reads every image file, and marks the
    // sequence loaded and used. Nothing when already loaded. Frame files
    // are searched on the first load only: the frames found missing then
    // are logged in one line and skipped by later loads (an unloadable
    // texture loads again after each unload), so they draw nothing.
    void ensureLoaded();
    // Deletes the textures (one glDeleteTextures over all of them) and
    // clears the loaded flag; nothing when not loaded.
    void unloadTexture();
    // Decodes the image file into the texture (bound, level 0, RGBA8,
    // premultiplied; nearest or linear filters) and stores its size as the
    // file size. An unreadable file gives 0 by 0 and uploads nothing.
    // Returns the texture name.
    unsigned int initGLTexture(const char* pcsPath, unsigned int iTexture, bool bNearest);

    // ---- Use and unloading

    // Remembers the current tick of application clock 0 as the last use.
    void markUsed();
    int64_t getLastUse() const { return myLastUse; }
    // Loaded, unloadable, used, and last used more than 900 ticks ago.
    bool shouldUnload() const;
    // Loaded, unloadable, used, and last used more than 2 ticks ago.
    bool shouldDoEmergencyUnload() const;

    // The OpenGL names of the textures (for tests and diagnostics).
    const std::vector<unsigned int>& getTextureNames() const { return myTextureNames; }

private:
    static int64_t readClock0();
    // The frame loop of ensureLoaded for a sequence of one file per frame.
    void loadFrameFiles();
    // int(frame count * progress), within 0..100000 (0 for NaN).
    int frameIndexOf(float fProgress) const;
    // The image file of the name (makeImagePath, or the name itself when it
    // is a file) into the texture; a name without a file is logged with the
    // paths looked at and leaves the texture empty (0 by 0).
    void loadImageInto(const std::string& strName, unsigned int iTexture);

    int myFileWidth = 0;
    int myFileHeight = 0;
    std::string myFileName;
    int myRefCount = 0;
    std::string myAnimId;
    std::string myFolder;
    std::string mySourceLocation;
    int myRenderStage = 2;
    bool myIsUnloadable = false;
    bool myIsNonPng = false;
    bool myResampleNearest = false;
    BlendModeType myBlendMode = BlendModeNotSet;
    int myRealWidth = 0;
    int myRealHeight = 0;
    int myCornerWidth = 0;
    int myCornerHeight = 0;
    float myFrameWidth = -1.0f;
    float myFrameHeight = -1.0f;
    bool myIsLoaded = false;
    uint64_t myLoadSerial = 0;
    int64_t myLastUse = 0;
    bool myDisableAlphaTest = false;
    bool myForceAlphaTest = false;
    int myFrameStep = 1;
    int myFirstFrame = 1;
    int myFrameCount = 0;
    int myTextureCount = 0;
    int mySubtileMapWidth = 0;
    int mySubtileMapHeight = 0;
    std::vector<int> mySubtileMap;
    std::vector<unsigned int> myTextureNames;
    // One flag per texture, set by the first load: its file was not found.
    std::vector<bool> myMissingFrames;
    bool myHasSearchedFrames = false;
};

} // namespace VeltoUI
