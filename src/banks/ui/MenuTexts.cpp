/*
 * Writes instrument and bank names into menu bar items that already exist, finding each through
 * MenuBuilder by its item name, so the names here must match those the bar was built with.
 */
#include "banks/ui/MenuTexts.h"

#include "platform/gui/MenuBuilder.h"

#include <QAction>
#include <QString>

namespace MenuTexts {

namespace {

void setBarItemText(QWidget *window, const std::string &name, const std::string &text)
{
    MenuBuilder::item(window, name)->setText(QString::fromStdString(text));
}

} // namespace

void showInstrumentName(QWidget *window, const std::string &instrument)
{
    setBarItemText(window, "File_LoadAll", "Load All " + instrument + " Data");
    setBarItemText(window, "File_SaveAll", "Save All " + instrument + " Data");
    setBarItemText(window, "Librarian_LoadFile", "Load " + instrument + " File");
}

void showBankName(QWidget *window, const std::string &bankName)
{
    setBarItemText(window, "Bank_LoadUserBank", "Load to Bank " + bankName);
    setBarItemText(window, "Bank_SaveUserBank", "Save Bank " + bankName);
    setBarItemText(window, "MIDI_TransmitUserBank", "Transmit Bank " + bankName);
    setBarItemText(window, "MIDI_ReceiveUserBank", "Receive Bank " + bankName);
}

void showPhantomBankNames(QWidget *window)
{
    // The bank number serves as both the member index and the printed number, so each of the three
    // sets needs ten members. Numbering runs on across the groups: bank 4 reads "Bank U-4" and
    // bank 5 reads "Bank F-5".
    for (int bank = 0; bank < 10; ++bank) {
        const QChar group = bank < 5 ? QLatin1Char('U') : QLatin1Char('F');
        const QString text = QStringLiteral("Bank %1-%2").arg(group).arg(bank);
        for (const char *name : {"UserBankBank", "DumptoUserBank", "ExportBankSyx"})
            MenuBuilder::item(window, name, bank)->setText(text);
    }
}

} // namespace MenuTexts
