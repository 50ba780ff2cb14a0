/*
 * Keeps at most one search dialog and fills its search box when the dialog is made. showSearch
 * gets the window from instance, puts the focus in the box's text field and runs the window
 * modally. A program found in the box comes back through the FOUND callback and is written to the
 * status line, while CloseIt lets the box close the window.
 */
#include "banks/ui/ProgSearch.h"

#include "banks/ui/VIMSearchCombo.h"
#include "controls/UlKBut.h"
#include "model/Declaration_Module.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/TextDialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace {

// Turns null by itself when the dialog is deleted, so existing then gives null and instance makes
// a new window.
QPointer<ProgSearch> current;

} // namespace

ProgSearch &ProgSearch::instance()
{
    if (!current) {
        current = new ProgSearch();
        current->Event_Open();
    }
    return *current;
}

ProgSearch *ProgSearch::existing()
{
    return current.data();
}

void ProgSearch::showSearch()
{
    ProgSearch &window = instance();
    // Running a window that is already on screen would nest a second modal loop in the first, so
    // it is only brought to the front.
    if (window.isVisible()) {
        window.raise();
        window.activateWindow();
        return;
    }
    platform::TextDialogs::keepAboveOpener(window);
    if (QLineEdit *field = window.m_box->lineEdit())
        platform::TextDialogs::focusField(*field);
    // Closing may delete the window, so nothing uses the reference after this call.
    platform::ModalRun::exec(window);
}

ProgSearch::ProgSearch(QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Search"));
    setFixedSize(320, 116);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    m_ok = new UlKBut(this);
    m_ok->setGeometry(223, 87, 63, 18);
    m_ok->setFocusPolicy(Qt::NoFocus);
    m_ok->SetMe(QStringLiteral("OK"), 9999, 202);
    connect(m_ok, &UlKBut::Changed, this, [this] { close(); });

    m_status = new QLabel(QStringLiteral("Search for Program:"), this);
    m_status->setGeometry(36, 14, 250, 20);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));

    m_box = new VIMSearchCombo(this);
    m_box->setGeometry(36, 46, 250, 20);
    m_box->FOUND = [this](std::int64_t bank, std::int64_t program, const std::string &name) {
        SearchBox_prg_FOUND(bank, program, name);
    };
    m_box->CloseIt = [this] { close(); };
}

void ProgSearch::Event_Open()
{
    m_box->PREPARESEARCH(-1, "4");
    m_box->setFocus();
}

void ProgSearch::SearchBox_prg_FOUND(std::int64_t bank, std::int64_t program,
                                     const std::string &name)
{
    m_status->setText(
        QString::fromStdString(Declaration_Module::FormatPrg(bank, program) + "   " + name));
}

void ProgSearch::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor(0x20, 0x21, 0x24));
}

void ProgSearch::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter are taken here, before QDialog would look for a default button to press.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        close();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
