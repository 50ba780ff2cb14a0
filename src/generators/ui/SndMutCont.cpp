/*
 * Builds the genetics view and carries its controls' signals to the picker grids, the breeding
 * engine and the stores of bred and kept programs. A source button refills its parent's grid, a
 * chosen row may be auditioned at once, and a breed button hands the rows of both grids to the
 * engine and lists the kids it made. From there the arrow or a drop copies kids into the top
 * offspring. The lists hold just numbers and names; the programs live in Declaration_Module, so a
 * list row is an index into a store there. The constructor makes the controls, and the first
 * showing fills the grids.
 */
#include "generators/ui/SndMutCont.h"

#include "banks/ui/drag_Class_Prg.h"
#include "controls/ArrowButton.h"
#include "controls/UlKBut.h"
#include "editor/ProgramRowPainter.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "generators/GeneratParClass.h"
#include "generators/ui/GenFilters_cont.h"
#include "generators/ui/GeneratorGround.h"
#include "generators/ui/GeneticsListBox.h"
#include "generators/ui/PadControl.h"
#include "generators/ui/UlkGridCont.h"
#include "keyboard/Key_Piano_Module.h"
#include "midi/Declarations.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"
#include "platform/core/UserNotice.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>

#include <exception>

namespace {

// Not owned: the constructor stores the newest view here and the destructor takes it out again.
SndMutCont *theView = nullptr;

constexpr int GeneticsView = 4;
// Indexed by the breed button's Index, which is also the mode given to Generate, so the order of
// the captions must match the engine's modes.
constexpr const char *BreedCaptions[] = {"Mix", "Morph", "Mutate", "Random"};

struct SourcePlace
{
    int top;
    int left;
    int width;
};

// The mother's buttons; the father's sit 284 pixels further right.
constexpr SourcePlace SourcePlaces[SndMutCont::SourceButtons] = {
    {28, 7, 40}, {28, 49, 40}, {28, 91, 40}, {28, 133, 40}, {28, 175, 40},
    {49, 7, 40}, {49, 49, 40}, {49, 91, 40}, {49, 133, 40}, {49, 175, 40},
    {70, 7, 40}, {70, 49, 82}, {70, 133, 82}};
// Added to the left edge alone: the mother's button 1 at 49 has its father's twin at 49 + 284 =
// 333 in the same row.
constexpr int FatherOffset = 284;

// The second group of five keeps counting instead of starting again at 0, so the caption shows the
// bank number sourceClicked will use: index 7 gives "F - 7". An index outside 0..12 gives an empty
// text.
QString sourceCaption(std::int64_t index)
{
    if (index >= 0 && index <= 4)
        return QStringLiteral("U - %1").arg(index);
    if (index >= 5 && index <= 9)
        return QStringLiteral("F - %1").arg(index);
    switch (index) {
    case 10:
        return QStringLiteral("Arps");
    case 11:
        return QStringLiteral("By Category");
    case 12:
        return QStringLiteral("From Kids");
    default:
        return {};
    }
}

// Bank x 100 + program in at least three digits ("000"): 1000..1099 for the kids' bank.
QString programNumber(std::int64_t number)
{
    // Pads but does not cut: bank 0 program 7 gives "007", bank 2 program 7 gives "207", and 1005
    // keeps its four digits. The lists use it too, with row + 1, so their first row reads "001".
    return QString::number(number).rightJustified(3, QLatin1Char('0'));
}

// Index 0..9 is the bank number itself; the three after it are the special sources. Any other
// index leaves the grid as it was.
void sourceClicked(UlkGridCont &grid, std::int64_t index)
{
    if (index >= 0 && index <= 9)
        grid.Populate_Bank(index);
    else if (index == 10)
        grid.Populate_Arp();
    else if (index == 11)
        grid.Populate_Cat_Menu();
    else if (index == 12)
        grid.Populate_FromKids();
}

} // namespace

SndMutCont::SndMutCont(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SndMut"));
    setMinimumSize(0, 0);
    // A resize event ends in setSize, which uses the lists and the exclusion pane. Qt holds the
    // event of a hidden widget back until it is shown, so these exist by then.
    resize(DesignWidth, DesignHeight);
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
    // Set last, so current() does not give out a view whose controls are still being made.
    theView = this;
}

SndMutCont::~SndMutCont()
{
    // A newer view may have taken the place already; destroying the older one must not clear that
    // pointer.
    if (theView == this)
        theView = nullptr;
}

SndMutCont *SndMutCont::current()
{
    return theView;
}

void SndMutCont::showView()
{
    Q6_FunctionsModule::OrganizeEdit(GeneticsView);
}

// The button belongs to the view through Qt's parent and is not deleted by hand. "BANKS" stands
// until the button's OpenMe handler writes the real caption.
UlKBut *SndMutCont::makeButton(int left, int top, int width)
{
    auto *button = new UlKBut(this);
    button->setBounds(left, top, width, 18);
    button->Caption = QStringLiteral("BANKS");
    return button;
}

void SndMutCont::CreateControls()
{
    m_autoA = new QCheckBox(this);
    m_autoA->setObjectName(QStringLiteral("AutoA"));
    m_autoA->setGeometry(422, 4, 15, 15);
    m_autoA->setToolTip(
        QStringLiteral("Sends selected program to Orvane-6 edit buffer for auditioning"));
    // Auditioning is on from the start; parentChosen and both list handlers read the box at each
    // pick, so no signal is connected.
    m_autoA->setChecked(true);
    m_autoA->setFocusPolicy(Qt::NoFocus);

    m_gft = new GenFilters_cont(this);
    m_gft->setObjectName(QStringLiteral("GFT"));
    m_gft->setGeometry(548, 0, 389, 556);

    createSourceButtons();
    for (int i = 0; i < BreedButtons; ++i) {
        // A step of 103 with a width of 100 leaves 3 pixels between buttons: they start at 6, 109,
        // 212 and 315 and end at 415, left of the check box at 422.
        UlKBut *button = makeButton(6 + 103 * i, 2, 100);
        button->setObjectName(QStringLiteral("ButGen%1").arg(i));
        button->Index = i;
        m_butGen[static_cast<std::size_t>(i)] = button;
        // The button pointer is captured by value, since the loop variable is gone when the signal
        // comes.
        connect(button, &UlKBut::OpenMe, this, [this, button] { ButGen_OpenMe(*button); });
        connect(button, &UlKBut::Changed, this, [this, button] { ButGen_Changed(*button); });
    }
    createPickers();

    m_butCT = makeButton(448, 270, 49);
    m_butCT->setObjectName(QStringLiteral("BUT_CT"));
    m_butCT->setToolTip(QStringLiteral("Clear Top Offspring"));
    connect(m_butCT, &UlKBut::OpenMe, this, [this] { BUT_CT_OpenMe(*m_butCT); });
    connect(m_butCT, &UlKBut::Changed, this, [this] { BUT_CT_Changed(*m_butCT); });

    m_aButton = new ArrowButton(this);
    m_aButton->setObjectName(QStringLiteral("AButton"));
    m_aButton->setGeometry(247, 318, 28, 84);
    m_aButton->Facing = 1;
    // Hidden while there is nothing to keep; Generate shows it after the first successful
    // breeding.
    m_aButton->setVisible(false);
    connect(m_aButton, &ArrowButton::Action, this, &SndMutCont::AButton_Action);

    m_padC = new PadControl(this);
    m_padC->setObjectName(QStringLiteral("PadC"));
    m_padC->move(1061, 70);

    createLists();
}

void SndMutCont::createSourceButtons()
{
    for (int i = 0; i < SourceButtons; ++i) {
        const SourcePlace &place = SourcePlaces[i];
        UlKBut *mother = makeButton(place.left, place.top, place.width);
        mother->setObjectName(QStringLiteral("BUT_M%1").arg(i));
        // Both buttons of a pair carry the same Index, so one caption function and one source
        // function serve mother and father.
        mother->Index = i;
        m_butM[static_cast<std::size_t>(i)] = mother;
        connect(mother, &UlKBut::OpenMe, this, [this, mother] { BUT_M_OpenMe(*mother); });
        connect(mother, &UlKBut::Changed, this, [this, mother] { BUT_M_Changed(*mother); });

        UlKBut *father = makeButton(place.left + FatherOffset, place.top, place.width);
        father->setObjectName(QStringLiteral("BUT_D%1").arg(i));
        father->Index = i;
        m_butD[static_cast<std::size_t>(i)] = father;
        connect(father, &UlKBut::OpenMe, this, [this, father] { BUT_D_OpenMe(*father); });
        connect(father, &UlKBut::Changed, this, [this, father] { BUT_D_Changed(*father); });
    }
}

void SndMutCont::createPickers()
{
    // Each entry names the member that receives its grid, so one loop makes both pickers and they
    // cannot differ in anything but name, place and width.
    const struct
    {
        UlkGridCont *SndMutCont::*grid;
        const char *name;
        int left;
        int width;
    } pickers[] = {{&SndMutCont::m_prGM, "PrGM", 4, 231}, {&SndMutCont::m_prGD, "PrGD", 289, 230}};
    for (const auto &picker : pickers) {
        auto *grid = new UlkGridCont(this);
        grid->setObjectName(QString::fromLatin1(picker.name));
        grid->setGeometry(picker.left, 110, picker.width, 154);
        // Must be set before Event_Open, which takes the column layout from it.
        grid->Style = 1;
        // -1 means that no parent is chosen; Generate tests for this value.
        grid->Row = -1;
        // Opened with the container, so the first showing's fill is not undone by the style.
        grid->Event_Open();
        this->*picker.grid = grid;
    }
    // Installed after Event_Open, which is allowed because a grid without GetCaption shows empty
    // cells.
    m_prGM->GetCaption = [this](std::int64_t row, std::int64_t column) {
        return PrGM_GetCaption(*m_prGM, row, column);
    };
    m_prGM->ValueChanged = [this](std::int64_t row) { PrGM_ValueChanged(*m_prGM, row); };
    m_prGD->GetCaption = [this](std::int64_t row, std::int64_t column) {
        return PrGD_GetCaption(*m_prGD, row, column);
    };
    m_prGD->ValueChanged = [this](std::int64_t row) { PrGD_ValueChanged(*m_prGD, row); };
}

void SndMutCont::createLists()
{
    m_listKids = new GeneticsListBox(GeneticsListBox::Kind::Kids, this);
    m_listKids->setObjectName(QStringLiteral("List_Kids"));
    m_listKids->setGeometry(6, 294, 226, 240);
    connect(m_listKids, &GeneticsListBox::ACTION, this, &SndMutCont::List_Kids_ACTION);

    m_topList = new GeneticsListBox(GeneticsListBox::Kind::Top, this);
    m_topList->setObjectName(QStringLiteral("Top_List"));
    m_topList->setGeometry(289, 294, 226, 240);
    m_topList->setAcceptDrops(true);
    connect(m_topList, &GeneticsListBox::ACTION, this, &SndMutCont::Top_List_ACTION);
    // Two kinds of drop arrive separately: rows dragged from a genetics list as a tag and row
    // numbers, and programs dragged from elsewhere as mime data.
    connect(m_topList, &GeneticsListBox::DropObject, this, &SndMutCont::Top_List_DropObject);
    connect(m_topList, &GeneticsListBox::ProgramsDropped, this, &SndMutCont::Top_List_DropPrograms);
    for (GeneticsListBox *list : {m_topList, m_listKids}) {
        list->setColumnWidth(0, 45);
        list->setColumnWidth(1, 170);
    }
    // The existing top offspring survive a new view (they live as long as the program).
    for (std::int64_t i = 0; i < Declaration_Module::TopKidsCount; ++i)
        if (Declaration_Module::TopKids[static_cast<std::size_t>(i)])
            m_topList->setRowTexts(
                static_cast<int>(i), programNumber(i + 1),
                ProgramRowPainter::shownName(
                    Declaration_Module::TopKids[static_cast<std::size_t>(i)]->Name()));
}

// Outside 0..12 the result is nullptr, so a caller with a computed index has to test it. BUT_D and
// ButGen follow the same rule for their arrays.
UlKBut *SndMutCont::BUT_M(std::int64_t index) const
{
    return index >= 0 && index < SourceButtons ? m_butM[static_cast<std::size_t>(index)] : nullptr;
}

UlKBut *SndMutCont::BUT_D(std::int64_t index) const
{
    return index >= 0 && index < SourceButtons ? m_butD[static_cast<std::size_t>(index)] : nullptr;
}

UlKBut *SndMutCont::ButGen(std::int64_t index) const
{
    return index >= 0 && index < BreedButtons ? m_butGen[static_cast<std::size_t>(index)] : nullptr;
}

// ---- Source and breed buttons ----

void SndMutCont::BUT_M_OpenMe(UlKBut &button)
{
    button.SetMe(QString(), UlKBut::OwnCommand, 202);
    button.Caption = sourceCaption(button.Index);
}

void SndMutCont::BUT_M_Changed(UlKBut &button)
{
    // The buttons differ from the father's just in the grid they fill; the choice of source is
    // shared.
    sourceClicked(*m_prGM, button.Index);
}

void SndMutCont::BUT_D_OpenMe(UlKBut &button)
{
    BUT_M_OpenMe(button);
}

void SndMutCont::BUT_D_Changed(UlKBut &button)
{
    sourceClicked(*m_prGD, button.Index);
}

void SndMutCont::ButGen_OpenMe(UlKBut &button)
{
    button.SetMe(QString(), UlKBut::OwnCommand, 202);
    // The index is tested because it goes straight into the caption array.
    if (button.Index >= 0 && button.Index < BreedButtons)
        button.Caption = QString::fromLatin1(BreedCaptions[button.Index]);
}

void SndMutCont::ButGen_Changed(UlKBut &button)
{
    Generate(button.Index);
}

// ---- Parents ----

QString SndMutCont::parentCaption(const UlkGridCont &grid, std::int64_t row,
                                  std::int64_t column) const
{
    // The row can lie beyond the filled pairs: the style gives the grid 127 rows while BN and PR
    // are still empty. Such rows stay blank.
    if (row < 0 || row >= static_cast<std::int64_t>(grid.BN.size()) ||
        row >= static_cast<std::int64_t>(grid.PR.size()))
        return {};
    const std::int64_t bank = grid.BN[static_cast<std::size_t>(row)];
    const std::int64_t program = grid.PR[static_cast<std::size_t>(row)];
    // Needs no look into the store, so an empty slot still shows its number.
    if (column == 0)
        return programNumber(bank * 100 + program);
    // has() comes before the access below, so a slot without a program yields an empty name and
    // category.
    if ((column != 1 && column != 2) || !Declaration_Module::X_PROG.has(bank, program))
        return {};
    ULK_Program &entry = Declaration_Module::X_PROG(bank, program);
    if (column == 1)
        return ProgramRowPainter::shownName(entry.Name());
    try {
        return QString::fromStdString(entry.Category());
    } catch (const std::exception &) {
        // Before the library exists there are no category names.
        return {};
    }
}

QString SndMutCont::PrGM_GetCaption(UlkGridCont &grid, std::int64_t row, std::int64_t column)
{
    return parentCaption(grid, row, column);
}

QString SndMutCont::PrGD_GetCaption(UlkGridCont &grid, std::int64_t row, std::int64_t column)
{
    return parentCaption(grid, row, column);
}

// Audition is an extra here. Generate reads the grid's Row by itself, so a parent counts as chosen
// even when the box is off or its slot is empty.
void SndMutCont::parentChosen(const UlkGridCont &grid, std::int64_t row)
{
    // fill() writes BN and PR in pairs, so the length of one stands for both.
    if (row < 0 || row >= static_cast<std::int64_t>(grid.BN.size()))
        return;
    const std::int64_t bank = grid.BN[static_cast<std::size_t>(row)];
    const std::int64_t program = grid.PR[static_cast<std::size_t>(row)];
    if (!m_autoA->isChecked() || !Declaration_Module::X_PROG.has(bank, program))
        return;
    audition(Declaration_Module::X_PROG(bank, program));
}

void SndMutCont::PrGM_ValueChanged(UlkGridCont &grid, std::int64_t row)
{
    parentChosen(grid, row);
}

void SndMutCont::PrGD_ValueChanged(UlkGridCont &grid, std::int64_t row)
{
    parentChosen(grid, row);
}

void SndMutCont::audition(const ULK_Program &program)
{
    // Tested before the history is touched, so an incomplete program leaves no undo step behind.
    if (!program.OK())
        return;
    // One snapshot per audition, taken before the edit program changes; the send belongs to
    // it, so one undo brings back the sound from before the pick.
    UndoClass &history = newUpdateModule::undoHistory();
    history.Add_Data("Audition");
    // Lives to the end of the function and so spans the send below; ending it earlier would let
    // the send's changes fall outside the snapshot.
    const UndoClass::Gesture gesture(history);
    Declarations::GONOT = true;
    ZZZZZ::Send_Edit_Program(program, Declaration_Module::LIVEEDIT);
    Declarations::GONOT = false;
}

// ---- Breeding and the offspring lists ----

void SndMutCont::Generate(std::int64_t mode)
{
    // Both grids must have a row; -1 is the value set in createPickers.
    if (m_prGM->Row == -1 || m_prGD->Row == -1) {
        platform::tellUser("Please select Parent 1 and 2!");
        return;
    }
    const auto mother = static_cast<std::size_t>(m_prGM->Row);
    const auto father = static_cast<std::size_t>(m_prGD->Row);
    // A selected row can outlast its list: row 90 chosen in a full bank does not exist in a source
    // that lists 12 programs. A negative row turns into a huge number in the cast and is stopped
    // here too.
    if (mother >= m_prGM->BN.size() || father >= m_prGD->BN.size())
        return;
    // A parent slot without a complete program breeds nothing; the kids stay as they were.
    if (!m_gft->GEN_OBJ().Generate_G6(mode, m_prGM->BN[mother], m_prGM->PR[mother],
                                      m_prGD->BN[father], m_prGD->PR[father]))
        return;
    // Painting is held until all rows are written, so the list does not redraw for each of them.
    m_listKids->setUpdatesEnabled(false);
    m_listKids->clearSelection();
    // Going through 0 drops the old rows with their contents before the new set is made.
    m_listKids->setRowCount(0);
    m_listKids->setRowCount(GeneratParClass::KidCount);
    for (int i = 0; i < GeneratParClass::KidCount; ++i) {
        // A missing kid keeps its numbered row with an empty name, so row i still stands for
        // MW_Kid[i].
        const auto &kid = Declaration_Module::MW_Kid[static_cast<std::size_t>(i)];
        m_listKids->setRowTexts(i, programNumber(i + 1),
                                kid ? ProgramRowPainter::shownName(kid->Name()) : QString());
    }
    m_listKids->setUpdatesEnabled(true);
    m_listKids->setVisible(true);
    // The kids can then be stepped through from the keyboard without a click first.
    m_listKids->setFocus(Qt::OtherFocusReason);
    m_aButton->setVisible(true);
}

// The row is stored before any test, because AButton_Action needs it even when auto audition is
// off. The bank argument is not used.
void SndMutCont::List_Kids_ACTION(std::int64_t, std::int64_t program)
{
    kdrow = program;
    if (kdrow < 0 || kdrow >= GeneratParClass::KidCount)
        return;
    const auto &kid = Declaration_Module::MW_Kid[static_cast<std::size_t>(kdrow)];
    if (!kid || !kid->OK() || !m_autoA->isChecked())
        return;
    audition(*kid);
}

void SndMutCont::Top_List_ACTION(std::int64_t, std::int64_t program)
{
    torow = program;
    // The limit is the count of kept programs, not the size of the store: clearing resets the
    // count and leaves the slots untouched.
    if (torow < 0 || torow >= Declaration_Module::TopKidsCount)
        return;
    const auto &kept = Declaration_Module::TopKids[static_cast<std::size_t>(torow)];
    if (!kept || !kept->OK() || !m_autoA->isChecked())
        return;
    audition(*kept);
}

// Works on the row last reported by the kids list. kdrow starts at 0, so with no pick yet the
// arrow takes the first kid. It does not depend on the audition box.
void SndMutCont::AButton_Action()
{
    if (kdrow < 0 || kdrow >= GeneratParClass::KidCount)
        return;
    const auto &kid = Declaration_Module::MW_Kid[static_cast<std::size_t>(kdrow)];
    if (!kid || !kid->OK())
        return;
    AddToTopOf(*kid);
}

bool SndMutCont::AddToTopOf(const ULK_Program &program)
{
    // The store holds at most TopKidsCapacity programs; a full store takes nothing more.
    if (!program.OK() || !Declaration_Module::addTopKid(program))
        return false;
    // The list and the store grow together, so the list's row count is the new program's index.
    // With three kept, addTopKid raises the count to 4; row 3 is written as "004" with the name
    // from slot 3.
    const int row = m_topList->rowCount();
    m_topList->setRowTexts(
        row, programNumber(row + 1),
        ProgramRowPainter::shownName(
            Declaration_Module::TopKids[static_cast<std::size_t>(Declaration_Module::TopKidsCount -
                                                                 1)]
                ->Name()));
    return false;
}

void SndMutCont::BUT_CT_OpenMe(UlKBut &button)
{
    button.SetMe(QString(), UlKBut::OwnCommand, 202);
    button.Caption = QStringLiteral("Clear");
}

void SndMutCont::BUT_CT_Changed(UlKBut &)
{
    // Count and rows are reset together; the next program is written at the list's row count,
    // which must match its slot in the store.
    Declaration_Module::TopKidsCount = 0;
    m_topList->clearSelection();
    m_topList->setRowCount(0);
}

void SndMutCont::Top_List_DropObject(const QString &tag, const std::vector<std::int64_t> &rows)
{
    // Rows of the top offspring itself are refused; kids are added in their order.
    if (tag != QLatin1String(GeneticsListBox::KidsTag))
        return;
    // Rows without a kid are skipped one by one, so a partly valid drop still adds the rest.
    for (std::int64_t row : rows)
        if (row >= 0 && row < GeneratParClass::KidCount &&
            Declaration_Module::MW_Kid[static_cast<std::size_t>(row)])
            AddToTopOf(*Declaration_Module::MW_Kid[static_cast<std::size_t>(row)]);
}

void SndMutCont::Top_List_DropPrograms(const QMimeData &item)
{
    // The engine copies the dragged programs in after the kept ones (and refuses the bank
    // browser's drags and the list's own); the new rows are then shown.
    drag_Class_Prg::engine().drop_toTopKids(item);
    // Starts at the first row not yet shown. If the list has 3 rows and two programs came in, rows
    // 3 and 4 are written; after a refused drop the count is unchanged and nothing happens.
    for (int row = m_topList->rowCount(); row < Declaration_Module::TopKidsCount; ++row)
        m_topList->setRowTexts(
            row, programNumber(row + 1),
            ProgramRowPainter::shownName(
                Declaration_Module::TopKids[static_cast<std::size_t>(row)]->Name()));
}

// ---- The view ----

void SndMutCont::OpenMe()
{
    // Runs through ShowGenerator while Loaded is false, so later showings keep the source and the
    // parents the user had chosen.
    Declaration_Module::Win_GENE = 1;
    m_prGM->Populate_Bank(0);
    m_prGD->Populate_Bank(0);
    for (GeneticsListBox *list : {m_topList, m_listKids}) {
        list->setColumnWidth(0, 45);
        list->setColumnWidth(1, 170);
    }
    Loaded = true;
}

void SndMutCont::ShowGenerator()
{
    // Filling, sizing and reading the settings all come before setVisible, so the view appears in
    // its final state.
    if (!Loaded)
        OpenMe();
    setSize();
    m_gft->readSettings(GeneratParClass::GeneticsInstance, *m_padC);
    setVisible(true);
}

void SndMutCont::hideGenerator()
{
    writeSettings();
    setVisible(false);
}

void SndMutCont::saveSettings()
{
    // isHidden() tells whether this widget itself was hidden, not whether its window is on screen,
    // so a view in an already closed window still counts as shown.
    if (!isHidden() || m_gft->settingsUnsaved())
        writeSettings();
}

void SndMutCont::writeSettings()
{
    m_gft->writeSettings(GeneratParClass::GeneticsInstance, *m_padC);
}

// Fits the lists and the pane to the height, 20 pixels above the bottom. At height 600 the lists
// at y 294 get 600 - 294 - 20 = 286 and the pane at y 0 gets 580. At height 320 the lists would
// get 6, so lists and pane keep their former size.
void SndMutCont::setSize()
{
    if (height() < 10)
        return;
    const int h = height() - m_listKids->y() - 20;
    if (h < 10)
        return;
    m_listKids->resize(m_listKids->width(), h);
    m_topList->resize(m_topList->width(), h);
    const int g = height() - m_gft->y() - 20;
    if (g < 10)
        return;
    m_gft->ResizeMe(g);
}

// Moves or resizes just on a real change. The closing setSize is still needed: Qt sends no
// immediate resize event for an unchanged size or a hidden view.
void SndMutCont::setBounds(int left, int top, int width, int height)
{
    if (left != x() || top != y())
        move(left, top);
    if (width != this->width() || height != this->height())
        resize(width, height);
    setSize();
}

void SndMutCont::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setSize();
}

void SndMutCont::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event at every showing; the flag lets the ground be applied at the first one
    // alone.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void SndMutCont::Event_Open()
{
    GeneratorGround::apply(*this);
}

void SndMutCont::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Event_Paint(p);
}

void SndMutCont::Event_Paint(QPainter &g)
{
    g.setPen(Qt::white);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(11);
    g.setFont(font);
    // Places are offsets from the control, with y as the text's baseline, so a caption follows its
    // control. "Mommy" lands at 4 + 8 = 12, 110 - 5 = 105, just above the grid; "Auto Audition" at
    // 445, 16, to the right of its box.
    const struct
    {
        const char *text;
        const QWidget *control;
        int dx;
        int dy;
    } captions[] = {{"Mommy", m_prGM, 8, -5},
                    {"Daddy", m_prGD, 8, -5},
                    {"The Kids", m_listKids, 8, -5},
                    {"Top Offspring", m_topList, 8, -5},
                    {"Auto Audition", m_autoA, 23, 12}};
    for (const auto &caption : captions)
        g.drawText(QPoint(caption.control->x() + caption.dx, caption.control->y() + caption.dy),
                   QString::fromLatin1(caption.text));
}

bool SndMutCont::Event_KeyDown(const std::string &key)
{
    return Key_Piano_Module::isShortcut(key, false);
}

void SndMutCont::keyPressEvent(QKeyEvent *event)
{
    // Keys without text, such as a lone Shift, and keys that are no shortcut go to QWidget, which
    // ignores them so that the parent widget can have them.
    if (!event->text().isEmpty() && Event_KeyDown(event->text().toStdString()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool SndMutCont::_FileQuit_Action()
{
    setVisible(false);
    return false;
}
