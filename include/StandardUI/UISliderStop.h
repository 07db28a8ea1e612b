#pragma once
// One marker of a sliding-stops editor: the id of the stop it stands for in
// the editor's data (64-bit, as the data keeps it), whether it is selected,
// and where its drag started (-1 while it is not dragged). Subclasses name
// the sprites drawn for the two states.

#include <string>

#include "VeltoCore/IBaseObject.h"

namespace VeltoUI
{

class UISliderStop : public VeltoCore::IBaseObject
{
public:
    explicit UISliderStop(long long llDataStopId) : myDataStopId(llDataStopId) { }
    ~UISliderStop() override = default;

    virtual void getSelectedAnim(std::string& strOut) const = 0;
    virtual void getDeselectedAnim(std::string& strOut) const = 0;

    long long myDataStopId = -1;
    bool myIsSelected = false;
    float myDragStartValue = -1.0f;
};

} // namespace VeltoUI
