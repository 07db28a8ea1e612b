#pragma once
// The thumbnail grid (element type "thumbnailGrid"): a grid with one cell
// per thumbnail of an IThumbnailProvider, whose jobs render the thumbnails
// on the host's threads. Every time the cells are built, each cell's
// descendant tagged "thumbnail_receptor" loses its picture and a job is
// queued for it. A job finds its receptor by id when it finishes: a cell let
// go in the meantime is no longer registered, and its thumbnail is dropped.
// Letting the cells go (a rebuild, or clearing the rows) cancels the
// provider's jobs, waiting and running, so that a rebuild renders only for
// the cells it makes: the provider serves this grid alone.
// Without a provider the grid has no cells.

#include "StandardUI/UIGrid.h"

namespace VeltoUI
{

class IThumbnailProvider;

class UIThumbnailGrid : public UIGrid
{
public:
    UIThumbnailGrid() = default;
    explicit UIThumbnailGrid(UIPlane* pPlane);
    // An owned provider is disposed of (its jobs cancelled and waited for).
    ~UIThumbnailGrid() override;

    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIGrid::onAllocated;
    void onDeallocated() override;
    int getElemType() const override;
    int getNumTotalCells() override;
    // The table's, then a thumbnail job per cell.
    void onPostCreateRows() override;
    // Cancels the provider's jobs (without waiting for the running ones),
    // then the table's.
    void clearRows() override;

    // An owned old provider is disposed of; with bOwn the grid disposes of
    // the new one in turn.
    void setProvider(IThumbnailProvider* pProvider, bool bOwn);
    void clearProvider();
    IThumbnailProvider* getProvider() const { return myProvider; }
    // Clears every receptor's picture and queues its job.
    void ensureThumbnailsCreated();

private:
    IThumbnailProvider* myProvider = nullptr;
    bool myOwnsProvider = false;
};

} // namespace VeltoUI
