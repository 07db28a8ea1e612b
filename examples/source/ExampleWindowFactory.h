#pragma once
// Makes the example's windows (ExampleWindow) for the host layer; the
// toolkit's colour-picker window is a plain window.

#include "App/IWindowFactory.h"

#include "SExampleOptions.h"

namespace VeltoExample
{

struct SExampleRunState;

class ExampleWindowFactory : public VeltoUI::IWindowFactory
{
public:
    // The options and state outlive the factory and its windows.
    ExampleWindowFactory(const SExampleOptions& rOptions, SExampleRunState& rState) : myOptions(rOptions), myState(rState) { }

    VeltoUI::Window* allocateWindow(int iCollectionId, int iWidth, int iHeight, bool bIsMainWindow) override;

private:
    const SExampleOptions& myOptions;
    SExampleRunState& myState;
};

} // namespace VeltoExample
