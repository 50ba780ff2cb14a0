#pragma once

#include <QMainWindow>

#include <cstdint>

class Phantom_control;

// The "Phantom Banks" window: the phantom panel under the File, Edit and MIDI menus of the
// phantom bar. One at a time, built on first use. "Close" in its File menu only hides it; its
// close button closes it, and the next opening builds a new one in phantom-bank mode. The
// collection lives outside the window, so neither way loses anything; a closing window unbinds
// its lists from the collection.
class PhanSnd final : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 465;
    static constexpr int DesignHeight = 558;
    // Items that only act on the collection, hidden while the factory banks show.
    static constexpr const char *CollectionItems[] = {"EditNewCollection",
                                                      "FileLoadBankCollectionFile",
                                                      "FileSaveBankCollectionFile",
                                                      "sepMenu0",
                                                      "FileLoadBankFrom",
                                                      "EditPaste",
                                                      "EditAddCurrentProgram",
                                                      "sepMenu1",
                                                      "EditClearBank",
                                                      "EditAddIntializedbank"};

    ~PhanSnd() override;

    // The window, built and shown when there is none.
    static PhanSnd &instance();
    static PhanSnd *existing();
    // Shows the window (building it when needed) and brings it to the front.
    static void showWindow();
    // Fills the hooks through which the collection reaches the windows.
    static void installHooks();

    Phantom_control *PCON() const { return m_pcon; }

    void PCON_Switch_Panels();
    void Event_Activate();
    bool _FileClose_Action();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PhanSnd();
    void AddMenuHandlers();

    Phantom_control *m_pcon = nullptr;
};
