#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class GrandPiano_Class;
class ParameterP;
class QLabel;
class QSlider;

// The on-screen piano "V-Piano": a floating window with the drawn keyboard, a pitch and a
// modulation wheel, three labels (channel, velocity, octave) that share one pop-up slider,
// and a status line. It plays the synthesizer on the editor's channel and lights keys for
// notes that arrive or are played on the computer keyboard. Created once; its close box only
// hides it.
class VPiano final : public QWidget
{
    Q_OBJECT
public:
    // Slider roles.
    enum Role : std::int64_t { NoRole = 0, ChannelRole = 1, VelocityRole = 2, OctaveRole = 3 };

    // The window, created (centred on the main screen and shown) on first use.
    static VPiano &instance();
    // The window if it was ever opened, else nullptr.
    static VPiano *existing();
    // The editor's "Piano" command: creates the window the first time, else shows it again.
    static void showPiano();
    // Destroys the window (tests, and the application's end).
    static void destroy();

    std::int64_t Transp = 0;
    std::int64_t Adj = NoRole;

    GrandPiano_Class *GrandP() const { return m_grandP; }
    ParameterP *ModC11() const { return m_modC11; }
    ParameterP *WheelC11() const { return m_wheelC11; }
    QLabel *MIDIbox() const { return m_midiBox; }
    QLabel *LabVol() const { return m_labVol; }
    QLabel *LabOct() const { return m_labOct; }
    QSlider *Slid() const { return m_slid; }
    QLabel *Stat() const { return m_stat; }

    void GrandP_Key_OFF(std::int64_t key);
    void GrandP_Key_ON(std::int64_t key);
    void ModC11_ValueChanged();
    void WheelC11_ValueChanged();
    void WheelC11_MouseUp();
    // A release on a label gives the slider that label's role.
    void label_MouseUp(Role role);
    void Slid_ValueChanged();
    void Slid_MouseExit();

    void Event_Activate();
    void Event_Open();
    bool Event_CancelClose(bool appQuitting);
    void ResizeMe();

    void FirePiano(std::int64_t note, std::int64_t velocity);
    void NoteON(std::int64_t note);
    void NoteOFF(std::int64_t note);
    void NoteON_R(std::int64_t note);
    void NoteOFF_R(std::int64_t note);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VPiano();
    void Layout();
    void CreateControls();
    void connectControls();
    void showRole(Role role);
    void lightKey(std::int64_t note, bool on);

    // What each key sent at its note-on, so that its note-off matches.
    struct Sounding
    {
        bool on = false;
        int note = 0;
        int channel = 0;
    };
    std::array<Sounding, 128> m_sounding{};

    GrandPiano_Class *m_grandP = nullptr;
    ParameterP *m_wheelC11 = nullptr;
    ParameterP *m_modC11 = nullptr;
    QLabel *m_midiBox = nullptr;
    QLabel *m_labVol = nullptr;
    QLabel *m_labOct = nullptr;
    QSlider *m_slid = nullptr;
    QLabel *m_stat = nullptr;
};
