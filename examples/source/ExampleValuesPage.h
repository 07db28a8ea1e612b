#pragma once
// The program's side of the Values page (layer "values" of the example's UI
// collection): it gives the controls their first values and, on every tick,
// copies the horizontal slider's value into the progress bar under it and
// the dial's angle into the round progress beside it. Only what changed is
// written, so a still page asks for no frames.

namespace VeltoUI
{
class UIPlane;
}

namespace VeltoExample
{

class ExampleValuesPage
{
public:
    static constexpr const char* Layer = "values";
    // The first values: the slider runs from 0 to 100, the vertical one
    // from 0 to 1, the dial in degrees.
    static constexpr float FirstSliderValue = 40.0f;
    static constexpr float FirstVerticalValue = 0.3f;
    static constexpr float FirstDialDegrees = 120.0f;

    // Gives the controls their ranges and first values; the pie reveals its
    // share.
    static void setUp(VeltoUI::UIPlane& rPlane);
    // Copies the values across where they differ.
    static void sync(VeltoUI::UIPlane& rPlane);
};

} // namespace VeltoExample
