#pragma once
// The example's command line:
//   veltoui_example [--page <layer>] [--screenshot <file.png>] [--frames <n>] [--data <folder>] [--escape-after <n>]
//                   [--pointer <frame>:<down|move|up|wheelup|wheeldown>:<x>,<y>]... [--type <frame>:<text>]...
// A screenshot without --frames is taken after DefaultScreenshotFrames
// frames, when every transition of the opening has ended.

#include <string>

#include "SExampleOptions.h"

namespace VeltoExample
{

class ExampleOptions
{
public:
    static constexpr int DefaultScreenshotFrames = 90;
    // Frames are counted in an int; more than this is refused as a typo.
    static constexpr int MaxFrames = 1000000;

    // False with rError saying what is wrong (unknown option, missing or bad
    // value); rOut is then not to be used.
    static bool parse(int iArgCount, const char* const* ppcsArgs, SExampleOptions& rOut, std::string& rError);
    static const char* getUsage();
    // Reads "<frame>:<down|move|up|wheelup|wheeldown>:<x>,<y>" (frame 1 to MaxFrames, x and y
    // window pixels); false when it is not that.
    static bool parsePointerStep(const char* pcsText, SExamplePointerStep& rOut);
    // Reads "<frame>:[ctrl+][shift+][alt+]<letter>" (frame 1 to MaxFrames, a
    // letter from a to z).
    static bool parseKeyStep(const char* pcsText, SExampleKeyStep& rOut);
    // Reads "<frame>:<text>" (frame 1 to MaxFrames, a text that is not
    // empty); false when it is not that.
    static bool parseTypingStep(const char* pcsText, SExampleTypingStep& rOut);
    // The folder of the running executable (from /proc/self/exe), with no
    // trailing '/'; empty when it cannot be read.
    static std::string getExecutableFolder();
};

} // namespace VeltoExample
