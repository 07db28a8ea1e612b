#pragma once
// The fill and stroke of a shape or a text: colours, whether each is drawn,
// the stroke's thickness and dash pattern. A plain value with a saved form in
// a name-keyed resource item.

#include <string>
#include <vector>

#include "VeltoCore/TResourceItem.h"
#include "VeltoCore/TColor.h"

namespace VeltoUI
{

class Material
{
public:
    Material();
    explicit Material(long long iId);

    // Id and name ("Material <id>"), fill on, stroke and dashes off,
    // thickness 1. Colours and the pattern are left as they are.
    void initCommon(long long iId);
    // A new material with everything of this one, id and name included.
    Material* cloneSelf() const;
    // The id and name when asked; always the colours, flags, thickness and pattern.
    void copyFrom(const Material& rOther, bool bCopyId, bool bCopyName);
    // Same colours, flags, thickness and pattern; id and name are not compared.
    bool isEqualContentTo(const Material& rOther) const;

    void saveToItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const;
    // Reads every saved key but the id, which does not change. An absent flag
    // reads false, an absent thickness 0, an absent colour leaves the colour,
    // an absent pattern gives none.
    void loadFromItem(const VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem);

    // Both colours' alpha times the factor.
    void multiplyByOpacity(float fOpacity);
    // Id 0, fill off.
    void clear();
    // The thickness and every dash length times the factor.
    void scale(float fFactor);

    long long myId = 0;
    std::string myName;
    bool myFillEnabled = true;
    VeltoCore::TColor<float, 1> myFillColor{0, 0, 0, 1};
    bool myStrokeEnabled = false;
    bool myStrokeDashEnabled = false;
    VeltoCore::TColor<float, 1> myStrokeColor{0, 0, 0, 1};
    float myStrokeThickness = 1;
    std::vector<float> myStrokePattern;
};

} // namespace VeltoUI
