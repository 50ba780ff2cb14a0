#pragma once

#include "platform/core/ByteBuffer.h"

#include <QDialog>

#include <optional>
#include <string>

class QPushButton;

// The update file chooser: a small modal box with "OS Update From File..." and "Cancel". The
// update button runs the open dialog for raw SysEx files, checks the chosen file (whole SysEx
// messages only, at most 4 MiB, no message longer than the MIDI system carries), asks before
// anything is sent and hands the bytes to the update transfer window. A file that fails the
// check is refused with its reason, and the chooser stays open for another. Escape closes it.
class ADOSUP final : public QDialog
{
public:
    static constexpr const char *Title = "Orvane-6 OS Update";

    // The open chooser, or a new one from the layout.
    static ADOSUP &instance();
    static ADOSUP *openInstance();
    ~ADOSUP() override;
    // Shows the chooser modally; returns once it has closed (KVL_FileL_Module::OSUPDATER).
    static void showChooser();
    // Makes KVL_FileL_Module::OSUPDATER show the chooser; start-up calls it.
    static void installHook();

    QPushButton *PushBut(int index) const;
    QPushButton *PushButton1() const { return m_cancel; }

    void PushBut_Action();
    void PushButton1_Action();

    // Runs the open dialog. Nothing when the dialog was cancelled or the file could not be
    // taken (the user has been told why); else the file's bytes, which may be empty.
    std::optional<platform::ByteBuffer> OpenUpdate();
    // The whole file at the path; empty when it is missing, empty, unreadable or larger than an
    // update can be.
    static platform::ByteBuffer Load_FileP(const std::string &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ADOSUP();
    void CreateControls();

    QPushButton *m_update = nullptr;
    QPushButton *m_cancel = nullptr;
};
