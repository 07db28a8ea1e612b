// Loading a generated OBJ file into a 3D frame against reading its text and
// tokenizing it alone (the floor any reader pays), for growing face counts;
// the counter load_per_tokenize is the ratio of the two, measured side by
// side in one run.

#include "3D/CachedFrame3D.h"

#include "VeltoCore/FileUtils.h"
#include "VeltoCore/TokenizeUtils.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// A strip of faces over a grid of positions, with texture coordinates and
// normals, in groups of 1000 faces.
std::string benchObjText(int iFaces)
{
    std::string strText;
    // About 120 bytes are reserved per face, so appending rarely reallocates.
    strText.reserve(static_cast<size_t>(iFaces) * 120);
    char acLine[96];
    // Each column adds two positions and two texture coordinates, iFaces + 4 of each in total. For
    // example, 1,000 faces gives 502 columns and 1,004 positions, and the last face uses indices
    // 1,000 to 1,002.
    int iColumns = iFaces / 2 + 2;
    for(int i = 0; i < iColumns; i++)
    {
        std::snprintf(acLine, sizeof(acLine), "v %d.25 0.5 %d.75\nv %d.25 1.5 %d.75\n", i, i % 7, i, i % 5);
        strText += acLine;
        std::snprintf(acLine, sizeof(acLine), "vt %.4f 0\nvt %.4f 1\n", i / double(iColumns), i / double(iColumns));
        strText += acLine;
    }
    // There is a single normal, so every face vertex uses normal index 1.
    strText += "vn 0 0 1\n";
    for(int k = 0; k < iFaces; k++)
    {
        // A group line starts every 1,000 faces, so 100,000 faces give groups part0 to part99.
        if(k % 1000 == 0)
        {
            std::snprintf(acLine, sizeof(acLine), "g part%d\n", k / 1000);
            strText += acLine;
        }
        int a = k + 1;
        std::snprintf(acLine, sizeof(acLine), "f %d/%d/1 %d/%d/1 %d/%d/1\n", a, a, a + 1, a + 1, a + 2, a + 2);
        strText += acLine;
    }
    return strText;
}

void BM_ObjLoadAgainstTokenize(benchmark::State& rState)
{
    const int iFaces = static_cast<int>(rState.range(0));
    // The process id in the file name keeps concurrent runs from overwriting each other's file.
    std::string strPath = (std::filesystem::temp_directory_path() / ("velto_bench_" + std::to_string(::getpid()) + ".obj")).string();
    // The temporary stream is flushed and closed at the end of this statement, before any load
    // reads the file.
    std::ofstream(strPath, std::ios::binary) << benchObjText(iFaces);
    using Clock = std::chrono::steady_clock;
    double dTokenize = 0.0;
    double dLoad = 0.0;
    int iParts = 0;
    std::vector<char*> vecTokens;
    for(auto _ : rState)
    {
        auto tStart = Clock::now();
        {
            std::string strText;
            VeltoCore::FileUtils::loadFromFile(strPath.c_str(), strText);
            char* pCursor = strText.data();
            char* pEnd = pCursor + strText.size();
            size_t iTokens = 0;
            while(pCursor < pEnd)
            {
                char* pLineEnd = static_cast<char*>(std::memchr(pCursor, '\n', static_cast<size_t>(pEnd - pCursor)));
                if(!pLineEnd)
                    pLineEnd = pEnd;
                *pLineEnd = '\0';
                // The separators include '/', so "f 1/1/1 2/2/1 3/3/1" yields 10 tokens.
                iTokens += static_cast<size_t>(VeltoCore::TokenizeUtils::tokenizeStringToCharPtrsInPlace(pCursor, " \t\r/", vecTokens));
                pCursor = pLineEnd + 1;
            }
            benchmark::DoNotOptimize(iTokens);
        }
        auto tTokenized = Clock::now();
        // A new frame each iteration makes every load start from an empty frame.
        VeltoUI::CachedFrame3D frame;
        VeltoCore::SVector3D svScale(1.0f, 1.0f, 1.0f);
        frame.loadFromObjFile(strPath.c_str(), nullptr, false, false, svScale, false);
        iParts = frame.getNumParts();
        auto tLoaded = Clock::now();
        dTokenize += std::chrono::duration<double, std::milli>(tTokenized - tStart).count();
        dLoad += std::chrono::duration<double, std::milli>(tLoaded - tTokenized).count();
    }
    std::filesystem::remove(strPath);
    double dRuns = static_cast<double>(rState.iterations());
    rState.counters["parts"] = iParts;
    rState.counters["tokenize_ms"] = dTokenize / dRuns;
    rState.counters["load_ms"] = dLoad / dRuns;
    // This guard avoids dividing by a zero tokenize time.
    rState.counters["load_per_tokenize"] = dTokenize > 0.0 ? dLoad / dTokenize : 0.0;
}

} // namespace

// UseRealTime makes the reported iteration time wall-clock time.
BENCHMARK(BM_ObjLoadAgainstTokenize)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
