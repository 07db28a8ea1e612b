#include "VeltoCore/NameInterner.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace VeltoCore;

TEST(NameInterner, EqualTextsShareOneCopy)
{
    std::string strFirst = "interner-test-static";
    std::string strSecond = "interner-test-static";
    const char* pcsFirst = NameInterner::intern(strFirst.c_str());
    const char* pcsSecond = NameInterner::intern(std::string_view(strSecond));
    EXPECT_EQ(pcsFirst, pcsSecond);
    EXPECT_STREQ(pcsFirst, "interner-test-static");
    // The copy is the interner's own: changing the source leaves it alone.
    strFirst[0] = 'X';
    EXPECT_STREQ(pcsFirst, "interner-test-static");
    EXPECT_NE(NameInterner::intern("interner-test-other"), pcsFirst);
}

TEST(NameInterner, NullAndEmptyAreTheEmptyTextAndNotKept)
{
    const size_t iBefore = NameInterner::getNumNames();
    ASSERT_NE(NameInterner::intern(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_STREQ(NameInterner::intern(static_cast<const char*>(nullptr)), "");
    EXPECT_STREQ(NameInterner::intern(""), "");
    EXPECT_STREQ(NameInterner::intern(std::string_view()), "");
    EXPECT_EQ(NameInterner::getNumNames(), iBefore);
}

TEST(NameInterner, ViewsStopAtTheirLengthAndLongNamesStayWhole)
{
    const char* pcsPart = NameInterner::intern(std::string_view("interner-test-partXYZ", 18));
    EXPECT_STREQ(pcsPart, "interner-test-part");
    EXPECT_EQ(pcsPart, NameInterner::intern("interner-test-part"));
    const std::string strLong(300, 'n');
    EXPECT_EQ(std::string(NameInterner::intern(strLong.c_str())), strLong);
}

TEST(NameInterner, ThreadsGetTheSameCopy)
{
    // Every thread interns the same names, all at once: each name is kept
    // once and every thread sees the same pointer.
    constexpr int iThreads = 4;
    constexpr int iNames = 200;
    std::vector<std::vector<const char*>> vecSeen(iThreads, std::vector<const char*>(iNames));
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
            EXPECT_EQ(vecSeen[t][i], vecSeen[0][i]) << "name " << i << " thread " << t;
    }
}
