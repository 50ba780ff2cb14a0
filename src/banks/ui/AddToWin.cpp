/*
 * Lets the user name and categorise a private copy of a program, then stores that copy in the
 * library. AddToLib fills ATL, categX, the name field and the category label from the program. A
 * press on either category label passes through eventFilter to PopCatAP and applyCategory, which
 * touch only categX and its label. The new name and category enter ATL in PushButton2_Action,
 * which hands the bytes to the bank manager's library list; both buttons end by closing the
 * window.
 */
#include "banks/ui/AddToWin.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/P_BANK.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "platform/gui/Additions_Module_Windows.h"
#include "platform/gui/TextDialogs.h"
#include "platform/gui/ToolWindowKeys.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>

namespace {

// The QPointer turns null by itself once Qt has deleted the closed dialog. That is how instance()
// knows to build a new one and why existing() gives null instead of a dangling pointer.
QPointer<AddToWin> &theDialog()
{
    static QPointer<AddToWin> dialog;
    return dialog;
}

QString categoryText(std::int64_t category)
{
    // Labels are looked up for 0..30, a wider range than applyCategory accepts, so a copy that
    // arrives with a higher category can still show it. Without a library, or outside that range,
    // the text is empty.
    if (!NewLibrary_Module::PLIB || category < 0 || category > 30)
        return {};
    return QString::fromStdString(NewLibrary_Module::Display_Name(
        NewLibrary_Module::PLIB->Cat_Label[static_cast<std::size_t>(category)]));
}

} // namespace

AddToWin &AddToWin::instance()
{
    if (!theDialog())
        theDialog() = new AddToWin(nullptr);
    return *theDialog();
}

AddToWin *AddToWin::existing()
{
    return theDialog();
}

AddToWin::AddToWin(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AddToWin"));
    // Closing destroys the window, so a reference from instance() must not be kept past close().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(291, 110);
    QFont labelFont = font();
    labelFont.setPointSize(12);
    m_heading = new QLabel(QStringLiteral("Add To Librarian:"), this);
    m_heading->setGeometry(42, 8, 209, 20);
    m_heading->setFont(labelFont);
    m_name = new QLineEdit(this);
    m_name->setGeometry(42, 29, 209, 23);
    m_name->setFont(labelFont);
    m_name->setStyleSheet(QStringLiteral("background: white; color: black;"));
    m_categoryCaption = new QLabel(QStringLiteral("Program Category:"), this);
    m_categoryCaption->setFont(labelFont);
    m_category = new QLabel(QStringLiteral("Category"), this);
    QFont bold = labelFont;
    bold.setBold(true);
    m_category->setFont(bold);
    // The width is the larger of 291 and what the category row needs. If the row needs 321, the
    // window becomes 321 wide and the loop below moves the centred widgets right by (321 - 291) /
    // 2 = 15.
    setFixedSize(std::max(width(), placeCategoryRow(m_categoryCaption, m_category, 55)), height());
    if (!Additions_Module::isDarkMode())
        m_category->setStyleSheet(QStringLiteral("color: rgb(0, 0, 64);"));
    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPointSize(11);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setGeometry(71, 83, 69, 22);
    m_cancel->setFont(buttonFont);
    m_cancel->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(152, 83, 69, 22);
    m_ok->setFont(buttonFont);
    m_ok->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    // The default button mechanism belongs to QDialog, and this is a plain QWidget, so Return in
    // the name field is connected to the OK action directly.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { PushButton2_Action(); });
    // A QLabel has no clicked signal; the filter lets both labels act as one button.
    m_category->installEventFilter(this);
    m_categoryCaption->installEventFilter(this);
    // The heading, the name and the buttons stay centred in a box the category row widened.
    for (QWidget *centred : std::initializer_list<QWidget *>{m_heading, m_name, m_cancel, m_ok})
        centred->move(centred->x() + (width() - 291) / 2, centred->y());
}

// Both widgets need their final fonts before this call, because the widths come from their font
// metrics. With a caption 110 wide and a longest name of 90, the caption takes 114 from x = 20,
// the category starts at 142 and is 94 wide, and the result is 236 + 20 = 256.
int AddToWin::placeCategoryRow(QWidget *caption, QWidget *category, int top)
{
    constexpr int Left = 20;
    constexpr int Gap = 8;
    constexpr int Height = 20;
    const auto *text = qobject_cast<QLabel *>(caption);
    const int captionWidth =
        caption->fontMetrics().horizontalAdvance(text ? text->text() : QString()) + 4;
    int nameWidth = 0;
    // The 26 default names are measured, so the width does not depend on which library is loaded.
    for (std::int64_t c = 0; c < 26; ++c)
        nameWidth = std::max(nameWidth,
                             category->fontMetrics().horizontalAdvance(
                                 QString::fromStdString(NewLibrary_Module::Default_Category(c))));
    caption->setGeometry(Left, top, captionWidth, Height);
    category->setGeometry(Left + captionWidth + Gap, top, nameWidth + 4, Height);
    // QRect::right() is left + width - 1, hence the 1 added before the right margin.
    return category->geometry().right() + 1 + Left;
}

void AddToWin::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves as Cancel does: nothing is stored.
    if (!ToolWindowKeys::closeOnEscape(*this, *event))
        QWidget::keyPressEvent(event);
}

bool AddToWin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == m_category || watched == m_categoryCaption)) {
        PopCatAP();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AddToWin::AddToLib(const ULK_Program &program)
{
    // Start from a new object, then copy the bytes in, so that later edits to ATL cannot reach the
    // caller's program.
    ATL = ULK_Program();
    ATL.SetData(program.GetData());
    m_heading->setText(QStringLiteral("Add To Librarian:"));
    categX = ATL.OK() ? ATL.Cat() : 0;
    // Both forms of the name are kept, the stored one and the one shown, so that toStore can tell
    // at OK whether the field was edited.
    m_nameInField =
        ATL.OK() ? NewLibrary_Module::NameInField{ATL.Name(),
                                                  NewLibrary_Module::Display_Name(ATL.trimName())}
                 : NewLibrary_Module::NameInField{};
    m_name->setText(QString::fromStdString(m_nameInField.shown));
    m_category->setText(categoryText(categX));
    // No place of its own: it opens centred over the window it was opened from.
    platform::TextDialogs::openAboveOpener(*this, *m_name);
}

void AddToWin::PopCatAP()
{
    if (!NewLibrary_Module::PLIB)
        return;
    const std::int64_t chosen = NewLibrary_Module::PLIB->pop_Category();
    // A negative result leaves the category as it was.
    if (chosen >= 0)
        applyCategory(chosen);
}

void AddToWin::applyCategory(std::int64_t category)
{
    if (category < 0 || category >= Library_Class::MenuCategories)
        return;
    categX = category;
    m_category->setText(categoryText(categX));
}

void AddToWin::PushButton2_Action()
{
    if (NewLibrary_Module::PLIB && ATL.OK()) {
        // The name as received unless the user edited it; typed text: printable ASCII only,
        // 20 bytes.
        ATL.SetNameA(m_nameInField.toStore(m_name->text().toStdString()));
        // Name and category must both be in ATL before GetData() below, since the list receives
        // only those bytes and the category number.
        ATL.SetCat(categX);
        // Through the bank manager's library list, which the user then sees open on the
        // category that received the copy.
        P_BANK::showBankManager().LibGrid()->fun_Add_Program(ATL.GetData(), categX);
    }
    close();
}

void AddToWin::PushButton1_Action()
{
    close();
}
