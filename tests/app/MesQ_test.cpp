#include "app/MesQ.h"

#include "app/App.h"
#include "setup/ui/GlbWarning.h"

#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/PreSave_Module.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"
#include "platform/gui/ModalRun.h"
#include "support/Pointer.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::UserAnswer::Cancel;
using platform::UserAnswer::NO;
using platform::UserAnswer::OK;

// Answers the box in place of the user while it is shown.
class Answering
{
public:
    explicit Answering(std::function<void(MesQ &)> answer)
        : m_previous(platform::ModalRun::setRunner([answer = std::move(answer)](QDialog &dialog) {
              answer(static_cast<MesQ &>(dialog));
          }))
    {
    }
    ~Answering() { platform::ModalRun::setRunner(std::move(m_previous)); }

private:
    platform::ModalRun::Runner m_previous;
};

std::function<void(MesQ &)> click(int button)
{
    return [button](MesQ &box) { Pointer::clickOn(*box.cmdOK(button)); };
}

class MessageBox : public ::testing::Test
{
protected:
    void TearDown() override
    {
        platform::userQuestion() = platform::UserQuestionHooks{};
        platform::userNotice().tell.reset();
        platform::userNotice() = platform::UserNoticeHooks{};
        platform::setPreferencesFolder({});
        PreSave_Module::forgetLoadState();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(MessageBox, ANewBoxHasTheLayoutsControls)
{
    MesQ &box = MesQ::instance();
    EXPECT_EQ(box.size(), QSize(327, 88));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.windowTitle(), "Orvane-6 PatchLoom");
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(box.Label()->text(), "-");
    EXPECT_EQ(box.Label()->geometry(), QRect(7, 5, 316, 48));
    EXPECT_TRUE(box.Label()->wordWrap());
    const struct
    {
        int index;
        QString caption;
        int left;
        bool isDefault;
    } buttons[] = {{Cancel, "&Cancel", 43, false}, {NO, "&NO", 130, false}, {OK, "&OK", 217, true}};
    for (const auto &expected : buttons) {
        SCOPED_TRACE(expected.caption.toStdString());
        QPushButton *button = box.cmdOK(expected.index);
        EXPECT_EQ(button->text(), expected.caption);
        EXPECT_EQ(button->geometry(), QRect(expected.left, 59, 75, 20));
        EXPECT_EQ(button->isDefault(), expected.isDefault);
        EXPECT_FALSE(button->isHidden());
    }
    // Tab order Cancel, NO, OK.
    EXPECT_EQ(box.cmdOK(Cancel)->nextInFocusChain(), box.cmdOK(NO));
    EXPECT_EQ(box.cmdOK(NO)->nextInFocusChain(), box.cmdOK(OK));
    EXPECT_THROW(box.cmdOK(3), std::out_of_range);
    delete &box;
}

TEST_F(MessageBox, EachButtonAnswersWithItsNumberAndClosesTheBox)
{
    const struct
    {
        int button;
        int answer;
    } cases[] = {{Cancel, 0}, {OK, 1}, {NO, 2}};
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.button);
        bool wasShown = false;
        Answering user([&](MesQ &box) {
            wasShown = box.isVisible() && box.isModal();
            click(expected.button)(box);
        });
        EXPECT_EQ(MesQ::ask("Save the library?", true, true, true), expected.answer);
        EXPECT_TRUE(wasShown);
        EXPECT_EQ(MesQ::lastAnswer(), expected.answer);
        EXPECT_FALSE(MesQ::exists());
    }
}

TEST_F(MessageBox, ReturnAnswersOkTheCloseRequestGivesUpAndANoticeWaitsForOk)
{
    {
        Answering user([](MesQ &box) { QTest::keyClick(&box, Qt::Key_Return); });
        EXPECT_EQ(MesQ::ask("Replace the factory banks?", true, true, true), OK);
    }
    {
        // The window system's close request answers as Escape does.
        Answering user([](MesQ &box) { box.close(); });
        EXPECT_EQ(MesQ::ask("Sort programs into categories?", true, true, true), Cancel);
    }
    bool stillOpen = false;
    Answering user([&](MesQ &box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        box.close();
        stillOpen = box.isVisible();
        // Until a button is pressed the previous answer stands.
        EXPECT_EQ(MesQ::lastAnswer(), Cancel);
        click(OK)(box);
    });
    EXPECT_EQ(MesQ::ask("Nothing to save.", false, true, false), OK);
    EXPECT_TRUE(stillOpen);
}

TEST_F(MessageBox, AccessLettersPressTheirButtons)
{
    const struct
    {
        Qt::Key letter;
        int answer;
    } cases[] = {{Qt::Key_C, Cancel}, {Qt::Key_N, NO}, {Qt::Key_O, OK}};
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.answer);
        Answering user([&](MesQ &box) {
            box.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            QTest::keyClick(&box, expected.letter, Qt::AltModifier);
            // A button pressed by its access letter shows the press before it clicks.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 10000));
        });
        EXPECT_EQ(MesQ::ask("Which one?", true, true, true), expected.answer);
    }
}

TEST_F(MessageBox, AQuestionRaisedWhileABoxWaitsGetsABoxOfItsOwn)
{
    int shown = 0;
    int inner = -1;
    QString outerText;
    Answering user([&](MesQ &box) {
        if (++shown == 1) {
            inner = MesQ::ask("Check connection.", false, true, true);
            outerText = box.Label()->text();
            EXPECT_EQ(&MesQ::instance(), &box);
            click(OK)(box);
        } else {
            click(NO)(box);
        }
    });
    EXPECT_EQ(MesQ::ask("Save the bank?", true, true, true), OK);
    EXPECT_EQ(inner, NO);
    EXPECT_EQ(outerText, "Save the bank?");
    EXPECT_FALSE(MesQ::exists());
}

// A question whose answer came after all is withdrawn while a notice stands over it: its box
// closes, the notice stays until its own OK, and the question answers Cancel, not the notice's
// OK pressed last.
TEST_F(MessageBox, AWithdrawnQuestionClosesItsOwnBoxAloneAndAnswersCancel)
{
    MesQ::installUserNoticeHooks();
    std::uint64_t question = 0;
    QPointer<MesQ> questionBox;
    bool noticeStayed = false;
    bool questionClosed = false;
    Answering user([&](MesQ &box) {
        if (!questionBox) {
            questionBox = &box;
            platform::tellUser("Check connection.");
            questionClosed = !questionBox || !questionBox->isVisible();
            return;
        }
        platform::withdrawQuestion(question);
        noticeStayed = box.isVisible();
        click(OK)(box);
    });
    EXPECT_EQ(platform::askUser("Request again?", true, true, false, &question), Cancel);
    EXPECT_TRUE(noticeStayed);
    EXPECT_TRUE(questionClosed);
    EXPECT_EQ(MesQ::lastAnswer(), OK);
    // Withdrawn once it has been answered, it changes nothing.
    platform::withdrawQuestion(question);
    EXPECT_FALSE(MesQ::exists());
}

// A notice raised as the box before it closes (by what its answer sets off, or a timer due in the
// same moment) runs after it in a box of its own: in the real modal runs, the second notice is
// shown and waits for its own OK, once the first box has gone from the screen.
TEST_F(MessageBox, ANoticeRaisedAsTheBoxBeforeItClosesIsShownAfterIt)
{
    MesQ::installUserNoticeHooks();
    std::vector<std::string> shown;
    bool firstGoneBeforeSecond = false;
    QPointer<MesQ> first;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!MesQ::exists() || !MesQ::instance().isVisible())
            return;
        MesQ &box = MesQ::instance();
        const std::string text = box.Label()->text().toStdString();
        if (!shown.empty() && text == shown.back())
            return;
        shown.push_back(text);
        if (!first) {
            first = &box;
            QObject::connect(&box, &QDialog::finished, [] { platform::tellUser("Second notice"); });
        } else {
            firstGoneBeforeSecond = first && !first->isVisible();
        }
        // The press comes after this look: a timer is not run again while its own call runs.
        QTimer::singleShot(0, &box, [&box] { Pointer::clickOn(*box.cmdOK(OK)); });
    });
    user.start();
    platform::tellUser("First notice");
    user.stop();
    EXPECT_EQ(shown, (std::vector<std::string>{"First notice", "Second notice"}));
    EXPECT_TRUE(firstGoneBeforeSecond);
    EXPECT_FALSE(MesQ::exists());
}

TEST_F(MessageBox, HiddenButtonsLeaveTheirPlacesEmptyAndComeBackInTheNextBox)
{
    QPoint cancelAt, okAt;
    bool noHidden = false;
    {
        Answering user([&](MesQ &box) {
            cancelAt = box.cmdOK(Cancel)->pos();
            okAt = box.cmdOK(OK)->pos();
            noHidden = !box.cmdOK(NO)->isVisible();
            click(OK)(box);
        });
        EXPECT_EQ(MesQ::ask("Factory Programs 500 to 999 will be replaced.", true, true, false),
                  OK);
    }
    EXPECT_EQ(cancelAt, QPoint(43, 59));
    EXPECT_EQ(okAt, QPoint(217, 59));
    EXPECT_TRUE(noHidden);

    bool noVisibleAgain = false;
    Answering user([&](MesQ &box) {
        noVisibleAgain = box.cmdOK(NO)->isVisible();
        click(Cancel)(box);
    });
    EXPECT_EQ(MesQ::ask("Another question", true, true, true), Cancel);
    EXPECT_TRUE(noVisibleAgain);
}

// What the box looked like while it was shown.
struct Shown
{
    QSize size;
    QRect label;
    QString text;
    std::map<int, QRect> buttons;
};

Shown shownBy(MesQ &box)
{
    Shown shown{box.size(), box.Label()->geometry(), box.Label()->text(), {}};
    for (int index : {Cancel, OK, NO})
        shown.buttons[index] = box.cmdOK(index)->geometry();
    return shown;
}

TEST_F(MessageBox, ShortNoticesKeepTheLayoutsPlacesAndLongOnesGrowUntilReadWhole)
{
    MesQ::installUserNoticeHooks();
    Shown shortOne;
    {
        Answering user([&](MesQ &box) {
            shortOne = shownBy(box);
            click(OK)(box);
        });
        platform::askUser("Nothing to save.", false, true, false);
    }
    EXPECT_EQ(shortOne.size, QSize(327, 88));
    EXPECT_EQ(shortOne.label, QRect(7, 5, 316, 48));
    EXPECT_EQ(shortOne.buttons[Cancel], QRect(43, 59, 75, 20));
    EXPECT_EQ(shortOne.buttons[NO], QRect(130, 59, 75, 20));
    EXPECT_EQ(shortOne.buttons[OK], QRect(217, 59, 75, 20));

    // The real notice of a damaged bank file in a deep folder: its last words name the file
    // kept aside, and a path is one long word.
    QTemporaryDir dir;
    const auto deep = std::filesystem::path(dir.path().toStdString()) /
                      "a folder with a rather long name" / "and another one below it" /
                      "Preferences";
    platform::setPreferencesFolder(deep);
    ASSERT_EQ(platform::writeFileAtomically(PreSave_Module::userFilePath(), {1, 2, 3},
                                            platform::MissingFolder::Create),
              "");
    Shown longOne;
    QFont font;
    {
        Answering user([&](MesQ &box) {
            longOne = shownBy(box);
            font = box.Label()->font();
            click(OK)(box);
        });
        PreSave_Module::PreLoad_User();
    }
    EXPECT_NE(longOne.text.indexOf(QStringLiteral("qv6_user.dat.damaged")), -1)
        << longOne.text.toStdString();
    EXPECT_GE(longOne.size.width(), 327);
    EXPECT_GT(longOne.size.height(), 88);
    // At least as many lines as the text's width needs at the label's width, each of a line's
    // height, fit in the label; the buttons sit below it, inside the box, centred as before.
    const QFontMetrics metrics(font);
    const int lines = (metrics.horizontalAdvance(longOne.text) + longOne.label.width() - 1) /
                      longOne.label.width();
    EXPECT_GE(longOne.label.height(), lines * metrics.lineSpacing());
    for (const auto &[index, place] : longOne.buttons) {
        SCOPED_TRACE(index);
        EXPECT_GT(place.top(), longOne.label.bottom());
        EXPECT_LE(place.bottom(), longOne.size.height());
        EXPECT_EQ(place.left() - shortOne.buttons[index].left(), (longOne.size.width() - 327) / 2);
    }
}

TEST_F(MessageBox, AQuestionWithoutButtonsStillGetsOneToCloseTheBox)
{
    bool okShown = false;
    Answering user([&](MesQ &box) {
        okShown = box.cmdOK(OK)->isVisible();
        click(OK)(box);
    });
    EXPECT_EQ(MesQ::ask("Nothing to save.", false, false, false), OK);
    EXPECT_TRUE(okShown);
}

TEST_F(MessageBox, TheRealModalRunEndsWithAPress)
{
    // No runner: the box runs its own modal loop, which a press from inside ends.
    QTimer::singleShot(0, [] { Pointer::clickOn(*MesQ::instance().cmdOK(NO)); });
    EXPECT_EQ(MesQ::ask("Repeat the bank request?", true, true, true), NO);
    EXPECT_FALSE(MesQ::exists());
}

TEST_F(MessageBox, ThePlatformsNoticesAndQuestionsUseTheBox)
{
    MesQ::installUserNoticeHooks();
    std::string seen;
    bool onlyOk = false;
    {
        Answering user([&](MesQ &box) {
            seen = box.Label()->text().toStdString();
            onlyOk = box.cmdOK(OK)->isVisible() && !box.cmdOK(Cancel)->isVisible() &&
                     !box.cmdOK(NO)->isVisible();
            click(OK)(box);
        });
        platform::tellUser("The library file was damaged and kept aside.");
    }
    EXPECT_EQ(seen, "The library file was damaged and kept aside.");
    EXPECT_TRUE(onlyOk);

    {
        Answering user(click(OK));
        platform::askUser("First", true, true, true);
    }
    {
        Answering user([](MesQ &) {});
        // The three-button question keeps the last answer when no button was pressed.
        EXPECT_EQ(platform::askUser("Again", true, true, true), OK);
    }
    {
        Answering user(click(Cancel));
        EXPECT_EQ(platform::askUser("Sort into categories?", true, true, true), Cancel);
    }
    {
        // Program transfer's questions leave their answer where its callers read it.
        Answering user(click(NO));
        EXPECT_EQ(ZZZZZ::MOKBox("Data not received - request again?", true, true, true), NO);
        EXPECT_EQ(Declaration_Module::OKSelect, NO);
    }
}

// Yes/No questions are the platform's question box: the question icon, an empty title, the
// buttons Yes and No; the default button is Yes for an ordinary question and No where going on
// would lose something. A box closed without a press is a No.
TEST_F(MessageBox, YesNoQuestionsAreThePlatformsQuestionBox)
{
    MesQ::installUserNoticeHooks();
    struct Seen
    {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    } seen;
    QMessageBox::StandardButton press = QMessageBox::Yes;
    const auto previous = platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                box->standardButton(box->defaultButton())};
        if (press != QMessageBox::NoButton)
            Pointer::clickOn(*box->button(press));
    });
    const struct
    {
        bool defaultNo;
        QMessageBox::StandardButton press;
        bool answer;
    } cases[] = {
        {false, QMessageBox::Yes, true},       {false, QMessageBox::No, false},
        {false, QMessageBox::NoButton, false}, {true, QMessageBox::Yes, true},
        {true, QMessageBox::No, false},        {true, QMessageBox::NoButton, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.defaultNo) + " " + std::to_string(c.press));
        press = c.press;
        const bool answer = c.defaultNo ? platform::askUserYesNoDefaultNo("Quit anyway?")
                                        : platform::askUserYesNo("Are you sure you want to exit?");
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.title, "");
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen.defaultButton, c.defaultNo ? QMessageBox::No : QMessageBox::Yes);
        EXPECT_EQ(seen.text, c.defaultNo ? "Quit anyway?" : "Are you sure you want to exit?");
    }
    platform::ModalRun::setRunner(previous);
}

// Every kind of question the editor asks, through the function its callers use, and the answer
// that gives up: Cancel where the question offers it, else No.
struct QuestionKind
{
    const char *what;
    std::function<int()> ask;
    int givingUp;
};

constexpr int YesAnswer = OK;

std::vector<QuestionKind> questionKinds()
{
    const auto yesNo = [](bool answer) { return answer ? YesAnswer : NO; };
    return {
        {"Yes/No", [=] { return yesNo(platform::askUserYesNo("Remove bank P-1?")); }, NO},
        {"Yes/No, No by default",
         [=] { return yesNo(platform::askUserYesNoDefaultNo("Quit anyway?")); }, NO},
        {"Yes/No/Cancel",
         [] { return platform::askUser("Save Current Collection?", true, true, true); }, Cancel},
        {"OK/Cancel",
         [] { return platform::askUser("Factory Programs will be replaced.", true, true, false); },
         Cancel},
        {"OK/No", [] { return ZZZZZ::MOKBox("Check connection.", false, true, true); }, NO},
    };
}

TEST_F(MessageBox, EscapeAnswersCancelOrNoOnEveryKindOfQuestion)
{
    MesQ::installUserNoticeHooks();
    for (const QuestionKind &kind : questionKinds()) {
        SCOPED_TRACE(kind.what);
        {
            // A fresh answer is told from the one an earlier box left.
            Answering user(click(OK));
            MesQ::ask("Before", true, true, true);
        }
        bool closedByEscape = false;
        const auto previous = platform::ModalRun::setRunner([&](QDialog &box) {
            box.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            QTest::keyClick(&box, Qt::Key_Escape);
            closedByEscape = !box.isVisible();
        });
        EXPECT_EQ(kind.ask(), kind.givingUp);
        EXPECT_TRUE(closedByEscape);
        platform::ModalRun::setRunner(previous);
    }
}

// A question is a framed dialog window of the window it was asked from, so that the window
// manager draws its frame and keeps it above that window; here the opener came back after
// another window opened and closed.
TEST_F(MessageBox, EveryQuestionIsAFramedDialogAboveTheWindowThatAskedIt)
{
    MesQ::installUserNoticeHooks();
    QWidget opener;
    opener.setWindowTitle("opener");
    opener.resize(300, 200);
    opener.show();
    ASSERT_TRUE(Pointer::comeBackTo(opener));
    for (const QuestionKind &kind : questionKinds()) {
        SCOPED_TRACE(kind.what);
        QWidget *parent = nullptr;
        Qt::WindowFlags flags;
        const QWindow *transientParent = nullptr;
        const auto previous = platform::ModalRun::setRunner([&](QDialog &box) {
            parent = box.parentWidget();
            flags = box.windowFlags();
            transientParent = box.windowHandle() ? box.windowHandle()->transientParent() : nullptr;
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        kind.ask();
        platform::ModalRun::setRunner(previous);
        EXPECT_EQ(parent, &opener);
        EXPECT_EQ(transientParent, opener.windowHandle());
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(flags & Qt::FramelessWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
    }
}

// Started with no display, the editor runs on a virtual screen that nobody sees: every notice
// and question it shows is also written to the terminal it was started from, after the title
// of its box, so that a user there learns what the editor waits for.
TEST_F(MessageBox, EveryNoticeAndQuestionShownIsAlsoWrittenToTheTerminal)
{
    MesQ::installUserNoticeHooks();
    App::setFailureReporter({});
    App::forgetReportedFailures();
    // Nobody answers: the box is left as a user walks away from it.
    const platform::ModalRun::Runner previous = platform::ModalRun::setRunner([](QDialog &) {});
    const std::string noMidi = "Couldn't create a MIDI Client: neither the ALSA sequencer nor a "
                               "JACK server was found.\n\nStart a JACK server.";
    const struct
    {
        const char *what;
        std::function<void()> show;
        std::string written;
    } cases[] = {
        {"notice", [&] { platform::tellUser(noMidi); },
         "Orvane-6 PatchLoom: Couldn't create a MIDI Client: neither the ALSA sequencer nor a "
         "JACK server was found.\n\n  Start a JACK server.\n"},
        {"three-button question", [] { platform::askUser("Save the library?", true, true, true); },
         "Orvane-6 PatchLoom: Save the library?\n"},
        {"Yes/No question", [] { platform::askUserYesNo("Initialize \"Pads 5\"?"); },
         "Orvane-6 PatchLoom: Initialize \"Pads 5\"?\n"},
        {"failure", [] { App::Event_UnhandledException("Start-up: MIDI: no ports"); },
         "Orvane-6: Start-up: MIDI: no ports\n"},
        {"global-mode notice", [] { GlbWarning::showNotice(); },
         std::string("Global Settings: ") + GlbWarning::Text + "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        c.show();
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_NE(written.find(c.written), std::string::npos) << written;
    }
    platform::ModalRun::setRunner(previous);
    App::forgetReportedFailures();
}

TEST(UserQuestion, WithoutAGuiNoOneAnswersAndTheAnswerIsCancel)
{
    platform::userQuestion().ask.reset();
    EXPECT_EQ(platform::askUser("Headless question", true, true, true), Cancel);
}

} // namespace
