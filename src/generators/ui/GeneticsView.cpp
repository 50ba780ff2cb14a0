/*
 * Builds the breeding window and moves programs between the shared arrays of Declaration_Module
 * and the lists that show them. Generate passes the two selected parents to the engine owned by
 * the filter pane, then fillKids shows the resulting MW_Kid entries; keepSelectedKid copies one on
 * to TopKids. List rows are plain indexes into those arrays, so a list must be refilled whenever
 * its array changes. Selecting a row in any of the lists leads to audition, which overwrites the
 * edit program after an undo snapshot. The engine's settings are read at the first showing and
 * written at each hiding after that.
 */
#include "generators/ui/GeneticsView.h"

#include "controls/List_BoxClass.h"
#include "generators/GeneratParClass.h"
#include "generators/ui/GenFilters_cont.h"
#include "generators/ui/PadControl.h"
#include "midi/KVL_MIDI_Module.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"
#include "platform/core/UserNotice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>

namespace {

// Set by showView alone and cleared by the destructor. A view constructed directly is not recorded
// here, so existing() does not return it.
GeneticsView *theView = nullptr;

constexpr const char *BreedCaptions[] = {"Mix", "Morph", "Mutate", "Random"};

List_BoxClass *programList(QWidget *parent, const char *name)
{
    auto *list = new List_BoxClass(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(3);
    list->setHorizontalHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Category")});
    list->verticalHeader()->setVisible(false);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setColumnWidth(0, 46);
    list->setColumnWidth(1, 150);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

void setRow(List_BoxClass *list, int row, const QString &number, ULK_Program &program)
{
    const QString name = QString::fromStdString(program.Name());
    QString category;
    try {
        category = QString::fromStdString(program.Category());
    } catch (const std::exception &) {
        // Before the library exists there are no category names to show.
    }
    const QString texts[] = {number, name, category};
    for (int column = 0; column < 3; ++column) {
        QTableWidgetItem *item = list->item(row, column);
        // A cell has no item until one is set. The kid and top lists keep their items between
        // fills and only change the texts, while fillParent empties its list first and so makes
        // new ones.
        if (!item) {
            item = new QTableWidgetItem;
            list->setItem(row, column, item);
        }
        item->setText(texts[column]);
    }
}

// Joins bank and program into one number of at least three digits: bank 0, program 7 gives "007",
// bank 3, program 7 gives "307". A longer number is not cut: bank 10, program 5 gives "1005".
QString slotNumber(std::int64_t bank, int program)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(bank * 100 + program));
    return QString::fromLatin1(text).rightJustified(3, QLatin1Char('0'));
}

} // namespace

GeneticsView::GeneticsView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GeneticsView"));
    setWindowTitle(QStringLiteral("Program Genetics"));
    auto *outer = new QHBoxLayout(this);

    auto *parents = new QGridLayout;
    const char *titles[] = {"Parent 1 (mother)", "Parent 2 (father)"};
    const char *names[] = {"MomGrid", "DadGrid"};
    for (int p = 0; p < 2; ++p) {
        auto *combo = new QComboBox(this);
        // The combo's index is used directly as the bank number, so the entries must stay in bank
        // order with the kids' entry last. Index 7 is captioned "FACTORY 3", from 7 % 5 + 1.
        for (std::int64_t bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
            combo->addItem(QString::fromStdString((bank < 5 ? "USER " : "FACTORY ") +
                                                  std::to_string(bank % 5 + 1)));
        combo->addItem(QStringLiteral("From Kids"));
        m_banks[static_cast<std::size_t>(p)] = combo;
        m_parentLists[static_cast<std::size_t>(p)] = programList(this, names[p]);
        parents->addWidget(new QLabel(QString::fromLatin1(titles[p]), this), 0, p);
        parents->addWidget(combo, 1, p);
        parents->addWidget(m_parentLists[static_cast<std::size_t>(p)], 2, p);
        // Connected after the entries are added: adding the first one already makes index 0
        // current and would signal a change. That is why the constructor fills both parent lists
        // itself at its end.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, p](int index) { fillParent(p, index); });
        connect(m_parentLists[static_cast<std::size_t>(p)], &QTableWidget::itemSelectionChanged,
                this, [this, p] {
                    const int row = m_parentLists[static_cast<std::size_t>(p)]->firstSelectedRow();
                    const std::int64_t bank = m_parentBank[static_cast<std::size_t>(p)];
                    // Clearing the selection also signals, with no row selected, so the row is
                    // tested before anything else. The has() test covers rows that fillParent left
                    // blank for empty slots.
                    if (row >= 0 && m_autoAudition->isChecked() &&
                        Declaration_Module::X_PROG.has(bank, row))
                        audition(Declaration_Module::X_PROG(bank, row));
                });
    }
    outer->addLayout(parents, 3);

    auto *middle = new QVBoxLayout;
    auto *buttons = new QHBoxLayout;
    for (int mode = 0; mode < 4; ++mode) {
        auto *button = new QPushButton(QString::fromLatin1(BreedCaptions[mode]), this);
        button->setObjectName(QStringLiteral("ButGen%1").arg(mode));
        m_breed[static_cast<std::size_t>(mode)] = button;
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, mode] { Generate(mode); });
    }
    middle->addLayout(buttons);
    m_autoAudition = new QCheckBox(QStringLiteral("Auto Audition"), this);
    m_autoAudition->setChecked(true);
    middle->addWidget(m_autoAudition);
    middle->addWidget(new QLabel(QStringLiteral("Offspring"), this));
    m_kids = programList(this, "KidsList");
    middle->addWidget(m_kids, 3);
    connect(m_kids, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = m_kids->firstSelectedRow();
        // Row k stands for MW_Kid[k]; the index stays in range because fillKids makes no more rows
        // than KidCount.
        if (row >= 0 && m_autoAudition->isChecked() &&
            Declaration_Module::MW_Kid[static_cast<std::size_t>(row)])
            audition(*Declaration_Module::MW_Kid[static_cast<std::size_t>(row)]);
    });
    auto *keepRow = new QHBoxLayout;
    auto *keep = new QPushButton(QStringLiteral("Keep >>"), this);
    keep->setObjectName(QStringLiteral("KeepKid"));
    connect(keep, &QPushButton::clicked, this, &GeneticsView::keepSelectedKid);
    auto *write = new QPushButton(QStringLiteral("Write"), this);
    write->setObjectName(QStringLiteral("BUT_WRITE"));
    // The auditioned kid sits in the edit buffer: the write dialog writes it into a slot.
    connect(write, &QPushButton::clicked, this, [] { KVL_MIDI_Module::req_DUMP_toWRITE(); });
    keepRow->addWidget(keep);
    keepRow->addWidget(write);
    middle->addLayout(keepRow);
    middle->addWidget(new QLabel(QStringLiteral("Top Offspring"), this));
    m_top = programList(this, "TopList");
    middle->addWidget(m_top, 2);
    connect(m_top, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = m_top->firstSelectedRow();
        // The row is checked against the current count as well, since TopKidsCount is shared and
        // can differ from the number of rows last filled in.
        if (row >= 0 && row < Declaration_Module::TopKidsCount && m_autoAudition->isChecked() &&
            Declaration_Module::TopKids[static_cast<std::size_t>(row)])
            audition(*Declaration_Module::TopKids[static_cast<std::size_t>(row)]);
    });
    m_status = new QLabel(this);
    middle->addWidget(m_status);
    outer->addLayout(middle, 3);

    auto *right = new QVBoxLayout;
    m_filters = new GenFilters_cont(this);
    m_filters->setObjectName(QStringLiteral("GFT"));
    m_pad = new PadControl(this);
    m_pad->setObjectName(QStringLiteral("PadC"));
    right->addWidget(m_filters, 1);
    right->addWidget(m_pad);
    outer->addLayout(right, 3);

    resize(1180, 640);
    // The fills come last because they need all the lists to exist.
    fillParent(0, 0);
    fillParent(1, 0);
    fillKids();
    fillTop();
}

GeneticsView::~GeneticsView()
{
    if (theView == this)
        theView = nullptr;
}

GeneticsView &GeneticsView::showView()
{
    // The view has no parent and is not set to delete itself on close, so closing the window only
    // hides it. A later call shows the same view with its lists and selections intact.
    if (!theView)
        theView = new GeneticsView;
    theView->show();
    theView->raise();
    theView->activateWindow();
    return *theView;
}

GeneticsView *GeneticsView::existing()
{
    return theView;
}

void GeneticsView::fillParent(int parent, std::int64_t bank)
{
    // The offspring bank is filled from the kids at this moment, before has() is asked about its
    // slots.
    if (bank == ProgramStore::OffspringBank)
        Declaration_Module::fillOffspringBank();
    // Set before the list is touched, because the selection handler and Generate combine this bank
    // with a row of the list. A stale bank would pick a program from the wrong place.
    m_parentBank[static_cast<std::size_t>(parent)] = bank;
    List_BoxClass *list = m_parentLists[static_cast<std::size_t>(parent)];
    list->clearSelection();
    list->setRowCount(0);
    // Ends up one past the last occupied slot, so row numbers stay equal to program numbers. With
    // programs in slots 0, 1 and 5 the list gets six rows, and rows 2 to 4 stay blank.
    int rows = 0;
    for (int program = 0; program < ProgramStore::ProgramsPerBank; ++program)
        if (Declaration_Module::X_PROG.has(bank, program))
            rows = program + 1;
    list->setRowCount(rows);
    for (int program = 0; program < rows; ++program) {
        if (!Declaration_Module::X_PROG.has(bank, program))
            continue;
        setRow(list, program, slotNumber(bank, program), Declaration_Module::X_PROG(bank, program));
    }
}

void GeneticsView::Generate(std::int64_t mode)
{
    // The lists' rows serve as program numbers within the banks remembered in m_parentBank.
    const int mother = m_parentLists[0]->firstSelectedRow();
    const int father = m_parentLists[1]->firstSelectedRow();
    if (mother < 0 || father < 0) {
        platform::tellUser("Please select Parent 1 and 2!");
        return;
    }
    // On failure the kid list is left as it was and only the status line tells the user.
    if (!m_filters->GEN_OBJ().Generate_G6(mode, m_parentBank[0], mother, m_parentBank[1], father)) {
        m_status->setText(QStringLiteral("A parent holds no complete program."));
        return;
    }
    fillKids();
    // The mask keeps the caption index within the four entries for any mode; a mode of 5 would
    // show the caption of 1.
    m_status->setText(
        QStringLiteral("100 offspring by %1").arg(QString::fromLatin1(BreedCaptions[mode & 3])));
}

void GeneticsView::fillKids()
{
    // Deselecting first keeps an old selection from pointing at a new kid that was never
    // auditioned.
    m_kids->clearSelection();
    int rows = 0;
    // Stops at the first empty entry, so the rows have no gaps and each can be dereferenced below.
    // Kids after a gap would not be shown.
    while (rows < GeneratParClass::KidCount &&
           Declaration_Module::MW_Kid[static_cast<std::size_t>(rows)])
        ++rows;
    m_kids->setRowCount(rows);
    for (int k = 0; k < rows; ++k)
        setRow(m_kids, k, QString::number(k + 1),
               *Declaration_Module::MW_Kid[static_cast<std::size_t>(k)]);
}

void GeneticsView::fillTop()
{
    const auto count = static_cast<int>(Declaration_Module::TopKidsCount);
    m_top->setRowCount(count);
    // Unlike the kids, an empty entry does not end the list; its row stays and its cells are not
    // written.
    for (int k = 0; k < count; ++k)
        if (Declaration_Module::TopKids[static_cast<std::size_t>(k)])
            setRow(m_top, k, QString::number(k + 1),
                   *Declaration_Module::TopKids[static_cast<std::size_t>(k)]);
}

void GeneticsView::keepSelectedKid()
{
    const int row = m_kids->firstSelectedRow();
    if (row < 0 || !Declaration_Module::MW_Kid[static_cast<std::size_t>(row)])
        return;
    // The list is refilled only when addTopKid reports success, so a refused kid leaves the top
    // list untouched.
    if (Declaration_Module::addTopKid(*Declaration_Module::MW_Kid[static_cast<std::size_t>(row)]))
        fillTop();
}

void GeneticsView::audition(const ULK_Program &program)
{
    // Without an edit program or with an incomplete one nothing happens, and no undo step is
    // recorded either.
    ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    if (!edit || !program.OK())
        return;
    // The snapshot is taken before the edit program changes, so Undo returns to it.
    newUpdateModule::undoHistory().Add_Data("Audition");
    // The copy must precede the send, which is called on the edit program and not on the one
    // chosen in the list.
    edit->CopyFrom(program);
    edit->Send_Edit("");
}

void GeneticsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    GeneratParClass &engine = m_filters->GEN_OBJ();
    // Read once per run: a later showing keeps what the user set meanwhile.
    if (!m_settingsRead) {
        // Marked before loading, so a failed load is not tried again at the next showing.
        m_settingsRead = true;
        if (engine.File_Load_Instance(GeneratParClass::GeneticsInstance)) {
            m_filters->LoadPref();
            m_pad->LoadPad(engine.GF_PADSET);
        }
        // Set even when nothing could be loaded: this flag is what lets hideEvent save, so a first
        // run without stored settings still writes them.
        engine.Pref_Loaded = true;
    }
}

void GeneticsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    GeneratParClass &engine = m_filters->GEN_OBJ();
    // Until a showing has tried to load, saving would replace the stored settings with the
    // engine's starting values.
    if (!engine.Pref_Loaded)
        return;
    // The pad's presets live in the pad control, so they are copied into the engine before it
    // writes its record.
    engine.GF_PADSET = m_pad->SavePad();
    // An empty string means the save succeeded; anything else is the message for the user.
    const std::string failure = engine.File_Save_Instance(GeneratParClass::GeneticsInstance);
    if (!failure.empty())
        platform::tellUser(failure);
}
