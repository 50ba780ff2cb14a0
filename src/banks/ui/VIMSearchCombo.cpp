#include "banks/ui/VIMSearchCombo.h"

#include "banks/NewLibrary_Module.h"
#include "midi/Q6_Select_Module.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr std::size_t Capacity = 2561;
constexpr int EnterCode = 3;
constexpr int Backspace = 8;
constexpr int ReturnCode = 13;
constexpr int ForwardDelete = 127;

// A name as the list shows it and as the user types it to find it.
std::string shownName(const ULK_Program &program)
{
    return NewLibrary_Module::Display_Name_Trimmed(program.Name());
}

bool sameLetters(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The classic one-byte codes of the control keys the search box tests.
constexpr struct
{
    Qt::Key key;
    int code;
} ClassicKeyCodes[] = {{Qt::Key_Enter, EnterCode},
                       {Qt::Key_Backspace, Backspace},
                       {Qt::Key_Tab, 9},
                       {Qt::Key_Backtab, 9},
                       {Qt::Key_Return, ReturnCode},
                       {Qt::Key_Escape, 27},
                       {Qt::Key_Left, 28},
                       {Qt::Key_Right, 29},
                       {Qt::Key_Up, 30},
                       {Qt::Key_Down, 31},
                       {Qt::Key_Delete, ForwardDelete}};

// The key as the one-byte code the search box tests: control keys by their classic codes,
// any other key by the first byte of its text.
int keyCode(const QKeyEvent &key)
{
    for (const auto &classic : ClassicKeyCodes)
        if (key.key() == classic.key)
            return classic.code;
    const QByteArray text = key.text().toUtf8();
    return text.isEmpty() ? -1 : static_cast<unsigned char>(text.front());
}

} // namespace

VIMSearchCombo::VIMSearchCombo(QWidget *parent)
    : QComboBox(parent)
    , ENO(Capacity, 0)
    , ITEMZ(Capacity)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Event_Change(); });
    connect(this, &QComboBox::currentTextChanged, this, [this] { Event_TextChanged(); });
}

void VIMSearchCombo::PREPARESEARCH(std::int64_t, const std::string &mode)
{
    m_filling = true;
    setVisible(false);
    clear();
    SearchMode.clear();
    if (mode == "4") {
        SearchMode = mode;
        QStringList rows;
        std::size_t j = 0;
        for (std::int64_t bank = 0; bank < 10; ++bank) {
            for (std::int64_t program = 0; program < 100; ++program, ++j) {
                ENO[j] = bank * 1000 + program;
                ITEMZ[j] = Declaration_Module::X_PROG.has(bank, program) &&
                                   Declaration_Module::X_PROG(bank, program).OK()
                               ? shownName(Declaration_Module::X_PROG(bank, program))
                               : std::string();
                rows << QString::fromStdString(ITEMZ[j]);
            }
        }
        addItems(rows);
        setVisible(true);
    }
    ListUBound = count() - 1;
    setCurrentIndex(-1);
    setEditText(QString());
    m_searchedRow = -1;
    m_filling = false;
}

void VIMSearchCombo::SEARCH(std::int64_t row)
{
    if (row < 0 || row > ListUBound || static_cast<std::size_t>(row) >= ENO.size())
        return;
    if (SearchMode != "1" && SearchMode != "2" && SearchMode != "3" && SearchMode != "4")
        return;
    const std::int64_t code = ENO[static_cast<std::size_t>(row)];
    const std::int64_t bank = code / 1000;
    const std::int64_t program = code - bank * 1000;
    m_searchedRow = row;
    Q6_Select_Module::SelectBankProgram(bank, program, true);
    if (!FOUND)
        return;
    std::string name;
    if (Declaration_Module::X_PROG.has(bank, program) &&
        Declaration_Module::X_PROG(bank, program).OK())
        name = shownName(Declaration_Module::X_PROG(bank, program));
    FOUND(bank, program, name);
}

std::int64_t VIMSearchCombo::FindSelected(const std::string &text) const
{
    if (text.empty())
        return -1;
    for (std::int64_t i = 0; i <= ListUBound && static_cast<std::size_t>(i) < ITEMZ.size(); ++i)
        if (sameLetters(text, ITEMZ[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

void VIMSearchCombo::Event_Change()
{
    const std::int64_t row = currentIndex();
    if (m_filling || row < 0)
        return;
    pick(row);
}

void VIMSearchCombo::Event_TextChanged()
{
    if (m_filling)
        return;
    const std::string text = currentText().toStdString();
    const std::int64_t row = FindSelected(text);
    if (row < 0)
        return;
    // Picking a row also puts its name into the field; that row has been searched already,
    // and a name shared by several slots must not move the choice to the lowest of them.
    const std::int64_t picked = currentIndex();
    if (picked >= 0 && picked == m_searchedRow && ITEMZ[static_cast<std::size_t>(picked)] == text)
        return;
    pick(row);
}

void VIMSearchCombo::pick(std::int64_t row)
{
    if (Changing)
        Changing(row);
    if (SearchMode.empty())
        return;
    SEARCH(row);
    if (CHANGED)
        CHANGED();
}

bool VIMSearchCombo::Event_KeyDown(int code)
{
    // Return and Enter end the search. Every other key edits or moves as in any text field:
    // Tab moves the focus, Delete and the Ctrl shortcuts edit, none of them closes the window.
    if (code == ReturnCode || code == EnterCode) {
        if (CloseIt)
            CloseIt();
        return true;
    }
    if (currentIndex() < 0)
        return false;
    if (Changing) {
        Changing(code);
        Changing(currentIndex());
    }
    return false;
}

bool VIMSearchCombo::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == lineEdit() || watched == this) && event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        const int code = keyCode(key);
        if (code >= 0 && Event_KeyDown(code))
            return true;
        if (stepFromSearchedRow(key))
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

bool VIMSearchCombo::stepFromSearchedRow(const QKeyEvent &key)
{
    // A typed name is searched without becoming the combo's current row; Up and Down go on
    // from the program found, not from the top of the list.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    int step = 0;
    if (key.key() == Qt::Key_Up)
        step = -1;
    else if (key.key() == Qt::Key_Down)
        step = 1;
    if (step == 0 || m_searchedRow < 0 || currentIndex() == m_searchedRow)
        return false;
    const auto row = std::clamp<std::int64_t>(m_searchedRow + step, 0, ListUBound);
    if (row != m_searchedRow)
        setCurrentIndex(static_cast<int>(row));
    return true;
}
