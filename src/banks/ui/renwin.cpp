#include "banks/ui/renwin.h"

#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/QSnapShots.h"
#include "banks/SlotWrites.h"
#include "banks/ui/AddToWin.h"
#include "controls/rev_Module.h"
#include "editor/TopFrameHooks.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/newUpdateModule.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/TextDialogs.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>

namespace {

QPointer<renwin> theRenameWindow;

std::string renameTrimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string shownCategoryName(std::int64_t category)
{
    if (NewLibrary_Module::PLIB && category >= 0 && category <= ULK_Program::HighestCategory)
        return NewLibrary_Module::PLIB->Cat_Label[static_cast<std::size_t>(category)];
    return NewLibrary_Module::Default_Category(category);
}

} // namespace

renwin &renwin::instance()
{
    if (!theRenameWindow)
        theRenameWindow = new renwin();
    return *theRenameWindow;
}

renwin *renwin::existing()
{
    return theRenameWindow.data();
}

renwin::renwin(QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Rename "));
    setFixedSize(291, 101);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Sizes in pixels, as every window of the editor draws its texts.
    const QFont system = rev_Module::systemFont(12);
    m_name = new QLineEdit(this);
    m_name->setGeometry(42, 14, 209, 23);
    m_name->setFont(system);
    m_name->setStyleSheet(QStringLiteral("background: white; color: black;"));

    m_categoryCaption = new QLabel(QStringLiteral("Program Category:"), this);
    m_categoryCaption->setFont(system);
    m_category = new QLabel(QStringLiteral("Category"), this);
    m_category->setFont(rev_Module::systemFont(12, true));
    setFixedSize(std::max(width(), AddToWin::placeCategoryRow(m_categoryCaption, m_category, 40)),
                 height());
    m_category->setStyleSheet(QStringLiteral("color: #000040;"));
    m_categoryCaption->installEventFilter(this);
    m_category->installEventFilter(this);

    const QFont arial = rev_Module::pixelFont("Arial", 11);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setGeometry(71, 68, 69, 22);
    m_cancel->setFont(arial);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(152, 68, 69, 22);
    m_ok->setFont(arial);
    m_ok->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    // The name and the buttons stay centred in a box the category row widened.
    for (QWidget *centred : std::initializer_list<QWidget *>{m_name, m_cancel, m_ok})
        centred->move(centred->x() + (width() - 291) / 2, centred->y());
}

void renwin::run()
{
    platform::TextDialogs::keepAboveOpener(*this);
    platform::TextDialogs::focusField(*m_name);
    platform::ModalRun::exec(*this);
}

void renwin::Set_Rename(ULK_Program &program, std::int64_t bank, std::int64_t number,
                        const std::string &mode)
{
    Typex = mode;
    BankX = bank;
    ProgX = number;
    categX = program.OK() ? program.Cat() : 0;
    m_categoryShown = categX;
    m_openedOn = program.Data;
    m_arrivedWhenOpened = newUpdateModule::undoHistory().programsArrived();
    if (program.OK())
        showName({program.Name(), NewLibrary_Module::Display_Name(program.trimName())});
    else
        showName({});
    m_category->setText(QString::fromStdString(shownCategoryName(categX)));
    m_category->setVisible(true);
    m_categoryCaption->setVisible(true);
    run();
}

void renwin::Set_RenameLib(std::int64_t category, std::int64_t index, const std::string &mode)
{
    Typex = mode;
    BankX = category;
    ProgX = index;
    categX = category;
    const std::string name =
        NewLibrary_Module::PLIB ? NewLibrary_Module::PLIB->get_Name(category, index) : "";
    showName({name, NewLibrary_Module::Display_Name(renameTrimmed(name))});
    m_category->setVisible(false);
    m_categoryCaption->setVisible(false);
    run();
}

void renwin::showName(const NewLibrary_Module::NameInField &name)
{
    m_nameInField = name;
    m_name->setText(QString::fromStdString(name.shown));
}

void renwin::chooseCategory(std::int64_t category)
{
    if (category < 0 || category > ULK_Program::HighestCategory)
        return;
    categX = category;
    m_category->setText(QString::fromStdString(shownCategoryName(category)));
}

bool renwin::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_category || watched == m_categoryCaption) &&
        event->type() == QEvent::MouseButtonPress) {
        Declaration_Module::PopCatMenu("RN", 0, 0);
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void renwin::PushButton1_Action()
{
    close();
}

void renwin::PushButton2_Action()
{
    // A name left as shown keeps its bytes; typed text is stored as printable ASCII, cut or
    // padded to the 20 name bytes. Only what the user changed is applied: OK with nothing typed
    // or chosen changes nothing, and sends nothing.
    const std::string typed = m_name->text().toStdString();
    const std::string name = m_nameInField.toStore(typed);
    const bool edited = typed != m_nameInField.shown;
    const bool categoryChosen = categX != m_categoryShown;
    if ((Typex == "BN" || Typex == "ED" || Typex == "SN") && !edited && !categoryChosen) {
        close();
        return;
    }
    if (Typex == "BN") {
        // The program the slot is to hold, as the window was opened on it: a write still to
        // leave included.
        const ULK_Program held = SlotWrites::programToHold(BankX, ProgX);
        if (held.OK()) {
            // What the user typed was meant for the program shown: one that took the slot's
            // place meanwhile is not renamed with it.
            if (held.Data != m_openedOn) {
                platform::tellUser("Slot " + Declaration_Module::FormatPrg(BankX, ProgX) +
                                   " took another program while the rename window was open; "
                                   "nothing was renamed.");
                close();
                return;
            }
            // The slot takes the new name only once it went out; with the output closed, or a
            // write into the slot still to leave (which the store's copy lacks), it keeps its
            // name, the user is told and the window stays with what was typed, to try again.
            ULK_Program written;
            written.CopyFrom(held);
            if (edited)
                written.SetNameA(name);
            if (categoryChosen)
                written.SetCat(categX);
            if (!ZZZZZ::Send_Rewrite_Program_Told(written, BankX, ProgX, true))
                return;
        }
    } else if (Typex == "LL") {
        if (NewLibrary_Module::PLIB && ProgX >= 0 &&
            ProgX < NewLibrary_Module::PLIB->getCatSize(BankX)) {
            // The record keeps its name as stored unless the user changed it.
            if (edited)
                NewLibrary_Module::PLIB->set_Name(BankX, ProgX, typed);
            libraryHooks().displayCats();
            if (edited)
                libraryHooks().libraryChanged();
        }
    } else if (Typex == "SN") {
        if (ProgX >= 0 && ProgX < QSnapShots::SnapPrgCount()) {
            ULK_Program &snapshot = QSnapShots::SnapPrg[static_cast<std::size_t>(ProgX)];
            if (edited)
                snapshot.SetNameA(name);
            if (categoryChosen)
                snapshot.SetCat(categX);
            libraryHooks().snapshotsChanged();
        }
    } else if (Typex == "ED") {
        // Another program that took the panel's place while the window stood open (an answer
        // of the synthesizer's, a program it sent of itself) is not renamed with what the user
        // typed for the one shown.
        if (newUpdateModule::undoHistory().programsArrived() != m_arrivedWhenOpened) {
            platform::tellUser("Another program took the panel's place while the rename window "
                               "was open; nothing was renamed.");
        } else if (Declaration_Module::EVL_EDIT && Declaration_Module::EVL_EDIT->OK()) {
            if (edited)
                Declaration_Module::EVL_EDIT->SetNameA(name);
            if (categoryChosen)
                Declaration_Module::EVL_EDIT->SetCat(categX);
            ZZZZZ::Send_Edit_Program(*Declaration_Module::EVL_EDIT, true);
        }
    }
    close();
}

void renwin::install()
{
    topFrameHooks().setRename.set(
        [](ULK_Program &program, std::int64_t bank, std::int64_t number, const std::string &tag) {
            instance().Set_Rename(program, bank, number, tag);
        });
    modelHooks().renameCategoryChosen.set([](std::int64_t category) {
        if (renwin *window = existing())
            window->chooseCategory(category);
    });
}
