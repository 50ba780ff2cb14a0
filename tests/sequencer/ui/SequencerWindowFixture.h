/*
 * Gives window tests a sequencer window wired to its hooks, plus helpers to find cells, send mouse
 * events and read undo labels. A test fills its data after SetUp() and then calls open();
 * editor(), surface() and cell() dereference the existing window and must not be used before that.
 * TearDown() removes the windows and the menu chooser.
 */
#pragma once

#include "sequencer/SequencerFixture.h"

#include "model/newUpdateModule.h"
#include "platform/gui/PopUpMenu.h"
#include "sequencer/ui/SeqEditCon.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/SeqPFun.h"
#include "sequencer/ui/SqS_Surface_Control.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <string>
#include <vector>

// The sequencer window opened on the fixture's edit program, with its real hooks; pop-up menus
// are answered by choosing the item with a given text (or dismissed) and written down.
class SequencerWindowFixture : public SequencerFixture
{
protected:
    void SetUp() override
    {
        SequencerFixture::SetUp();
        SeqX_Module::connectRunner();
        SeqGP::installHooks();
        // These values are static and outlive a test, so they are zeroed to keep one test's window
        // geometry out of the next.
        newUpdateModule::SeqGP_Left = newUpdateModule::SeqGP_Top = 0;
        newUpdateModule::SeqGP_Width = newUpdateModule::SeqGP_Height = 0;
        platform::setPopUpMenuChooser([this](QMenu &menu) -> QAction * {
            for (QAction *a : menu.actions())
                menus.push_back(a->text().toStdString());
            // The texts are recorded before this choice, so a dismissed menu is listed too;
            // otherwise its first action is chosen.
            if (!answerMenus || menu.actions().isEmpty())
                return nullptr;
            return menu.actions().first();
        });
    }

    void TearDown() override
    {
        // The chooser captures this fixture, so it must go before the fixture does.
        platform::setPopUpMenuChooser({});
        delete SeqPFun::existing();
        delete SeqGP::existing();
        SequencerFixture::TearDown();
    }

    SeqGP &open()
    {
        SeqGP::instance()->ShowMe(0);
        return *SeqGP::existing();
    }
    static SeqEditCon &editor() { return *SeqGP::existing()->SeqPE(); }
    static SqS_Surface_Control &surface() { return *editor().SqS_Surf(); }

    // The centre of a step's cell in a note's row on the surface.
    static QPoint cell(int step, int note, int dx = 15, int dy = 5)
    {
        // Cells are 30 by 10 pixels with note 127 on top. Unscrolled, step 3 of note 41 gives x =
        // 3 * 30 + 15 = 105 and y = 86 * 10 + 5 = 865. Nothing is clamped, so the point may lie
        // out of sight.
        const SqS_Surface_Control &s = surface();
        return {static_cast<int>((step - s.pLeft) * 30 + dx),
                static_cast<int>((127 - note - s.pTop) * 10 + dy)};
    }
    static void press(QWidget *w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(w, button, {}, at);
    }
    static void drag(QWidget *w, QPoint to)
    {
        // Built by hand to report the left button as held during the move, with no button changing
        // state.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    static void release(QWidget *w, QPoint at) { QTest::mouseRelease(w, Qt::LeftButton, {}, at); }

    static std::vector<std::string> undoLabels()
    {
        UndoClass &u = newUpdateModule::undoHistory();
        std::vector<std::string> labels;
        for (std::size_t i = 0; i < u.undoCount(); ++i)
            labels.push_back(u.Description[i]);
        return labels;
    }

    std::vector<std::string> menus;
    bool answerMenus = true;
};
