/*
 * Builds and runs the single window around the phantom panel, and links its menus to the shared
 * collection FileH::PhC. instance() creates the window and opens the panel, and a guarded pointer
 * forgets the window when it is deleted. Menu entries and hooks look up the collection or the
 * window each time they run, so either may be missing. Each time the window becomes active, the
 * lists are refilled from an active collection; the destructor detaches them again.
 */
#include "banks/ui/PhanSnd.h"

#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "banks/PhantomHooks.h"
#include "banks/ui/MenuTexts.h"
#include "banks/ui/PhantomBankListClass.h"
#include "banks/ui/PhantomProgListClass.h"
#include "banks/ui/Phantom_control.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "platform/gui/AppShell.h"
#include "platform/gui/MenuBuilder.h"
#include "platform/gui/MenuHandlers.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>

namespace {

// A QPointer turns null by itself when the window is deleted, which is how instance() knows to
// build a new one. It is returned by reference so that instance() can store into it.
QPointer<PhanSnd> &thePhantomSendWindow()
{
    static QPointer<PhanSnd> window;
    return window;
}

} // namespace

PhanSnd &PhanSnd::instance()
{
    if (!thePhantomSendWindow()) {
        // Stored before show() and Event_Open(), so code they trigger already finds the window
        // through existing(). During the constructor itself existing() still gives null.
        thePhantomSendWindow() = new PhanSnd;
        thePhantomSendWindow()->show();
        thePhantomSendWindow()->m_pcon->Event_Open();
    }
    return *thePhantomSendWindow();
}

// Never builds a window; callers must expect null.
PhanSnd *PhanSnd::existing()
{
    return thePhantomSendWindow().data();
}

void PhanSnd::showWindow()
{
    PhanSnd &window = instance();
    window.show();
    window.raise();
    window.activateWindow();
}

void PhanSnd::installHooks()
{
    FileH::installHooks();
    phantomHooks().showEditor.set([] { appShell().showMainWindow(); });
    // Captures no window pointer, as the hook may outlive the window: it asks again on each call
    // and gives an empty caption when there is none.
    phantomHooks().factoryCaption.set([]() -> std::string {
        const PhanSnd *window = existing();
        return window ? window->m_pcon->factoryCaption() : std::string();
    });
    phantomHooks().listsReleased.set([] {
        if (PhanSnd *window = existing())
            window->m_pcon->bindLists();
    });
}

PhanSnd::PhanSnd()
{
    // Closing deletes the window, unlike hide(), which keeps it for the next showWindow().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PhanSnd"));
    setWindowTitle(QStringLiteral("Phantom Banks"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    m_pcon = new Phantom_control(this);
    setCentralWidget(m_pcon);
    AddMenuHandlers();
    appShell().installMenuBar(this, AppShell::Bar::PhantomBanks);
    MenuTexts::showPhantomBankNames(this);
    connect(m_pcon, &Phantom_control::Switch_Panels, this, &PhanSnd::PCON_Switch_Panels);
    // The panel asks for the window's position through signals that return a value, so these
    // connections must stay direct and single.
    connect(m_pcon, &Phantom_control::getParentLeft, this,
            [this] { return static_cast<std::int64_t>(geometry().left()); });
    connect(m_pcon, &Phantom_control::getParentTop, this,
            [this] { return static_cast<std::int64_t>(geometry().top()); });
    // The bar isn't laid out yet, so its size hint stands in for its height. With a hint of 22 the
    // minimum becomes 465 by 86 and the starting size 465 by 580.
    const int barHeight = menuBar() ? menuBar()->sizeHint().height() : 0;
    setMinimumSize(DesignWidth, 64 + barHeight);
    setMaximumSize(32000, 32000);
    resize(DesignWidth, DesignHeight + barHeight);
}

PhanSnd::~PhanSnd()
{
    // The collection must not fill or read the lists of a window that is gone.
    if (FileH::PhC) {
        // The panel is a child widget and is destroyed only after this body has run, so its lists
        // can still be reached here.
        FileH::PhC->unbind(&m_pcon->Combo_Bank()->list());
        FileH::PhC->unbind(&m_pcon->Combo_Prog()->list());
    }
}

void PhanSnd::AddMenuHandlers()
{
    MenuHandlers &table = MenuHandlers::of(this);
    const MenuHandlers::Batch batch(table);
    // Wraps a collection method without arguments as a menu entry. The collection is looked up
    // when the item is chosen, not now; without one, nothing runs and the item still counts as
    // handled.
    const auto on = [&table](const char *name, void (PhantomClass::*operation)()) {
        table.add(name, [operation] {
            if (FileH::PhC)
                (FileH::PhC.get()->*operation)();
            return true;
        });
    };
    const auto onIndexed = [&table](const char *name,
                                    void (PhantomClass::*operation)(std::int64_t)) {
        // For items that come as a numbered set: the index of the chosen one goes to the
        // collection method as its argument.
        table.addIndexed(name, [operation](int index) {
            if (FileH::PhC)
                (FileH::PhC.get()->*operation)(index);
            return true;
        });
    };
    on("EditNewCollection", &PhantomClass::menu_EditNewCollection);
    on("FileLoadBankCollectionFile", &PhantomClass::menu_FileLoadBankCollectionFile);
    on("FileSaveBankCollectionFile", &PhantomClass::menu_FileSaveBankCollectionFile);
    on("LoadBankFromFromFile", &PhantomClass::menu_LoadBankFromFromFile);
    onIndexed("UserBankBank", &PhantomClass::menu_LoadFromProgramBank);
    on("LoadFromGeneticsTopOffSpring", &PhantomClass::menu_LoadFromGeneticsTopOffSpring);
    onIndexed("ExportBankSyx", &PhantomClass::menu_ExportBank);
    table.add("FileClose", [this] { return _FileClose_Action(); });
    on("EditCopyX", &PhantomClass::menu_EditCopyX);
    on("EditPaste", &PhantomClass::menu_EditPaste);
    on("EditAddCurrentProgram", &PhantomClass::menu_EditAddCurrentProgram);
    on("EditInitialize", &PhantomClass::menu_EditInitialize);
    on("EditClearBank", &PhantomClass::menu_EditClearBank);
    on("EditAddIntializedbank", &PhantomClass::menu_EditAddIntializedbank);
    onIndexed("DumptoUserBank", &PhantomClass::menu_MIDIDumpBanktoBank);
}

void PhanSnd::PCON_Switch_Panels()
{
    // The items show only while a collection exists and is active. Names not found in the bar are
    // passed over.
    const bool phantom = FileH::PhC && FileH::PhC->ACTIVE;
    for (const char *name : CollectionItems)
        if (QAction *item = MenuBuilder::findItem(menuBar(), name))
            item->setVisible(phantom);
}

bool PhanSnd::_FileClose_Action()
{
    hide();
    return true;
}

// Refills both lists from the collection; with none, or an inactive one, they are left as they
// are.
void PhanSnd::Event_Activate()
{
    if (!FileH::PhC || !FileH::PhC->ACTIVE)
        return;
    FileH::PhC->populate(&m_pcon->Combo_Bank()->list(), &m_pcon->Combo_Prog()->list());
}

void PhanSnd::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Qt sends this event on gaining and on losing activation; the second test lets only the gain
    // through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void PhanSnd::keyPressEvent(QKeyEvent *event)
{
    // The key is taken whether or not it proves to be a shortcut, so it goes no further up.
    event->accept();
    Key_Piano_Module::isShortcut(VirtualKeyboard::typedKey(*event), true);
}
