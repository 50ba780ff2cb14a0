#pragma once

#include "platform/core/Timer.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;
class ULK_Program;

// A diagnostic window: bytes 398 to 1023 of a program, one row each beside the parameter
// table's caption, range and NRPN number for that index, and two buttons that ask the
// synthesizer for its edit buffer, "Request" once and "Sense" once a second until pressed
// again. The list is a snapshot taken when the window is opened.
class DebugSeq final : public QWidget
{
public:
    static constexpr int FirstByte = 398;
    static constexpr int LastByte = 1023;

    // The open window, or a new one from the layout (shown at once).
    static DebugSeq &instance();
    static DebugSeq *openInstance();
    ~DebugSeq() override;
    // What both openers do: the window, filled from the edit program, in front.
    static void Open_With_Edit_Program();

    QTreeWidget *ListDS() const { return m_list; }
    QPushButton *BevelButton1() const { return m_request; }
    QPushButton *BevelButton2() const { return m_sense; }
    platform::Timer &Timer1() { return m_timer1; }

    void BevelButton1_Action();
    void Timer1_Action();
    void BevelButton2_Action();
    void Event_Resized();
    // Replaces the rows with the program's bytes.
    void DispSq(const ULK_Program &program);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    DebugSeq();
    void CreateControls();

    QTreeWidget *m_list = nullptr;
    QPushButton *m_request = nullptr;
    QPushButton *m_sense = nullptr;
    platform::Timer m_timer1;
};
