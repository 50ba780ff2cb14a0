#include "app/MesQ.h"

#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"
#include "platform/gui/ModalRun.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>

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
    return [button](MesQ &box) { QTest::mouseClick(box.cmdOK(button), Qt::LeftButton); };
}

class MessageBox : public ::testing::Test
{
protected:
    void TearDown() override
    {
        platform::userQuestion().ask.reset();
        platform::userNotice().tell.reset();
        platform::userNotice().askYesNo.reset();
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

TEST_F(MessageBox, ReturnAnswersOkAndEscapeNeitherAnswersNorCloses)
{
    {
        Answering user([](MesQ &box) { QTest::keyClick(&box, Qt::Key_Return); });
        EXPECT_EQ(MesQ::ask("Replace the factory banks?", true, true, true), OK);
    }
    bool stillOpen = false;
    Answering user([&](MesQ &box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        box.close();
        stillOpen = box.isVisible();
        // Until a button is pressed the previous answer stands.
        EXPECT_EQ(MesQ::lastAnswer(), OK);
        click(NO)(box);
    });
    EXPECT_EQ(MesQ::ask("Sort programs into categories?", true, true, true), NO);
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

TEST_F(MessageBox, ALongMessageWrapsInsideTheFixedBox)
{
    const std::string text(400, 'x');
    QSize size;
    QString shown;
    Answering user([&](MesQ &box) {
        size = box.size();
        shown = box.Label()->text();
        click(OK)(box);
    });
    MesQ::ask(text, false, true, false);
    EXPECT_EQ(size, QSize(327, 88));
    EXPECT_EQ(shown.toStdString(), text);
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
    QTimer::singleShot(0, [] { MesQ::instance().cmdOK(NO)->click(); });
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
        EXPECT_TRUE(platform::askUserYesNo("Save changes?"));
    }
    {
        Answering user(click(NO));
        EXPECT_FALSE(platform::askUserYesNo("Save changes?"));
    }
    {
        // A box closed without a press is no Yes, even though OK was the answer before.
        Answering user(click(OK));
        platform::askUser("First", true, true, true);
    }
    {
        Answering user([](MesQ &) {});
        EXPECT_FALSE(platform::askUserYesNo("Save changes?"));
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

TEST(UserQuestion, WithoutAGuiNoOneAnswersAndTheAnswerIsCancel)
{
    platform::userQuestion().ask.reset();
    EXPECT_EQ(platform::askUser("Headless question", true, true, true), Cancel);
}

} // namespace
