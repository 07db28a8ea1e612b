// The thumbnail grid: one cell per thumbnail, and a thumbnail job for every
// cell each time the cells are built.

#include "StandardUI/UIThumbnailGrid.h"

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "UI/UIPlane.h"
#include "Rendering/IThumbnailProvider.h"
#include "StandardUI/UITableCellElement.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

UIThumbnailGrid::UIThumbnailGrid(UIPlane* pPlane) : UIGrid(pPlane)
{
    UIThumbnailGrid::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIThumbnailGrid::~UIThumbnailGrid()
{
    clearProvider();
}

UIElement* UIThumbnailGrid::allocateSelf(UIPlane* pPlane)
{
    return new UIThumbnailGrid(pPlane);
}

void UIThumbnailGrid::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIGrid::onAllocated(pOwner);
    myProvider = nullptr;
    myOwnsProvider = false;
}

void UIThumbnailGrid::onDeallocated()
{
    UIGrid::onDeallocated();
    clearProvider();
}

int UIThumbnailGrid::getElemType() const
{
    return UiElemThumbnailGrid;
}

int UIThumbnailGrid::getNumTotalCells()
{
    return myProvider ? myProvider->getNumThumbnails() : 0;
}

void UIThumbnailGrid::onPostCreateRows()
{
    UIGrid::onPostCreateRows();
    ensureThumbnailsCreated();
}

void UIThumbnailGrid::clearRows()
{
    // The jobs were queued for the cells about to go. A running job is only
    // flagged: it ends on its own thread and delivers nothing. Waiting here
    // could stall the frame loop for as long as a job renders.
    if(myProvider)
        myProvider->cancelAllJobs();
    UIGrid::clearRows();
}

void UIThumbnailGrid::setProvider(IThumbnailProvider* pProvider, bool bOwn)
{
    if(myProvider && myOwnsProvider && myProvider != pProvider)
        myProvider->deleteSelf();
    myProvider = pProvider;
    myOwnsProvider = pProvider && bOwn;
}

void UIThumbnailGrid::clearProvider()
{
    if(myProvider && myOwnsProvider)
        myProvider->deleteSelf();
    myProvider = nullptr;
    myOwnsProvider = false;
}

void UIThumbnailGrid::ensureThumbnailsCreated()
{
    float fPadding = myProvider ? myProvider->getThumbnailPadding() : -1.0f;
    if(fPadding < 0.0f)
        fPadding = VeltoCore::upToScreen(2.0f);
    const VeltoCore::SVector2D svSize(getNumProp(PropertyCellWidth) - 2.0f * fPadding, getNumProp(PropertyCellHeight) - 2.0f * fPadding);
    for(SUITableRow& rRow : myRows)
    {
        for(UITableCellElement* pCell : rRow.myCells)
        {
            UIElement* pReceptor = pCell->findChildWithTag("thumbnail_receptor", true);
            if(!pReceptor)
                continue;
            pReceptor->setAccelImage(nullptr);
            if(!myProvider)
                continue;
            const int iIndex = pCell->getCellIndex();
            myProvider->queueThreadedThumbnail(iIndex, svSize, pReceptor, nullptr, false);
            if(const char* pcsData = static_cast<const char*>(myProvider->getTargetData(iIndex)))
                pCell->setStringProp(PropertyTargetDataSource, pcsData);
        }
    }
}

} // namespace VeltoUI
