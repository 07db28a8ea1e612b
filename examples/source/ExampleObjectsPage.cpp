/*
 * Runs the 3D page. onTick counts ticks and, on its first call only, loads the 3D clips
 * collection, copies the gem's first part into myGem and starts a thumbnail job for the
 * thumbTarget element. draw queues the gem, turned by the tick count, only once vertices have been
 * copied. The destructor hands the thumbnail provider back through deleteSelf.
 */
#include "ExampleObjectsPage.h"

#include "3D/CachedFrame3D.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"

namespace VeltoExample
{

ExampleObjectsPage::~ExampleObjectsPage()
{
    // Waits for a job still running; one waiting for the global lock gives
    // up its delivery.
    if(myProvider)
        myProvider->deleteSelf();
}

void ExampleObjectsPage::onTick(VeltoUI::Window& rWindow, VeltoUI::UIPlane& rPlane)
{
    // Ticks are counted on every call, the first included, since they drive the gem's rotation.
    myTicks++;
    if(myIsStarted)
        return;
    myIsStarted = true;
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    pResources->ensureCollectionLoaded(VeltoUI::ResourceClips3D);
    myObjects.initFromCollection(pResources->getCollection(VeltoUI::ResourceClips3D), &rWindow);
    VeltoUI::CachedObject3D* pGem = myObjects.findObject("gem");
    // Each lookup tolerates absence: a missing gem, frame or part leaves myGem without vertices,
    // and the error is logged.
    VeltoUI::CachedFrame3D* pFrame = pGem ? pGem->getFrameForProgress(0.0f, 0) : nullptr;
    VeltoUI::CachedPart3D* pPart = pFrame ? pFrame->getPart(0) : nullptr;
    if(pPart)
        pPart->copyInto(&rWindow, myGem, 0, pPart->getNumVertices());
    else
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Example: the gem (ResourceClips3D.xml, models/gem0001.obj) did not load\n");

    // Without the target element no provider is made, so the destructor has nothing to release.
    if(VeltoUI::UIElement* pTarget = rPlane.getElementByIdInternal("thumbTarget", true, true))
    {
        myProvider = new ExampleThumbnailProvider();
        myProvider->queueThreadedThumbnail(ThumbnailTarget, VeltoCore::SVector2D(ThumbnailSize, ThumbnailSize), pTarget, nullptr, false);
    }
}

void ExampleObjectsPage::draw(VeltoUI::Window& /*rWindow*/, VeltoUI::DrawingCache& rCache)
{
    // Nothing is queued before onTick has copied vertices in, or when the gem failed to load.
    if(myGem.myNumVertices <= 0)
        return;
    // Tilted towards the viewer and turning half a turn in three seconds.
    VeltoCore::SVector3D svRotation(25.0f, static_cast<float>(myTicks % 360), 0.0f);
    // The y rotation is myTicks modulo 360, one degree per tick.
    rCache.addCustomObject3D(GemX, -GemY, 0.0f, 1.0f, GemScale, myGem.mySequence, myGem.myVertices, myGem.myNumVertices,
                             VeltoCore::TColor<float, 1>(0.95f, 0.62f, 0.25f, 1.0f), VeltoCore::TColor<float, 1>(0.3f, 0.3f, 0.3f, 1.0f),
                             &svRotation);
}

} // namespace VeltoExample
