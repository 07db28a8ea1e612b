#include "ResourceTextTree.h"

#include <pugixml.hpp>

#include <array>
#include <cstring>

namespace VeltoCore
{

namespace
{

// Byte classes of the direct reader.
enum : uint8_t
{
    TextTreeBlank = 1,      // ' ', '\t', '\n'
    TextTreeNameStart = 2,  // ASCII letters, '_'
    TextTreeName = 4,       // and digits, '-', '.'
    TextTreeValueStop = 8,  // ends or interrupts a plain run of a value: quotes, '&', '<', '\r', '\0'
};

constexpr std::array<uint8_t, 256> makeTextTreeClasses()
{
    std::array<uint8_t, 256> auiClasses{};
    auiClasses[' '] = auiClasses['\t'] = auiClasses['\n'] = TextTreeBlank;
    for(int c = 'a'; c <= 'z'; c++)
        auiClasses[c] = TextTreeNameStart | TextTreeName;
    for(int c = 'A'; c <= 'Z'; c++)
        auiClasses[c] = TextTreeNameStart | TextTreeName;
    auiClasses['_'] = TextTreeNameStart | TextTreeName;
    for(int c = '0'; c <= '9'; c++)
        auiClasses[c] = TextTreeName;
    auiClasses['-'] = auiClasses['.'] = TextTreeName;
    for(unsigned char c : { '"', '\'', '&', '<', '\r', '\0' })
        auiClasses[c] = TextTreeValueStop;
    return auiClasses;
}

constexpr std::array<uint8_t, 256> g_auiTextTreeClasses = makeTextTreeClasses();

inline bool textTreeIs(char c, uint8_t uiClass)
{
    return (g_auiTextTreeClasses[static_cast<unsigned char>(c)] & uiClass) != 0;
}

// Where pc stops being a name (pc at a name start).
inline char* textTreeNameEnd(char* pc)
{
    while(textTreeIs(*pc, TextTreeName))
        pc++;
    return pc;
}

// The end of the run from pc to the first pcsClose (of iCloseLength
// bytes) after it, or null when there is none. A zero byte before it counts
// as none: pugixml's parse ends there, even inside a comment. Everywhere
// else a zero byte stops this reader as any unexpected byte does.
inline char* textTreeSkipTo(char* pc, const char* pcEnd, const char* pcsClose, size_t iCloseLength)
{
    auto* pcClose = static_cast<char*>(memmem(pc, static_cast<size_t>(pcEnd - pc), pcsClose, iCloseLength));
    if(!pcClose || std::memchr(pc, '\0', static_cast<size_t>(pcClose - pc)))
        return nullptr;
    return pcClose + iCloseLength;
}

inline char* textTreeSkipBlanks(char* pc)
{
    while(textTreeIs(*pc, TextTreeBlank))
        pc++;
    return pc;
}

// The character of XML's named reference at pc (just after the '&'), and
// its length with the ';'; 0 for any other reference.
inline char textTreeNamedReference(const char* pc, size_t& rLength)
{
    switch(pc[0])
    {
    case 'a':
        if(pc[1] == 'm' && pc[2] == 'p' && pc[3] == ';')
        {
            rLength = 4;
            return '&';
        }
        if(pc[1] == 'p' && pc[2] == 'o' && pc[3] == 's' && pc[4] == ';')
        {
            rLength = 5;
            return '\'';
        }
        return 0;
    case 'l':
    case 'g':
        if(pc[1] == 't' && pc[2] == ';')
        {
            rLength = 3;
            return pc[0] == 'l' ? '<' : '>';
        }
        return 0;
    case 'q':
        if(pc[1] == 'u' && pc[2] == 'o' && pc[3] == 't' && pc[4] == ';')
        {
            rLength = 5;
            return '"';
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

void ResourceTextTree::clear()
{
    myNodes.clear();
    myAttributes.clear();
    myNodes.push_back(SNode{ "", 0, NodeType::Document, 0, 0, NoIndex, NoIndex, NoIndex, -1 });
}

uint32_t ResourceTextTree::addNode(NodeType eType, const char* pcText, size_t iLength, ptrdiff_t iOffset,
                                   uint32_t uiParent, uint32_t uiLastChild)
{
    auto uiIndex = static_cast<uint32_t>(myNodes.size());
    myNodes.push_back(SNode{ pcText, static_cast<uint32_t>(iLength), eType, static_cast<uint32_t>(myAttributes.size()), 0,
                             NoIndex, NoIndex, uiParent, iOffset });
    if(uiLastChild == NoIndex)
        myNodes[uiParent].myFirstChild = uiIndex;
    else
        myNodes[uiLastChild].myNextSibling = uiIndex;
    return uiIndex;
}

bool ResourceTextTree::readDirect(char* pcText, size_t iSize)
{
    clear();
    // Indices are 32-bit; such texts go to pugixml.
    if(iSize >= 0x7FFFFFFFu)
        return false;
    // Room for a node per 64 bytes and an attribute per 24 is a fair guess
    // for a resource file; the vectors grow past it when needed.
    myNodes.reserve(iSize / 64 + 8);
    myAttributes.reserve(iSize / 24 + 8);

    struct SOpen
    {
        uint32_t myNode;
        uint32_t myLastChild;
    };
    std::vector<SOpen> vecOpen;
    vecOpen.push_back(SOpen{ 0, NoIndex });
    auto refuse = [&]() {
        clear();
        return false;
    };

    char* pc = pcText;
    char* pcEnd = pcText + iSize;
    if(iSize >= 6 && std::memcmp(pc, "<?xml", 5) == 0 && textTreeIs(pc[5], TextTreeBlank))
    {
        pc = textTreeSkipTo(pc + 5, pcEnd, "?>", 2);
        if(!pc)
            return refuse();
    }
    bool bSeenElement = false;
    while(true)
    {
        pc = textTreeSkipBlanks(pc);
        if(pc >= pcEnd)
            break;
        if(*pc != '<')
            return refuse();
        pc++;
        if(*pc == '/')
        {
            // The end tag of the innermost open element, by its very name.
            if(vecOpen.size() < 2)
                return refuse();
            const SNode& rOpen = myNodes[vecOpen.back().myNode];
            pc++;
            if(static_cast<size_t>(pcEnd - pc) < rOpen.myLength || std::memcmp(pc, rOpen.myText, rOpen.myLength) != 0)
                return refuse();
            pc = textTreeSkipBlanks(pc + rOpen.myLength);
            if(*pc != '>')
                return refuse();
            pc++;
            vecOpen.pop_back();
            continue;
        }
        if(*pc == '!')
        {
            if(pc[1] != '-' || pc[2] != '-')
                return refuse();
            pc = textTreeSkipTo(pc + 3, pcEnd, "-->", 3);
            if(!pc)
                return refuse();
            continue;
        }
        if(!textTreeIs(*pc, TextTreeNameStart))
            return refuse();

        // An element: its name, then its attributes.
        char* pcName = pc;
        pc = textTreeNameEnd(pc);
        size_t iNameLength = static_cast<size_t>(pc - pcName);
        SOpen& rParent = vecOpen.back();
        uint32_t uiNode = addNode(NodeType::Element, pcName, iNameLength, pcName - pcText, rParent.myNode, rParent.myLastChild);
        rParent.myLastChild = uiNode;
        bSeenElement = true;
        char* pcNameEnd = pc;
        bool bSpaced = false;
        bool bOpen = false;
        uint32_t uiAttributes = 0;
        while(true)
        {
            if(textTreeIs(*pc, TextTreeBlank))
            {
                pc = textTreeSkipBlanks(pc);
                bSpaced = true;
            }
            if(*pc == '/')
            {
                if(pc[1] != '>')
                    return refuse();
                pc += 2;
                break;
            }
            if(*pc == '>')
            {
                pc++;
                bOpen = true;
                break;
            }
            if(!bSpaced || !textTreeIs(*pc, TextTreeNameStart))
                return refuse();
            char* pcAttribute = pc;
            pc = textTreeNameEnd(pc);
            char* pcAttributeEnd = pc;
            pc = textTreeSkipBlanks(pc);
            if(*pc != '=')
                return refuse();
            pc = textTreeSkipBlanks(pc + 1);
            char cQuote = *pc;
            if(cQuote != '"' && cQuote != '\'')
                return refuse();
            char* pcValue = ++pc;
            // Plain runs are skipped whole; a reference shifts the rest of
            // the value left, as an in-place parse decodes it.
            char* pcWrite = nullptr;
            while(true)
            {
                char* pcRun = pc;
                while(!textTreeIs(*pc, TextTreeValueStop))
                    pc++;
                if(pcWrite && pc > pcRun)
                {
                    std::memmove(pcWrite, pcRun, static_cast<size_t>(pc - pcRun));
                    pcWrite += pc - pcRun;
                }
                char c = *pc;
                if(c == cQuote)
                    break;
                if(c == '"' || c == '\'')
                {
                    if(pcWrite)
                        *pcWrite++ = c;
                    pc++;
                    continue;
                }
                if(c != '&')
                    return refuse();
                size_t iReference = 0;
                char cDecoded = textTreeNamedReference(pc + 1, iReference);
                if(!cDecoded)
                    return refuse();
                if(!pcWrite)
                    pcWrite = pc;
                *pcWrite++ = cDecoded;
                pc += 1 + iReference;
            }
            char* pcValueEnd = pcWrite ? pcWrite : pc;
            pc++;
            *pcValueEnd = '\0';
            *pcAttributeEnd = '\0';
            myAttributes.push_back(SAttribute{ pcAttribute, pcValue, static_cast<uint32_t>(pcAttributeEnd - pcAttribute),
                                               static_cast<uint32_t>(pcValueEnd - pcValue) });
            uiAttributes++;
            bSpaced = false;
        }
        // Only now: the name's end was still read above (a blank, '/' or
        // '>').
        *pcNameEnd = '\0';
        myNodes[uiNode].myAttributeCount = uiAttributes;
        if(bOpen)
            vecOpen.push_back(SOpen{ uiNode, NoIndex });
    }
    if(vecOpen.size() != 1 || !bSeenElement)
        return refuse();
    return true;
}

void ResourceTextTree::takeDocument(const pugi::xml_document& rDocument)
{
    clear();
    // Walked in document order without recursion; a pugixml node and the
    // tree's index of its last child so far, per open level.
    struct SLevel
    {
        pugi::xml_node myNode;
        uint32_t myIndex;
        uint32_t myLastChild;
    };
    std::vector<SLevel> vecLevels;
    vecLevels.push_back(SLevel{ rDocument, 0, NoIndex });
    pugi::xml_node node = rDocument.first_child();
    while(!vecLevels.empty())
    {
        if(!node)
        {
            // This level is done: on with the sibling of its node.
            node = vecLevels.back().myNode.next_sibling();
            vecLevels.pop_back();
            continue;
        }
        SLevel& rLevel = vecLevels.back();
        pugi::xml_node_type eType = node.type();
        if(eType == pugi::node_element)
        {
            const char* pcsName = node.name();
            uint32_t uiIndex = addNode(NodeType::Element, pcsName, std::strlen(pcsName), node.offset_debug(), rLevel.myIndex,
                                       rLevel.myLastChild);
            rLevel.myLastChild = uiIndex;
            uint32_t uiAttributes = 0;
            for(pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
            {
                const char* pcsAttribute = attribute.name();
                const char* pcsValue = attribute.value();
                myAttributes.push_back(SAttribute{ pcsAttribute, pcsValue, static_cast<uint32_t>(std::strlen(pcsAttribute)),
                                                   static_cast<uint32_t>(std::strlen(pcsValue)) });
                uiAttributes++;
            }
            myNodes[uiIndex].myAttributeCount = uiAttributes;
            if(node.first_child())
            {
                vecLevels.push_back(SLevel{ node, uiIndex, NoIndex });
                node = node.first_child();
                continue;
            }
        }
        else if(eType == pugi::node_pcdata || eType == pugi::node_cdata)
        {
            const char* pcsText = node.value();
            rLevel.myLastChild = addNode(NodeType::Text, pcsText, std::strlen(pcsText), node.offset_debug(), rLevel.myIndex,
                                         rLevel.myLastChild);
        }
        node = node.next_sibling();
    }
}

} // namespace VeltoCore
