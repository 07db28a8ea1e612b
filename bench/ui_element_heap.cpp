// Heap and allocations per element: a frame holding N labelled buttons in a
// grid (back colour, 1-pixel border, centred label "Item i", DejaVu Sans),
// as a new user builds a first window. Reported per element, for the
// collection that defines the buttons (loaded from text) and for the plane
// built from it:
//   collection_heap_per_item, collection_allocs_per_item
//   plane_heap_per_element, plane_allocs_per_element
// Heap is the mallinfo2 difference of bytes in use; allocations are counted
// by a global operator new of this program. Nothing here is timed: these are
// counters of one build per size.

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Platform/HeadlessGLContext.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/TResourceCollection.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

namespace
{
// Counts every call to the global operator new, with new[] passing through it. A step's
// allocations are the difference between readings taken before and after it.
std::atomic<long long> g_iHeapAllocations{ 0 };
} // namespace

void* operator new(std::size_t iSize)
{
    g_iHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request asks malloc for one byte, so a successful new never returns null. When
    // malloc fails, it throws bad_alloc like the standard operator.
    if(void* pMemory = std::malloc(iSize ? iSize : 1))
        return pMemory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t iSize)
{
    // Array allocations are counted through the scalar operator.
    return operator new(iSize);
}
void operator delete(void* pMemory) noexcept
{
    std::free(pMemory);
}
void operator delete[](void* pMemory) noexcept
{
    std::free(pMemory);
}
// Sized deletes ignore the size and free like the plain ones, matching the malloc in operator new.
void operator delete(void* pMemory, std::size_t) noexcept
{
    std::free(pMemory);
}
void operator delete[](void* pMemory, std::size_t) noexcept
{
    std::free(pMemory);
}

namespace
{
constexpr int g_iHeapWidth = 1280;
constexpr int g_iHeapHeight = 800;

long long heapInUse()
{
    // uordblks is the bytes held in allocated chunks and hblkhd the bytes in mmapped blocks. Their
    // sum covers large allocations that bypass the arena too.
    struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// The button grid of N buttons as collection text: one frame, the buttons
// fitted into the window in rows.
std::string heapMakeGrid(int iButtons)
{
    // Picks the smallest column count c with c*c*1280 >= n*800. For example, n = 100 needs c*c >=
    // 62.5, so c = 8.
    int iColumns = 1;
    while(iColumns * iColumns * g_iHeapWidth < iButtons * g_iHeapHeight)
        iColumns++;
    // Ceiling division, so the last row may be partial. With n = 100 and c = 8 this gives 13 rows,
    // so cells are 160 x about 61.54.
    int iRows = (iButtons + iColumns - 1) / iColumns;
    float fCellWidth = static_cast<float>(g_iHeapWidth) / static_cast<float>(iColumns);
    float fCellHeight = static_cast<float>(g_iHeapHeight) / static_cast<float>(iRows);
    std::string strText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n"
                          "  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n"
                          "  <_defaults for=\"button\" PropertyElemType=\"button\"/>\n";
    strText += "  <static id=\"frame\" PropertyLayer=\"main\" PropertyWidth=\"" + std::to_string(g_iHeapWidth) +
               "\" PropertyHeight=\"" + std::to_string(g_iHeapHeight) + "\">\n";
    for(int i = 0; i < iButtons; i++)
    {
        // Each button's centre is its cell centre, measured from the window's centre. For example,
        // i = 9 with c = 8 is column 1, row 1: x = 1.5*160-640 = -400, y is about 1.5*61.54-400 =
        // -307.7.
        float fX = (static_cast<float>(i % iColumns) + 0.5f) * fCellWidth - g_iHeapWidth / 2.0f;
        float fY = (static_cast<float>(i / iColumns) + 0.5f) * fCellHeight - g_iHeapHeight / 2.0f;
        // Width and height 2 less than the cell leave a gap between neighbouring buttons.
        strText += "    <button id=\"item" + std::to_string(i) + "\" PropertyX=\"" + std::to_string(fX) + "\" PropertyY=\"" +
                   std::to_string(fY) + "\" PropertyWidth=\"" + std::to_string(fCellWidth - 2.0f) + "\" PropertyHeight=\"" +
                   std::to_string(fCellHeight - 2.0f) + "\" PropertyText=\"'Item " + std::to_string(i) +
                   "\" PropertyFont=\"ftMain\" PropertyFontSize=\"12\" PropertyTextColor=\"rgba(1, 1, 1, 1)\""
                   " PropertyBackColor=\"rgba(0.2, 0.3, 0.5, 1)\" PropertyBorderColor=\"rgba(1, 1, 1, 1)\""
                   " PropertyBorderThickness=\"1\"/>\n";
    }
    strText += "  </static>\n</resources>\n";
    return strText;
}

void BM_ButtonElementHeap(benchmark::State& rState)
{
    // These statics create the context once for all sizes and keep it current. If creation fails,
    // every size is skipped.
    static Platform::HeadlessGLContext theContext;
    static bool theHasContext = theContext.create(g_iHeapWidth, g_iHeapHeight) && theContext.makeCurrent();
    if(!theHasContext)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    // The buttons name the font ftMain, so the font collection source is set before the grid
    // collection is added.
    pResources->setCollectionSource(VeltoUI::ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml",
                                    VeltoCore::FileSourceFullPath);
    int iButtons = static_cast<int>(rState.range(0));
    std::filesystem::path pathFile = std::filesystem::temp_directory_path() /
                                     ("veltoui-bench-heap" + std::to_string(iButtons) + ".xml");
    {
        // The inner scope closes the stream, flushing the file before addCollection reads it.
        std::ofstream file(pathFile);
        file << heapMakeGrid(iButtons);
    }

    double dCollectionHeap = 0, dCollectionAllocs = 0, dPlaneHeap = 0, dPlaneAllocs = 0;
    // Iterations(1) runs this body once per size, so each counter is the difference over a single
    // build.
    for(auto _ : rState)
    {
        long long iHeapStart = heapInUse();
        long long iAllocsStart = g_iHeapAllocations.load();
        int iCollection = pResources->addCollection(pathFile.string().c_str(), true, VeltoCore::CollectionRoleUI, nullptr);
        long long iHeapLoaded = heapInUse();
        long long iAllocsLoaded = g_iHeapAllocations.load();

        // The window is built and sized before the window readings. The plane differences
        // therefore leave out the window's own heap and allocations.
        auto pWindow = std::make_unique<VeltoUI::Window>(g_iHeapWidth, g_iHeapHeight, true);
        pWindow->finishPrelimInit(iCollection, "main");
        pWindow->onWindowSizeChanged(g_iHeapWidth, g_iHeapHeight);
        long long iHeapWindow = heapInUse();
        long long iAllocsWindow = g_iHeapAllocations.load();
        auto* pPlane = new VeltoUI::UIPlane(pWindow.get(), iCollection);
        long long iHeapPlane = heapInUse();
        long long iAllocsPlane = g_iHeapAllocations.load();
        benchmark::DoNotOptimize(pPlane);
        // The plane is deleted before the window it was built on.
        delete pPlane;
        pWindow.reset();

        dCollectionHeap = static_cast<double>(iHeapLoaded - iHeapStart);
        dCollectionAllocs = static_cast<double>(iAllocsLoaded - iAllocsStart);
        dPlaneHeap = static_cast<double>(iHeapPlane - iHeapWindow);
        dPlaneAllocs = static_cast<double>(iAllocsPlane - iAllocsWindow);
        (void)iAllocsWindow;
    }
    // The frame counts as an item along with the buttons, so 100 buttons divide by 101.
    double dItems = static_cast<double>(iButtons + 1);
    rState.counters["collection_heap_per_item"] = dCollectionHeap / dItems;
    rState.counters["collection_allocs_per_item"] = dCollectionAllocs / dItems;
    rState.counters["plane_heap_per_element"] = dPlaneHeap / dItems;
    rState.counters["plane_allocs_per_element"] = dPlaneAllocs / dItems;
    // Removes the temporary grid file once the counters are set.
    std::filesystem::remove(pathFile);
}
} // namespace

BENCHMARK(BM_ButtonElementHeap)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
