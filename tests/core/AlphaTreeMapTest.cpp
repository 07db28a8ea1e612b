#include "VeltoCore/AlphaTreeMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace VeltoCore;

namespace
{
using AlphaTreeTestIntTree = AlphaTreeMap<int>;

std::vector<std::string> alphaTreePresentKeys(const AlphaTreeTestIntTree& rTree, const std::vector<std::string>& vecKeys)
{
    std::vector<std::string> vecPresent;
    for(const std::string& strKey : vecKeys)
        if(rTree.find(strKey.c_str()))
            vecPresent.push_back(strKey);
    std::sort(vecPresent.begin(), vecPresent.end());
    return vecPresent;
}
} // namespace

TEST(AlphaTreeMap, Lookups)
{
    AlphaTreeTestIntTree tree;
    const std::vector<std::string> vecKeys = {"a", "ab", "abc", "btn-ok", "Layer_2", "-", "z", "0123456789"};
    for(size_t i = 0; i < vecKeys.size(); i++)
        EXPECT_TRUE(tree.insert(vecKeys[i].c_str(), static_cast<int>(i)));
    for(size_t i = 0; i < vecKeys.size(); i++)
    {
        const int* pValue = tree.find(vecKeys[i].c_str());
        ASSERT_NE(pValue, nullptr) << vecKeys[i];
        EXPECT_EQ(*pValue, static_cast<int>(i));
    }
    for(const char* pcsMiss : {"b", "btn", "btn-o", "btn-okk", "abcd", "A", "y"})
        EXPECT_EQ(tree.find(pcsMiss), nullptr) << pcsMiss;

    // The null and the empty key both name the root.
    EXPECT_EQ(tree.find(""), nullptr);
    EXPECT_TRUE(tree.insert(nullptr, 42));
    EXPECT_EQ(*tree.find(""), 42);
    EXPECT_TRUE(tree.insert("", 43));
    EXPECT_EQ(*tree.find(nullptr), 43);

    EXPECT_TRUE(tree.insert("ab", 99));
    EXPECT_EQ(*tree.find("ab"), 99);
}

TEST(AlphaTreeMap, RemovalAndWildcards)
{
    struct SCase
    {
        std::vector<std::string> myStored;
        const char* myRemove;
        bool myRemoveSubtree;
        std::vector<std::string> myLeft;
    };
    // Every tree also holds a value at the root (the empty key).
    const SCase acCases[] = {
        {{"ab", "abc"}, "ab", false, {"", "abc"}},
        {{"ab", "abc"}, "ab", true, {"", "abc"}}, // the walk took steps: no subtree removal
        {{"ab", "abc", "abcd", "abx"}, "ab*", false, {"", "ab"}},
        {{"ab", "axb", "ayb", "ayc", "axbz"}, "a*b", false, {"", "ab", "ayc", "axbz"}},
        {{"ab", "bb", "abc"}, "*b", false, {"", "abc"}},
        {{"ab"}, "abcd", false, {"", "ab"}}, // runs past the tree
        {{"a", "b", "ab"}, "*", false, {""}},
        {{"a", "ab", "abc"}, "**", false, {"", "a"}},
        {{"ab"}, "ab**", false, {"", "ab"}},
        {{"a", "ab"}, "", false, {"a", "ab"}},
        {{"a", "ab"}, "", true, {}},
        {{"ab", "abc"}, "a* ", false, {"", "ab", "abc"}}, // refused character
    };
    for(const SCase& rCase : acCases)
    {
        AlphaTreeTestIntTree tree;
        tree.insert("", -1);
        std::vector<std::string> vecAll = rCase.myStored;
        vecAll.push_back("");
        for(const std::string& strKey : rCase.myStored)
            tree.insert(strKey.c_str(), 1);
        tree.remove(rCase.myRemove, rCase.myRemoveSubtree);
        std::vector<std::string> vecLeft = rCase.myLeft;
        std::sort(vecLeft.begin(), vecLeft.end());
        EXPECT_EQ(alphaTreePresentKeys(tree, vecAll), vecLeft) << "remove \"" << rCase.myRemove << "\"";
    }
}

TEST(AlphaTreeMap, RefusesKeysOutsideTheAlphabet)
{
    AlphaTreeTestIntTree tree;
    tree.insert("a", 1);
    std::string strHuge(65536, 'k');
    const std::string astrBad[] = {"a b", "a|b", "a{", "\xe9t\xe9", "a\x80", "a\xff", "a,b", strHuge};
    for(const std::string& strBad : astrBad)
    {
        Logger::Capture capture;
        EXPECT_FALSE(tree.insert(strBad.c_str(), 2)) << strBad.substr(0, 10);
        EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u);
        EXPECT_EQ(tree.find(strBad.c_str()), nullptr);
        tree.remove(strBad.c_str());
        tree.remove(strBad.c_str(), true);
    }
    {
        Logger::Capture capture;
        EXPECT_FALSE(tree.insert("a*", 2)) << "a wildcard is no key character";
        EXPECT_TRUE(capture.contains("\"a*\""));
    }
    ASSERT_NE(tree.find("a"), nullptr);
    EXPECT_EQ(*tree.find("a"), 1);
    // Nothing was created for a refused key: "a" still has no children.
    EXPECT_FALSE(tree.getChild('a')->hasChildren());
    EXPECT_EQ(tree.getChild(' '), nullptr);
    EXPECT_EQ(tree.getChild('{'), nullptr);

    // The bounds are part of the alphabet.
    EXPECT_TRUE(tree.insert("-z", 3));
    EXPECT_EQ(*tree.find("-z"), 3);
}

TEST(AlphaTreeMap, PoolTakesArraysBackMostRecentFirst)
{
    AlphaTreeTestIntTree::Pool pool(16);
    {
        AlphaTreeTestIntTree tree(&pool);
        tree.insert("ab", 1);
        tree.insert("cd", 2);
        // A fresh block hands out 15, 14, 13: root, then 'a', then 'c'.
        EXPECT_EQ(tree.getPoolIndex(), 15);
        EXPECT_EQ(tree.getChild('a')->getPoolIndex(), 14);
        EXPECT_EQ(tree.getChild('c')->getPoolIndex(), 13);

        // Clearing returns 'a' (14), then 'c' (13), then the root (15).
        tree.clear();
        EXPECT_EQ(pool.getFreeCount(), 16);
        EXPECT_FALSE(tree.hasChildren());
        EXPECT_EQ(tree.find("ab"), nullptr);

        tree.insert("xy", 3);
        EXPECT_EQ(tree.getPoolIndex(), 15);
        EXPECT_EQ(tree.getChild('x')->getPoolIndex(), 13);
        EXPECT_EQ(tree.find("cd"), nullptr) << "a reused array comes back empty";
        EXPECT_EQ(*tree.find("xy"), 3);
        EXPECT_EQ(pool.getBlockCount(), 1) << "reinserting does not allocate";

        // A wildcard that clears subtrees returns their arrays too.
        tree.insert("ab", 1);
        tree.insert("abc", 1);
        tree.insert("abcd", 1);
        int64_t iFreeBefore = pool.getFreeCount();
        tree.remove("ab*");
        EXPECT_EQ(pool.getFreeCount(), iFreeBefore + 1) << "the array under abc";
        EXPECT_NE(tree.find("ab"), nullptr);
        EXPECT_EQ(tree.find("abcd"), nullptr);

        // Many keys: more blocks, all found.
        for(int i = 0; i < 200; i++)
            tree.insert(("item-" + std::to_string(i)).c_str(), i);
        for(int i = 0; i < 200; i++)
            ASSERT_EQ(*tree.find(("item-" + std::to_string(i)).c_str()), i);
        EXPECT_GT(pool.getBlockCount(), 1);
    }
    EXPECT_EQ(pool.getFreeCount(), pool.getObjectCount()) << "destroying the map returns every array";
}

// Keys made unique with a running number, removed and replaced by the next
// numbers (a table's cells across rebuilds): the arrays the removals empty
// go back to the pool, so the tree does not grow with each round; arrays
// that still hold a key, or lie above one, stay.
TEST(AlphaTreeMap, RemovalsGiveBackTheArraysTheyEmpty)
{
    AlphaTreeTestIntTree::Pool pool(16);
    AlphaTreeTestIntTree tree(&pool);
    tree.insert("keep", 7);
    const int64_t iBaseline = pool.getObjectCount() - pool.getFreeCount();
    int iNext = 0;
    int64_t iInUseAfterFirst = 0;
    int64_t iBlocksAfterFirst = 0;
    for(int iRound = 0; iRound < 4; iRound++)
    {
        std::vector<std::string> vecKeys;
        for(int i = 0; i < 300; i++)
            vecKeys.push_back("cell" + std::to_string(++iNext));
        for(size_t i = 0; i < vecKeys.size(); i++)
            ASSERT_TRUE(tree.insert(vecKeys[i].c_str(), static_cast<int>(i)));
        if(iRound == 0)
        {
            iInUseAfterFirst = pool.getObjectCount() - pool.getFreeCount();
            iBlocksAfterFirst = pool.getBlockCount();
        }
        for(const std::string& strKey : vecKeys)
            tree.remove(strKey.c_str());
        EXPECT_EQ(pool.getObjectCount() - pool.getFreeCount(), iBaseline) << "round " << iRound << ": only \"keep\" holds arrays";
        EXPECT_EQ(*tree.find("keep"), 7);
        EXPECT_EQ(tree.find(vecKeys.front().c_str()), nullptr);
    }
    EXPECT_EQ(pool.getBlockCount(), iBlocksAfterFirst) << "later rounds reuse the arrays";
    EXPECT_GT(iInUseAfterFirst, iBaseline);

    // A prefix that holds a value, or a key below the one removed, keeps its
    // arrays; removing the last of them gives everything back but the root's.
    tree.insert("ab", 1);
    tree.insert("abcd", 2);
    tree.remove("abcd");
    ASSERT_NE(tree.find("ab"), nullptr);
    EXPECT_FALSE(tree.getChild('a')->getChild('b')->hasChildren()) << "the arrays under ab went back";
    tree.insert("abcd", 2);
    tree.remove("ab");
    ASSERT_NE(tree.find("abcd"), nullptr) << "a key below keeps the arrays on its way";
    EXPECT_EQ(*tree.find("abcd"), 2);
    tree.remove("abcd");
    tree.remove("keep");
    EXPECT_FALSE(tree.hasChildren()) << "an empty tree gives back its root's array too";
    EXPECT_EQ(pool.getFreeCount(), pool.getObjectCount());
}

TEST(AlphaTreeMap, RemoveIfValueForgetsOnlyTheGivenValue)
{
    AlphaTreeTestIntTree::Pool pool(16);
    AlphaTreeTestIntTree tree(&pool);
    tree.insert("keep", 7);
    tree.insert("cell12", 1);
    tree.insert("cell", 5);
    struct SCase
    {
        const char* myKey;
        int myValue;
        bool myRemoved;
    };
    const SCase aCases[] = {
        {"cell12", 2, false},  // another value under the key
        {"cell1", 1, false},   // a prefix without a value
        {"cell123", 1, false}, // past the tree
        {"cell1*", 1, false},  // no stored key has a wildcard
        {"ce ll", 1, false},   // a refused key, silently
        {nullptr, 0, false},   // the root holds nothing
        {"cell12", 1, true},
        {"cell12", 1, false},  // already gone
    };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(tree.removeIfValue(rCase.myKey, rCase.myValue), rCase.myRemoved) << (rCase.myKey ? rCase.myKey : "(null)");
    EXPECT_EQ(tree.find("cell12"), nullptr);
    ASSERT_NE(tree.find("cell"), nullptr);
    EXPECT_EQ(*tree.find("cell"), 5);
    EXPECT_FALSE(tree.getChild('c')->getChild('e')->getChild('l')->getChild('l')->hasChildren()) << "the arrays under cell went back";

    EXPECT_TRUE(tree.removeIfValue("cell", 5));
    EXPECT_TRUE(tree.removeIfValue("keep", 7));
    EXPECT_FALSE(tree.hasChildren()) << "as remove does, an emptied tree gives back its arrays";
    EXPECT_EQ(pool.getFreeCount(), pool.getObjectCount());
}

TEST(AlphaTreeMap, WorksWithoutPool)
{
    AlphaTreeMap<const char*> tree;
    tree.insert("texture-a", "A");
    tree.insert("texture-b", "B");
    EXPECT_STREQ(*tree.find("texture-b"), "B");
    EXPECT_EQ(tree.getPoolIndex(), -1);
    tree.clear();
    EXPECT_EQ(tree.find("texture-a"), nullptr);
    tree.insert("texture-a", "A2");
    EXPECT_STREQ(*tree.find("texture-a"), "A2");
    // A long key: clearing and destroying it must not recurse per character.
    std::string strDeep(3000, 'd');
    EXPECT_TRUE(tree.insert(strDeep.c_str(), "deep"));
    EXPECT_STREQ(*tree.find(strDeep.c_str()), "deep");
}

TEST(AlphaTreeMap, NodesOfPointerValuesAreTwoWordsAndKeepTheirFlagsApart)
{
    // The plane's id trie holds an array of 78 nodes for every prefix of
    // every id: the node's size is a large part of an element's heap.
    EXPECT_EQ(sizeof(AlphaTreeNode<const char*>), 2 * sizeof(void*));

    // The root holds a value, children from the pool and the root mark at
    // once; each survives changes to the others.
    AlphaTreeMap<const char*>::Pool pool(16);
    AlphaTreeMap<const char*> tree(&pool);
    tree.insert(nullptr, "root");
    tree.insert("a", "A");
    tree.insert("ab", "AB");
    ASSERT_NE(tree.find(""), nullptr);
    EXPECT_STREQ(*tree.find(""), "root");
    EXPECT_GE(tree.getPoolIndex(), 0) << "the root's array came from the pool";
    const int64_t iInUse = pool.getObjectCount() - pool.getFreeCount();
    tree.remove("");
    EXPECT_EQ(tree.find(""), nullptr);
    EXPECT_STREQ(*tree.find("ab"), "AB");
    EXPECT_EQ(pool.getObjectCount() - pool.getFreeCount(), iInUse) << "removing the root's value keeps its arrays";
    // A node with children and a value: removing the key below gives back
    // the array under it, the value stays.
    tree.remove("ab");
    ASSERT_NE(tree.find("a"), nullptr);
    EXPECT_STREQ(*tree.find("a"), "A");
    EXPECT_FALSE(tree.getChild('a')->hasChildren());
    tree.insert("abc", "ABC");
    EXPECT_STREQ(*tree.find("abc"), "ABC");
    EXPECT_GE(tree.getChild('a')->getChild('b')->getPoolIndex(), 0) << "arrays below still come from the pool";
    tree.clear();
    EXPECT_EQ(pool.getFreeCount(), pool.getObjectCount());
}
