#include "VeltoCore/NameInterner.h"
#include "VeltoCore/TResourceCollection.h"
#include "VeltoCore/TResourceItem.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace VeltoCore;

TEST(NameInterner, EqualTextsShareOneCopy)
{
    std::string strFirst = "interner-test-static";
    std::string strSecond = "interner-test-static";
    const InternedName first = NameInterner::intern(strFirst.c_str());
    const InternedName second = NameInterner::intern(std::string_view(strSecond));
    const char* pcsFirst = first;
    const char* pcsSecond = second;
    EXPECT_EQ(pcsFirst, pcsSecond);
    EXPECT_STREQ(pcsFirst, "interner-test-static");
    // The copy is the interner's own: changing the source leaves it alone.
    strFirst[0] = 'X';
    EXPECT_STREQ(pcsFirst, "interner-test-static");
    EXPECT_NE(NameInterner::intern("interner-test-other").c_str(), pcsFirst);
}

TEST(NameInterner, NullAndEmptyAreTheEmptyTextAndNotKept)
{
    const size_t iBefore = NameInterner::getNumNames();
    ASSERT_NE(NameInterner::intern(static_cast<const char*>(nullptr)).c_str(), nullptr);
    EXPECT_STREQ(NameInterner::intern(static_cast<const char*>(nullptr)), "");
    EXPECT_STREQ(NameInterner::intern(""), "");
    EXPECT_STREQ(NameInterner::intern(std::string_view()), "");
    EXPECT_EQ(NameInterner::getNumNames(), iBefore);
}

TEST(NameInterner, ViewsStopAtTheirLengthAndLongNamesStayWhole)
{
    const InternedName part = NameInterner::intern(std::string_view("interner-test-partXYZ", 18));
    EXPECT_STREQ(part, "interner-test-part");
    EXPECT_EQ(part.c_str(), NameInterner::intern("interner-test-part").c_str());
    const std::string strLong(300, 'n');
    EXPECT_EQ(std::string(NameInterner::intern(strLong.c_str())), strLong);
}

TEST(NameInterner, ThreadsGetTheSameCopy)
{
    // Every thread interns the same names, all at once: each name is kept
    // once and every thread sees the same pointer.
    constexpr int iThreads = 4;
    constexpr int iNames = 200;
    std::vector<std::vector<InternedName>> vecSeen(iThreads, std::vector<InternedName>(iNames));
    std::vector<std::thread> vecThreads;
    for(int t = 0; t < iThreads; t++)
        vecThreads.emplace_back([t, &vecSeen]() {
            for(int i = 0; i < iNames; i++)
                vecSeen[t][i] = NameInterner::intern(("interner-thread-" + std::to_string(i)).c_str());
        });
    for(std::thread& rThread : vecThreads)
        rThread.join();
    for(int i = 0; i < iNames; i++)
    {
        EXPECT_EQ(std::string(vecSeen[0][i]), "interner-thread-" + std::to_string(i));
        for(int t = 1; t < iThreads; t++)
            EXPECT_EQ(vecSeen[t][i].c_str(), vecSeen[0][i].c_str()) << "name " << i << " thread " << t;
    }
}

// Names were once kept for the life of the process: a file of a million
// unique node names grew the interner for good. A name now lives while an
// item (or another holder) keeps it, and goes with the last one.
TEST(NameInterner, NamesNoOneHoldsAreLetGo)
{
    const size_t iBefore = NameInterner::getNumNames();
    constexpr int iNames = 20000;
    std::string strText = "<resources>";
    for(int i = 0; i < iNames; i++)
        strText += "<interner-drop-" + std::to_string(i) + " id='i" + std::to_string(i) + "'/>";
    strText += "</resources>";
    TResourceItem<int, int> kept;
    {
        TResourceCollection<int, int> collection;
        ASSERT_TRUE(collection.loadFromString(strText, "names.xml"));
        EXPECT_EQ(NameInterner::getNumNames(), iBefore + iNames);
        // A copy holds its own reference: the name outlives the collection.
        kept.copyResourcesFrom(collection.getItemById("i7"), false, nullptr, false);
    }
    EXPECT_EQ(NameInterner::getNumNames(), iBefore + 1);
    EXPECT_STREQ(kept.getNodeName(), "interner-drop-7");
    // While it is held, interning the text again finds the same copy.
    EXPECT_EQ(static_cast<const char*>(NameInterner::intern("interner-drop-7")), kept.getNodeName());
    kept.setNodeName("interner-drop-other");
    EXPECT_STREQ(kept.getNodeName(), "interner-drop-other");
    EXPECT_EQ(NameInterner::getNumNames(), iBefore + 1);
}
