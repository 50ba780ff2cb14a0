/*
 * Rewrites menu texts in a given window, finding each item by the name that the bar's definition
 * gave it. A name changed in the definition must be changed here too.
 */
#include "app/MenuTexts.h"

#include "app/MenuBuilder.h"

#include <QAction>
#include <QString>

namespace MenuTexts {

namespace {

// The item is used at once, so the window's bar must hold one of that name.
void setText(QWidget *window, const std::string &name, const std::string &text)
{
    MenuBuilder::item(window, name)->setText(QString::fromStdString(text));
}

} // namespace

void showInstrumentName(QWidget *window, const std::string &instrument)
{
    setText(window, "File_LoadAll", "Load All " + instrument + " Data");
    setText(window, "File_SaveAll", "Save All " + instrument + " Data");
    setText(window, "Librarian_LoadFile", "Load " + instrument + " File");
}

void showBankName(QWidget *window, const std::string &bankName)
{
    setText(window, "Bank_LoadUserBank", "Load to Bank " + bankName);
    setText(window, "Bank_SaveUserBank", "Save Bank " + bankName);
    setText(window, "MIDI_TransmitUserBank", "Transmit Bank " + bankName);
    setText(window, "MIDI_ReceiveUserBank", "Receive Bank " + bankName);
}

void showPhantomBankNames(QWidget *window)
{
    for (int bank = 0; bank < 10; ++bank) {
        // The number runs on across both groups: bank 4 reads "Bank U-4" and bank 5 reads "Bank
        // F-5". The same number is the index that picks the item.
        const QChar group = bank < 5 ? QLatin1Char('U') : QLatin1Char('F');
        const QString text = QStringLiteral("Bank %1-%2").arg(group).arg(bank);
        for (const char *name : {"UserBankBank", "DumptoUserBank", "ExportBankSyx"})
            MenuBuilder::item(window, name, bank)->setText(text);
    }
}

} // namespace MenuTexts
