/*
 * Shows a range of a program's bytes in a list, beside the parameter table's entry for the same
 * index, and sends dump requests by button or timer. Open_With_Edit_Program gets the single window
 * through instance(), lets DispSq fill it from the edit program and brings it to the front. The
 * requests are separate from the list: their handlers only send, and the rows stay as they are
 * until DispSq runs again.
 */
#include "app/DebugSeq.h"

#include "controls/rev_Module.h"
#include "midi/KVL_MIDI_Module.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "platform/gui/SingleWindow.h"

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

namespace {

using rev_Module::systemFont;

QPushButton *bevelButton(QWidget *parent, const char *text, QRect place)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setGeometry(place);
    button->setFont(systemFont(14));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

QString number(std::int64_t value)
{
    return QString::number(value);
}

} // namespace

DebugSeq &DebugSeq::instance()
{
    // Has to be read before openOr, after which a window exists either way and a new one could not
    // be told from an old one.
    const bool made = !openInstance();
    DebugSeq &window = platform::SingleWindow<DebugSeq>::openOr([] { return new DebugSeq; });
    if (made)
        window.show();
    return window;
}

DebugSeq *DebugSeq::openInstance()
{
    return platform::SingleWindow<DebugSeq>::open();
}

void DebugSeq::Open_With_Edit_Program()
{
    DebugSeq &window = instance();
    // Without an edit program the rows are left alone, so a new window comes up with an empty
    // list.
    if (Declaration_Module::EVL_EDIT)
        window.DispSq(*Declaration_Module::EVL_EDIT);
    window.show();
    window.raise();
    window.activateWindow();
}

DebugSeq::DebugSeq()
    : QWidget(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(750, 369);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    CreateControls();
    // Only the period and the action are set here; BevelButton2_Action switches the mode.
    m_timer1.setPeriod(1000);
    m_timer1.setAction([this] { Timer1_Action(); });
}

DebugSeq::~DebugSeq()
{
    // Closing deletes the window (WA_DeleteOnClose), so the single-window holder is told here,
    // whichever way the window goes.
    platform::SingleWindow<DebugSeq>::release(this);
}

void DebugSeq::CreateControls()
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName("ListDS");
    m_list->setGeometry(6, 0, 525, 362);
    m_list->setFont(systemFont(14));
    m_list->setColumnCount(6);
    m_list->setHeaderLabels({"Byte", "Caption", "Val", "min", "max", " NRPN"});
    const int widths[] = {60, 120, 60, 60, 60, 60};
    for (int column = 0; column < 6; ++column)
        m_list->setColumnWidth(column, widths[column]);
    m_list->header()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->header()->setStretchLastSection(false);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setDragEnabled(false);
    // The cells hold text, so sorting would put "1000" before "398"; unsorted, the rows keep the
    // byte order DispSq adds them in.
    m_list->setSortingEnabled(false);
    // The fixed columns add up to 420 pixels, which fit the list's 525 beside a vertical scroll
    // bar.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setAlternatingRowColors(false);

    m_request = bevelButton(this, "Request", QRect(556, 14, 76, 22));
    m_request->setObjectName("BevelButton1");
    connect(m_request, &QPushButton::clicked, this, [this] { BevelButton1_Action(); });
    m_sense = bevelButton(this, "Sense", QRect(556, 49, 76, 22));
    m_sense->setObjectName("BevelButton2");
    connect(m_sense, &QPushButton::clicked, this, [this] { BevelButton2_Action(); });
}

void DebugSeq::DispSq(const ULK_Program &program)
{
    m_list->clear();
    QList<QTreeWidgetItem *> rows;
    for (int n = FirstByte; n <= LastByte; ++n) {
        const UlKVirCont &entry = Q_6_Control_Module::ParV(n);
        const auto index = static_cast<std::size_t>(n);
        // A program shorter than the range shows 0 for what it lacks: with 500 bytes, rows 500 to
        // 1023 read 0, just like bytes that are really zero.
        const int value = index < program.Data.size() ? program.Data[index] : 0;
        rows.append(new QTreeWidgetItem(QStringList{number(n), QString::fromStdString(entry.Label),
                                                    number(value), number(entry.Min),
                                                    number(entry.Max), number(entry.NRPN)}));
    }
    // The tree owns the items from here on, and the clear() of the next call deletes them.
    m_list->addTopLevelItems(rows);
}

void DebugSeq::BevelButton1_Action()
{
    KVL_MIDI_Module::Dump_Request(6, 0, 0);
}

void DebugSeq::Timer1_Action()
{
    KVL_MIDI_Module::Dump_Request(6, 0, 0);
}

void DebugSeq::BevelButton2_Action()
{
    // The timer's mode is the only record of the state. The caption starts as plain "Sense" and
    // alternates between ON and OFF from the first press.
    if (m_timer1.mode() == platform::Timer::Mode::Multiple) {
        m_timer1.setMode(platform::Timer::Mode::Off);
        m_sense->setText(QStringLiteral("Sense OFF"));
    } else {
        m_timer1.setMode(platform::Timer::Mode::Multiple);
        m_sense->setText(QStringLiteral("Sense ON"));
    }
}

void DebugSeq::Event_Resized()
{
    // Only the height follows the window; the width stays, so the list does not grow under the
    // buttons at its right.
    m_list->resize(m_list->width(), height());
}

void DebugSeq::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The opening size is the layout's; only later resizes fit the list.
    if (event->oldSize().isValid())
        Event_Resized();
}
