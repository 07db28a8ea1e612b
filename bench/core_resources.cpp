// Loading and saving a UI collection, against pugixml parsing the same bytes
// alone, at 100, 1,000 and 10,000 items (a quarter of them top-level panels
// with three children each; about ten properties per item, values of every
// common kind). BM_LoadAgainstBareParse times both in the same run and
// reports their ratio (the goal: a full load within 4 times the bare parse).

#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/TResourceCollection.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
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

// Bare parse, full load and save of the same bytes, timed side by side in
// each iteration; the counters are per iteration, the ratio load/parse.
void BM_LoadAgainstBareParse(benchmark::State& rState)
{
    using Clock = std::chrono::steady_clock;
    std::string strText = benchResourcesMakeText(static_cast<int>(rState.range(0)));
    double dParse = 0, dLoad = 0, dSave = 0;
    std::string strOut;
    for(auto _ : rState)
    {
        auto tStart = Clock::now();
        {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(strText.data(), strText.size()));
        }
        auto tParsed = Clock::now();
        TResourceCollection<int, int> collection;
        collection.loadFromString(strText, "bench");
        auto tLoaded = Clock::now();
        collection.saveToString(strOut);
        auto tSaved = Clock::now();
        dParse += std::chrono::duration<double, std::milli>(tParsed - tStart).count();
        dLoad += std::chrono::duration<double, std::milli>(tLoaded - tParsed).count();
        dSave += std::chrono::duration<double, std::milli>(tSaved - tLoaded).count();
        benchmark::DoNotOptimize(strOut.data());
    }
    double dRuns = static_cast<double>(rState.iterations());
    rState.counters["bytes"] = static_cast<double>(strText.size());
    rState.counters["parse_ms"] = dParse / dRuns;
    rState.counters["load_ms"] = dLoad / dRuns;
    rState.counters["save_ms"] = dSave / dRuns;
    rState.counters["load_per_parse"] = dParse > 0 ? dLoad / dParse : 0;
}
} // namespace

BENCHMARK(BM_PugixmlBareParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionLoad)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionSave)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAgainstBareParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
