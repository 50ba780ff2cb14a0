/*
 * Drives the debug window through its print calls and its buttons, and compares the text area, the
 * title and DebStr with exact strings. The fixture takes the single window from instance(), shows
 * it before a test and closes it afterwards, and closing has to destroy it, so the next test
 * begins with a new window and empty logs.
 */
#include "midi/MidiHooks.h"
#include "midi/ui/DebugWin.h"
#include "support/Pointer.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The text area's content with the line breaks that it shows as "\n".
std::string shown(DebugWin *window)
{
    // DebStr ends its lines with "\r\n"; with the '\r' removed the expected texts need "\n" alone.
    std::string text = window->Text1()->toPlainText().toStdString();
    std::erase(text, '\r');
    return text;
}

} // namespace

class DebugWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = DebugWin::instance();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        // A QPointer turns null when its object is destroyed, while the raw member would keep the
        // old address.
        QPointer<DebugWin> guard(window);
        window->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(guard.isNull()) << "closing discards the window";
        EXPECT_FALSE(DebugWin::isOpen());
        // The hooks belong to the whole process, so the traffic hook of one test would otherwise
        // outlive its window.
        midiHooks() = MidiHooks{};
    }

    DebugWin *window = nullptr;
};

TEST_F(DebugWinTest, MessageLogAndOtherPrints)
{
    EXPECT_TRUE(DebugWin::isOpen());
    EXPECT_EQ(window->windowTitle(), "Debug");

    window->PrintXR({0xF0, 0x01, 0xF7});
    EXPECT_EQ(window->DebStr(), "REC (3) F0 1 F7 \r\n");
    window->PrintXS({0xB0, 0x0A, 0x00});
    window->PrintS("note");
    EXPECT_EQ(shown(window), "REC (3) F0 1 F7 \nTRN (3) B0 A 0 \nnote\n");
    window->PrintXS({});
    EXPECT_EQ(shown(window), "REC (3) F0 1 F7 \nTRN (3) B0 A 0 \nTRN (0) \n")
        << "the message log replaces lines printed in between";

    window->ClearD();
    EXPECT_EQ(shown(window), "");
    window->PrintX({});
    // PrintIL puts a space and the number on the current line without ending it, so -5 and 7
    // become " -5 7" and the empty PrintS supplies the line break.
    window->PrintS("a");
    window->PrintIL(-5);
    window->PrintIL(7);
    window->PrintS("");
    window->PrintC(176, 7, 100);
    // The count in parentheses is the size of the message, not of the part printed: three bytes
    // with a limit of 2 give "(3) 10 20 ", and a limit of 9 on one byte stops at its end.
    window->PrintXL({0x10, 0x20, 0x30}, 2);
    window->PrintXL({0x10}, 9);
    EXPECT_EQ(shown(window), "(0) \na\n -5 7\nB0 7 64\n(3) 10 20 \n(1) 10 \n");

    window->Print("title text");
    EXPECT_EQ(window->windowTitle(), "title text");
    window->PrintI(-42);
    EXPECT_EQ(window->windowTitle(), "-42");
}

TEST_F(DebugWinTest, ClearButtonEmptiesBothLogs)
{
    window->PrintXR({0x90, 0x3C, 0x64});
    Pointer::clickOn(*window->BevelButton2());
    EXPECT_EQ(window->DebStr(), "");
    EXPECT_EQ(shown(window), "");
    window->PrintXR({0xFA});
    EXPECT_EQ(shown(window), "REC (1) FA \n");
    Pointer::clickOn(*window->BevelButton1());
    EXPECT_EQ(shown(window), "REC (1) FA \n") << "Copy does nothing";
}

TEST_F(DebugWinTest, ShowsTrafficWhileOpenAndFollowsTheHeight)
{
    DebugWin::showTraffic();
    midiHooks().traffic(true, {0xC0, 0x05});
    midiHooks().traffic(false, {0xF8});
    EXPECT_EQ(shown(window), "TRN (2) C0 5 \nREC (1) F8 \n");

    window->resize(491, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Text1()->height(), 480);
}
