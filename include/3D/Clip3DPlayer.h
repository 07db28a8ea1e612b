#pragma once
// Plays clips of one 3D object by name, each as a progress from 0 to 1 on
// clock 1, and answers which clip and progress to show. Up to two playing
// clips are kept inline without allocation; more move to a vector.
//
// The object must outlive the player. The thread that ticks.

#include "3D/SPlayingClipInfo.h"

#include <memory>
#include <vector>

namespace VeltoUI
{

class CachedObject3D;

class Clip3DPlayer
{
public:
    Clip3DPlayer();
    ~Clip3DPlayer();
    Clip3DPlayer(const Clip3DPlayer&) = delete;
    Clip3DPlayer& operator=(const Clip3DPlayer&) = delete;

    // Sets the object and stops playing.
    void init(CachedObject3D* pObject);
    // Plays the clip over its duration times the factor, looping or once;
    // play false pauses the whole player. A name the object does not hold
    // (or no object) adds nothing and changes nothing; it is logged.
    void addClip(const char* pcsName, bool bLoop, bool bPlay, float fDurationFactor);
    // Reads the progress of playing clips and drops those that ended
    // (looping clips never end). Nothing while paused.
    void onTimerTick();

    int getNumPlaying() const;
    // 0 when nothing plays, else the first playing clip's.
    int getClipIndex() const;
    float getProgress() const;
    void pause() { myIsPaused = true; }
    void unpause() { myIsPaused = false; }
    bool getIsPaused() const { return myIsPaused; }
    // True when no playing clip is animating (also when nothing plays).
    bool getReachedCycleEnd() const;
    // Every playing clip starts again from 0.
    void resetToBeginning();
    // Every playing clip drops its frames, then nothing plays.
    void deallocateAllPlaying();
    // Unpaused, nothing playing.
    void clearPlaying();

private:
    void startProgress(SPlayingClipInfo& rInfo, int iAnimOverAction);

    bool myIsPaused = false;
    bool myHasFewClips = true;
    SPlayingClipInfo mySlots[2];
    int myNumSlots = 0;
    std::unique_ptr<std::vector<SPlayingClipInfo>> myMoreClips;
    CachedObject3D* myObject = nullptr;
};

} // namespace VeltoUI
