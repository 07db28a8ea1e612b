#include "XmlTagMismatch.h"

#include <vector>

namespace VeltoCore
{

namespace
{
constexpr size_t g_iXmlNone = std::string_view::npos;

struct SXmlOpenTag
{
    size_t myOffset;
    size_t myNameLength;
    bool myHasInner;
    size_t myInnerOffset;
    size_t myInnerEndOffset;
};

// Bytes that can be part of a tag name as far as telling tags apart goes:
// the parser has already refused whatever else a start tag's name holds,
// and an end tag's name stops being compared at the first byte that
// differs.
bool xmlIsNameByte(char c)
{
    unsigned char uc = static_cast<unsigned char>(c);
    if(uc <= ' ' || uc == 0x7F)
        return false;
    return c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'';
}

size_t xmlSkipPast(std::string_view svText, size_t iFrom, std::string_view svClose)
{
    size_t iAt = svText.find(svClose, iFrom);
    return iAt == g_iXmlNone ? svText.size() : iAt + svClose.size();
}

// Past the '>' that ends a DOCTYPE, from its '<': the declarations of its
// internal subset ("<!ELEMENT ...>") nest in it with '>' of their own, and
// comments, processing instructions, quoted literals and conditional
// sections ("<![ ... ]]>", nesting too) may hold anything.
size_t xmlSkipDoctype(std::string_view svText, size_t iFrom)
{
    size_t iDepth = 0;
    size_t i = iFrom;
    while(i < svText.size())
    {
        std::string_view svRest = svText.substr(i);
        char c = svText[i];
        if(svRest.starts_with("<!--"))
            i = xmlSkipPast(svText, i + 4, "-->");
        else if(svRest.starts_with("<!["))
        {
            size_t iSections = 1;
            i += 3;
            while(i < svText.size() && iSections > 0)
            {
                svRest = svText.substr(i);
                if(svRest.starts_with("<!["))
                {
                    iSections++;
                    i += 3;
                }
                else if(svRest.starts_with("]]>"))
                {
                    iSections--;
                    i += 3;
                }
                else
                    i++;
            }
        }
        else if(svRest.starts_with("<!"))
        {
            iDepth++;
            i += 2;
        }
        else if(svRest.starts_with("<?"))
            i = xmlSkipPast(svText, i + 2, "?>");
        else if(c == '"' || c == '\'')
            i = xmlSkipPast(svText, i + 1, std::string_view(&c, 1));
        else if(c == '>' && iDepth <= 1)
            return i + 1;
        else
        {
            if(c == '>')
                iDepth--;
            i++;
        }
    }
    return svText.size();
}
} // namespace

bool findXmlTagMismatch(std::string_view svText, size_t iErrorOffset, SXmlTagMismatch& rOut)
{
    svText = svText.substr(0, svText.find('\0'));
    const size_t iSize = svText.size();
    // When the text ends with elements open, the parser reports its last
    // byte (or the zero byte that ended it).
    const bool bAtEnd = iErrorOffset + 1 >= iSize;
    auto nameLengthAt = [&](size_t iFrom) {
        size_t i = iFrom;
        while(i < iSize && xmlIsNameByte(svText[i]))
            i++;
        return i - iFrom;
    };
    auto nameOf = [&](const SXmlOpenTag& rTag) { return svText.substr(rTag.myOffset + 1, rTag.myNameLength); };
    auto describeOpen = [&](const SXmlOpenTag& rTag) {
        rOut.myOpenName = nameOf(rTag);
        rOut.myOpenOffset = rTag.myOffset;
        rOut.myHasInner = rTag.myHasInner;
        rOut.myInnerOffset = rTag.myInnerOffset;
        rOut.myInnerEndOffset = rTag.myInnerEndOffset;
    };

    // One entry per open element: a text nested a million deep costs a
    // million entries, never a deeper call stack.
    std::vector<SXmlOpenTag> vecOpen;
    size_t i = 0;
    while(i < iSize)
    {
        size_t iTag = svText.find('<', i);
        if(iTag == g_iXmlNone)
            break;
        // Past the error, and not at the end: the parser saw the text
        // otherwise than this reading does.
        if(iTag > iErrorOffset && !bAtEnd)
            return false;
        std::string_view svRest = svText.substr(iTag);
        if(svRest.starts_with("<!--"))
            i = xmlSkipPast(svText, iTag + 4, "-->");
        else if(svRest.starts_with("<![CDATA["))
            i = xmlSkipPast(svText, iTag + 9, "]]>");
        else if(svRest.starts_with("<!DOCTYPE"))
            i = xmlSkipDoctype(svText, iTag);
        else if(svRest.starts_with("<?"))
            i = xmlSkipPast(svText, iTag + 2, "?>");
        else if(svRest.starts_with("</"))
        {
            std::string_view svName = svText.substr(iTag + 2, nameLengthAt(iTag + 2));
            size_t iClose = svText.find('>', iTag + 2 + svName.size());
            size_t iLast = iClose == g_iXmlNone ? iSize : iClose;
            if(vecOpen.empty() || nameOf(vecOpen.back()) != svName)
            {
                if(iErrorOffset < iTag || iErrorOffset > iLast)
                    return false;
                rOut.myTextEnded = false;
                rOut.myEndName = svName;
                rOut.myEndOffset = iTag;
                rOut.myAnyOpen = !vecOpen.empty();
                if(rOut.myAnyOpen)
                    describeOpen(vecOpen.back());
                return true;
            }
            SXmlOpenTag closed = vecOpen.back();
            vecOpen.pop_back();
            if(!vecOpen.empty() && nameOf(vecOpen.back()) == nameOf(closed))
            {
                vecOpen.back().myHasInner = true;
                vecOpen.back().myInnerOffset = closed.myOffset;
                vecOpen.back().myInnerEndOffset = iTag;
            }
            i = iLast + 1;
        }
        else
        {
            size_t iNameLength = nameLengthAt(iTag + 1);
            if(iNameLength == 0)
            {
                // A '<' that starts no tag.
                i = iTag + 1;
                continue;
            }
            // The attributes: a quoted value may hold '>' and "/>".
            size_t j = iTag + 1 + iNameLength;
            bool bSelfClosing = false;
            bool bEnded = false;
            while(j < iSize)
            {
                char c = svText[j];
                if(c == '"' || c == '\'')
                {
                    j = xmlSkipPast(svText, j + 1, std::string_view(&c, 1));
                    bSelfClosing = false;
                    continue;
                }
                if(c == '>')
                {
                    bEnded = true;
                    break;
                }
                bSelfClosing = c == '/';
                j++;
            }
            // A start tag the text ends in (at a zero byte) is open for the
            // parser too.
            if(!bSelfClosing || !bEnded)
                vecOpen.push_back(SXmlOpenTag{ iTag, iNameLength, false, 0, 0 });
            i = j + 1;
        }
    }
    if(!bAtEnd || vecOpen.empty())
        return false;
    rOut.myTextEnded = true;
    rOut.myEndName = {};
    rOut.myEndOffset = iSize;
    rOut.myAnyOpen = true;
    describeOpen(vecOpen.back());
    return true;
}

} // namespace VeltoCore
