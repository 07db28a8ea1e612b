/*
 * Turns the example's argv into an SExampleOptions. parse walks the arguments once, sets a flag
 * for each bare switch and takes the next argument as the value of an option that needs one. It
 * hands the step options to parseKeyStep, parsePointerStep and parseTypingStep, which all read a
 * leading frame number the same way. The first failure stops the walk and leaves a message in
 * rError. getUsage returns the help text, and getExecutableFolder finds the folder of the running
 * program.
 */
#include "ExampleOptions.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "Platform/KeyType.h"

namespace VeltoExample
{

// Argument 0, the program name, is skipped. "--help" only sets a flag and does not stop the walk,
// so an unknown option after it still fails.
bool ExampleOptions::parse(int iArgCount, const char* const* ppcsArgs, SExampleOptions& rOut, std::string& rError)
{
    // Starting from defaults means no field from an earlier call or caller survives into this
    // result.
    rOut = SExampleOptions();
    bool bHasFrames = false;
    for(int i = 1; i < iArgCount; i++)
    {
        const char* pcsArg = ppcsArgs[i];
        if(std::strcmp(pcsArg, "--help") == 0 || std::strcmp(pcsArg, "-h") == 0)
        {
            rOut.myShowHelp = true;
            continue;
        }
        if(std::strcmp(pcsArg, "--plain-drawing") == 0)
        {
            rOut.myIsPlainDrawing = true;
            continue;
        }
        if(std::strcmp(pcsArg, "--full-redraw") == 0)
        {
            rOut.myIsFullRedraw = true;
            continue;
        }
        if(std::strcmp(pcsArg, "--frame-stats") == 0)
        {
            rOut.myIsFrameStats = true;
            continue;
        }
        // Every value-taking option must be listed here; one handled below but missing from this
        // list is reported as unknown.
        const bool bTakesValue =
            std::strcmp(pcsArg, "--screenshot") == 0 || std::strcmp(pcsArg, "--frames") == 0 || std::strcmp(pcsArg, "--data") == 0 ||
            std::strcmp(pcsArg, "--escape-after") == 0 || std::strcmp(pcsArg, "--page") == 0 ||
            std::strcmp(pcsArg, "--pointer") == 0 || std::strcmp(pcsArg, "--key") == 0 || std::strcmp(pcsArg, "--type") == 0;
        if(!bTakesValue)
        {
            rError = std::string("unknown option '") + pcsArg + "'";
            return false;
        }
        // A missing next argument and an empty one both count as "needs a value". Any other next
        // argument is taken as the value even when it starts with "--", so "--frames --help" fails
        // as a bad number.
        if(i + 1 >= iArgCount || ppcsArgs[i + 1][0] == '\0')
        {
            rError = std::string(pcsArg) + " needs a value";
            return false;
        }
        const char* pcsValue = ppcsArgs[++i];
        if(std::strcmp(pcsArg, "--screenshot") == 0)
            rOut.myScreenshotPath = pcsValue;
        else if(std::strcmp(pcsArg, "--data") == 0)
            rOut.myDataFolder = pcsValue;
        else if(std::strcmp(pcsArg, "--page") == 0)
            rOut.myPage = pcsValue;
        else if(std::strcmp(pcsArg, "--key") == 0)
        {
            SExampleKeyStep step;
            if(!parseKeyStep(pcsValue, step))
            {
                rError = std::string("--key takes <frame>:[ctrl+][shift+][alt+]<letter>, not '") + pcsValue + "'";
                return false;
            }
            // Steps are kept in command-line order and are not sorted by frame; each repeat of the
            // option adds one.
            rOut.myKeySteps.push_back(step);
        }
        else if(std::strcmp(pcsArg, "--pointer") == 0)
        {
            SExamplePointerStep step;
            if(!parsePointerStep(pcsValue, step))
            {
                rError = std::string("--pointer takes <frame>:<down|move|up>:<x>,<y>, not '") + pcsValue + "'";
                return false;
            }
            rOut.myPointerSteps.push_back(step);
        }
        else if(std::strcmp(pcsArg, "--type") == 0)
        {
            SExampleTypingStep step;
            if(!parseTypingStep(pcsValue, step))
            {
                rError = std::string("--type takes <frame>:<text>, not '") + pcsValue + "'";
                return false;
            }
            rOut.myTypingSteps.push_back(step);
        }
        else
        {
            // Only --frames and --escape-after reach this branch, and both follow the same number
            // rule.
            const bool bIsEscape = std::strcmp(pcsArg, "--escape-after") == 0;
            int iFrames = 0;
            const char* pcsEnd = pcsValue + std::strlen(pcsValue);
            // from_chars takes no leading '+' or space, and the end check refuses trailing text:
            // "30" passes, while "30x", " 30" and "+30" fail. "0" and "-5" parse but fail the
            // range 1..MaxFrames.
            auto result = std::from_chars(pcsValue, pcsEnd, iFrames);
            if(result.ec != std::errc() || result.ptr != pcsEnd || iFrames < 1 || iFrames > MaxFrames)
            {
                rError = std::string(pcsArg) + " takes a whole number from 1 to " + std::to_string(MaxFrames) + ", not '" + pcsValue + "'";
                return false;
            }
            if(bIsEscape)
                rOut.myEscapeAfter = iFrames;
            else
            {
                rOut.myFrames = iFrames;
                bHasFrames = true;
            }
        }
    }
    // Checked after the loop, so --screenshot and --frames may come in either order. An explicit
    // --frames always wins: "--screenshot a.png" alone renders DefaultScreenshotFrames, while
    // "--frames 30 --screenshot a.png" renders 30.
    if(!rOut.myScreenshotPath.empty() && !bHasFrames)
        rOut.myFrames = DefaultScreenshotFrames;
    return true;
}

// Returns a string literal, so the pointer stays valid for the whole run and must not be freed.
const char* ExampleOptions::getUsage()
{
    return "usage: veltoui_example [--page <layer>] [--screenshot <file.png>] [--frames <n>] [--data <folder>] [--plain-drawing]\n"
           "       [--full-redraw] [--frame-stats]\n"
           "  --page <layer>           open on this page (the layer of a page button; default\n"
           "                           the first page, main)\n"
           "  --screenshot <file.png>  render, save the window's pixels as PNG and quit\n"
           "  --frames <n>             frames to render first (default 90 with --screenshot;\n"
           "                           without it the example quits after n frames)\n"
           "  --escape-after <n>       headless: press Escape after n frames; the run\n"
           "                           succeeds when that quits before the frames are done\n"
           "  --pointer <frame>:<down|move|up|wheelup|wheeldown>:<x>,<y>\n"
           "                           headless: after the frame, press the left button,\n"
           "                           move (drag) or release at window pixels x, y, or\n"
           "                           turn the wheel a notch there; repeat the option\n"
           "                           for more steps (input goes to the window in front,\n"
           "                           such as the colour picker's)\n"
           "  --key <frame>:[ctrl+][shift+][alt+]<letter>\n"
           "                           headless: after the frame, press and release the\n"
           "                           key (ctrl+z undoes, ctrl+q quits); repeat for more\n"
           "  --type <frame>:<text>    headless: after the frame, type the text (each\n"
           "                           character pressed and released); repeatable\n"
           "  --data <folder>          the example's collections and graphics/ (default: data\n"
           "                           next to the executable)\n"
           "  --plain-drawing          draw every primitive with a call of its own instead\n"
           "                           of in batches (to compare the two)\n"
           "  --full-redraw            draw every frame in full instead of only what\n"
           "                           changed (to compare the two)\n"
           "  --frame-stats            at the end, print how many frames after the first\n"
           "                           were drawn partially and the largest damage\n"
           "Environment: VELTOUI_PLATFORM=headless runs without a display.\n";
}

// Example: "12:shift+ctrl+z" gives frame 12, ModifierShift|ModifierControl and the character 'z'.
bool ExampleOptions::parseKeyStep(const char* pcsText, SExampleKeyStep& rOut)
{
    const char* pcsEnd = pcsText + std::strlen(pcsText);
    auto frame = std::from_chars(pcsText, pcsEnd, rOut.myFrame);
    // The frame must be followed directly by ':'. "12" and "12z" fail, as does any frame outside
    // 1..MaxFrames.
    if(frame.ec != std::errc() || frame.ptr == pcsEnd || *frame.ptr != ':' || rOut.myFrame < 1 || rOut.myFrame > MaxFrames)
        return false;
    std::string strRest(frame.ptr + 1);
    rOut.myModifiers = 0;
    const std::pair<const char*, uint32_t> aModifiers[] = {{"ctrl+", Platform::ModifierControl}, {"shift+", Platform::ModifierShift},
                                                           {"alt+", Platform::ModifierAlt}};
    // Passes repeat until one finds no prefix, so the modifiers may come in any order. A repeated
    // prefix is accepted and only sets its flag again.
    for(bool bFound = true; bFound;)
    {
        bFound = false;
        for(const auto& rModifier : aModifiers)
            if(strRest.rfind(rModifier.first, 0) == 0)
            {
                rOut.myModifiers |= rModifier.second;
                strRest.erase(0, std::strlen(rModifier.first));
                bFound = true;
            }
    }
    // Exactly one lowercase letter must remain, so "12:ctrl+Z", "12:ctrl+" and "12:ab" are all
    // refused.
    if(strRest.size() != 1 || strRest[0] < 'a' || strRest[0] > 'z')
        return false;
    rOut.myCharacter = static_cast<uint32_t>(strRest[0]);
    return true;
}

// Example: "5:down:10,20" gives frame 5, ActionDown, x 10 and y 20.
bool ExampleOptions::parsePointerStep(const char* pcsText, SExamplePointerStep& rOut)
{
    const char* pcsEnd = pcsText + std::strlen(pcsText);
    auto frame = std::from_chars(pcsText, pcsEnd, rOut.myFrame);
    if(frame.ec != std::errc() || frame.ptr == pcsEnd || *frame.ptr != ':' || rOut.myFrame < 1 || rOut.myFrame > MaxFrames)
        return false;
    const char* pcsAction = frame.ptr + 1;
    // The action runs up to the next colon; without a second colon there are no coordinates, and
    // the text is refused.
    const char* pcsColon = std::strchr(pcsAction, ':');
    if(!pcsColon)
        return false;
    // Action names must match exactly, case included, so "Down" or "click" is refused.
    const std::string strAction(pcsAction, pcsColon);
    if(strAction == "down")
        rOut.myAction = SExamplePointerStep::ActionDown;
    else if(strAction == "move")
        rOut.myAction = SExamplePointerStep::ActionMove;
    else if(strAction == "up")
        rOut.myAction = SExamplePointerStep::ActionUp;
    else if(strAction == "wheelup")
        rOut.myAction = SExamplePointerStep::ActionWheelUp;
    else if(strAction == "wheeldown")
        rOut.myAction = SExamplePointerStep::ActionWheelDown;
    else
        return false;
    auto x = std::from_chars(pcsColon + 1, pcsEnd, rOut.myX);
    // A ',' must follow x directly, so "10;20" fails. y must then run to the end of the text, and
    // both coordinates must be finite.
    if(x.ec != std::errc() || x.ptr == pcsEnd || *x.ptr != ',')
        return false;
    auto y = std::from_chars(x.ptr + 1, pcsEnd, rOut.myY);
    return y.ec == std::errc() && y.ptr == pcsEnd && std::isfinite(rOut.myX) && std::isfinite(rOut.myY);
}

// Example: "3:a:b" gives frame 3 and the text "a:b". Only the first colon separates, so the text
// may hold further colons and spaces. "3:" is refused because its text is empty.
bool ExampleOptions::parseTypingStep(const char* pcsText, SExampleTypingStep& rOut)
{
    const char* pcsEnd = pcsText + std::strlen(pcsText);
    auto frame = std::from_chars(pcsText, pcsEnd, rOut.myFrame);
    if(frame.ec != std::errc() || frame.ptr == pcsEnd || *frame.ptr != ':' || rOut.myFrame < 1 || rOut.myFrame > MaxFrames)
        return false;
    rOut.myText.assign(frame.ptr + 1, pcsEnd);
    return !rOut.myText.empty();
}

// Reads the /proc/self/exe link, which Linux sets to the running program's path; if the link
// cannot be read, the result is empty. parent_path drops the file name, so "/a/b/prog" gives
// "/a/b".
std::string ExampleOptions::getExecutableFolder()
{
    std::error_code ecError;
    std::filesystem::path pathExe = std::filesystem::read_symlink("/proc/self/exe", ecError);
    if(ecError)
        return std::string();
    return pathExe.parent_path().string();
}

} // namespace VeltoExample
