// The resource text reader of our own against pugixml: for every text it
// takes, the same tree; every text outside its shape refused (and then
// parsed by pugixml); and whole loads with it on and off giving the same
// items and the same log.

#include "ResourceTestNames.h"
#include "ResourceTextTree.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceTextFormat.h"
#include "VeltoCore/TResourceCollection.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace VeltoCore;

namespace
{
using TreeNode = ResourceTextTree::Node;
using TreeAttribute = ResourceTextTree::Attribute;

// A text with its parse buffer (zero after it, as the loader makes it).
struct STreeText
{
    // Copies the bytes and appends one zero, so embedded zeros survive and both in-place parsers
    // have a terminated buffer to write into. size() leaves that zero out: for "<a/>" the buffer
    // holds 5 bytes and size() is 4.
    explicit STreeText(std::string_view svText) : myBuffer(svText.begin(), svText.end()) { myBuffer.push_back('\0'); }
    char* data() { return myBuffer.data(); }
    size_t size() const { return myBuffer.size() - 1; }
    std::vector<char> myBuffer;
};

// The tree as lines (type, offset, name or text, attributes), in document
// order, with every offset counted from its own buffer.
std::string treeDump(const ResourceTextTree& rTree)
{
    std::string strOut;
    // Walks the tree depth first without recursion. Each popped node pushes its next sibling first
    // and its first child last, so the child is popped next and the sibling waits until the whole
    // subtree is written, which gives document order.
    std::vector<std::pair<TreeNode, int>> vecStack{ { rTree.getDocument().getFirstChild(), 0 } };
    while(!vecStack.empty())
    {
        auto [node, iDepth] = vecStack.back();
        vecStack.pop_back();
        // A null node stands for "past the last sibling" or "no child" and simply ends that
        // branch.
        if(!node)
            continue;
        vecStack.emplace_back(node.getNextSibling(), iDepth);
        // Two spaces per depth level. Offsets are written as given, so both trees must count them
        // from the start of the same kind of buffer.
        strOut += std::string(static_cast<size_t>(iDepth) * 2, ' ');
        strOut += node.getType() == ResourceTextTree::NodeType::Element ? "element " : "text ";
        strOut += std::to_string(node.getOffset()) + " [" + std::string(node.getNameView()) + "]";
        // The C-string name must end where the view ends, which holds only if the reader wrote a
        // zero right after the name inside the buffer.
        EXPECT_EQ(std::string(node.getName()), std::string(node.getNameView())) << "not zero-terminated";
        for(TreeAttribute attribute = node.getFirstAttribute(); attribute; attribute = attribute.getNext())
        {
            strOut.append(" ").append(attribute.getNameView()).append("=[").append(attribute.getValueView()).append("]");
            EXPECT_EQ(std::string(attribute.getValue()), std::string(attribute.getValueView())) << "not zero-terminated";
        }
        strOut += "\n";
        if(node.getFirstChild())
        {
            // Each first child must point back to this node, so the parent links are checked as
            // well as the child links.
            EXPECT_TRUE(node.getFirstChild().getParent() == node);
        }
        vecStack.emplace_back(node.getFirstChild(), iDepth + 1);
    }
    return strOut;
}

std::string treeThroughPugixml(std::string_view svText)
{
    STreeText text(svText);
    pugi::xml_document document;
    // These flags keep CDATA, decode entities, normalize line ends and allow a fragment, so
    // several top-level elements or a leading text are accepted as the reader's shape would accept
    // them.
    unsigned int uiFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_fragment;
    // The parse runs in place on a fresh copy of the text, so its node offsets count from a buffer
    // laid out like the one readDirect got.
    EXPECT_TRUE(document.load_buffer_inplace(text.data(), text.size(), uiFlags, pugi::encoding_utf8)) << svText;
    ResourceTextTree tree;
    tree.takeDocument(document);
    return treeDump(tree);
}

// Loads a text with the direct reader on or off: whether it loaded, the
// saved collection and every log line.
template<class Collection>
std::string treeLoadOutcome(std::string_view svText, bool bDirect)
{
    // The reading mode is global. It is set before the load and put back to on whatever the
    // result, so later tests always start with the direct reader on.
    ResourceTextFormat::setDirectReading(bDirect);
    Collection collection;
    // The item added before the load shows in the saved text, so the two paths must also agree on
    // what a load does to earlier items. The capture starts only after it, so only the load's
    // lines are compared.
    collection.addItem("before", "keep");
    Logger::Capture capture;
    bool bLoaded = collection.loadFromString(svText, "src");
    ResourceTextFormat::setDirectReading(true);
    std::string strOut = bLoaded ? "loaded\n" : "refused\n";
    for(const std::string& strLine : capture.lines())
        strOut += strLine + "\n";
    std::string strSaved;
    collection.saveToString(strSaved);
    return strOut + strSaved;
}

void treeExpectSameLoads(std::string_view svText, const std::string& strWhat)
{
    using IdKeyed = TResourceCollection<int, int>;
    using NameKeyed = TResourceCollection<const char*, SString>;
    // Two collection instantiations, one keyed by int and one by name, are compared, since each
    // builds its items through its own types. strWhat only labels a failure.
    EXPECT_EQ(treeLoadOutcome<IdKeyed>(svText, true), treeLoadOutcome<IdKeyed>(svText, false)) << strWhat;
    EXPECT_EQ(treeLoadOutcome<NameKeyed>(svText, true), treeLoadOutcome<NameKeyed>(svText, false)) << strWhat;
}

// Texts the direct reader takes.
const char* const g_apcsTreeTaken[] = {
    "<a/>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <a id=\"x\" PropertyWidth=\"1\"/>\n</resources>\n",
    "<!-- before --><a id='x'><!-- in <b> -- too --><b/></a><!-- after -->",
    "<a\tx = '1'\n  y=\"2\" />",
    "<a x='say \"hi\"' y=\"it's\"/>",
    "<a x='&amp;&lt;&gt;&quot;&apos;' y='a&amp;b&amp;c' z='&amp;amp;'/>",
    "<a x='' y=\"\"></a >",
    "<a x='>'/>",
    "<a x='1' x='2'/>",
    "<resources><a id='p'><b id='c'><c/></b><d/></a></resources><e id='after'/>",
    "<_item node='1 odd' PropertyWidth='1'><_prop name='PropertyText' value='t'/></_item>",
    "<a x='line one\nline\ttwo'/>",
    "<a-b.c_d e-f.g='1'/>",
    "  \n<a/>\n\t",
    "<a x='\xC3\xA9\xE2\x82\xAC'/>",
};

// Texts it leaves to pugixml: other XML, and texts that are not XML.
const char* const g_apcsTreeRefused[] = {
    "",
    "   ",
    "<!-- only a comment -->",
    "<a><![CDATA[x]]></a>",
    "<!DOCTYPE a><a/>",
    "<!DOCTYPE a [<!ENTITY co 'Velto &amp; Co'><!ENTITY ext SYSTEM 'x.ent'>]><a x='&co;' y='&ext;'/>",
    "<?pi x?><a/>",
    " <?xml version='1.0'?><a/>",
    "<a/><?xml version='1.0'?>",
    "<a x='&#65;'/>",
    "<a x='&nbsp;'/>",
    "<a x='&amp'/>",
    "<a x='1'/>\r\n",
    "<a x='<'/>",
    "<a:b/>",
    "<\xC3\xA9/>",
    "<a \xC3\xA9='1'/>",
    "<a>text</a>",
    "text<a/>",
    "<a x='1'y='2'/>",
    "<a x=1/>",
    "<a x/>",
    "<a x='1/>",
    "<a></b>",
    "<a></ab>",
    "<a>",
    "</a>",
    "<a/></a>",
    "<a/ >",
    "<1a/>",
    "<a><!-- never closed </a>",
    "<?xml version='1.0'",
    "<!x>",
    "<a x='1'>\xF0",
};

// pugixml's parse ends at a zero byte, wherever it stands.
const std::string g_astrTreeWithZero[] = {
    std::string("<a x='1'/>\0<b/>", 15),
    std::string("<a x='1\0'/>", 11),
    std::string("<!-- a\0b --><a/>", 16),
    std::string("<?xml version='1.0'\0?><a/>", 26),
};
} // namespace

TEST(ResourceTextTree, TakenTextsGiveTheTreePugixmlGives)
{
    for(const char* pcsText : g_apcsTreeTaken)
    {
        STreeText text(pcsText);
        ResourceTextTree tree;
        // ASSERT stops at the first refused text, so no dump is compared against an empty tree.
        ASSERT_TRUE(tree.readDirect(text.data(), text.size())) << pcsText;
        EXPECT_EQ(treeDump(tree), treeThroughPugixml(pcsText)) << pcsText;
    }
    // Stated once in full: decoded, zero-terminated in place, offsets of
    // the names.
    STreeText text("<a x='1&amp;2'>\n <b/></a>");
    ResourceTextTree tree;
    ASSERT_TRUE(tree.readDirect(text.data(), text.size()));
    // In this text, '<' is at 0, so a's name is at 1, and b's '<' is at 17, so its name is at 18.
    // The value is stored decoded as 1&2 although the source spends seven bytes on it, and the
    // newline and space before b give no text node.
    EXPECT_EQ(treeDump(tree), "element 1 [a] x=[1&2]\n  element 18 [b]\n");
}

TEST(ResourceTextTree, OtherTextsAreRefusedAndLeftToPugixml)
{
    // The zero-holding texts are std::string values so their zero bytes reach the reader; building
    // them from char pointers would cut each one at its first zero.
    std::vector<std::string> vecTexts(std::begin(g_apcsTreeRefused), std::end(g_apcsTreeRefused));
    vecTexts.insert(vecTexts.end(), std::begin(g_astrTreeWithZero), std::end(g_astrTreeWithZero));
    for(const std::string& strText : vecTexts)
    {
        STreeText text(strText);
        ResourceTextTree tree;
        EXPECT_FALSE(tree.readDirect(text.data(), text.size())) << strText;
        // A refusal leaves no nodes behind even when it comes after elements were already read, as
        // in "<a></b>" or "<a x='1'>\xF0".
        EXPECT_FALSE(tree.getDocument().getFirstChild()) << strText;
    }
}

TEST(ResourceTextTree, LoadsGiveTheSameItemsAndLogWithAndWithoutTheDirectReader)
{
    // Refused texts must also load the same both ways, since refusal only sends them through
    // pugixml.
    for(const char* pcsText : g_apcsTreeTaken)
        treeExpectSameLoads(pcsText, pcsText);
    for(const char* pcsText : g_apcsTreeRefused)
        treeExpectSameLoads(pcsText, pcsText);
    for(const std::string& strText : g_astrTreeWithZero)
        treeExpectSameLoads(strText, strText);
    // Faults the loader reports from either tree, nesting past the limit and
    // a collection the size of a large definition file.
    std::string strDeep;
    // There are MaxDepth + 2 opening tags and as many closings: nesting deeper than the limit, so
    // both paths must stop and log alike.
    for(int i = 0; i < ResourceTextFormat::MaxDepth + 2; i++)
        strDeep += "<a id='n'>";
    for(int i = 0; i < ResourceTextFormat::MaxDepth + 2; i++)
        strDeep += "</a>";
    std::string strLarge = "<resources>\n<_defaults for='a' PropertyWidth='3'/>\n";
    for(int i = 0; i < 2000; i++)
        strLarge += "<a id='i" + std::to_string(i % 1500) + "' tags='t u' PropertyX='" + std::to_string(i) +
                    ".5' PropertyText='T &amp; " + std::to_string(i) + "' PropertyOpacity='=0.5+0.5'><b PropertyBackColor='rgba(1, 0, 0, 1)'/></a>\n";
    strLarge += "</resources>\n";
    const std::string astrMore[] = {
        strDeep,
        strLarge,
        "<a id='x' PropertyWidht='1'/>\n<b id='y'/>\n<a id='x' PropertyWidth='1' PropertyWidth='2' Nothing='3'/>",
        "<a id='a b\xC3\xA9'/><a id='x'><_defaults for='a'/><resources/><_prop id='wide' value='1'/></a>",
        "<a id='x'/><_defaults for='a' PropertyWidth='1'/><_defaults for='a' PropertyHeight='2'/><_prop value='1'/>",
        "<resources version='2'><a id='x' PropertyKmgrKeys='[1, 2'/></resources><resources/>",
    };
    for(const std::string& strText : astrMore)
        treeExpectSameLoads(strText, strText.substr(0, 80));

    // Every collection file of the project.
    std::filesystem::path pathRoot = std::filesystem::path(VELTO_FIXTURES_DIR).parent_path().parent_path();
    int iFiles = 0;
    for(const char* pcsFolder : { "tests/fixtures", "data", "examples" })
    {
        for(const auto& rEntry : std::filesystem::recursive_directory_iterator(pathRoot / pcsFolder))
        {
            if(rEntry.path().extension() != ".xml")
                continue;
            // The file is read in binary so line ends and other bytes reach both paths unchanged;
            // a "\r\n" text, for one, is refused by the direct reader and must still match.
            std::ifstream stream(rEntry.path(), std::ios::binary);
            std::stringstream ssText;
            ssText << stream.rdbuf();
            treeExpectSameLoads(ssText.str(), rEntry.path().string());
            iFiles++;
        }
    }
    // The count keeps the loop from passing with few or no files compared.
    EXPECT_GE(iFiles, 30);
}
