#include "UI/IPlaneObject.h"

#include <cfloat>

#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "UI/IPlane.h"

namespace VeltoUI
{

namespace
{
constexpr VeltoCore::SVector2D g_svPlaneObjectOffsetNotRead(FLT_MAX, FLT_MAX);
constexpr VeltoCore::SVector2D g_svPlaneObjectSizeNotRead(-1.0f, -1.0f);
} // namespace

IPlaneObject::IPlaneObject() : myBoxOffset(g_svPlaneObjectOffsetNotRead), myBoxSize(g_svPlaneObjectSizeNotRead)
{
}

IPlaneObject::IPlaneObject(IPlane* pPlane) : myPlane(pPlane), myBoxOffset(g_svPlaneObjectOffsetNotRead), myBoxSize(g_svPlaneObjectSizeNotRead)
{
}

IPlaneObject::~IPlaneObject() = default;

void IPlaneObject::onAllocated(IPlane* pPlane)
{
    myPlane = pPlane;
    myAnimOffset = VeltoCore::SVector2D();
}

void IPlaneObject::onDeallocated()
{
}

void IPlaneObject::animationOver(AnimatedValue* /*pValue*/, std::string* /*pCallbackData*/)
{
}

void IPlaneObject::resetEvalCache(bool bRecursive)
{
    myBoxOffset = g_svPlaneObjectOffsetNotRead;
    myBoxSize = g_svPlaneObjectSizeNotRead;
    myAnimOffset.x = getNumProp(PropertyObjAnimOffsetX);
    myAnimOffset.y = getNumProp(PropertyObjAnimOffsetY);
    if(!bRecursive)
        return;
    for(int i = 0; i < getNumChildren(); i++)
        if(IPlaneObject* pChild = dynamic_cast<IPlaneObject*>(getChild(i)))
            pChild->resetEvalCache(true);
}

Window* IPlaneObject::getParentWindow() const
{
    return myPlane ? myPlane->getParentWindow() : nullptr;
}

TextureManager* IPlaneObject::getTextureManager() const
{
    Window* pWindow = getParentWindow();
    return pWindow ? pWindow->getTextureManager() : nullptr;
}

DrawingCache* IPlaneObject::getDrawingCache() const
{
    Window* pWindow = getParentWindow();
    return pWindow ? pWindow->getDrawingCache() : nullptr;
}

void IPlaneObject::getBoxSize(VeltoCore::SVector2D& rOut)
{
    if(myBoxSize.x < 0.0f)
    {
        myBoxSize.x = getNumProp(PropertyWidth);
        myBoxSize.y = getNumProp(PropertyHeight);
        rOut = myBoxSize;
        // A negative width would read as "not read yet": keep nothing.
        if(myBoxSize.x < 0.0f)
            myBoxSize = g_svPlaneObjectSizeNotRead;
        return;
    }
    rOut = myBoxSize;
}

void IPlaneObject::getBoxOffset(VeltoCore::SVector2D& rOut)
{
    if(myBoxOffset.x == FLT_MAX)
    {
        myBoxOffset.x = getNumProp(PropertyBoxOffsetX);
        myBoxOffset.y = getNumProp(PropertyBoxOffsetY);
    }
    rOut = myBoxOffset;
}

} // namespace VeltoUI
