#pragma once
// The example's "3D" page: a gem read from the 3D clips collection
// (models/gem0001.obj) spinning in its frame, drawn through the drawing
// cache's 3D pass (CachedPart3D::copyInto, then addCustomObject3D), and a
// picture that a thumbnail job renders on a thread of its own and delivers
// to the "thumbTarget" element.

#include "3D/Object3DManager.h"
#include "3D/SObjInfo3D.h"

#include "ExampleThumbnails.h"

namespace VeltoUI
{
class DrawingCache;
class UIPlane;
class Window;
}

namespace VeltoExample
{

class ExampleObjectsPage
{
public:
    static constexpr const char* Layer = "objects";
    // The gem's centre in window pixels and its size.
    static constexpr float GemX = 220.0f;
    static constexpr float GemY = 330.0f;
    static constexpr float GemScale = 90.0f;
    // The thumbnail's target and size.
    static constexpr int ThumbnailTarget = 0;
    static constexpr int ThumbnailSize = 128;

    ExampleObjectsPage() = default;
    ~ExampleObjectsPage();
    ExampleObjectsPage(const ExampleObjectsPage&) = delete;
    ExampleObjectsPage& operator=(const ExampleObjectsPage&) = delete;

    // While the page shows: the first time, the gem is read and the
    // thumbnail is asked for.
    void onTick(VeltoUI::Window& rWindow, VeltoUI::UIPlane& rPlane);
    // Queues the gem turned by the ticks so far.
    void draw(VeltoUI::Window& rWindow, VeltoUI::DrawingCache& rCache);

private:
    VeltoUI::Object3DManager myObjects;
    VeltoUI::SObjInfo3D myGem;
    ExampleThumbnailProvider* myProvider = nullptr;
    bool myIsStarted = false;
    int myTicks = 0;
};

} // namespace VeltoExample
