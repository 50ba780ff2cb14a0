#pragma once

#include "platform/core/Timer.h"

#include <QWidget>

#include <cstdint>

class MIDIIndicator;
class OLEDClass;
class OnLineClass;
class ParBar;
class QLabel;
class QPainter;
class Section_Class;
class StatusLabel;
class ULK_Program;

// The strip along the top of the main window, above every central view and never hidden: the
// program display, the view buttons, the MIDI lamps, the on-line indicator, two status lines
// kept out of sight, and the master, clock, arpeggiator and sequencer play/record sections at
// a fixed scale of 0.75 (the editor zoom does not reach them). The frame places its children
// once when it opens and paints a dark ground with two separator bars; it sends no MIDI.
//
// The main window creates one frame as its control DSPL (new TopFrame(window)) and moves it
// with setBounds; the MIDI and program-transfer layers reach it through installHooks.
class TopFrame : public QWidget
{
public:
    // The frame's height, the main window's tool-bar height.
    static constexpr int ToolBarHeight = 110;
    // The fixed scale of the frame's four sections.
    static constexpr float SectionScale = 0.75f;

    explicit TopFrame(QWidget *parent = nullptr);
    ~TopFrame() override;

    // The frame the hooks reach: the latest one created and not yet destroyed, or nullptr.
    static TopFrame *current();
    // Joins the frame to the MIDI layer, once at start-up: the three MIDI lamps
    // (midiHooks().lampIn, lampOut, lampKeyboard), the on-line test's timer
    // (midiHooks().startOnLineTimer) and the MIDI status line (midiHooks().midiStatus). Without a
    // frame they do nothing. (Showing a program reaches the frame's display and sections through
    // the edit program's Display_Sound.)
    static void installHooks();

    // Children.
    OLEDClass *OLED() const { return m_oled; }
    ParBar *ParamBar() const { return m_paramBar; }
    MIDIIndicator *M_INDI() const { return m_indicator; }
    StatusLabel *StatT() const { return m_statT; }
    StatusLabel *StatR() const { return m_statR; }
    Section_Class *SECTOR_01_master() const { return m_master; }
    Section_Class *SECTOR_10_clock() const { return m_clock; }
    Section_Class *SECTOR_12_arp() const { return m_arp; }
    Section_Class *SECTOR_13_seqPR() const { return m_seqPR; }
    platform::Timer &TimerONLINE() { return m_timerOnLine; }
    OnLineClass *STAT_OnLine() const { return m_onLine; }
    // The MIDI status line: "no MIDI", a port that could not be opened or went away, a
    // message that could not be sent; empty while all is well. It takes the top row right of
    // the MIDI lamps, in two lines there when one is too short, shortened with "…" when two
    // are too short, and never covers a control, at any length; the whole text is always its
    // tooltip. A frame too narrow to leave any place there hides it and takes its text as the
    // frame's own tooltip.
    QLabel *MidiStatus() const { return m_midiStatus; }
    void showMidiStatus(const QString &text);

    // Repaints the on-line indicator, 500 ms after an on-line test armed the timer.
    void TimerONLINE_Action();
    // Places the four sections in one row and takes the status lines off the screen.
    void Event_Open();
    void Event_Paint(QPainter &g);
    // Passes a new scale on to the program display; the same scale again does nothing.
    void ScaleMe(float scale);
    // Left, top, width and height in that order, each only when it differs.
    void setBounds(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);

    // The frame's share of showing a whole program, with nothing sent: the sequencer,
    // arpeggiator and clock sections take their values from the edit program and the display
    // shows the program's name, category and the current bank and program number. For callers
    // that refresh the frame alone; the edit program's Display_Sound does the same itself.
    void showProgram(ULK_Program &program);

    float ScaleWN = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Section_Class *makeSection(std::int64_t type, int left, int top, int width, int height);
    // Places the MIDI status line for its text and the frame's width.
    void placeMidiStatus();

    OLEDClass *m_oled = nullptr;
    ParBar *m_paramBar = nullptr;
    MIDIIndicator *m_indicator = nullptr;
    StatusLabel *m_statT = nullptr;
    StatusLabel *m_statR = nullptr;
    Section_Class *m_master = nullptr;
    Section_Class *m_clock = nullptr;
    Section_Class *m_arp = nullptr;
    Section_Class *m_seqPR = nullptr;
    platform::Timer m_timerOnLine;
    OnLineClass *m_onLine = nullptr;
    QLabel *m_midiStatus = nullptr;
    QString m_midiStatusText;
};
