#pragma once

#include "platform/core/Timer.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class GroupPrgClass;
class OLEDClass;
class PM_lock_Class;
class QLabel;
class Single_Class;
class UlKBut;

// The patch maker: twenty selectors assemble the edit program from stored programs, the
// whole voice (selector 0) or one parameter group each (selectors 1..19, 19 being the
// sequencer's play and record switches). A choice changes the edit program at once; 200 ms
// after the last choice the edit program goes to the synthesizer and the main editor. A
// status strip tells what a choice replaced, or would replace under the pointer.
//
// Each choice records one undo snapshot "Patch Maker" before it changes the edit program (a
// voice choice with the nineteen group choices it makes counts once); after the send the
// Undo item shows that label. The value knobs and their locks are built hidden.
class PatchMaker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ContentWidth = 799;
    static constexpr int ContentHeight = 459;
    static constexpr int SendDelay = 200;
    static constexpr int Selectors = 20;

    // The window, built when none is open; closing it ends it.
    static PatchMaker &instance();
    static PatchMaker *existing();
    ~PatchMaker() override;

    GroupPrgClass *GroupPrgA(int index) const
    {
        return m_selectors[static_cast<std::size_t>(index)];
    }
    // Members 1..19; nullptr for 0.
    QLabel *GrpLab(int index) const { return m_groupLabels[static_cast<std::size_t>(index)]; }
    QLabel *STL(int) const { return m_voiceLabel; }
    platform::Timer &TimerSend() { return m_timerSend; }
    QLabel *StatH() const { return m_hint; }
    UlKBut *ButF(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }
    OLEDClass *OLED() const { return m_oled; }
    Single_Class *VOLX() const { return m_volx; }
    Single_Class *ARPX() const { return m_arpx; }
    Single_Class *SEQ() const { return m_seq; }
    Single_Class *BPMX() const { return m_bpmx; }
    PM_lock_Class *VOLX_L() const { return m_volxLock; }
    PM_lock_Class *ARPX_L() const { return m_arpxLock; }
    PM_lock_Class *BPMX_L() const { return m_bpmxLock; }

    std::string Stat_Caption;
    QImage StatPic;

    void ShowMe();
    void Stat(const std::string &text);

    void GroupPrgA_Changed(GroupPrgClass &selector);
    void GroupPrgA_MouseEnter(GroupPrgClass &selector);
    void GroupPrgA_MouseExit(GroupPrgClass &selector);
    void TimerSend_Action();
    // Sends a choice whose 200 ms have not run out yet, at once; nothing when none is pending.
    // Closing the window and quitting call it.
    void sendPending();
    void ButF_Changed(int index);
    void Event_Activate();
    bool Event_KeyDown(const std::string &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PatchMaker();
    void CreateControls();
    void createRows();
    void createKnobs();
    void Event_Open();
    void drawStatus();

    std::array<GroupPrgClass *, Selectors> m_selectors{};
    std::array<QLabel *, Selectors> m_groupLabels{};
    QLabel *m_voiceLabel = nullptr;
    QLabel *m_hint = nullptr;
    std::array<UlKBut *, 3> m_buttons{};
    OLEDClass *m_oled = nullptr;
    Single_Class *m_volx = nullptr;
    Single_Class *m_arpx = nullptr;
    Single_Class *m_seq = nullptr;
    Single_Class *m_bpmx = nullptr;
    PM_lock_Class *m_volxLock = nullptr;
    PM_lock_Class *m_arpxLock = nullptr;
    PM_lock_Class *m_bpmxLock = nullptr;
    platform::Timer m_timerSend;
    // Nesting of selection handlers: a voice choice runs the group choices inside its own.
    int m_choiceDepth = 0;
};
