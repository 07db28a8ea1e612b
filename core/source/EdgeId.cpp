/*
 * An edge identifier held as a 64-bit number or, once set from text, as a string in myText, which
 * takes precedence, together with the id of the element it came from (-1 for none). Copies
 * duplicate the text; moves take it and reset the source to the default state. Split ids add "L"
 * and "R" to the current text form. saveToItem and loadFromItem store the identifier under
 * svEdgeId and svSourceElemId in a name-keyed item.
 */
#include "VeltoCore/EdgeId.h"

#include "VeltoCore/StringUtils.h"
#include "VeltoCore/TResourceItem.h"

#include <cmath>
#include <utility>

namespace VeltoCore
{

namespace
{

const char* const g_pcsEdgeIdKey = "svEdgeId";
const char* const g_pcsEdgeIdSourceKey = "svSourceElemId";

// Truncates toward zero; NaN reads 0 and values beyond the range clamp.
int64_t edgeIdNumberToLong(double dValue)
{
    if(std::isnan(dValue))
        return 0;
    // 9.2e18 lies just below the int64 maximum of about 9.22e18, so the cast below always receives
    // a value in range.
    if(dValue >= 9.2e18)
        return INT64_C(9200000000000000000);
    if(dValue <= -9.2e18)
        return -INT64_C(9200000000000000000);
    return static_cast<int64_t>(dValue);
}

} // namespace

EdgeId::EdgeId() : myId(0), mySourceElemId(-1) { }

EdgeId::EdgeId(int64_t iId) : myId(iId), mySourceElemId(-1) { }

EdgeId::~EdgeId() = default;

EdgeId::EdgeId(const EdgeId& rOther)
    : myId(rOther.myId),
      myText(rOther.myText ? std::make_unique<std::string>(*rOther.myText) : nullptr),
      mySourceElemId(rOther.mySourceElemId)
{
}

EdgeId::EdgeId(EdgeId&& rOther) noexcept
    : myId(rOther.myId), myText(std::move(rOther.myText)), mySourceElemId(rOther.mySourceElemId)
{
    // The source is left as a default EdgeId would be: id 0, no text, source -1.
    rOther.clear();
}

EdgeId& EdgeId::operator=(const EdgeId& rOther)
{
    if(this == &rOther)
        return *this;
    // Copy the text before releasing ours, so nothing is read after it is freed.
    std::unique_ptr<std::string> pText = rOther.myText ? std::make_unique<std::string>(*rOther.myText) : nullptr;
    myId = rOther.myId;
    myText = std::move(pText);
    mySourceElemId = rOther.mySourceElemId;
    return *this;
}

EdgeId& EdgeId::operator=(EdgeId&& rOther) noexcept
{
    if(this == &rOther)
        return *this;
    myId = rOther.myId;
    myText = std::move(rOther.myText);
    mySourceElemId = rOther.mySourceElemId;
    rOther.clear();
    return *this;
}

bool EdgeId::operator==(const EdgeId& rOther) const
{
    if(myId != rOther.myId)
        return false;
    // Equal when both have equal ids and no text, or equal ids and equal text; text never equals
    // no text. mySourceElemId is not compared.
    if(!myText && !rOther.myText)
        return true;
    if(myText && rOther.myText)
        return *myText == *rOther.myText;
    return false;
}

void EdgeId::clear()
{
    myText.reset();
    myId = 0;
    mySourceElemId = -1;
}

void EdgeId::setFromString(const char* pcsText, int64_t iSourceElemId)
{
    // The argument may point into our own text: take the copy first.
    std::string strText = pcsText ? pcsText : "";
    if(myText)
        *myText = std::move(strText);
    else
        myText = std::make_unique<std::string>(std::move(strText));
    // Text replaces the number, so myId becomes 0. A negative iSourceElemId keeps the current
    // source id.
    myId = 0;
    if(iSourceElemId >= 0)
        mySourceElemId = iSourceElemId;
}

void EdgeId::getAsString(std::string& rOut) const
{
    if(myText)
        rOut = *myText;
    else
        rOut = StringUtils::numberToString(static_cast<float>(myId));
}

void EdgeId::generateSplitIds(EdgeId& rLeft, EdgeId& rRight) const
{
    std::string strBase;
    getAsString(strBase);
    int64_t iSource = mySourceElemId;
    // Text "7" gives "7L" and "7R", each with this id's source element.
    rLeft.setFromString((strBase + "L").c_str(), iSource);
    rRight.setFromString((strBase + "R").c_str(), iSource);
}

void EdgeId::saveToItem(TResourceItem<const char*, SString>& rItem) const
{
    if(myText)
        rItem.setStringProp(g_pcsEdgeIdKey, myText->c_str());
    else
        rItem.setNumProp(g_pcsEdgeIdKey, static_cast<float>(myId));
    // The source id is always written, -1 included.
    rItem.setNumProp(g_pcsEdgeIdSourceKey, static_cast<float>(mySourceElemId));
}

bool EdgeId::loadFromItem(const TResourceItem<const char*, SString>& rItem)
{
    // Cleared first, so a missing svEdgeId leaves the default state and returns false.
    clear();
    if(!rItem.doesPropertyExist(g_pcsEdgeIdKey))
        return false;
    switch(rItem.getPropertyDataType(g_pcsEdgeIdKey))
    {
    case PropertyDataNumber: myId = edgeIdNumberToLong(rItem.getNumProp(g_pcsEdgeIdKey)); break;
    // Exact 64-bit forms written by hand or by other tools are read exactly.
    case PropertyDataDouble:
    case PropertyDataLong: myId = rItem.getAsLong(g_pcsEdgeIdKey); break;
    // Any other type is read as text; the source id stays -1 until it is read below.
    default: setFromString(rItem.getStringProp(g_pcsEdgeIdKey), -1); break;
    }
    if(rItem.doesPropertyExist(g_pcsEdgeIdSourceKey))
        mySourceElemId = edgeIdNumberToLong(rItem.getNumProp(g_pcsEdgeIdSourceKey));
    return true;
}

} // namespace VeltoCore
