// Loading and saving a UI collection, against pugixml parsing the same bytes
// alone, at 100, 1,000 and 10,000 items (a quarter of them top-level panels
// with three children each; about ten properties per item, values of every
// common kind). BM_LoadAgainstBareParse times both in the same run and
// reports their ratio (the goal: a full load within 4 times the bare parse).

#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ResourceTextFormat.h"
#include "VeltoCore/TResourceCollection.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

using namespace VeltoCore;

namespace
{
const SPropAdder g_benchIdAdder("PropertyId", PropertyId);
const SPropAdder g_benchTagsAdder("PropertyTags", PropertyTags);
const SPropAdder g_benchElemTypeAdder("PropertyElemType", 1065);
const SPropAdder g_benchXAdder("PropertyX", 1079);
const SPropAdder g_benchYAdder("PropertyY", 1080);
const SPropAdder g_benchOpacityAdder("PropertyOpacity", 1081);
const SPropAdder g_benchLayerAdder("PropertyLayer", 1088);
const SPropAdder g_benchActionAdder("PropertyAction", 1092);
const SPropAdder g_benchTextColorAdder("PropertyTextColor", 1105);
const SPropAdder g_benchTextAdder("PropertyText", 1109);
const SPropAdder g_benchIsHiddenAdder("PropertyIsHidden", 1146);
const SPropAdder g_benchWidthAdder("PropertyWidth", 1303);
const SPropAdder g_benchHeightAdder("PropertyHeight", 1304);
const SPropAdder g_benchImageAdder("PropertyImage", 1338);
const SPropAdder g_benchBackColorAdder("PropertyBackColor", 1350);

// A UI collection of iItems items as text, the way a hand-made definition
// file looks: panels with a button, a label and an image.
std::string benchResourcesMakeText(int iItems)
{
    static const char* const g_apcsTypes[] = { "button", "static", "image" };
    std::string strText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n";
    strText += "  <_defaults for=\"button\" PropertyHeight=\"32\" PropertyTextColor=\"rgba(1, 1, 1, 1)\"/>\n";
    int iPanels = iItems / 4;
    for(int p = 0; p < iPanels; p++)
    {
        std::string strPanel = "panel" + std::to_string(p);
        strText += "  <static id=\"" + strPanel + "\" tags=\"panel layer" + std::to_string(p % 7) +
                   "\" PropertyElemType=\"static\" PropertyX=\"" + std::to_string(p % 800) + ".5\" PropertyY=\"" +
                   std::to_string(p % 600) + "\" PropertyOpacity=\"0.85\" PropertyLayer=\"layer" + std::to_string(p % 7) +
                   "\" PropertyText=\"Panel number " + std::to_string(p) +
                   "\" PropertyIsHidden=\"false\" PropertyWidth=\"400\" PropertyHeight=\"300\" PropertyBackColor=\"rgba(0.1, "
                   "0.2, 0.3, 0.9)\">\n";
        for(int c = 0; c < 3; c++)
        {
            const char* pcsType = g_apcsTypes[c];
            strText += std::string("    <") + pcsType + " id=\"" + strPanel + "_" + pcsType + "\" PropertyElemType=\"" + pcsType +
                       "\" PropertyX=\"" + std::to_string(c * 40 - 60) + "\" PropertyY=\"-12.25\" PropertyAction=\"uiaShow" +
                       std::to_string(p % 13) + "\" PropertyText=\"Label &amp; caption " + std::to_string(c) +
                       "\" PropertyWidth=\"120\" PropertyImage=\"ui/button_" + std::to_string(c) +
                       ".png\" PropertyOpacity=\"=0.5+0.5\" PropertyBackColor=\"rgba(1, 0.5, 0.25, 1)\"/>\n";
        }
        strText += "  </static>\n";
    }
    strText += "</resources>\n";
    return strText;
}

void BM_PugixmlBareParse(benchmark::State& rState)
{
    std::string strText = benchResourcesMakeText(static_cast<int>(rState.range(0)));
    for(auto _ : rState)
    {
        pugi::xml_document document;
        pugi::xml_parse_result result = document.load_buffer(strText.data(), strText.size());
        benchmark::DoNotOptimize(result);
    }
    rState.SetBytesProcessed(static_cast<int64_t>(rState.iterations()) * static_cast<int64_t>(strText.size()));
}

void BM_CollectionLoad(benchmark::State& rState)
{
    std::string strText = benchResourcesMakeText(static_cast<int>(rState.range(0)));
    for(auto _ : rState)
    {
        TResourceCollection<int, int> collection;
        bool bLoaded = collection.loadFromString(strText, "bench");
        benchmark::DoNotOptimize(bLoaded);
    }
    rState.SetBytesProcessed(static_cast<int64_t>(rState.iterations()) * static_cast<int64_t>(strText.size()));
}

void BM_CollectionSave(benchmark::State& rState)
{
    std::string strText = benchResourcesMakeText(static_cast<int>(rState.range(0)));
    TResourceCollection<int, int> collection;
    collection.loadFromString(strText, "bench");
    std::string strOut;
    for(auto _ : rState)
    {
        collection.saveToString(strOut);
        benchmark::DoNotOptimize(strOut.data());
    }
    rState.SetBytesProcessed(static_cast<int64_t>(rState.iterations()) * static_cast<int64_t>(strOut.size()));
}

using BenchClock = std::chrono::steady_clock;

double benchMilliseconds(BenchClock::time_point tFrom, BenchClock::time_point tTo)
{
    return std::chrono::duration<double, std::milli>(tTo - tFrom).count();
}

// CPU time of the calling thread: on a shared machine the ratios below are
// read from it, since wall time also counts the time the thread waited for a
// core.
double benchThreadCpuMs()
{
    timespec tsNow{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tsNow);
    return static_cast<double>(tsNow.tv_sec) * 1e3 + static_cast<double>(tsNow.tv_nsec) * 1e-6;
}

// Bare parse, full load and save of the same bytes, timed side by side in
// each iteration; the counters are per iteration. Ratios load/parse: of the
// wall-time totals (load_per_parse), and of the best thread CPU times
// (cpu_load_per_parse, the steady one on a busy machine).
void benchLoadAgainstBareParse(benchmark::State& rState, bool bDirect)
{
    ResourceTextFormat::setDirectReading(bDirect);
    std::string strText = benchResourcesMakeText(static_cast<int>(rState.range(0)));
    double dParse = 0, dLoad = 0, dSave = 0;
    double dBestParseCpu = 1e300, dBestLoadCpu = 1e300;
    std::string strOut;
    for(auto _ : rState)
    {
        auto tStart = BenchClock::now();
        double dCpuStart = benchThreadCpuMs();
        {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(strText.data(), strText.size()));
        }
        auto tParsed = BenchClock::now();
        double dCpuParsed = benchThreadCpuMs();
        TResourceCollection<int, int> collection;
        collection.loadFromString(strText, "bench");
        auto tLoaded = BenchClock::now();
        double dCpuLoaded = benchThreadCpuMs();
        collection.saveToString(strOut);
        auto tSaved = BenchClock::now();
        dParse += benchMilliseconds(tStart, tParsed);
        dLoad += benchMilliseconds(tParsed, tLoaded);
        dSave += benchMilliseconds(tLoaded, tSaved);
        dBestParseCpu = std::min(dBestParseCpu, dCpuParsed - dCpuStart);
        dBestLoadCpu = std::min(dBestLoadCpu, dCpuLoaded - dCpuParsed);
        benchmark::DoNotOptimize(strOut.data());
    }
    double dRuns = static_cast<double>(rState.iterations());
    rState.counters["bytes"] = static_cast<double>(strText.size());
    rState.counters["parse_ms"] = dParse / dRuns;
    rState.counters["load_ms"] = dLoad / dRuns;
    rState.counters["save_ms"] = dSave / dRuns;
    rState.counters["load_per_parse"] = dParse > 0 ? dLoad / dParse : 0;
    rState.counters["cpu_parse_ms"] = dBestParseCpu;
    rState.counters["cpu_load_ms"] = dBestLoadCpu;
    rState.counters["cpu_load_per_parse"] = dBestLoadCpu / dBestParseCpu;
    ResourceTextFormat::setDirectReading(true);
}

void BM_LoadAgainstBareParse(benchmark::State& rState)
{
    benchLoadAgainstBareParse(rState, true);
}

// The same with every text parsed by pugixml (the loader's path for texts
// its own reader leaves).
void BM_LoadThroughPugixmlAgainstBareParse(benchmark::State& rState)
{
    benchLoadAgainstBareParse(rState, false);
}

// How loading grows: 1,000 and 10,000 items loaded (then freed) in turn in
// every iteration, so that both sizes see the same machine load. Counters:
// the best thread CPU time of each over the iterations and their ratio
// (linear growth gives 10), for the load alone and for freeing the
// collection.
void BM_CollectionLoadGrowth(benchmark::State& rState)
{
    const int aiSizes[2] = { 1000, 10000 };
    std::string astrTexts[2] = { benchResourcesMakeText(aiSizes[0]), benchResourcesMakeText(aiSizes[1]) };
    double adBestLoad[2] = { 1e300, 1e300 };
    double adBestFree[2] = { 1e300, 1e300 };
    for(auto _ : rState)
    {
        for(int i = 0; i < 2; i++)
        {
            double dStart = benchThreadCpuMs();
            auto pCollection = std::make_unique<TResourceCollection<int, int>>();
            pCollection->loadFromString(astrTexts[i], "bench");
            double dLoaded = benchThreadCpuMs();
            pCollection.reset();
            double dFreed = benchThreadCpuMs();
            adBestLoad[i] = std::min(adBestLoad[i], dLoaded - dStart);
            adBestFree[i] = std::min(adBestFree[i], dFreed - dLoaded);
        }
    }
    rState.counters["load_1k_ms"] = adBestLoad[0];
    rState.counters["load_10k_ms"] = adBestLoad[1];
    rState.counters["load_10k_per_1k"] = adBestLoad[1] / adBestLoad[0];
    rState.counters["free_10k_per_1k"] = adBestFree[1] / adBestFree[0];
    rState.counters["load_free_10k_per_1k"] = (adBestLoad[1] + adBestFree[1]) / (adBestLoad[0] + adBestFree[0]);
}

// Loads each of two texts in turn in every iteration, with the log
// captured (refusals and kept references are logged at each load), and
// keeps the best thread CPU time of each and the entity expansion work of
// the last load of each.
struct SLoadPairFigures
{
    double myBestMs[2] = { 1e300, 1e300 };
    uint64_t myWork[2] = { 0, 0 };
};

SLoadPairFigures benchLoadPair(benchmark::State& rState, const std::string (&rastrTexts)[2])
{
    SLoadPairFigures figures;
    for(auto _ : rState)
    {
        for(int i = 0; i < 2; i++)
        {
            Logger::Capture capture;
            const uint64_t iWorkBefore = ResourceTextFormat::getEntityExpansionWork();
            const double dStart = benchThreadCpuMs();
            TResourceCollection<int, int> collection;
            collection.loadFromString(rastrTexts[i], "bench");
            figures.myBestMs[i] = std::min(figures.myBestMs[i], benchThreadCpuMs() - dStart);
            figures.myWork[i] = ResourceTextFormat::getEntityExpansionWork() - iWorkBefore;
        }
    }
    return figures;
}

double benchWorkRatio(const SLoadPairFigures& rFigures)
{
    return rFigures.myWork[0] > 0 ? static_cast<double>(rFigures.myWork[1]) / static_cast<double>(rFigures.myWork[0]) : 0.0;
}

// A text that refers a hundred thousand times to an entity too large to
// expand (3 x 5^8 bytes, built from l0 = "lol" by eight levels of five
// references each), against one that refers to it five times, loaded in
// turn in every iteration. Counters: the best thread CPU time of each and
// their ratio, and the ratio of the expansion work (bytes read, built or
// copied) of the two loads. The work ratio should be 1: the refusal is
// remembered, where each reference once built the megabyte again. The time ratio is then
// what reading a text of 400 KB against one of 300 bytes costs.
void BM_EntityReferencesGrowth(benchmark::State& rState)
{
    std::string strDoctype = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
    for(int i = 1; i <= 8; i++)
    {
        const std::string strPrevious = "&l" + std::to_string(i - 1) + ";";
        strDoctype += "<!ENTITY l" + std::to_string(i) + " \"" + strPrevious + strPrevious + strPrevious + strPrevious + strPrevious + "\">";
    }
    strDoctype += "]>\n";
    const int aiRefs[2] = { 5, 100000 };
    std::string astrTexts[2];
    for(int i = 0; i < 2; i++)
    {
        std::string strRefs;
        for(int j = 0; j < aiRefs[i]; j++)
            strRefs += "&l8;";
        astrTexts[i] = strDoctype + "<a id='a' PropertyText='" + strRefs + "'/>\n";
    }
    const SLoadPairFigures figures = benchLoadPair(rState, astrTexts);
    rState.counters["load_5_ms"] = figures.myBestMs[0];
    rState.counters["load_100k_ms"] = figures.myBestMs[1];
    rState.counters["load_100k_per_5"] = figures.myBestMs[1] / figures.myBestMs[0];
    rState.counters["work_100k_per_5"] = benchWorkRatio(figures);
}

// A text that declares and refers to 10 distinct entities that are refused,
// against one with 1,000 of them, loaded in turn in every iteration. Each
// refers first to e1, a megabyte, then to what refuses it: '<' in its own
// text (argument 0), d1, which nests nine levels too deep (1), or '<' after
// a distinct entity made of e1 (2). Each refusal once came after the
// megabyte was copied, so the work grew a megabyte per entity. Counters:
// the best thread CPU time of each, the expansion work of each (bytes read,
// built or copied) and the ratios 1,000 against 10; the work ratio should
// stay near 1 (only the declarations read grow).
void BM_EntityDistinctRefusalsGrowth(benchmark::State& rState)
{
    std::string strDoctype = "<!DOCTYPE r [<!ENTITY ea \"" + std::string(1000, 'x') + "\"><!ENTITY e1 \"";
    for(int i = 0; i < 1000; i++)
        strDoctype += "&ea;";
    strDoctype += "\">";
    for(int i = 1; i < 9; i++)
        strDoctype += "<!ENTITY d" + std::to_string(i) + " \"&d" + std::to_string(i + 1) + ";\">";
    strDoctype += "<!ENTITY d9 \"deep\">";
    const int aiCounts[2] = { 10, 1000 };
    std::string astrTexts[2];
    for(int i = 0; i < 2; i++)
    {
        std::string strDeclarations;
        std::string strRefs;
        for(int j = 0; j < aiCounts[i]; j++)
        {
            const std::string strNumber = std::to_string(j);
            if(rState.range(0) == 0)
                strDeclarations += "<!ENTITY g" + strNumber + " \"&e1;<\">";
            else if(rState.range(0) == 1)
                strDeclarations += "<!ENTITY g" + strNumber + " \"&e1;&d1;\">";
            else
                strDeclarations += "<!ENTITY h" + strNumber + " \"&e1;\"><!ENTITY g" + strNumber + " \"&h" + strNumber + ";<\">";
            strRefs += "&g" + strNumber + ";";
        }
        astrTexts[i] = strDoctype + strDeclarations + "]>\n<a id='a' PropertyText='" + strRefs + "'/>\n";
    }
    const SLoadPairFigures figures = benchLoadPair(rState, astrTexts);
    rState.counters["load_10_ms"] = figures.myBestMs[0];
    rState.counters["load_1000_ms"] = figures.myBestMs[1];
    rState.counters["load_1000_per_10"] = figures.myBestMs[1] / figures.myBestMs[0];
    rState.counters["work_10"] = static_cast<double>(figures.myWork[0]);
    rState.counters["work_1000"] = static_cast<double>(figures.myWork[1]);
    rState.counters["work_1000_per_10"] = benchWorkRatio(figures);
}

// A value of 10,000 '&' without a ';', against one of 100,000, loaded in
// turn in every iteration: written in an attribute (argument 0) or as the
// text of an entity the attribute refers to (1), which holds a '<' at its
// end and so is refused. Each '&' was once followed by a search for a ';'
// to the end of the value, when the references are reported or the
// entity read, so the time grew with the square of the text. Counter: the
// best thread CPU time of each and their ratio, about 10 when the reading
// is linear.
void BM_AmpersandsGrowth(benchmark::State& rState)
{
    const int aiCounts[2] = { 10000, 100000 };
    std::string astrTexts[2];
    for(int i = 0; i < 2; i++)
    {
        const std::string strAmpersands(static_cast<size_t>(aiCounts[i]), '&');
        astrTexts[i] = rState.range(0) == 0 ? "<a id='a' PropertyText='" + strAmpersands + "'/>\n"
                                            : "<!DOCTYPE r [<!ENTITY g \"" + strAmpersands + "<\">]>\n<a id='a' PropertyText='&g;'/>\n";
    }
    const SLoadPairFigures figures = benchLoadPair(rState, astrTexts);
    rState.counters["load_10k_ms"] = figures.myBestMs[0];
    rState.counters["load_100k_ms"] = figures.myBestMs[1];
    rState.counters["load_100k_per_10k"] = figures.myBestMs[1] / figures.myBestMs[0];
}
} // namespace

BENCHMARK(BM_PugixmlBareParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionLoad)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionSave)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAgainstBareParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadThroughPugixmlAgainstBareParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionLoadGrowth)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EntityReferencesGrowth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntityDistinctRefusalsGrowth)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmpersandsGrowth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
