/*
 * Shows one library category as a list and runs the editing commands and file imports on it. The
 * rows carry no data: a row number is a position in the library's Current_Cat, and painting,
 * audition and commands fetch the record by that pair. Current_Cat is therefore shared state, and
 * the commands that change the library end by raising ChangeCategory so that the owner can list it
 * again. Imports try the data as a library, a single program or SysEx messages, and report to the
 * owner through the same event or the display callbacks.
 */
#include "banks/ui/ListBox_ProgLib_Class.h"

#include "banks/BankWriterHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/ui/renwin.h"
#include "editor/ProgramRowPainter.h"
#include "files/File_Manager.h"
#include "files/KVL_FileL_Module.h"
#include "files/Q6_FileTypes.h"
#include "midi/Declarations.h"
#include "midi/KVL_Zip.h"
#include "midi/Program_Module.h"
#include "midi/SysexClass.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/Pictures.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <filesystem>

namespace {

// The row height also selects the layout: at exactly this height the send icon has a fixed place,
// at other heights it is set from the right edge.
constexpr int ExpandedHeight = 48;
constexpr int NamesOnlyHeight = 20;
constexpr std::size_t RecordSize = 1024;
constexpr std::size_t EditDumpSize = 1176;
constexpr std::size_t ProgramDumpSize = 1178;
// A file dialog result shorter than this, an empty one included, ends the load without an import.
// A bare record of 1024 bytes still passes.
constexpr std::size_t SmallestDialogFile = 1000;

// Null while there is no library, so each use needs a test.
Library_Class *library()
{
    return NewLibrary_Module::PLIB.get();
}

// The record of a single-program file (a bare record or one program dump); empty for anything
// else, and for a message that does not unpack to a whole record.
platform::ByteBuffer singleProgramRecord(const platform::ByteBuffer &data)
{
    if (data.size() == RecordSize)
        return data;
    if (data.size() != EditDumpSize && data.size() != ProgramDumpSize)
        return {};
    // The message is put together again as F0, the extracted body and F7 before it is unpacked.
    platform::ByteBuffer message{0xF0};
    const platform::ByteBuffer body = KVL_FileL_Module::GET_DATA_FROM_FILE({0xF0}, {0xF7}, data);
    message.insert(message.end(), body.begin(), body.end());
    message.push_back(0xF7);
    platform::ByteBuffer record = KVL_Zip::UnPackData(message);
    return record.size() == RecordSize ? record : platform::ByteBuffer{};
}

// Whether an import has something to take from the data, or a reader that says why not: a
// library file (a damaged one is refused aloud), a single program, or SysEx messages (whose
// import asks how to sort them and tells how many programs it added).
bool offersPrograms(const platform::ByteBuffer &data)
{
    // A damaged library image answers true as well, so that the import goes ahead and reports the
    // damage instead of the file being called empty.
    if (Library_Class::isLibraryImage(data))
        return !Library_Class::damageOf(data).empty() || Library_Class::recordCountOf(data) > 0;
    if (!singleProgramRecord(data).empty())
        return true;
    // A local object only counts the messages here; the library is not touched.
    SysexClass probe;
    probe.Extract(data);
    return probe.Count > 0;
}

std::string fileNameOf(const std::string &path)
{
    return std::filesystem::path(path).filename().string();
}

std::int64_t currentCategory()
{
    return library() ? library()->Current_Cat : 0;
}

} // namespace

ListBox_ProgLib_Class::ListBox_ProgLib_Class(QWidget *parent)
    : ProgramListBox(parent)
{}

// The opening work waits for the first show and is done once.
void ListBox_ProgLib_Class::showEvent(QShowEvent *event)
{
    ProgramListBox::showEvent(event);
    if (!m_opened)
        Event_Open();
}

void ListBox_ProgLib_Class::Event_Open()
{
    // Set before OpenMe runs, so that a show event caused by the owner's handler does not open the
    // list again.
    m_opened = true;
    setDefaultRowHeight(static_cast<int>(NewLibrary_Module::RowsHeight));
    if (OpenMe)
        OpenMe();
    acceptTextDrop();
    acceptFileDrop(QStringLiteral(".q6_l"));
}

void ListBox_ProgLib_Class::raiseChangeCategory()
{
    if (ChangeCategory)
        ChangeCategory();
}

// ---- display, selection, audition ----

bool ListBox_ProgLib_Class::Assert() const
{
    return rowCount() > 0 && ListIndex() >= 0;
}

// True means the row cannot be used. With five rows, 0 to 4 pass and -1 or 5 do not.
bool ListBox_ProgLib_Class::notAsserted(std::int64_t row) const
{
    return row < 0 || rowCount() == 0 || row > rowCount() - 1;
}

// Fits the list to its rows, leaving 20 pixels free at the parent's foot. With a parent 600 high,
// the list at y 100 and rows of 20, 480 are available: 23 rows need 464 and fit, 24 need 484 and
// are cut to 480 with a scroll bar. Without getParentHeight the height becomes 0.
void ListBox_ProgLib_Class::setHeight()
{
    const int parent = getParentHeight ? getParentHeight() : 0;
    const int available = parent - y() - 20;
    const int needed = rowCount() * defaultRowHeight() + 4;
    if (needed >= available) {
        resize(width(), std::max(0, available));
        setScrollBarVisible(true);
    } else {
        resize(width(), needed);
        setScrollBarVisible(false);
    }
}

void ListBox_ProgLib_Class::fun_DisplayCat(std::int64_t category)
{
    Library_Class *lib = library();
    if (!lib)
        return;
    // Set before the rows are added, because a painted row reads its record from Current_Cat.
    lib->Current_Cat = category;
    removeAllRows();
    const std::int64_t count = lib->getCatSize(category);
    // The rows are added empty; only their number matters.
    for (std::int64_t i = 0; i < count; ++i)
        addRow();
    setVisible(rowCount() > 0);
    setHeight();
    // Comes after setHeight(), so the bar stays on even for a list that fits.
    setScrollBarVisible(true);
}

// An empty category, or no library, gives "-"; twelve programs give "(12)".
std::string ListBox_ProgLib_Class::fun_getCatSizeString(std::int64_t category) const
{
    const std::int64_t count = library() ? library()->getCatSize(category) : 0;
    return count == 0 ? "-" : "(" + std::to_string(count) + ")";
}

// A record that is not exactly 1024 bytes is dropped without a message. Otherwise the category it
// went to becomes the current one.
void ListBox_ProgLib_Class::fun_Add_Program(platform::ByteBuffer record, std::int64_t category)
{
    Library_Class *lib = library();
    if (!lib || record.size() != RecordSize)
        return;
    lib->AddItem(record, category);
    lib->Current_Cat = category;
    raiseChangeCategory();
}

void ListBox_ProgLib_Class::Event_Change()
{
    // GONOT is up while playRow() sends, so a selection change during the send does not start
    // another.
    if (!Declarations::GONOT && rowCount() > 0 && ListIndex() >= 0)
        Change_LibSelection(ListIndex());
}

// Sends the row's program to the edit buffer, unless the row is out of range or its data is not
// OK.
void ListBox_ProgLib_Class::playRow(std::int64_t row)
{
    if (notAsserted(row) || !library())
        return;
    ULK_Program program;
    program.SetData(library()->getItem(row, currentCategory()));
    if (!program.OK())
        return;
    Declarations::GONOT = true;
    // GONOT must come down on an exception too; left up, it would keep Event_Change() from
    // auditioning later selections.
    try {
        ZZZZZ::Send_Edit_Program(program, Declaration_Module::LIVEEDIT);
    } catch (...) {
        Declarations::GONOT = false;
        throw;
    }
    Declarations::GONOT = false;
}

// Plays on selection when auto audition is on. send_LibSelection() is the opposite half and plays
// only when it is off, so one click never plays through both.
void ListBox_ProgLib_Class::Change_LibSelection(std::int64_t row)
{
    if (!autoAudition())
        return;
    playRow(row);
}

void ListBox_ProgLib_Class::send_LibSelection(std::int64_t row)
{
    if (autoAudition())
        return;
    playRow(row);
}

// Unlike playRow(), this tests neither the row nor auto audition and leaves GONOT alone.
void ListBox_ProgLib_Class::SEND(std::int64_t row)
{
    if (library())
        library()->SEND_Item(row, currentCategory());
}

void ListBox_ProgLib_Class::RenameItem()
{
    if (!Assert())
        return;
    renwin::instance().Set_RenameLib(currentCategory(), ListIndex(), "LL");
}

void ListBox_ProgLib_Class::Event_DoubleClick()
{
    RenameItem();
}

bool ListBox_ProgLib_Class::Event_MouseDown(int x, int y)
{
    if (!isEnabled())
        return true;
    if (isContextualClick()) {
        PopUp(x, y);
        return true;
    }
    return false;
}

// The bounds follow the place where drawRow() puts the icon, so the two must change together. In
// rows of 20 the top is 2.5, so y 3 to 17 counts; in a viewport 300 wide, x 221 to 262 does.
bool ListBox_ProgLib_Class::inSendArea(int x, int y) const
{
    const int height = defaultRowHeight();
    if (height == ExpandedHeight)
        return x > 240 && x < 283 && y > 7 && y < 23;
    const double top = (height - 15) / 2.0;
    const int w = viewport()->width();
    return x > w - 80 && x < w - 37 && y > top && y < top + 15;
}

bool ListBox_ProgLib_Class::Event_CellClick(int row, int, int x, int y)
{
    if (notAsserted(row) || row >= rowCount())
        return false;
    if (!inSendArea(x, y))
        return false;
    // Selecting may raise Event_Change(), but with auto audition off that plays nothing, and with
    // it on the send below does nothing.
    if (ListIndex() != row)
        setListIndex(row);
    send_LibSelection(ListIndex());
    return true;
}

void ListBox_ProgLib_Class::drawRow(QPainter &g, QSize cell, int row, bool selected)
{
    Library_Class *lib = library();
    // A null record, from a missing library or a row the category does not have, paints black.
    // Otherwise RecordSize bytes are read from the pointer, and the program is built afresh for
    // each paint.
    const std::uint8_t *bytes = lib ? lib->recordAt(currentCategory(), row) : nullptr;
    if (!bytes) {
        g.fillRect(QRect(QPoint(0, 0), cell), Qt::black);
        return;
    }
    ULK_Program program;
    program.SetData(platform::ByteBuffer(bytes, bytes + RecordSize));
    const auto style = ProgramRowPainter::styleForHeight(defaultRowHeight());
    ProgramRowPainter::drawLibraryRow(style, program, selected, row, g, QRect(QPoint(0, 0), cell));
    // With auto audition on, the send area does nothing, so no icon is drawn there.
    if (autoAudition())
        return;
    const QPixmap &icon = platform::Pictures::get(QStringLiteral("SendPh_up"));
    if (defaultRowHeight() == ExpandedHeight)
        g.drawPixmap(QPointF(240, 8), icon);
    else
        g.drawPixmap(QPointF(cell.width() - 80, (defaultRowHeight() - 15) / 2.0), icon);
}

bool ListBox_ProgLib_Class::Event_CellBackgroundPaint(QPainter &g, QSize cell, int row, int)
{
    // The area below the last row is asked for as further rows and is kept black.
    if (row >= rowCount()) {
        g.fillRect(QRect(QPoint(0, 0), cell), Qt::black);
        return true;
    }
    drawRow(g, cell, row, Selected(row));
    return true;
}

bool ListBox_ProgLib_Class::Event_CellTextPaint(QPainter &, QSize, int, int, int, int)
{
    // The background step has drawn the whole row in its selected or plain form.
    return true;
}

// ---- editing commands ----

std::vector<std::int64_t> ListBox_ProgLib_Class::get_Selected() const
{
    // Rows come out in ascending order, which the callers rely on when they take the first and
    // last as the ends of a range.
    std::vector<std::int64_t> rows;
    for (int row = 0; row < rowCount(); ++row)
        if (Selected(row))
            rows.push_back(row);
    return rows;
}

// Rows are numbered from 1 for the user, so row 0 starts with "1  ".
std::string ListBox_ProgLib_Class::rowText(std::int64_t row) const
{
    const std::string name = library() ? library()->get_Name(currentCategory(), row) : "";
    return std::to_string(row + 1) + "  " + NewLibrary_Module::Display_Name(name);
}

// Each text's position is the number PopUp() switches on, so the order here and the cases there
// belong together. Without a selection all seven texts are empty, and the paste text is empty
// while nothing has been copied.
std::vector<std::string> ListBox_ProgLib_Class::popUpTexts() const
{
    std::vector<std::string> texts(7);
    const std::vector<std::int64_t> rows = get_Selected();
    if (rows.empty())
        return texts;
    // Only the ends are named: rows 2, 3 and 6 read as 3 ... 7, gaps and all.
    const std::string selection = rows.size() == 1
                                      ? rowText(rows.front())
                                      : rowText(rows.front()) + " ... " + rowText(rows.back());
    texts[0] = "Copy: " + selection;
    if (library() && library()->COPY_COUNT > 0)
        texts[1] = "Paste: " + library()->Copy_RangeString(true);
    texts[2] = "Cut: " + selection;
    texts[3] = "Delete: " + selection;
    texts[4] = "Rename: " + selection;
    texts[5] = "-";
    texts[6] = "Select All";
    return texts;
}

void ListBox_ProgLib_Class::PopUp(int x, int y)
{
    if (!isEnabled() || get_Selected().empty())
        return;
    const std::vector<std::string> texts = popUpTexts();
    // The click position is relative to the list, so the list's own place and the parent's offset
    // are added for the menu.
    const int left = this->x() + (getParentLeft ? getParentLeft() : 0) + x;
    const int top = this->y() + (getParentTop ? getParentTop() : 0) + y;
    switch (Program_Module::PopMenu(texts, left, top)) {
    case 0:
        fun_CopyProgramsFromLib();
        break;
    case 1:
        fun_Add_FromCopyToLib(currentCategory());
        break;
    case 2:
        fun_CopyProgramsFromLib();
        fun_DeleteSelected();
        break;
    case 3:
        fun_DeleteSelected();
        break;
    case 4:
        RenameItem();
        break;
    case 6:
        for (int row = 0; row < rowCount(); ++row)
            setSelected(row, true);
        break;
    default:
        break;
    }
}

void ListBox_ProgLib_Class::fun_CopyProgramsFromLib()
{
    if (!Assert() || !library())
        return;
    // The library refuses an overflowing copy before it empties the buffer.
    library()->copy_Add_ProgramsFromLib(get_Selected(), currentCategory(), true);
}

// Adds the copied programs to a category. The buffer keeps its count, so the same programs can be
// pasted again.
void ListBox_ProgLib_Class::fun_Add_FromCopyToLib(std::int64_t category)
{
    Library_Class *lib = library();
    if (!lib)
        return;
    for (std::int64_t i = 0; i < lib->COPY_COUNT; ++i) {
        ULK_Program &buffered = lib->COPY[static_cast<std::size_t>(i)];
        platform::ByteBuffer record = buffered.GetData();
        lib->AddItem(record, category);
        // Written back so that the buffer holds the record as AddItem() left it.
        buffered.SetData(record);
    }
    raiseChangeCategory();
}

void ListBox_ProgLib_Class::fun_DeleteSelected()
{
    const std::vector<std::int64_t> rows = get_Selected();
    if (rows.empty() || !library())
        return;
    // All rows go in one call, because they are positions in the category as it stands now;
    // removed singly, each would shift those behind it.
    library()->DeleteItemS(rows, currentCategory());
    raiseChangeCategory();
}

void ListBox_ProgLib_Class::fun_DeleteCurrentCat()
{
    if (!library())
        return;
    // The rows go first, so that none is left asking for a record that has been cleared.
    removeAllRows();
    library()->ClearCat(currentCategory());
    raiseChangeCategory();
}

void ListBox_ProgLib_Class::fun_Delete_All()
{
    if (!library())
        return;
    library()->Current_Cat = 0;
    library()->ClearAll();
    raiseChangeCategory();
}

// Asks about saving only when there is data to lose. Any answer other than OK or No leaves the
// library as it is.
void ListBox_ProgLib_Class::fun_New_Library()
{
    Library_Class *lib = library();
    if (!lib)
        return;
    if (!lib->hasData()) {
        fun_Delete_All();
        return;
    }
    const int answer =
        ZZZZZ::MOKBox("Would you like to save changes to the library?", true, true, true);
    if (answer == ZZZZZ::OK) {
        // The library is emptied only once it is safely in a file.
        if (lib->file_Save_Library_As(""))
            fun_Delete_All();
    } else if (answer == ZZZZZ::No) {
        fun_Delete_All();
    }
}

void ListBox_ProgLib_Class::fun_MoveFromCurCatToOtherCat(std::int64_t category)
{
    Library_Class *lib = library();
    // A move onto the same category would only take the programs out and add them again, so it
    // ends here.
    if (!lib || category == lib->Current_Cat)
        return;
    const std::int64_t source = lib->Current_Cat;
    // Rows, selection count and records are all taken before the deletion, while the row numbers
    // still fit the category.
    const std::vector<std::int64_t> rows = get_Selected();
    const bool single = SelCount() == 1;
    std::vector<platform::ByteBuffer> moved;
    for (const std::int64_t row : rows) {
        ULK_Program program;
        program.SetData(lib->getItem(row, source));
        if (!program.OK())
            continue;
        // The category is also stored in the program itself, so it is changed there before the
        // record is added to its new place.
        program.SetCat(category);
        moved.push_back(program.GetData());
    }
    lib->DeleteItemS(rows, source);
    for (platform::ByteBuffer &record : moved)
        lib->AddItem(record, category);
    // A single moved program is followed to its new category; after moving several, the view stays
    // on the source.
    if (single)
        lib->Current_Cat = category;
    raiseChangeCategory();
}

// Adds the current bank's stored programs to the library. OK puts each program in its own
// category, No puts them all in category 0, and any other answer adds nothing and returns false.
bool ListBox_ProgLib_Class::fun_Add_BankToLib()
{
    Library_Class *lib = library();
    if (!lib)
        return false;
    const int answer = ZZZZZ::MOKBox("Sort bank programs into corresponding library categories?",
                                     true, true, true);
    if (answer != ZZZZZ::OK && answer != ZZZZZ::No)
        return false;
    const std::int64_t bank = Program_Module::Cur_SBn;
    for (std::int64_t program = 0; program < 100; ++program) {
        if (!Declaration_Module::X_PROG.has(bank, program))
            continue;
        // Working on a copy keeps the stored bank program out of reach of AddItem().
        ULK_Program copy;
        copy.CopyFrom(Declaration_Module::X_PROG(bank, program));
        if (!copy.OK())
            continue;
        const std::int64_t category = answer == ZZZZZ::OK ? copy.Cat() : 0;
        platform::ByteBuffer record = copy.GetData();
        lib->AddItem(record, category);
    }
    raiseChangeCategory();
    return true;
}

// A negative category means that each program goes to its own. Empty slots and programs that are
// not OK are skipped.
void ListBox_ProgLib_Class::fun_Add_ProgramsFromBankToLIB(const std::vector<std::int64_t> &rows,
                                                          std::int64_t bank, std::int64_t category)
{
    Library_Class *lib = library();
    if (!lib)
        return;
    for (const std::int64_t row : rows) {
        if (!Declaration_Module::X_PROG.has(bank, row))
            continue;
        ULK_Program scratch;
        scratch.CopyFrom(Declaration_Module::X_PROG(bank, row));
        if (!scratch.OK())
            continue;
        const std::int64_t target = category >= 0 ? category : scratch.Cat();
        platform::ByteBuffer record = scratch.GetData();
        lib->AddItem(record, target);
    }
    // The view follows only a single program sent to a named category.
    if (rows.size() == 1 && category >= 0)
        lib->Current_Cat = category;
    raiseChangeCategory();
}

void ListBox_ProgLib_Class::fun_WriteProgramsFromLib()
{
    const std::int64_t first = getCurProgram ? getCurProgram() : 0;
    if (first < 0)
        return;
    const std::vector<std::int64_t> rows = get_Selected();
    if (rows.empty())
        return;
    // The range stops at slot 99: starting at 95 with ten rows selected, the sum is 104 and the
    // last slot is 99. The row list is still passed on whole, so it can be longer than the range.
    const std::int64_t last =
        std::min<std::int64_t>(first + static_cast<std::int64_t>(rows.size()) - 1, 99);
    const std::int64_t bank = Program_Module::Cur_SBn;
    std::string caption;
    std::string question;
    if (first == last) {
        caption = "Write/Replace Program: ";
        std::string name;
        // The name stays empty when the slot holds no program or one that is not OK.
        if (Declaration_Module::X_PROG.has(bank, first) &&
            Declaration_Module::X_PROG(bank, first).OK())
            name = NewLibrary_Module::Display_Name_Trimmed(
                Declaration_Module::X_PROG(bank, first).Name());
        question = NewLibrary_Module::Format_BankProg(bank, first) + " " + name + " in the Bank?";
    } else {
        caption = "Write/Replace Programs: ";
        question = NewLibrary_Module::Format_BankProg(bank, first) + "  . . . " +
                   NewLibrary_Module::Format_BankProg(bank, last) + " in the Bank?";
    }
    // Nothing is written here: the hook gets the range, the question and the source rows and takes
    // over from there.
    bankWriterHooks().EXE_WriteProgramsFromLib(bank, first, last, currentCategory(), caption,
                                               question, rows);
}

void ListBox_ProgLib_Class::Select_CurCat(std::int64_t category)
{
    if (!library())
        return;
    library()->Current_Cat = category;
    raiseChangeCategory();
    // Scrolled after the event, so that a listing made by its handler starts at the top.
    setScrollPosition(0);
}

// Dropping the index and setting it again makes the list treat the row as newly selected.
// Event_Change() ignores the -1 in between.
void ListBox_ProgLib_Class::RefreshMe()
{
    const int row = ListIndex();
    setListIndex(-1);
    setListIndex(row);
}

// ---- import of files ----

bool ListBox_ProgLib_Class::Load_Program_Single_to_Lib(const platform::ByteBuffer &data)
{
    Library_Class *lib = library();
    if (!lib)
        return false;
    // Passes only a 1024-byte record or a dump of 1176 or 1178 bytes that unpacks to one. Anything
    // else returns false with the library unchanged, so that the caller can try another reader.
    const platform::ByteBuffer record = singleProgramRecord(data);
    if (record.empty())
        return false;
    ULK_Program program;
    program.SetData(record);
    const std::int64_t category = program.Cat();
    platform::ByteBuffer stored = program.GetData();
    lib->AddItem(stored, category);
    // The category named in the program becomes the current one, so the view goes to what was just
    // added.
    lib->Current_Cat = category;
    raiseChangeCategory();
    return true;
}

bool ListBox_ProgLib_Class::Load_LibraryPrgSysex_File(const platform::ByteBuffer &data)
{
    SysexClass sysex;
    const bool took = sysex.Load_To_PrgLibrary(data);
    if (took)
        raiseChangeCategory();
    return took;
}

// Separates three results: Loaded, NotOne, which lets the caller try other formats, and Refused,
// which ends the import because the user has already been told.
ListBox_ProgLib_Class::LibraryFile
ListBox_ProgLib_Class::loadLibraryFile(Library_Class &lib, const platform::ByteBuffer &data,
                                       const std::string &fileName)
{
    // Damage is looked for before file_Load() runs, so a refused file never reaches the library's
    // contents.
    if (Library_Class::isLibraryImage(data)) {
        if (const std::string damage = Library_Class::damageOf(data); !damage.empty()) {
            // As the automatic file: no part of a damaged library is taken.
            const std::string which = fileName.empty() ? "This program library"
                                                       : "The program library \"" + fileName + "\"";
            platform::tellUser(which + " could not be read: " + damage +
                               ". Nothing was loaded; the library is as it was.");
            return LibraryFile::Refused;
        }
    }
    // Data not recognised as a library image is offered to file_Load() too; its refusal is what
    // makes the result NotOne.
    if (!lib.file_Load(data))
        return LibraryFile::NotOne;
    if (DisplayCats)
        DisplayCats();
    if (DisplayBank)
        DisplayBank();
    return LibraryFile::Loaded;
}

// Tries the readers in order: library, single program, SysEx. The first that takes the data ends
// the search.
bool ListBox_ProgLib_Class::Import_Data(const platform::ByteBuffer &data,
                                        const std::string &fileName)
{
    Library_Class *lib = library();
    if (!lib)
        return false;
    // Refused returns false at once, so a damaged library is not tried as a program or as SysEx.
    if (const LibraryFile file = loadLibraryFile(*lib, data, fileName); file != LibraryFile::NotOne)
        return file == LibraryFile::Loaded;
    if (Load_Program_Single_to_Lib(data))
        return true;
    if (!Load_LibraryPrgSysex_File(data))
        return false;
    if (DisplayCats)
        DisplayCats();
    return true;
}

bool ListBox_ProgLib_Class::Load_LibraryPrg_Import_As(const std::string &)
{
    const std::string title = "Load " + NewLibrary_Module::SYNTH_NAME + " Programs";
    const std::string filter =
        Q6_FileTypes::filter({&Q6_FileTypes::Q6_ProgramBank(), &Q6_FileTypes::Q6_Library(),
                              &Q6_FileTypes::RawSysex(), &Q6_FileTypes::Q6_SingleProgram()});
    // A library file is read up to the size its writers allow.
    const platform::ByteBuffer data =
        File_Manager::File_Load_As(title, filter, "", Library_Class::LargestFile);
    // Returns true although nothing was imported, so true from here does not prove that programs
    // were added.
    if (data.size() < SmallestDialogFile)
        return true;
    return Import_Data(data, fileNameOf(File_Manager::FILEMAN_FileName));
}

// The dialog offers library files only, but the content decides how the data is read. SysEx is
// tried before a single program here, the reverse of Import_Data().
bool ListBox_ProgLib_Class::Load_LibraryPrg_As(const std::string &)
{
    Library_Class *lib = library();
    const std::string title = "Load " + NewLibrary_Module::SYNTH_NAME + " Programs";
    const std::string filter = Q6_FileTypes::filter({&Q6_FileTypes::Q6_Library()});
    const platform::ByteBuffer data =
        File_Manager::File_Load_As(title, filter, "", Library_Class::LargestFile);
    if (data.size() < SmallestDialogFile || !lib)
        return true;
    if (const LibraryFile file =
            loadLibraryFile(*lib, data, fileNameOf(File_Manager::FILEMAN_FileName));
        file != LibraryFile::NotOne)
        return file == LibraryFile::Loaded;
    const SysexClass probe = [&data] {
        SysexClass s;
        s.Extract(data);
        return s;
    }();
    if (probe.Count > 0) {
        // SysEx data: the sorting question decides; "&Cancel" imports nothing at all.
        Load_LibraryPrgSysex_File(data);
        return true;
    }
    return Load_Program_Single_to_Lib(data);
}

void ListBox_ProgLib_Class::Drop_File_toLib(const std::string &path)
{
    if (path.empty())
        return;
    // Nothing dropped passes in silence: what is not taken is told, naming the file.
    std::string problem;
    // A non-empty problem is the sign of a failed read; an empty buffer alone is not.
    const platform::ByteBuffer data = ZZZZZ::Open_File(path, &problem, Library_Class::LargestFile);
    if (!problem.empty()) {
        platform::tellUser(problem);
        return;
    }
    const std::string name = fileNameOf(path);
    // Tested beforehand because a false from Import_Data() does not tell unusable data from an
    // import that was refused or given up.
    if (!offersPrograms(data)) {
        platform::tellUser("The file \"" + name +
                           "\" holds no Orvane-6 programs; nothing was added to the library.");
        return;
    }
    Import_Data(data, name);
}

// Answers for files only; the acceptsDrop() test applies the types registered in Event_Open().
bool ListBox_ProgLib_Class::takesFileDrop(const QMimeData &item) const
{
    return item.hasUrls() && acceptsDrop(item);
}

// Imports the local files one after another and skips other addresses. True means that at least
// one local file was found, even if it held nothing usable.
bool ListBox_ProgLib_Class::dropFiles(const QMimeData &item)
{
    if (!item.hasUrls())
        return false;
    bool any = false;
    for (const QUrl &url : item.urls()) {
        if (!url.isLocalFile())
            continue;
        any = true;
        // encodeName() gives the path in the file system's own encoding, which keeps names with
        // non-ASCII letters readable as a byte string.
        Drop_File_toLib(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return any;
}

void ListBox_ProgLib_Class::dropEvent(QDropEvent *event)
{
    // Files are taken first; a drop without a local file, such as dragged text, goes on to the
    // base class.
    if (const QMimeData *item = event->mimeData(); item && dropFiles(*item)) {
        event->acceptProposedAction();
        return;
    }
    ProgramListBox::dropEvent(event);
}
