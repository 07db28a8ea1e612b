/*
 * Holds fill and stroke settings with an id and a name. Materials are created, copied, compared,
 * scaled and faded, and stored to or loaded from resource-item properties. Comparison and copying
 * cover the same drawing fields, but the id and name are copied only on request and never
 * compared.
 */
#include "Basic/Material.h"

#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

Material::Material()
{
    initCommon(0);
}

Material::Material(long long iId)
{
    initCommon(iId);
}

void Material::initCommon(long long iId)
{
    myId = iId;
    // The default name carries the id formatted as a float.
    myName = "Material " + VeltoCore::StringUtils::numberToString((float)iId);
    myStrokeEnabled = false;
    myStrokeDashEnabled = false;
    myFillEnabled = true;
    myStrokeThickness = 1;
}

Material* Material::cloneSelf() const
{
    // The caller owns the returned copy.
    Material* pCopy = new Material(myId);
    pCopy->copyFrom(*this, true, true);
    return pCopy;
}

void Material::copyFrom(const Material& rOther, bool bCopyId, bool bCopyName)
{
    if(bCopyId)
        myId = rOther.myId;
    if(bCopyName)
        myName = rOther.myName;
    myFillColor = rOther.myFillColor;
    myStrokeEnabled = rOther.myStrokeEnabled;
    myStrokeDashEnabled = rOther.myStrokeDashEnabled;
    myStrokeColor = rOther.myStrokeColor;
    myStrokeThickness = rOther.myStrokeThickness;
    myStrokePattern = rOther.myStrokePattern;
    myFillEnabled = rOther.myFillEnabled;
}

// The id and name are left out, so materials that differ only in those compare equal.
bool Material::isEqualContentTo(const Material& rOther) const
{
    return myFillColor == rOther.myFillColor && myStrokeEnabled == rOther.myStrokeEnabled && myFillEnabled == rOther.myFillEnabled &&
           myStrokeDashEnabled == rOther.myStrokeDashEnabled && myStrokeColor == rOther.myStrokeColor &&
           myStrokeThickness == rOther.myStrokeThickness && myStrokePattern == rOther.myStrokePattern;
}

void Material::saveToItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const
{
    rItem.setAsLong("svMatId", myId);
    rItem.setStringProp("svMatName", myName.c_str());
    rItem.setAsColor("svMatFillCol", myFillColor);
    rItem.setBoolProp("svMatFillEnbl", myFillEnabled);
    rItem.setBoolProp("svMatStrkEnbl", myStrokeEnabled);
    rItem.setBoolProp("svMatStrkDashEnbl", myStrokeDashEnabled);
    rItem.setAsColor("svMatStrkCol", myStrokeColor);
    rItem.setNumProp("svMatStrkThck", myStrokeThickness);
    // The pattern property is removed first, so saving twice does not append the dash lengths
    // again.
    rItem.removeProperty("svMatStrkPtrn");
    for(float fLength : myStrokePattern)
        rItem.addToNumericEnumProp("svMatStrkPtrn", fLength);
}

void Material::loadFromItem(const VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem)
{
    // The id is not read, so a load keeps the current id.
    myName = rItem.getStringProp("svMatName");
    rItem.getAsColor("svMatFillCol", myFillColor);
    myFillEnabled = rItem.getBoolProp("svMatFillEnbl");
    myStrokeEnabled = rItem.getBoolProp("svMatStrkEnbl");
    myStrokeDashEnabled = rItem.getBoolProp("svMatStrkDashEnbl");
    rItem.getAsColor("svMatStrkCol", myStrokeColor);
    myStrokeThickness = (float)rItem.getNumProp("svMatStrkThck");
    myStrokePattern.clear();
    int iCount = rItem.getNumericEnumPropCount("svMatStrkPtrn");
    for(int iIndex = 0; iIndex < iCount; iIndex++)
        myStrokePattern.push_back((float)rItem.getNumericEnumPropValue("svMatStrkPtrn", iIndex));
}

void Material::multiplyByOpacity(float fOpacity)
{
    // Only alpha is scaled; RGB stays as it is.
    myFillColor.a *= fOpacity;
    myStrokeColor.a *= fOpacity;
}

void Material::clear()
{
    initCommon(0);
    // Unlike the constructors, clear leaves the fill disabled.
    myFillEnabled = false;
}

void Material::scale(float fFactor)
{
    // Thickness and dash lengths scale together, so the pattern keeps its proportions.
    myStrokeThickness *= fFactor;
    for(float& fLength : myStrokePattern)
        fLength *= fFactor;
}

} // namespace VeltoUI
