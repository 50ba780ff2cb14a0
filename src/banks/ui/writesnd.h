#pragma once

#include "model/ULK_Program.h"

#include <QDialog>

#include <cstdint>

class QPushButton;
class WritePhantomContainer;
class WriteProgContainer;

namespace platform {
class Timer;
}

// The write dialog: stores the edit program under a typed name and a chosen category into a
// slot of the synthesizer's banks (bank mode) or of a phantom bank (phantom mode). A modal
// window made when a write request is answered (or timed out) and discarded when it closes;
// the next write builds it anew. The mode outlives it.
class writesnd final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int FixedWidth = 500;
    static constexpr int StartHeight = 554;
    static constexpr int LeastHeight = 290;
    static constexpr int PanelTop = 30;
    static constexpr int HiddenLeft = -2000;

    // The open dialog, or a new one, shown at once.
    static writesnd &instance();
    static writesnd *existing();
    // Joins the dialog to the write requests and the category pop-up; start-up calls it.
    static void connectHooks();
    // The mode, true for phantom; false when the program starts, kept for the whole run.
    static bool WRITE_TYPE;

    QPushButton *oks() const { return m_oks; }
    QPushButton *scl() const { return m_scl; }
    QPushButton *But_BANKS() const { return m_butBanks; }
    QPushButton *But_PHANTOM() const { return m_butPhantom; }
    WritePhantomContainer *WritePhan() const { return m_writePhan; }
    WriteProgContainer *WriteProg() const { return m_writeProg; }
    platform::Timer &TimerResize() const { return *m_timerResize; }

    void oks_Action();
    void scl_Action();
    void Event_Activate();
    void Event_Open();
    void set_Type(bool isPhantom);
    void ResizeMe();
    // Both pages take the category chosen in the pop-up.
    void categoryChosen(std::int64_t category);
    // The shown page's name field takes the keys, its text selected.
    void focusName();
    // What OK writes under the name and category shown: the edit program while it is still the
    // program the pages were filled from (edited since or not); once another program has taken
    // the panel's place (a selection or the edit buffer from the synthesizer), that program as
    // it was when the pages were filled. Null when there is none.
    const ULK_Program *programToWrite() const;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    writesnd();
    void Layout();
    void CreateControls();

    QPushButton *m_oks = nullptr;
    QPushButton *m_scl = nullptr;
    QPushButton *m_butBanks = nullptr;
    QPushButton *m_butPhantom = nullptr;
    WritePhantomContainer *m_writePhan = nullptr;
    WriteProgContainer *m_writeProg = nullptr;
    platform::Timer *m_timerResize = nullptr;
    // True while OK writes; set when the window lost the activation meanwhile (to the notice
    // of a write that could not go out) until it comes back.
    bool m_writing = false;
    bool m_leftForOwnNotice = false;
    // The edit program as the pages were filled from it, and how many programs had taken the
    // panel's place by then (UndoClass::programsArrived).
    ULK_Program m_filledFrom;
    bool m_filled = false;
    std::uint64_t m_arrivedWhenFilled = 0;
};
