/*
 * Builds a table that lets a test walk through the editor's windows one by one: a name to report
 * and a function that brings the window up and returns it. Building the table opens nothing; a
 * window appears when its function is called. Most of the functions show first and then fetch the
 * pointer from the window's class. The first one shows nothing and just hands back the main
 * window, so the editor has to be up before it is called. Nothing here hides or deletes a window,
 * so closing is left to the caller.
 */
#pragma once

#include "app/DebugSeq.h"
#include "app/EditX.h"
#include "app/PrefWin.h"
#include "banks/BankClass.h"
#include "banks/ui/AddToWin.h"
#include "banks/ui/BankPreview.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/P_BANK.h"
#include "banks/ui/PhanSnd.h"
#include "banks/ui/ProgSearch.h"
#include "banks/ui/PstLoader.h"
#include "banks/ui/SNAP.h"
#include "banks/ui/WinPrgSend.h"
#include "banks/ui/renwin.h"
#include "banks/ui/writesnd.h"
#include "generators/patchmaker/ui/PatchMaker.h"
#include "generators/xypad/ui/MousePad.h"
#include "keyboard/ui/VPiano.h"
#include "midi/MidiHooks.h"
#include "midi/ui/DebugWin.h"
#include "midi/ui/M_REC.h"
#include "sequencer/ui/DebSeq.h"
#include "sequencer/ui/Flt_Lib_Win.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/SeqPFun.h"
#include "sequencer/ui/Seq_Lib_Win.h"
#include "setup/ui/Global_Setup.h"
#include "setup/ui/MIDI_IO.h"
#include "update/ui/ADOSUP.h"
#include "update/ui/M_UP.h"

#include <QWidget>

#include <functional>
#include <vector>

// A window of the editor and how a user opens it.
struct WindowCase
{
    // Points at a string literal, so it stays valid in copies of the case that outlive the table.
    const char *name;
    std::function<QWidget *()> open;
};

// Every window the editor opens, the main window first, opened the way its menu item or button
// does.
inline std::vector<WindowCase> editorWindows()
{
    // The lambdas capture nothing, so a copied case can be called at any later time and in any
    // order. The vector is built anew on each call.
    return {
        {"main window", [] { return static_cast<QWidget *>(EditX::existing()); }},
        {"bank loader",
         [] {
             PstLoader::instance().show();
             return PstLoader::openInstance();
         }},
        {"bank manager", [] { return static_cast<QWidget *>(&P_BANK::showBankManager()); }},
        {"bank names",
         [] {
             // The order matters: the pointer is fetched only after the call, as there may be no
             // window to find before it.
             BankPreview::showPreview();
             return BankPreview::existing();
         }},
        {"preferences",
         [] {
             PrefWin::instance().show();
             return PrefWin::openInstance();
         }},
        {"MIDI setup",
         [] {
             // Goes through the MIDI hooks instead of the window's class, so this case depends on
             // what is connected there.
             midiHooks().showMidiSetup();
             return MIDI_IO::existing();
         }},
        {"global help",
         [] {
             Global_Setup::instance().show();
             return Global_Setup::existing();
         }},
        {"phantom banks",
         [] {
             PhanSnd::showWindow();
             return PhanSnd::existing();
         }},
        {"snapshots",
         [] {
             SNAP::instance().show();
             return SNAP::existing();
         }},
        {"sequencer templates",
         [] {
             Seq_Lib_Win::instance().show();
             return Seq_Lib_Win::existing();
         }},
        {"filter templates",
         [] {
             Flt_Lib_Win::instance().show();
             return Flt_Lib_Win::existing();
         }},
        {"patch maker",
         [] {
             PatchMaker::instance().ShowMe();
             return PatchMaker::existing();
         }},
        {"poly sequencer",
         [] {
             SeqGP::instance()->ShowMe(0);
             return SeqGP::existing();
         }},
        {"sequencer functions",
         [] {
             SeqPFun::instance()->ShowMe(0);
             return SeqPFun::existing();
         }},
        {"step inspector",
         [] {
             DebSeq::showInspector();
             return DebSeq::existing();
         }},
        {"piano",
         [] {
             VPiano::showPiano();
             return VPiano::existing();
         }},
        {"XY pad", [] { return static_cast<QWidget *>(&MousePad::showPad()); }},
        {"receive",
         [] {
             M_REC::instance().show();
             return M_REC::openInstance();
         }},
        {"MIDI traffic",
         [] {
             DebugWin::showTraffic();
             // Calling show() on a widget that is already visible changes nothing, so this does no
             // harm after showTraffic().
             DebugWin::instance()->show();
             return DebugWin::instance();
         }},
        {"write",
         [] {
             writesnd::instance().show();
             return writesnd::existing();
         }},
        {"add to library",
         [] {
             AddToWin::instance().show();
             return AddToWin::existing();
         }},
        {"search",
         [] {
             // Modal in use; shown here as the modal run would.
             ProgSearch::instance().show();
             // show() returns at once, where a modal exec() would hold the lambda until the dialog
             // closed.
             return ProgSearch::existing();
         }},
        {"multi-bank transmit",
         [] {
             M_TRN &window = M_TRN::instance();
             // The window gets its work before it is shown; both lists hold the ten numbers 0 to
             // 9.
             window.prepare(BankClass::SelectedBanks, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false);
             window.show();
             return M_TRN::openInstance();
         }},
        {"program transmit",
         [] {
             WinPrgSend::instance().show();
             return WinPrgSend::openInstance();
         }},
        {"rename",
         [] {
             renwin::instance().show();
             return renwin::existing();
         }},
        {"OS update chooser",
         [] {
             ADOSUP::instance().show();
             return ADOSUP::openInstance();
         }},
        {"OS update",
         [] {
             // Shown without the chooser before it, so no update file is picked on the way here.
             M_UP::instance().show();
             return M_UP::openInstance();
         }},
        {"sequencer debug",
         [] {
             // DebugSeq is a different class from DebSeq, which the step inspector case opens.
             DebugSeq::instance().show();
             return DebugSeq::openInstance();
         }},
    };
}
