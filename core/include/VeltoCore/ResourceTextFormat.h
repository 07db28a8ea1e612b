#pragma once
// Reads and writes resource collections and items as XML (docs/
// resource-format.md describes the format with examples). Parsing is pugixml's,
// but for the common shape of a resource file, which a reader of our own
// takes in one pass (see ResourceTextTree); the mapping of elements and
// attributes to items and properties, the checks and the canonical writer
// are here.
//
// In short: a collection is a <resources> element (or a bare sequence of item
// elements); an item is an element named by its node name, with its id, tags
// and properties as attributes named by their registered names and its
// children as nested elements; <_defaults for="nodeName"> declares the
// defaults item of a node name; <_item node="..."> and <_prop .../> carry node
// names and properties that cannot be element or attribute names.
//
// Every fault is logged with the source name, line and what was expected; see
// TResourceCollection for what a load does with faults.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VeltoCore
{

template<class K, class KS>
class TResourceItem;
template<class K, class KS>
class TResourceCollection;
class IResourceLoadProgress;

class ResourceTextFormat
{
public:
    // Appends one item element (with its children), indented by iIndent
    // levels, ending with a line break. A defaults item is written as
    // <_defaults>.
    template<class K, class KS>
    static void saveItem(const TResourceItem<K, KS>& rItem, std::string& rOut, int iIndent);

    // Replaces rOut with the whole collection in canonical form.
    template<class K, class KS>
    static void saveCollection(const TResourceCollection<K, KS>& rCollection, std::string& rOut);

    // Parses a text and hands the items to the collection (see
    // TResourceCollection::loadFromString). False, with a log line and the
    // collection unchanged, when the text is not well-formed XML, is in an
    // encoding toUtf8 refuses, or nests elements deeper than MaxDepth.
    // Entity references other than XML's five, character references and
    // the DOCTYPE's expanded entities are kept as text and reported with
    // their line (the first 16 of a text, then one line counts the rest).
    template<class K, class KS>
    static bool loadCollection(TResourceCollection<K, KS>& rCollection, std::string_view svText, const char* pcsSource,
                               bool bAppend, IResourceLoadProgress* pProgress);

    // Whether loads read the common shape of a resource file with the
    // format's own reader (on, the default) or leave every text to pugixml;
    // both give the same items and the same log. Tests compare the two.
    static void setDirectReading(bool bEnabled);
    // Bytes that the expansion of DOCTYPE entities has read, built or
    // copied, all loads of the process together. Tests compare loads by it:
    // the work of a load stays within ten times the sum of its text and the
    // growth limit (1 MiB), whatever the text: however often it refers to
    // an entity and however many entities it declares.
    static uint64_t getEntityExpansionWork();

    // Elements nest at most this deep, not counting a top-level
    // <resources> nor <_prop>: items are built, copied, saved and released
    // by recursion.
    static constexpr int MaxDepth = 256;

    // The text in UTF-8. 0: it is UTF-8 already (no byte-order mark; no
    // declaration, or one naming UTF-8 or US-ASCII), rOut is left empty;
    // 1: rOut holds it converted (a UTF-8 byte-order mark dropped; UTF-16
    // with a byte-order mark, or without one when it starts with "<?";
    // ISO-8859-1 when declared); -1: the encoding is not supported or the
    // text is not valid in it, rError says why.
    static int toUtf8(std::string_view svText, std::string& rOut, std::string& rError);

    // See TResourceItem::loadFromStringList.
    template<class K, class KS>
    static int loadWordPairs(TResourceItem<K, KS>& rItem, const std::vector<std::string>& vecWords);

    // Whether a text can be written as an element or attribute name of the
    // format (ASCII letters, digits, '_', '-', '.', not starting with a digit,
    // '-' or '.').
    static bool isPlainName(std::string_view svName);
    // Whether every byte of an id is one the id tries accept ('-' to 'z').
    static bool isTrieSafeId(std::string_view svId);
    // Appends a text escaped for an attribute value in double quotes.
    static void appendEscaped(std::string_view svText, std::string& rOut);

private:
    // The loader and the writer reach into items and collections (this
    // class is their friend).
    class LoadContext;
    class NameTable;
    template<class K, class KS>
    class TLoader;
    template<class K, class KS>
    class TWriter;
};

} // namespace VeltoCore
