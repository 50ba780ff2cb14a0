/*
 * Builds the one sequencer template window and fills its library from imported pattern banks. A
 * static guarded pointer holds the window: the constructor sets it, adds the import button and
 * runs Event_Open last. A pick in the button's menu arrives in ButLoadG6_PopMenu, which takes the
 * entry index as the bank number, and addFromGalevor6 appends that bank's records to the grid.
 */
#include "sequencer/ui/Seq_Lib_Win.h"

#include "controls/UlKBut.h"
#include "platform/core/UserNotice.h"
#include "sequencer/ui/SeqGridCont.h"

#include <QPointer>

namespace {

QPointer<Seq_Lib_Win> &theSequenceLibraryWindow()
{
    // QPointer turns null when the window is destroyed, so the next instance() call makes a new
    // one instead of returning a dangling pointer.
    static QPointer<Seq_Lib_Win> window;
    return window;
}

} // namespace

Seq_Lib_Win &Seq_Lib_Win::instance()
{
    if (!theSequenceLibraryWindow()) {
        // The pointer is set by the constructor before the library is read, so the readers
        // that come back here find the window being made.
        new Seq_Lib_Win();
        theSequenceLibraryWindow()->show();
    }
    // A window that already exists is returned as it is, hidden or not; the caller has to show it.
    return *theSequenceLibraryWindow();
}

Seq_Lib_Win *Seq_Lib_Win::existing()
{
    return theSequenceLibraryWindow();
}

Seq_Lib_Win::Seq_Lib_Win()
    : TemplateLibWin(
          Templates_Module::Kind::Sequencer,
          {"Step Sequencer Templates", 512, 166, 6, 325, 246, 339, 419, "Add current Sequence"},
          new SeqGridCont, Qt::Window)
{
    setObjectName(QStringLiteral("Seq_Lib_Win"));
    theSequenceLibraryWindow() = this;
    m_loadG6 = new UlKBut(this);
    m_loadG6->setBounds(86, 2, 78, 18);
    m_loadG6->setToolTip(QStringLiteral("Load from Galevor~6 data"));
    m_loadG6->setFocusPolicy(Qt::NoFocus);
    m_loadG6->SetMe(QStringLiteral("Galevor~6"), UlKBut::OwnCommand, 202);
    for (int bank = 1; bank <= 5; ++bank)
        m_loadG6->AddMenuItem(QStringLiteral("From User Bank%1").arg(bank), false, true);
    for (int bank = 6; bank <= 10; ++bank)
        m_loadG6->AddMenuItem(QStringLiteral("From Factory Bank%1").arg(bank), false, true);
    connect(m_loadG6, &UlKBut::PopMenu, this, &Seq_Lib_Win::ButLoadG6_PopMenu);
    Event_Open();
}

SeqGridCont *Seq_Lib_Win::SeqGrid() const
{
    // The cast relies on the constructor having handed a SeqGridCont to the base class.
    return static_cast<SeqGridCont *>(grid());
}

void Seq_Lib_Win::addLoadEntries(UlKBut &button)
{
    button.AddMenuItem(QStringLiteral("-"), false, true);
    button.AddMenuItem(QStringLiteral("Active Sequencers from All Banks"), false, true);
}

void Seq_Lib_Win::ButLoadG6_PopMenu(std::int64_t index)
{
    // The order in which the constructor adds the entries fixes the numbers: index 0 is User
    // Bank1, index 5 is Factory Bank6.
    if (index >= 0 && index <= 9)
        addFromGalevor6(index);
    grid()->setVisible();
}

void Seq_Lib_Win::addFromGalevor6(std::int64_t bank)
{
    const auto records = Templates_Module::Galevor6_Bank(bank);
    if (records.empty()) {
        platform::tellUser("The Galevor~6 data holds no bank " + std::to_string(bank + 1) +
                           "; no templates were added.");
        return;
    }
    for (const auto &record : records)
        SeqGrid()->SeqTemp_Add(record);
}
