/*
 * Keeps at most one dump window open. instance makes and shows it on demand, existing only looks,
 * and both go through a QPointer that turns null when the window is destroyed.
 */
#include "editor/Design_LT.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace {

QPointer<Design_LT> openWindow;

} // namespace

Design_LT::Design_LT()
    : QWidget(nullptr, Qt::Window)
{
    // Without this, closing would only hide the window: openWindow would stay set and instance
    // would return it unshown.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    setFixedSize(300, 332);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("ED");
    m_text->setGeometry(11, 6, 278, 320);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setTabChangesFocus(true);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(palette);
}

Design_LT &Design_LT::instance()
{
    if (!openWindow) {
        openWindow = new Design_LT();
        openWindow->show();
    }
    return *openWindow;
}

Design_LT *Design_LT::existing()
{
    return openWindow.data();
}

void Design_LT::show_Dump(const std::string &text)
{
    m_text->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
