#include "banks/ui/writesnd.h"

#include "banks/FileH.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomClass.h"
#include "banks/ui/WritePhantomContainer.h"
#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "controls/rev_Module.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/ULK_Program.h"
#include "model/newUpdateModule.h"
#include "platform/core/Timer.h"
#include "platform/gui/TextDialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <utility>

bool writesnd::WRITE_TYPE = false;

namespace {

QPointer<writesnd> &theWriteWindow()
{
    static QPointer<writesnd> dialog;
    return dialog;
}

constexpr QRgb background = 0x0A0A0A;
constexpr int resizeDelayMs = 100;
constexpr int greatestHeight = 32000;

QPushButton *makeButton(QWidget *parent, const QString &caption, const QRect &place)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(place);
    button->setFont(rev_Module::pixelFont("Arial", 12));
    button->setAutoDefault(false);
    return button;
}

std::string categoryName(std::int64_t category)
{
    if (NewLibrary_Module::PLIB && category >= 0 &&
        category < static_cast<std::int64_t>(NewLibrary_Module::PLIB->Cat_Label.size()))
        return NewLibrary_Module::PLIB->Cat_Label[static_cast<std::size_t>(category)];
    return NewLibrary_Module::Default_Category(category);
}

} // namespace

writesnd &writesnd::instance()
{
    if (!theWriteWindow()) {
        theWriteWindow() = new writesnd;
        theWriteWindow()->show();
    }
    return *theWriteWindow();
}

writesnd *writesnd::existing()
{
    return theWriteWindow().data();
}

void writesnd::connectHooks()
{
    sysexHooks().showWriteDialog.set([] {
        const bool opening = !existing();
        writesnd &dialog = instance();
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        // Typing names the program at once; the window behind would play the keys as notes.
        if (opening)
            dialog.focusName();
    });
    modelHooks().writeCategoryChosen.set([](std::int64_t category) {
        if (writesnd *dialog = existing())
            dialog->categoryChosen(category);
    });
}

writesnd::writesnd()
    : QDialog(nullptr)
{
    Layout();
    CreateControls();
    Event_Open();
    platform::TextDialogs::keepAboveOpener(*this);
}

void writesnd::focusName()
{
    WritePanel *shown = WRITE_TYPE ? static_cast<WritePanel *>(m_writePhan) : m_writeProg;
    platform::TextDialogs::focusField(*shown->sper());
}

void writesnd::Layout()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(FixedWidth, LeastHeight);
    setMaximumSize(FixedWidth, greatestHeight);
    // No place of its own: it opens centred over the window it was opened from.
    resize(FixedWidth, StartHeight);
}

void writesnd::CreateControls()
{
    m_oks = makeButton(this, QStringLiteral("OK"), QRect(395, 65, 86, 22));
    m_oks->setDefault(true);
    m_scl = makeButton(this, QStringLiteral("Cancel"), QRect(395, 31, 85, 22));
    m_butBanks = makeButton(this, QStringLiteral("BANKS"), QRect(20, 4, 86, 22));
    m_butPhantom = makeButton(this, QStringLiteral("PHANTOM"), QRect(112, 4, 86, 22));

    const int panelHeight = WritePanel::DesignHeight;
    m_writePhan = new WritePhantomContainer(this);
    m_writePhan->setGeometry(0, PanelTop, 409, panelHeight);
    m_writePhan->hide();
    m_writeProg = new WriteProgContainer(this);
    m_writeProg->setGeometry(0, PanelTop, 409, panelHeight);
    m_writeProg->hide();
    // The buttons stay above the pages, which overlap them on the right.
    for (QPushButton *button : {m_oks, m_scl, m_butBanks, m_butPhantom})
        button->raise();

    m_timerResize = new platform::Timer(this);
    m_timerResize->setPeriod(resizeDelayMs);
    m_timerResize->setAction([this] { ResizeMe(); });

    connect(m_oks, &QPushButton::clicked, this, &writesnd::oks_Action);
    connect(m_scl, &QPushButton::clicked, this, &writesnd::scl_Action);
    connect(m_butBanks, &QPushButton::clicked, this, [this] { set_Type(false); });
    connect(m_butPhantom, &QPushButton::clicked, this, [this] { set_Type(true); });
}

void writesnd::Event_Open()
{
    m_timerResize->setMode(platform::Timer::Mode::Single);
}

void writesnd::set_Type(bool isPhantom)
{
    WRITE_TYPE = isPhantom;
    if (FileH::PhC)
        FileH::PhC->WRITE_TYPE = isPhantom;
    WritePanel *shown = isPhantom ? static_cast<WritePanel *>(m_writePhan) : m_writeProg;
    WritePanel *hidden = isPhantom ? static_cast<WritePanel *>(m_writeProg) : m_writePhan;
    setWindowTitle(isPhantom ? QStringLiteral("Write Program to Phantom Banks")
                             : QStringLiteral("Write Program to %1")
                                   .arg(QString::fromStdString(NewLibrary_Module::SYNTH_NAME)));
    shown->move(0, PanelTop);
    hidden->move(HiddenLeft, PanelTop);
    shown->setVisible(true);
    hidden->setVisible(false);
}

void writesnd::Event_Activate()
{
    set_Type(WRITE_TYPE);
    // The collection serves the lists of the window activated last.
    m_writePhan->bind();
    // Every activation fills the pages again from the edit program and the current slot:
    // coming back to the dialog after the editor moved on shows what would be written now.
    ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    // A name sent back unedited keeps every byte the program came with.
    const NewLibrary_Module::NameInField name =
        edit ? NewLibrary_Module::NameInField{edit->Name(),
                                              NewLibrary_Module::Display_Name(edit->trimName())}
             : NewLibrary_Module::NameInField{};
    const std::int64_t category = edit ? edit->Cat() : 0;
    const std::string categoryText = edit ? edit->Category() : categoryName(0);
    // The name and category shown belong to this program: OK writes it under them, also when
    // another program takes the panel's place while the dialog stands open.
    m_filled = edit != nullptr;
    if (edit)
        m_filledFrom.CopyFrom(*edit);
    m_arrivedWhenFilled = newUpdateModule::undoHistory().programsArrived();
    m_writeProg->setName(name);
    m_writeProg->setCategory(category, categoryText);
    WritePanel::selectRow(*m_writeProg->Combo_BNK(), Program_Module::Cur_SBn);
    WritePanel::selectRow(*m_writeProg->Combo_PRG(), Program_Module::Cur_SPr);
    m_writePhan->setName(name);
    m_writePhan->setCategory(category, categoryText);
    // The name just filled in is focused and selected again, so typing replaces it.
    if (isVisible())
        focusName();
}

const ULK_Program *writesnd::programToWrite() const
{
    ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    if (edit && newUpdateModule::undoHistory().programsArrived() == m_arrivedWhenFilled)
        return edit;
    return m_filled ? &m_filledFrom : nullptr;
}

void writesnd::oks_Action()
{
    const ULK_Program *program = programToWrite();
    if (WRITE_TYPE) {
        // The write goes into the phantom bank whatever the phantom window shows.
        bool stored = false;
        if (FileH::PhC && program) {
            const bool active = FileH::PhC->ACTIVE;
            FileH::PhC->ACTIVE = true;
            stored = m_writePhan->action(*program);
            FileH::PhC->ACTIVE = active;
        }
        if (stored)
            close();
        return;
    }
    // A write without a destination, or one that could not go out, leaves the dialog open with
    // what was typed and picked, so the user can try again. The notice of a write that could
    // not go out takes the activation: coming back from it refills nothing.
    m_writing = true;
    const bool written = program && m_writeProg->Action(*program);
    m_writing = false;
    if (written)
        close();
}

void writesnd::scl_Action()
{
    close();
}

void writesnd::ResizeMe()
{
    m_writeProg->resize(m_writeProg->width(), height() - m_writeProg->y());
    m_writePhan->resize(m_writePhan->width(), m_writeProg->height());
    m_writeProg->resizeMe();
    m_writePhan->resizeMe();
}

void writesnd::categoryChosen(std::int64_t category)
{
    const std::string name = categoryName(category);
    m_writePhan->setCategory(category, name);
    m_writeProg->setCategory(category, name);
}

void writesnd::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        m_leftForOwnNotice = m_leftForOwnNotice || m_writing;
        return;
    }
    if (std::exchange(m_leftForOwnNotice, false)) {
        focusName();
        return;
    }
    Event_Activate();
}

void writesnd::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_oks->click();
        return;
    case Qt::Key_Escape:
        m_scl->click();
        return;
    default:
        Key_Piano_Module::isShortcut(VirtualKeyboard::typedKey(*event), true);
        return;
    }
}

void writesnd::paintEvent(QPaintEvent * /*event*/)
{
    QPainter g(this);
    g.fillRect(rect(), QColor::fromRgb(background));
}

void writesnd::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ResizeMe();
}

void writesnd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Event_Activate();
}

void writesnd::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Closed, the dialog gives the collection back to the phantom window at once, before
    // anything there plays, copies, exports or dumps the bank on display.
    m_writePhan->release();
}
