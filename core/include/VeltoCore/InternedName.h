#pragma once
// A hold on one copy of a name that NameInterner keeps. Many objects hold
// the same few names (the node names of resource items, the font names of
// labels); each holds this one pointer instead of a string of its own. The
// copy lives while some InternedName holds it and goes with the last one,
// so a text of a million unique names does not grow the process for good.
//
// While two holds are alive, equal texts are the same pointer: comparing
// two held names may compare the pointers. A pointer read from a hold is
// valid while that hold (or another on the same name) lives.
//
// Threads: a hold may be copied and dropped from any thread; the text
// itself is never changed.

namespace VeltoCore
{

class InternedName
{
public:
    // The empty name "", which holds nothing.
    InternedName() = default;
    InternedName(const InternedName& rOther) noexcept;
    InternedName(InternedName&& rOther) noexcept : myText(rOther.myText) { rOther.myText = nullptr; }
    InternedName& operator=(const InternedName& rOther) noexcept;
    InternedName& operator=(InternedName&& rOther) noexcept;
    ~InternedName();

    // Never null.
    const char* c_str() const { return myText ? myText : ""; }
    // Reads as its text wherever a C string is wanted.
    operator const char*() const { return c_str(); }

private:
    friend class NameInterner;
    // Takes over one reference NameInterner has counted for it.
    explicit InternedName(const char* pcsCounted) : myText(pcsCounted) {}

    // The kept copy, or null for "".
    const char* myText = nullptr;
};

} // namespace VeltoCore
