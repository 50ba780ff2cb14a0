#pragma once

#include "platform/core/ByteBuffer.h"

#include <QWidget>

#include <string>

class PadControl;

// The XY pad window: the pad on its own in a small floating window. Closing it only hides
// it, so the pad keeps its preset and axes for the run. The pad's current preset is kept
// from run to run in "soundPad.prfn" (one pad record): read when the window is made, written
// when the application quits (writeSettings).
class MousePad : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *FileName = "soundPad.prfn";

    // The window, made (and the settings file read) on first use.
    static MousePad &instance();
    static MousePad *existing();
    // Shows the window, centred on the screen the first time.
    static MousePad &showPad();
    // Writes the settings file when the window was made in this run; at quit.
    static void writeSettings();
    // Ends the window (tests).
    static void destroy();
    ~MousePad() override;

    PadControl *PadC() const { return m_pad; }
    // The pad record last read or written.
    platform::ByteBuffer GF_PADSET;

    bool File_Load_Pad();
    void File_Save_Pad();
    bool Event_KeyDown(const std::string &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    MousePad();
    void Event_Open();

    PadControl *m_pad = nullptr;
    bool m_placed = false;
};
