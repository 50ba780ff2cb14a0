/*
 * Builds the common parts of a transfer dialog from the rectangles a derived window passes in and
 * routes their signals to that window's handlers. The handlers are pure virtual, so the
 * constructor must only connect them and not trigger a signal itself. Afterwards setCaption may
 * shift the parts and resize the window, and runModal blocks until the dialog closes.
 */
#include "controls/TransferWindow.h"

#include "controls/rev_Module.h"
#include "platform/gui/ModalRun.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

TransferWindow::TransferWindow(const QString &title, QSize size, const Places &places,
                               int progressMaximum)
{
    setWindowTitle(title);
    setFixedSize(size);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // Modal however it is shown: while a transfer waits or runs, the other windows take no
    // input, so nothing written meanwhile is undone by what the window had staged.
    setModal(true);

    // Created in this order, the parts that take the focus follow each other as Start, Close,
    // delay.
    m_start = new QPushButton("Start", this);
    m_start->setGeometry(places.start);
    m_start->setDefault(true);
    m_start->setFont(rev_Module::systemFont(11));
    connect(m_start, &QPushButton::clicked, this, [this] { startPressed(); });

    m_status = new QLabel(":", this);
    m_status->setGeometry(places.status);
    m_status->setFont(lineFont());

    m_progress = new QProgressBar(this);
    m_progress->setGeometry(places.progress);
    m_progress->setRange(0, progressMaximum);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    m_close = new QPushButton("Close", this);
    m_close->setGeometry(places.close);
    m_close->setFont(rev_Module::systemFont(11));
    connect(m_close, &QPushButton::clicked, this, [this] { closePressed(); });

    m_caption = new QLabel(":", this);
    m_caption->setGeometry(places.caption);
    m_caption->setFont(rev_Module::systemFont(12, true));
    m_caption->setAlignment(Qt::AlignCenter);
    m_captionHeight = places.caption.height();

    // The slider starts at 0. A derived window whose range leaves out 0 moves it while setting
    // that range, which already calls delayMoved, so whatever the handler uses has to exist by
    // then.
    m_delay = new QSlider(Qt::Horizontal, this);
    m_delay->setGeometry(places.delay);
    connect(m_delay, &QSlider::valueChanged, this, [this] { delayMoved(); });
}

void TransferWindow::setCaption(const QString &text)
{
    m_caption->setText(text);
    m_caption->setWordWrap(true);
    // The height given at construction is the floor. With 20 there and 45 needed, grown is 25 and
    // the window gets 25 taller; a later short caption gives 20 - 45 = -25 and takes everything
    // back.
    const int needed = std::max(m_captionHeight, m_caption->heightForWidth(m_caption->width()));
    const int grown = needed - m_caption->height();
    if (grown == 0)
        return;
    m_caption->resize(m_caption->width(), needed);
    // Direct children only: a nested widget moves with its parent and would otherwise shift twice.
    for (QWidget *part : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (part != m_caption)
            part->move(part->x(), part->y() + grown);
    setFixedSize(width(), height() + grown);
}

void TransferWindow::runModal()
{
    setFocus();
    platform::ModalRun::exec(*this);
}

QFont TransferWindow::lineFont()
{
    return rev_Module::pixelFont("Helvetica", 12);
}

void TransferWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
