// The core's hot-lookup containers against their standard counterparts, at
// 100, 1,000 and 10,000 keys. The hash map keeps a fixed 64 buckets, so its
// chains lengthen with the key count: the sweep shows where that starts to
// cost.

#include "VeltoCore/AlphaTreeMap.h"
#include "VeltoCore/HashMap.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

using namespace VeltoCore;

namespace
{
std::vector<std::string> benchContainerKeys(int iCount)
{
    std::vector<std::string> vecKeys;
    // Reserving the full count up front keeps vector reallocation out of the key setup; for
    // example, i = 13 gives 102947 % 100003 = 2944, so the key is "element-2944". Since 7919 and
    // 100003 share no factor, the keys stay distinct for every count below 100003. The largest
    // product, 9999 * 7919, still fits in an int.
    vecKeys.reserve(static_cast<size_t>(iCount));
    for(int i = 0; i < iCount; i++)
        vecKeys.push_back("element-" + std::to_string(i * 7919 % 100003));
    return vecKeys;
}

// The map is built anew inside each timed iteration, so the time covers both construction and
// every insert. The keys i * 31 are distinct, so each insert adds a new entry.
void BM_HashMapIntInsert(benchmark::State& rState)
{
    int iCount = static_cast<int>(rState.range(0));
    for(auto _ : rState)
    {
        HashMap<int, int, int, 64> map;
        for(int i = 0; i < iCount; i++)
            map.insert(i * 31, i);
        // Passing the size to DoNotOptimize keeps the compiler from discarding the insert loop as
        // unused work.
        benchmark::DoNotOptimize(map.size());
    }
    // The rate is reported per key rather than per iteration: at 1,000 keys, each iteration counts
    // as 1,000 items.
    rState.SetItemsProcessed(rState.iterations() * iCount);
}

void BM_StdUnorderedIntInsert(benchmark::State& rState)
{
    int iCount = static_cast<int>(rState.range(0));
    for(auto _ : rState)
    {
        std::unordered_map<int, int> map;
        for(int i = 0; i < iCount; i++)
            map[i * 31] = i;
        benchmark::DoNotOptimize(map.size());
    }
    rState.SetItemsProcessed(rState.iterations() * iCount);
}

// The map is filled once before the timed loop, so only lookups are timed, and every key searched
// for is present.
void BM_HashMapIntFind(benchmark::State& rState)
{
    int iCount = static_cast<int>(rState.range(0));
    HashMap<int, int, int, 64> map;
    for(int i = 0; i < iCount; i++)
        map.insert(i * 31, i);
    for(auto _ : rState)
        for(int i = 0; i < iCount; i++)
            benchmark::DoNotOptimize(map.find(i * 31));
    rState.SetItemsProcessed(rState.iterations() * iCount);
}

void BM_StdUnorderedIntFind(benchmark::State& rState)
{
    int iCount = static_cast<int>(rState.range(0));
    std::unordered_map<int, int> map;
    for(int i = 0; i < iCount; i++)
        map[i * 31] = i;
    for(auto _ : rState)
        for(int i = 0; i < iCount; i++)
            benchmark::DoNotOptimize(map.find(i * 31));
    rState.SetItemsProcessed(rState.iterations() * iCount);
}

void BM_HashMapTextInsert(benchmark::State& rState)
{
    // The keys are generated before the timed loop. vecKeys is declared before the map and never
    // changes, so the c_str pointers passed to insert stay valid for as long as the map exists.
    std::vector<std::string> vecKeys = benchContainerKeys(static_cast<int>(rState.range(0)));
    for(auto _ : rState)
    {
        HashMap<const char*, SString, int, 64> map;
        for(size_t i = 0; i < vecKeys.size(); i++)
            map.insert(vecKeys[i].c_str(), static_cast<int>(i));
        benchmark::DoNotOptimize(map.size());
    }
    // range(0) equals vecKeys.size() here, because benchContainerKeys makes exactly that many
    // keys.
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}

void BM_StdUnorderedTextInsert(benchmark::State& rState)
{
    std::vector<std::string> vecKeys = benchContainerKeys(static_cast<int>(rState.range(0)));
    for(auto _ : rState)
    {
        std::unordered_map<std::string, int> map;
        for(size_t i = 0; i < vecKeys.size(); i++)
            map[vecKeys[i]] = static_cast<int>(i);
        benchmark::DoNotOptimize(map.size());
    }
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}

void BM_HashMapTextFind(benchmark::State& rState)
{
    std::vector<std::string> vecKeys = benchContainerKeys(static_cast<int>(rState.range(0)));
    // This map is filled outside the timed loop, so only the lookups below are timed.
    HashMap<const char*, SString, int, 64> map;
    for(size_t i = 0; i < vecKeys.size(); i++)
        map.insert(vecKeys[i].c_str(), static_cast<int>(i));
    for(auto _ : rState)
        for(const std::string& strKey : vecKeys)
            benchmark::DoNotOptimize(map.find(strKey.c_str()));
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}

void BM_StdUnorderedTextFind(benchmark::State& rState)
{
    std::vector<std::string> vecKeys = benchContainerKeys(static_cast<int>(rState.range(0)));
    // The standard map stores std::string keys, so its lookups below take the strings themselves
    // rather than c_str pointers.
    std::unordered_map<std::string, int> map;
    for(size_t i = 0; i < vecKeys.size(); i++)
        map[vecKeys[i]] = static_cast<int>(i);
    for(auto _ : rState)
        for(const std::string& strKey : vecKeys)
            benchmark::DoNotOptimize(map.find(strKey));
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}

void BM_AlphaTreeFind(benchmark::State& rState)
{
    std::vector<std::string> vecKeys = benchContainerKeys(static_cast<int>(rState.range(0)));
    // The tree draws on this pool through a pointer. The pool is declared first, so it is
    // destroyed after the tree, in reverse order of declaration.
    AlphaTreeMap<int>::Pool pool(AlphaTreeMap<int>::PlanePoolBlockSize);
    AlphaTreeMap<int> tree(&pool);
    for(size_t i = 0; i < vecKeys.size(); i++)
        tree.insert(vecKeys[i].c_str(), static_cast<int>(i));
    for(auto _ : rState)
        for(const std::string& strKey : vecKeys)
            benchmark::DoNotOptimize(tree.find(strKey.c_str()));
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}

void BM_StdMapTextFind(benchmark::State& rState)
{
    std::vector<std::string> vecKeys = benchContainerKeys(static_cast<int>(rState.range(0)));
    // std::map serves as the ordered-container baseline for the tree's text lookups, searched with
    // the same keys in the same order.
    std::map<std::string, int> map;
    for(size_t i = 0; i < vecKeys.size(); i++)
        map[vecKeys[i]] = static_cast<int>(i);
    for(auto _ : rState)
        for(const std::string& strKey : vecKeys)
            benchmark::DoNotOptimize(map.find(strKey));
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}
} // namespace

// Each Arg value reaches the benchmark as rState.range(0), so each function runs three times, at
// 100, 1,000 and 10,000 keys.
BENCHMARK(BM_HashMapIntInsert)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_StdUnorderedIntInsert)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_HashMapIntFind)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_StdUnorderedIntFind)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_HashMapTextInsert)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_StdUnorderedTextInsert)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_HashMapTextFind)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_StdUnorderedTextFind)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AlphaTreeFind)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_StdMapTextFind)->Arg(100)->Arg(1000)->Arg(10000);
