#pragma once
// The element tree a resource text load walks: elements with their
// attributes and children, and the texts between them, as flat arrays whose
// names and values point into the load's parse buffer (with their lengths,
// so nothing is measured again while the items are built).
//
// Two ways fill it:
// - readDirect reads the common shape of a resource file itself in one pass:
//   elements, attributes in either quotes with XML's five named references,
//   comments, blanks between elements and an XML declaration at the very
//   start. It refuses (false, the buffer then partly rewritten) any text
//   that holds anything else or is not well-formed: CDATA, DOCTYPE,
//   processing instructions, character or other references, text
//   between elements, carriage returns, zero bytes, '<' in a value, names
//   outside ASCII letters, digits, '_', '-' and '.', unmatched tags.
// - takeDocument copies a pugixml document, which takes every text XML
//   allows (the loader parses with pugixml whenever readDirect refuses).
// For a text both take, both give the same tree: names and values decoded
// and zero-terminated in place, as pugixml's in-place parse leaves them,
// and the same offsets.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pugi
{
class xml_document;
}

namespace VeltoCore
{

class ResourceTextTree
{
public:
    enum class NodeType : uint8_t
    {
        Document,
        Element,
        Text
    };

    static constexpr uint32_t NoIndex = 0xFFFFFFFFu;

    struct SAttribute
    {
        const char* myName;
        const char* myValue;
        uint32_t myNameLength;
        uint32_t myValueLength;
    };

    struct SNode
    {
        // The element's name, or the text of a text node.
        const char* myText;
        uint32_t myLength;
        NodeType myType;
        uint32_t myFirstAttribute;
        uint32_t myAttributeCount;
        uint32_t myFirstChild;
        uint32_t myNextSibling;
        uint32_t myParent;
        // Of the name (elements) or the text in the parse buffer; -1 when
        // unknown.
        ptrdiff_t myOffset;
    };

    // A handle on an attribute of an element; false past the last one.
    class Attribute
    {
    public:
        Attribute() = default;
        Attribute(const SAttribute* pAt, const SAttribute* pEnd) : myAt(pAt), myEnd(pEnd) { }
        explicit operator bool() const { return myAt != nullptr; }
        const char* getName() const { return myAt->myName; }
        std::string_view getNameView() const { return { myAt->myName, myAt->myNameLength }; }
        const char* getValue() const { return myAt->myValue; }
        std::string_view getValueView() const { return { myAt->myValue, myAt->myValueLength }; }
        Attribute getNext() const { return myAt + 1 < myEnd ? Attribute(myAt + 1, myEnd) : Attribute(); }

    private:
        const SAttribute* myAt = nullptr;
        const SAttribute* myEnd = nullptr;
    };

    // A handle on a node; false for none.
    class Node
    {
    public:
        Node() = default;
        Node(const ResourceTextTree* pTree, uint32_t uiIndex) : myTree(pTree), myIndex(uiIndex) { }
        explicit operator bool() const { return myIndex != NoIndex; }
        bool operator==(const Node& rOther) const { return myIndex == rOther.myIndex; }

        NodeType getType() const { return data().myType; }
        // The name of an element, the text of a text node.
        const char* getName() const { return data().myText; }
        std::string_view getNameView() const { return { data().myText, data().myLength }; }
        ptrdiff_t getOffset() const { return data().myOffset; }
        Node getParent() const { return Node(myTree, data().myParent); }
        Node getFirstChild() const { return Node(myTree, data().myFirstChild); }
        Node getNextSibling() const { return Node(myTree, data().myNextSibling); }
        Attribute getFirstAttribute() const
        {
            const SNode& rNode = data();
            if(rNode.myAttributeCount == 0)
                return Attribute();
            const SAttribute* pFirst = myTree->myAttributes.data() + rNode.myFirstAttribute;
            return Attribute(pFirst, pFirst + rNode.myAttributeCount);
        }
        // The first attribute of that name; false when there is none.
        Attribute findAttribute(std::string_view svName) const
        {
            for(Attribute attribute = getFirstAttribute(); attribute; attribute = attribute.getNext())
                if(attribute.getNameView() == svName)
                    return attribute;
            return Attribute();
        }

    private:
        const SNode& data() const { return myTree->myNodes[myIndex]; }

        const ResourceTextTree* myTree = nullptr;
        uint32_t myIndex = NoIndex;
    };

    ResourceTextTree() { clear(); }

    // The document node, parent of the top-level nodes.
    Node getDocument() const { return Node(this, 0); }

    // Reads pcText (iSize bytes and a zero after them), rewriting it in
    // place. False when the text is not one this reader takes (see above);
    // the tree is then empty and the buffer must be restored before
    // another parse.
    bool readDirect(char* pcText, size_t iSize);

    // Copies a document pugixml parsed in place (its offsets count from
    // the start of that buffer).
    void takeDocument(const pugi::xml_document& rDocument);

private:
    void clear();
    // A new node under uiParent, after its last child (uiLast, NoIndex when
    // it has none yet).
    uint32_t addNode(NodeType eType, const char* pcText, size_t iLength, ptrdiff_t iOffset, uint32_t uiParent,
                     uint32_t uiLastChild);

    std::vector<SNode> myNodes;
    std::vector<SAttribute> myAttributes;
};

} // namespace VeltoCore
