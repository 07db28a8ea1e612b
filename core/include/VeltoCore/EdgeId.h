#pragma once
// The identity of a curve edge. It survives editing, splitting and saving, so
// that a drawing can keep referring to "the same edge" while its geometry
// changes. An edge is named by a number, or by a text when it has one (texts
// come from splitting and from renaming); the source element id records where
// the edge came from and takes no part in identity.
//
// The text is owned: copies get their own text, moves hand it over and leave
// the source cleared.

#include <cstdint>
#include <memory>
#include <string>

namespace VeltoCore
{

class SString;
template<class K, class KS>
class TResourceItem;

class EdgeId
{
public:
    // Cleared: id 0, no text, source element -1.
    EdgeId();
    explicit EdgeId(int64_t iId);
    ~EdgeId();

    EdgeId(const EdgeId& rOther);
    EdgeId(EdgeId&& rOther) noexcept;
    // Self-assignment keeps the value.
    EdgeId& operator=(const EdgeId& rOther);
    EdgeId& operator=(EdgeId&& rOther) noexcept;

    // Same edge: equal numeric ids, and either no text on both sides or equal
    // texts. The source element id is not compared.
    bool operator==(const EdgeId& rOther) const;
    bool operator!=(const EdgeId& rOther) const { return !(*this == rOther); }

    // Frees the text; id 0, source element -1.
    void clear();

    int64_t getId() const { return myId; }
    // Sets the numeric id only; a text, when present, stays.
    void setId(int64_t iId) { myId = iId; }
    // The text, or null when the edge is named by its number.
    const char* getText() const { return myText ? myText->c_str() : nullptr; }
    bool hasText() const { return myText != nullptr; }
    int64_t getSourceElemId() const { return mySourceElemId; }
    void setSourceElemId(int64_t iSourceElemId) { mySourceElemId = iSourceElemId; }

    // Names the edge by a text (null reads as ""): the numeric id becomes 0;
    // the source element id is replaced only when the given one is 0 or more.
    void setFromString(const char* pcsText, int64_t iSourceElemId);

    // The text when present, otherwise the numeric id written as a number
    // (through float, as it is saved).
    void getAsString(std::string& rOut) const;

    // The ids of the two halves of a split edge: this edge's text followed by
    // "L" and by "R", both keeping the source element id. Either output may be
    // this edge itself.
    void generateSplitIds(EdgeId& rLeft, EdgeId& rRight) const;

    // Saved form: "svEdgeId" (the text, or the numeric id as a number, so ids
    // above 16,777,216 lose precision) and "svSourceElemId".
    void saveToItem(TResourceItem<const char*, SString>& rItem) const;
    // Clears the id, then reads the saved form. False, leaving it cleared,
    // when the item has no "svEdgeId". A number that is not finite reads as 0.
    bool loadFromItem(const TResourceItem<const char*, SString>& rItem);

private:
    int64_t myId;
    std::unique_ptr<std::string> myText;
    int64_t mySourceElemId;
};

} // namespace VeltoCore
