// Editing a single-line text field through the window's key handling: the
// key table with UTF-8 text, the clipboard, read-only and protected fields,
// focus and Tab, and pointer placement in a shortened field.

#include "TextFieldTestSupport.h"

#include "Platform/HeadlessBackend.h"
#include "Rendering/RenderUtils.h"
#include "Text/SMeasuredString.h"
#include "Text/Utf8Text.h"
#include "VeltoCore/Logger.h"
#include "support/FrameComparison.h"

using namespace VeltoUI;
using namespace VeltoTest;

static const ::testing::Environment* const g_pTextFieldInputEnvironment = ::testing::AddGlobalTestEnvironment(new InputEnvironment());
static const ::testing::Environment* const g_pTextFieldEnvironment = ::testing::AddGlobalTestEnvironment(new TextFieldEnvironment());

namespace
{
struct SKey
{
    int myKey;
    bool myCommand = false;
    bool myShift = false;
};
} // namespace

TEST_F(TextFieldTest, TheKeyTableEditsByCodePoint)
{
    struct SCase
    {
        const char* myName;
        const char* myStart;
        int myCaret;
        std::vector<SKey> myKeys;
        const char* myText;
        int myCaretAfter;
        int mySelStart;
        int mySelEnd;
        int myChangedActions;
    };
    const SCase aCases[] = {
        { "two-byte and three-byte code points, one backspace", "", 0, { { 0xE9 }, { 0x20AC }, { SpecialKeyBackspace } }, "\xC3\xA9", 1, -1, -1, 3 },
        { "shift+left from 5 selects [4, 5)", "abcdef", 5, { { SpecialKeyLeft, false, true } }, "abcdef", 4, 4, 5, 0 },
        { "shift+right then clears it", "abcdef", 5, { { SpecialKeyLeft, false, true }, { SpecialKeyRight, false, true } }, "abcdef", 5, -1, -1, 0 },
        { "backspace at 0 changes nothing", "abc", 0, { { SpecialKeyBackspace } }, "abc", 0, -1, -1, 0 },
        { "forward delete removes the code point at the caret", "a\xE2\x82\xAC" "b", 1, { { SpecialKeyForwardDelete } }, "ab", 1, -1, -1, 1 },
        { "left and right step over whole code points", "\xC3\xA9\xC3\xA9", 2, { { SpecialKeyLeft }, { 'x' } }, "\xC3\xA9x\xC3\xA9", 2, -1, -1, 1 },
        { "home and end", "abc", 1, { { SpecialKeyHome }, { '<' }, { SpecialKeyEnd }, { '>' } }, "<abc>", 5, -1, -1, 2 },
        { "typing replaces the selection", "abcdef", 6, { { SpecialKeyLeft, false, true }, { SpecialKeyLeft, false, true }, { 'Z' } }, "abcdZ", 5, -1, -1, 1 },
        { "special code points are refused", "a", 1, { { 0x80001 } }, "a", 1, -1, -1, 0 },
        // A key the field refuses leaves a selection as it was: it is refused
        // before typing would replace the selection.
        { "F1 keeps the selection", "abcdef", 6, { { SpecialKeyLeft, false, true }, { SpecialKeyLeft, false, true }, { SpecialKeyF1 } }, "abcdef", 4, 4, 6, 0 },
        { "a lone surrogate keeps the selection", "abcdef", 6, { { SpecialKeyLeft, false, true }, { SpecialKeyLeft, false, true }, { 0xD800 } }, "abcdef", 4, 4, 6, 0 },
        { "a negative key keeps the selection", "abcdef", 6, { { SpecialKeyLeft, false, true }, { SpecialKeyLeft, false, true }, { -1 } }, "abcdef", 4, 4, 6, 0 },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        UITextFieldElement* pField = field("name");
        pField->setText(rCase.myStart);
        focus("name", rCase.myCaret);
        sink()->myActions.clear();
        for(const SKey& rKey : rCase.myKeys)
            key(rKey.myKey, rKey.myCommand, rKey.myShift);
        EXPECT_EQ(text("name"), rCase.myText);
        EXPECT_EQ(pField->getCursorPos(), rCase.myCaretAfter);
        EXPECT_EQ(pField->getSelectionStart(), rCase.mySelStart);
        EXPECT_EQ(pField->getSelectionEnd(), rCase.mySelEnd);
        EXPECT_EQ(sink()->myActions, std::vector<std::string>(static_cast<size_t>(rCase.myChangedActions), "name:nameChanged"));
        myWindow->setFocusElement(nullptr, false);
    }
}

TEST_F(TextFieldTest, CommandKeysSelectCopyCutAndPaste)
{
    UITextFieldElement* pField = field("name");
    pField->setText("hello");
    focus("name", 5);
    std::string strClip;
    EXPECT_FALSE(pField->onKeyUp('v', true, false, false, false)) << "nothing in the clipboard: unused";
    EXPECT_EQ(text("name"), "hello");

    // Ctrl+A selects everything but is reported unused, so a mapped action
    // could still fire.
    EXPECT_FALSE(pField->onKeyUp('a', true, false, false, false));
    EXPECT_EQ(pField->getSelectionStart(), 0);
    EXPECT_EQ(pField->getSelectionEnd(), 5);

    pField->setSelection(1, 3);
    key('c', true);
    ASSERT_TRUE(Platform::Clipboard::getText(strClip));
    EXPECT_EQ(strClip, "el");
    pField->clearSelection();
    key('c', true);
    ASSERT_TRUE(Platform::Clipboard::getText(strClip));
    EXPECT_EQ(strClip, "hello") << "nothing selected: the whole text";
    key('x', true);
    EXPECT_EQ(text("name"), "") << "cut without a selection clears the field";
    EXPECT_EQ(pField->getCursorPos(), 0);

    // Paste stops at the NUL and drops control bytes but tabs.
    const char acPasted[] = "a\tb\x01" "c\x7F" "d\0tail";
    ASSERT_TRUE(Platform::EventLoop::getHeadlessBackend()->setClipboardText(std::string(acPasted, sizeof(acPasted) - 1)));
    key('v', true);
    EXPECT_EQ(text("name"), "a\tbcd");
    EXPECT_EQ(pField->getCursorPos(), 5);
}

TEST_F(TextFieldTest, PastingALineBreakCommitsASingleLineField)
{
    UITextFieldElement* pField = field("name");
    pField->setText("");
    clickField("name");
    ASSERT_EQ(myWindow->getFocusElement(), pField);
    sink()->myActions.clear();
    ASSERT_TRUE(Platform::Clipboard::setText("first\nsecond"));
    key('v', true);
    EXPECT_EQ(text("name"), "first") << "up to the line break";
    EXPECT_EQ(myWindow->getFocusElement(), nullptr) << "the focus is dropped, which commits";
    // The commit and the paste each announce the change.
    EXPECT_EQ(sink()->myActions, (std::vector<std::string>{"name:nameChanged", "name:nameChanged"}));
}

TEST_F(TextFieldTest, ReadOnlyAndProtectedFieldsKeepTheirText)
{
    UITextFieldElement* pReadOnly = focus("readonly", 5);
    key('z');
    EXPECT_FALSE(pReadOnly->onKeyUp(SpecialKeyBackspace, false, false, false, false)) << "read-only: unused";
    ASSERT_TRUE(Platform::Clipboard::setText("pasted"));
    EXPECT_FALSE(pReadOnly->onKeyUp('v', true, false, false, false));
    key('x', true);
    EXPECT_EQ(text("readonly"), "fixed");
    std::string strClip;
    ASSERT_TRUE(Platform::Clipboard::getText(strClip));
    EXPECT_EQ(strClip, "fixed") << "copy (and the copy of cut) still works";

    UITextFieldElement* pSecret = focus("secret", 6);
    ASSERT_TRUE(Platform::Clipboard::setText("unchanged"));
    key('c', true);
    key('x', true);
    ASSERT_TRUE(Platform::Clipboard::getText(strClip));
    EXPECT_EQ(strClip, "unchanged") << "a protected field copies nothing";
    EXPECT_EQ(text("secret"), "abcdef") << "and cut loses nothing";

    // Five stars and the last character while focused, six otherwise; one
    // star per code point.
    std::string strShown = "abcdef";
    pSecret->protectString(strShown);
    EXPECT_EQ(strShown, "*****f");
    myWindow->setFocusElement(nullptr, false);
    strShown = "abcdef";
    pSecret->protectString(strShown);
    EXPECT_EQ(strShown, "******");
    strShown = "\xC3\xA9\xE2\x82\xAC";
    pSecret->protectString(strShown);
    EXPECT_EQ(strShown, "**");

    // Typing into a protected field edits the real text by code point.
    pSecret->setText("");
    focus("secret", 0);
    type("p\xC3\xA9w");
    key(SpecialKeyLeft);
    key(SpecialKeyBackspace);
    EXPECT_EQ(text("secret"), "pw");
    // A click empties it.
    clickField("secret");
    EXPECT_EQ(text("secret"), "");
}

TEST_F(TextFieldTest, TabMovesToTheNextFieldAndSelectsAll)
{
    clickField("name");
    type("ab");
    key(SpecialKeyTab);
    UITextFieldElement* pNum = field("num");
    ASSERT_EQ(myWindow->getFocusElement(), pNum);
    EXPECT_EQ(pNum->getSelectionStart(), 0);
    EXPECT_EQ(pNum->getSelectionEnd(), 1) << "the whole \"5\"";
    type("7");
    key(SpecialKeyReturn);
    EXPECT_EQ(myWindow->getFocusElement(), nullptr) << "Return commits a single-line field";
    EXPECT_FLOAT_EQ(pNum->getNumericValue(VeltoCore::UnitNone, UITextFieldElement::NoValue), 7.0f);
}

TEST_F(TextFieldTest, AShortenedFieldDrawsATailAndMapsClicksThroughTheDroppedHead)
{
    UITextFieldElement* pNarrow = field("narrow");
    ASSERT_GT(pNarrow->getNumDroppedChars(), 0);
    const std::string& rShown = pNarrow->getShortenedText();
    ASSERT_EQ(rShown.substr(0, 3), "...");
    const std::string strFull = "abcdefghijklmnop";
    EXPECT_EQ(rShown.substr(3), strFull.substr(static_cast<size_t>(pNarrow->getNumDroppedChars())));

    // A click just right of the boundary between the first two characters
    // shown after "..." lands between them.
    renderWindowFrame(myWindow);
    VeltoCore::SVector2D svText;
    pNarrow->getLastRenderedTextPos(svText);
    VeltoCore::SVector2D svPrefix;
    DrawingCache* pCache = myWindow->getDrawingCache();
    std::string strPrefixAndOne = rShown.substr(0, 4);
    RenderUtils::measureText(pCache, strPrefixAndOne.c_str(), "ftMain", 16, 0.0f, svPrefix);
    VeltoCore::TRect2D<float> rc;
    pNarrow->getGlobalRectangle(rc);
    clickAt(myWindow, svText.x + svPrefix.x + 1.0f, rc.y + rc.height * 0.5f);
    EXPECT_EQ(pNarrow->getCursorPos(), pNarrow->getNumDroppedChars() + 1);
}

// While keys change a shortened field, the dropped head's width goes on from
// the last key's: after every key the caret at the first character shown
// sits where a whole measurement of the head puts it, after "...".
TEST_F(TextFieldTest, AShortenedFieldPlacesItsCaretAsAFreshMeasurementAfterEveryKey)
{
    UITextFieldElement* pNarrow = field("narrow");
    focus("narrow", 16);
    DrawingCache* pCache = myWindow->getDrawingCache();
    VeltoCore::SVector2D svEllipsis;
    RenderUtils::measureText(pCache, "...", "ftMain", 16, 0.0f, svEllipsis);
    const int aKeys[] = {'q', 0x20AC, 'r', SpecialKeyBackspace, SpecialKeyBackspace, 0xE9, SpecialKeyHome, 'A', SpecialKeyEnd, 'z', 'W'};
    for(int iKey : aKeys)
    {
        SCOPED_TRACE(iKey);
        key(iKey, false, false);
        const int iCaret = pNarrow->getCursorPos();
        const std::string strText = text("narrow");
        const int iDropped = pNarrow->getNumDroppedChars();
        ASSERT_GT(iDropped, 0);
        size_t iHeadBytes = 0;
        for(int i = 0; i < iDropped; i++)
            iHeadBytes += Utf8Text::sequenceLength(strText, iHeadBytes);
        std::string strShown = "...";
        strShown.append(strText, iHeadBytes, std::string::npos);
        EXPECT_EQ(pNarrow->getShortenedText(), strShown);
        VeltoCore::SVector2D svHead;
        RenderUtils::measureText(pCache, strText.substr(0, iHeadBytes).c_str(), "ftMain", 16, 0.0f, svHead);
        VeltoCore::SVector2D svMeasured;
        pNarrow->getMeasuredString()->getCursorPos(iDropped, svMeasured, true);
        pNarrow->setCursorPos(iDropped);
        VeltoCore::SVector2D svCaret;
        pNarrow->getRelativeCursorPos(svCaret);
        EXPECT_EQ(svCaret.x, std::max(0.0f, svMeasured.x + (svEllipsis.x - svHead.x)));
        pNarrow->setCursorPos(iCaret);
    }
}

TEST_F(TextFieldTest, TextCaretAndSelectionReachThePixels)
{
    UITextFieldElement* pField = field("name");
    pField->setText("hello");
    Platform::SImageRGBA frameBefore = renderWindowFrame(myWindow);
    focus("name", 5);
    Platform::SImageRGBA frameFocused = renderWindowFrame(myWindow);
    VeltoCore::SVector2D svText;
    pField->getLastRenderedTextPos(svText);
    DrawingCache* pCache = myWindow->getDrawingCache();
    VeltoCore::SVector2D svHello;
    VeltoCore::SVector2D svH;
    RenderUtils::measureText(pCache, "hello", "ftMain", 16, 0.0f, svHello);
    RenderUtils::measureText(pCache, "h", "ftMain", 16, 0.0f, svH);
    float fLine = pField->getMeasuredString()->getMeasuredLineHeight();

    // The caret at the end: a grey (white at the blink's opacity) bar right
    // of the text that was not there before the focus.
    int iCaretX = static_cast<int>(svText.x + svHello.x + 2.0f);
    int iMidY = static_cast<int>(svText.y);
    uint32_t iCaret = frameFocused.getPixel(iCaretX, iMidY);
    EXPECT_EQ(frameBefore.getPixel(iCaretX, iMidY) & 0xffffff00u, 0u);
    EXPECT_GT((iCaret >> 24) & 0xff, 0x40u) << std::hex << iCaret;
    EXPECT_EQ((iCaret >> 24) & 0xff, (iCaret >> 16) & 0xff);

    // The selection [1, 3) ("el") is a 0f9cff band the height of a line.
    pField->setSelection(1, 3);
    Platform::SImageRGBA frameSelected = renderWindowFrame(myWindow);
    int iInsideX = static_cast<int>(svText.x + svH.x + 1.0f);
    int iTopY = static_cast<int>(std::ceil(svText.y - fLine * 0.5f)) + 1;
    EXPECT_TRUE(pixelNear(frameSelected, iInsideX, iTopY, 0x0f9cffffu));
    EXPECT_FALSE(pixelNear(frameSelected, static_cast<int>(svText.x) - 2, iTopY, 0x0f9cffffu)) << "not left of the text";

    // Typing changes the drawn text.
    pField->clearSelection();
    type("!");
    Platform::SImageRGBA frameTyped = renderWindowFrame(myWindow);
    EXPECT_GT(countDifferingPixels(frameTyped, frameFocused), 10);
}

// A 10 MB paste once froze the window: a field holds MaxTextBytes at most.
// A paste is cut (on a code-point boundary, from the pasted bytes, never from
// the text already there) with one log line; a key at the limit is refused;
// a text set from code is cut the same way.
TEST_F(TextFieldTest, TextsBeyondTheLengthLimitAreCutOnACodePoint)
{
    const size_t iMax = UITextFieldElement::MaxTextBytes;
    std::string strHuge;
    for(size_t i = 0; i < 5 * 1024 * 1024; i++)
        strHuge += "\xC3\xA9";
    for(const char* pcsId : { "name", "memo" })
    {
        SCOPED_TRACE(pcsId);
        UITextFieldElement* pField = field(pcsId);
        pField->setText("abc");
        focus(pcsId, 1);
        ASSERT_TRUE(Platform::Clipboard::setText(strHuge.c_str()));
        {
            VeltoCore::Logger::Capture capture;
            key('v', true);
            EXPECT_EQ(capture.linesAtLeast(VeltoCore::LogLevelWarning).size(), 1u);
            EXPECT_TRUE(capture.contains("10485760 bytes inserted into a text of 3; only the first 1048572 are taken"));
        }
        // 1 MiB - 3 bytes of room is odd: the last whole "é" fits.
        std::string strText = text(pcsId);
        ASSERT_EQ(strText.size(), 3 + iMax - 4);
        EXPECT_EQ(strText.substr(0, 3), "a\xC3\xA9");
        EXPECT_EQ(strText.substr(strText.size() - 4), "\xC3\xA9" "bc") << "the text after the caret stays";
        EXPECT_EQ(Utf8Text::countCodePoints(strText), 3 + (iMax - 4) / 2);

        pField->setCursorToEnd();
        type("z");
        EXPECT_EQ(text(pcsId).size(), iMax) << "one byte of room left";
        {
            VeltoCore::Logger::Capture capture;
            type("z");
            EXPECT_TRUE(capture.contains("only the first 0 are taken"));
        }
        EXPECT_EQ(text(pcsId).size(), iMax) << "full: the key is refused";
        myWindow->setFocusElement(nullptr, false);

        // Set from code: cut inside the sequence that crosses the limit.
        {
            VeltoCore::Logger::Capture capture;
            pField->setText(("x" + strHuge).c_str());
            EXPECT_TRUE(capture.contains("a text of 10485761 bytes is cut to its first 1048575"));
        }
        EXPECT_EQ(text(pcsId).size(), iMax - 1);
        pField->setText("");
    }
}
