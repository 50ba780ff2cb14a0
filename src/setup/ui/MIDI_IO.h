#pragma once

#include "platform/core/Timer.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class MidiListClass;
class MChannelClass;
class MSButton;
class msCheckClass;

// The MIDI setup window: the synthesizer's input and output ports, the controller keyboard's
// port, the global channel and clock thru, and the connection state. It is built when first
// reached (shown, or the first poll); from then on it exists, hidden or not, and carries the
// timers that apply what the synthesizer sends. One instance, reached through instance().
class MIDI_IO : public QWidget
{
public:
    // The window, created hidden on first use.
    static MIDI_IO &instance();
    static MIDI_IO *existing();
    // Fills the MIDI hooks that build and reach the window (show, connection state); the
    // window takes the receive timers' hooks while it exists.
    static void installHooks();

    ~MIDI_IO() override;

    QPushButton *Welcl() const { return m_welcl; }
    QPushButton *Gtt() const { return m_gtt; }
    QLabel *StatC() const { return m_statC; }
    platform::Timer &WinMIDITimer() { return m_winMidiTimer; }
    platform::Timer &PArMIDITimer() { return m_parMidiTimer; }
    platform::Timer &VolumeMIDITimer() { return m_volumeMidiTimer; }
    platform::Timer &TimerConn() { return m_timerConn; }
    QLabel *mSChanCap() const { return m_chanCap; }
    MidiListClass *cb_IN() const { return m_cbIn; }
    MidiListClass *CB_OUT() const { return m_cbOut; }
    MidiListClass *CB_KB() const { return m_cbKb; }
    QLabel *StatVIP() const { return m_statVip; }
    QLabel *StaticText2() const { return m_text2; }
    QLabel *StaticText4() const { return m_text4; }
    QPushButton *Gtt1() const { return m_gtt1; }
    MChannelClass *MChannel() const { return m_channel; }
    QLabel *ChKbd_LB() const { return m_chKbdLb; }
    QLabel *MIDIClock1_LB() const { return m_clockLb; }
    msCheckClass *ChKbd() const { return m_chKbd; }
    msCheckClass *MIDIClock1() const { return m_clock; }
    MSButton *MSButton1() const { return m_tab1; }
    MSButton *MSButton2() const { return m_tab2; }
    MSButton *MSButton3() const { return m_tab3; }
    QLabel *cbi_LB() const { return m_cbiLb; }
    QLabel *cbo_LB() const { return m_cboLb; }
    QLabel *cbk_LB() const { return m_cbkLb; }
    // On the keyboard page: why the row chosen does not serve as the keyboard; empty otherwise.
    QLabel *KeyboardNote() const { return m_keyboardNote; }

    void Event_Open();
    void Event_Activate();
    void Event_Paint(QPainter &g);

    void cb_IN_Change();
    void CB_OUT_Change();
    void CB_KB_Change();
    void ChKbd_Clicked();
    void MIDIClock1_Clicked();
    void MChannel_Changed(std::int64_t channel);
    void Welcl_Action();
    void Gtt_Action();
    void Gtt1_Action();
    void TimerConn_Action();

    // Lists the ports again, selects the ports in use and polls the synthesizer.
    void DisplayDevices();
    // Whether the system's port lists, or those the window shows, differ from the last listing.
    bool DeviceList_Changed() const;
    // 0 the ports page, 1 the keyboard page; any other mode hides both pages' controls.
    void SetViews(std::int64_t mode);
    void SetOnLine();
    void SetOffLine();

    // Dark mode is read from the palette's window colour.
    bool darkMode() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the window, as it closes the other tool windows.
    void keyPressEvent(QKeyEvent *event) override;

private:
    MIDI_IO();
    void CreateControls();
    // Lists the ports again and selects the ports in use (DisplayDevices without the poll).
    void listPorts();
    // The same where the window is shown and the system's lists differ from what it shows.
    void listPortsIfChanged();
    // The chosen ports not there now that the input (output) list, shown as it is, shows after
    // the listed ones.
    static std::vector<std::string> missingPorts(bool output, const MidiListClass &shown);
    // The keyboard chosen, where its port is not there now.
    static std::vector<std::string> missingKeyboard();
    // Whether the keyboard list's row is the port selected as the synthesizer's input.
    bool isSynthesizerInputPort(int keyboardRow) const;
    // Activate on over a row: that port becomes the keyboard (a marked one when it is there).
    void chooseKeyboard(int row);
    // The synthesizer's own input chosen as the keyboard: no keyboard plays, Activate shows off
    // and the window says why.
    void refuseKeyboard(int row);
    void sayWhyNoKeyboard(const std::string &inputName);
    QLabel *makeLabel(const QString &text, QRect place, int size, QColor colour,
                      Qt::Alignment alignment, QWidget *parent = nullptr);
    void setStatus(QColor colour, bool bold);

    QPushButton *m_welcl = nullptr;
    QPushButton *m_gtt = nullptr;
    QLabel *m_statC = nullptr;
    QLabel *m_chanCap = nullptr;
    MidiListClass *m_cbIn = nullptr;
    MidiListClass *m_cbOut = nullptr;
    MidiListClass *m_cbKb = nullptr;
    QLabel *m_statVip = nullptr;
    QLabel *m_text2 = nullptr;
    QLabel *m_text4 = nullptr;
    QPushButton *m_gtt1 = nullptr;
    MChannelClass *m_channel = nullptr;
    QLabel *m_chKbdLb = nullptr;
    QLabel *m_clockLb = nullptr;
    msCheckClass *m_chKbd = nullptr;
    msCheckClass *m_clock = nullptr;
    MSButton *m_tab1 = nullptr;
    MSButton *m_tab2 = nullptr;
    MSButton *m_tab3 = nullptr;
    QLabel *m_cbiLb = nullptr;
    QLabel *m_cboLb = nullptr;
    QLabel *m_cbkLb = nullptr;
    QLabel *m_keyboardNote = nullptr;
    platform::Timer m_winMidiTimer;
    platform::Timer m_parMidiTimer;
    platform::Timer m_timerConn;
    platform::Timer m_volumeMidiTimer;
    bool m_listedAtShow = false;
};
