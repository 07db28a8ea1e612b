/*
 * Tests StringMapCacher, a small lookup from a name to an object pointer with room for two names
 * of each length up to 39. An object is stored only when the given name equals the text its
 * accessor returns. Lookups compare the full text, so a hit never depends on the caller's buffer.
 * By default the text comes from getCacheKey, and a type with a static get can take its place.
 */
#include "VeltoCore/StringMapCacher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace VeltoCore;

namespace
{
struct SNamedThing
{
    std::string myName;
    const char* getCacheKey() const { return myName.c_str(); }
};
} // namespace

TEST(StringMapCacher, KeepsTwoNamesPerLength)
{
    StringMapCacher<SNamedThing> cache;
    // Three names have length 5, so the third, "label", finds both slots for that length taken.
    SNamedThing aThings[] = {{"btnOk"}, {"btnNo"}, {"label"}, {"x"}, {""}};
    for(SNamedThing& rThing : aThings)
        cache.addToCache(rThing.myName.c_str(), &rThing);

    EXPECT_EQ(cache.getCached("btnOk"), &aThings[0]);
    EXPECT_EQ(cache.getCached("btnNo"), &aThings[1]);
    EXPECT_EQ(cache.getCached("label"), nullptr) << "a third name of one length is refused";
    EXPECT_EQ(cache.getCached("x"), &aThings[3]);
    // The empty name has length 0 and is cached like any other.
    EXPECT_EQ(cache.getCached(""), &aThings[4]);
    // Same length, same last character, different text.
    EXPECT_EQ(cache.getCached("btxOk"), nullptr);
    EXPECT_EQ(cache.getCached("y"), nullptr);
    EXPECT_EQ(cache.getCached(nullptr), nullptr);

    // The key is the object's own text: a lookup with another buffer hits.
    std::string strCopy = "btnNo";
    EXPECT_EQ(cache.getCached(strCopy.c_str()), &aThings[1]);

    cache.clear();
    EXPECT_TRUE(cache.isEmpty());
    EXPECT_EQ(cache.getCached("btnOk"), nullptr);
    cache.addToCache("label", &aThings[2]);
    EXPECT_EQ(cache.getCached("label"), &aThings[2]) << "cleared slots take new names";
}

TEST(StringMapCacher, RefusesLongAndMismatchedNames)
{
    StringMapCacher<SNamedThing> cache;
    SNamedThing thing39{std::string(39, 'n')};
    SNamedThing thing40{std::string(40, 'n')};
    SNamedThing thing200{std::string(200, 'n')};
    SNamedThing thingOther{"other"};
    cache.addToCache(thing39.myName.c_str(), &thing39);
    // 39 characters is the longest name kept; 40 and 200 are refused.
    cache.addToCache(thing40.myName.c_str(), &thing40);
    cache.addToCache(thing200.myName.c_str(), &thing200);
    cache.addToCache("wrong", &thingOther);
    // A null object is refused, even under its own name.
    cache.addToCache("other", nullptr);

    EXPECT_EQ(cache.getCached(thing39.myName.c_str()), &thing39);
    EXPECT_EQ(cache.getCached(thing40.myName.c_str()), nullptr);
    EXPECT_EQ(cache.getCached(thing200.myName.c_str()), nullptr);
    EXPECT_EQ(cache.getCached("wrong"), nullptr) << "an object is cached only under its own name";
    EXPECT_EQ(cache.getCached("other"), nullptr);
}

namespace
{
struct SIdReader
{
    // A static get that returns the key is all an accessor needs.
    static const char* get(const std::string& rText) { return rText.c_str(); }
};
} // namespace

TEST(StringMapCacher, NameAccessorCanBeSupplied)
{
    StringMapCacher<std::string, SIdReader> cache;
    std::string strItem = "item7";
    cache.addToCache("item7", &strItem);
    EXPECT_EQ(cache.getCached("item7"), &strItem);
}

namespace
{
// Keys kept in buffers of exactly their own size, so that a comparison that
// runs past a key's end is caught by the address sanitizer.
struct SExactKey
{
    std::unique_ptr<char[]> myText;
    // Each buffer holds the text and its terminator and nothing more.
    explicit SExactKey(const char* pcsText) : myText(new char[std::strlen(pcsText) + 1]) { std::strcpy(myText.get(), pcsText); }
};
struct SExactKeyReader
{
    static const char* get(const SExactKey& rKey) { return rKey.myText.get(); }
};
} // namespace

TEST(StringMapCacher, NameLongerThanTheObjectsOwnIsRefusedWithoutOverread)
{
    StringMapCacher<SExactKey, SExactKeyReader> cache;
    SExactKey shortKey("ab");
    // Longer than the object's own name, sharing its first characters.
    cache.addToCache("abcdefghijklmnopqrstuvwxyz", &shortKey);
    // "abc" agrees with "ab" in its first two bytes, so only the key's terminator tells them
    // apart. The comparison must stop there without reading past the 3-byte buffer.
    cache.addToCache("abc", &shortKey);
    EXPECT_TRUE(cache.isEmpty());
    // Shorter than the object's own name.
    cache.addToCache("a", &shortKey);
    EXPECT_TRUE(cache.isEmpty());
    cache.addToCache("ab", &shortKey);
    EXPECT_EQ(cache.getCached("ab"), &shortKey);
}
