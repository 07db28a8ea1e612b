// Playing clips of a 3D object over the tick clocks.

#include "3D/Clip3DPlayer.h"

#include "3D/CachedClip3D.h"
#include "3D/CachedObject3D.h"
#include "Animation/AnimOverActionType.h"
#include "App/Application.h"

#include "VeltoCore/Logger.h"

#include <algorithm>

namespace VeltoUI
{

Clip3DPlayer::Clip3DPlayer()
{
    // Starts with no clip playing, not paused, and in the two-slot mode that every other method
    // checks through myHasFewClips.
    clearPlaying();
}

Clip3DPlayer::~Clip3DPlayer()
{
    clearPlaying();
}

void Clip3DPlayer::init(CachedObject3D* pObject)
{
    myObject = pObject;
    // Whatever was playing for a previous object is dropped, since its clip indices would not fit
    // the new object.
    clearPlaying();
}

// The progress runs from 0 to 1 on the pausable clock over the clip's duration scaled by the
// factor; a 2-second clip with factor 0.5 takes 1 second, and a missing clip gives a duration of
// 0.
void Clip3DPlayer::startProgress(SPlayingClipInfo& rInfo, int iAnimOverAction)
{
    float fDuration = rInfo.myClip ? rInfo.myClip->getDuration() * rInfo.myDurationFactor : 0.0f;
    rInfo.myProgressAnim.setAnimation(0.0f, 1.0f, fDuration, ClockPausable, iAnimOverAction, nullptr, 0.0f);
}

void Clip3DPlayer::addClip(const char* pcsName, bool bLoop, bool bPlay, float fDurationFactor)
{
    int iIndex = 0;
    // findClip fills iIndex with the clip's position in the object; the index is kept so
    // getClipIndex can report it later.
    CachedClip3D* pClip = myObject ? myObject->findClip(pcsName, &iIndex) : nullptr;
    if(!pClip)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "3D clip player of '%s': expected a clip named '%s'; nothing is played",
                               myObject ? myObject->getName().c_str() : "(no object)", pcsName ? pcsName : "");
        return;
    }
    // The pause flag belongs to the whole player, so adding a clip with bPlay false also halts the
    // clips already playing.
    myIsPaused = !bPlay;
    SPlayingClipInfo info;
    info.myClip = pClip;
    info.myClipIndex = iIndex;
    info.myProgress = 0.0f;
    info.myDurationFactor = fDurationFactor;
    // A looping clip keeps animating; any other clip stops at 1 and is removed by the next
    // unpaused tick.
    startProgress(info, bLoop ? aoaLoop : aoaNone);
    // Up to two clips live in the fixed slots without any allocation.
    if(myHasFewClips && myNumSlots < 2)
    {
        mySlots[myNumSlots++] = info;
        return;
    }
    // On the third clip both slots move into the vector in order and the player switches to vector
    // mode, so the vector then holds slot 0, slot 1 and the new clip.
    if(myHasFewClips)
    {
        if(!myMoreClips)
            myMoreClips = std::make_unique<std::vector<SPlayingClipInfo>>();
        myMoreClips->push_back(mySlots[0]);
        myMoreClips->push_back(mySlots[1]);
        myNumSlots = 0;
        myHasFewClips = false;
    }
    // In vector mode myMoreClips is never null here, because the switch above created it.
    myMoreClips->push_back(info);
}

void Clip3DPlayer::onTimerTick()
{
    // While paused neither the stored progress nor the list of playing clips changes.
    if(myIsPaused)
        return;
    if(myHasFewClips)
    {
        bool abFinished[2] = { false, false };
        // Each slot's progress is copied out of its animation before finished clips are dropped;
        // abFinished has two entries because there are at most two slots.
        for(int i = myNumSlots - 1; i >= 0; i--)
        {
            mySlots[i].myProgress = mySlots[i].myProgressAnim.getValue();
            abFinished[i] = !mySlots[i].myProgressAnim.getIsAnimating();
        }
        // Running clips are shifted down in order: with slot 0 finished and slot 1 running, slot 1
        // moves to slot 0 and the count becomes 1.
        int iKept = 0;
        for(int i = 0; i < myNumSlots; i++)
        {
            if(abFinished[i])
                continue;
            if(iKept != i)
                mySlots[iKept] = mySlots[i];
            iKept++;
        }
        myNumSlots = iKept;
        return;
    }
    std::vector<SPlayingClipInfo>& rClips = *myMoreClips;
    // Finished clips are removed in one pass; the order of the remaining clips is kept.
    rClips.erase(std::remove_if(rClips.begin(), rClips.end(),
                                [](const SPlayingClipInfo& rInfo) { return !rInfo.myProgressAnim.getIsAnimating(); }),
                 rClips.end());
    // Only when one or no clip remains does the player go back to the slots; with two left it
    // stays in vector mode. The vector is emptied but kept for reuse.
    if(rClips.size() <= 1)
    {
        myNumSlots = static_cast<int>(rClips.size());
        if(myNumSlots == 1)
            mySlots[0] = rClips[0];
        rClips.clear();
        myHasFewClips = true;
    }
}

int Clip3DPlayer::getNumPlaying() const
{
    return myHasFewClips ? myNumSlots : static_cast<int>(myMoreClips->size());
}

// The first playing clip stands for the player; with nothing playing the result is 0, the same as
// for the clip at index 0.
int Clip3DPlayer::getClipIndex() const
{
    if(getNumPlaying() == 0)
        return 0;
    return myHasFewClips ? mySlots[0].myClipIndex : myMoreClips->front().myClipIndex;
}

float Clip3DPlayer::getProgress() const
{
    if(getNumPlaying() == 0)
        return 0.0f;
    return myHasFewClips ? mySlots[0].myProgress : myMoreClips->front().myProgress;
}

// With no clip playing this is true.
bool Clip3DPlayer::getReachedCycleEnd() const
{
    if(myHasFewClips)
    {
        for(int i = 0; i < myNumSlots; i++)
            if(mySlots[i].myProgressAnim.getIsAnimating())
                return false;
        return true;
    }
    for(const SPlayingClipInfo& rInfo : *myMoreClips)
        if(rInfo.myProgressAnim.getIsAnimating())
            return false;
    return true;
}

void Clip3DPlayer::resetToBeginning()
{
    auto restart = [this](SPlayingClipInfo& rInfo) {
        rInfo.myProgress = 0.0f;
        // Each clip restarts with its own over-action, so looping clips keep looping, and its
        // duration is worked out again from the clip and its factor.
        startProgress(rInfo, rInfo.myProgressAnim.getAnimOverAction());
    };
    if(myHasFewClips)
        for(int i = 0; i < myNumSlots; i++)
            restart(mySlots[i]);
    else
        for(SPlayingClipInfo& rInfo : *myMoreClips)
            restart(rInfo);
}

void Clip3DPlayer::deallocateAllPlaying()
{
    if(myHasFewClips)
    {
        for(int i = 0; i < myNumSlots; i++)
            if(mySlots[i].myClip)
                mySlots[i].myClip->unloadData();
    }
    else
    {
        for(SPlayingClipInfo& rInfo : *myMoreClips)
            if(rInfo.myClip)
                rInfo.myClip->unloadData();
    }
    // The clips' data is unloaded first, then the list is emptied, so nothing left in the list
    // points at unloaded data.
    clearPlaying();
}

// Both storages are emptied and the slot mode restored; the vector stays allocated for the next
// switch.
void Clip3DPlayer::clearPlaying()
{
    myIsPaused = false;
    myNumSlots = 0;
    if(myMoreClips)
        myMoreClips->clear();
    myHasFewClips = true;
}

} // namespace VeltoUI
