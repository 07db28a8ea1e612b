#include "VeltoCore/InternedName.h"

#include "VeltoCore/NameInterner.h"

namespace VeltoCore
{

InternedName::InternedName(const InternedName& rOther) noexcept : myText(rOther.myText)
{
    if(myText)
        NameInterner::hold(myText);
}

InternedName& InternedName::operator=(const InternedName& rOther) noexcept
{
    // Held first: assigning a name to a hold on the same one must not let
    // it go in between.
    if(rOther.myText)
        NameInterner::hold(rOther.myText);
    if(myText)
        NameInterner::release(myText);
    myText = rOther.myText;
    return *this;
}

InternedName& InternedName::operator=(InternedName&& rOther) noexcept
{
    if(this != &rOther)
    {
        if(myText)
            NameInterner::release(myText);
        myText = rOther.myText;
        rOther.myText = nullptr;
    }
    return *this;
}

InternedName::~InternedName()
{
    if(myText)
        NameInterner::release(myText);
}

} // namespace VeltoCore
