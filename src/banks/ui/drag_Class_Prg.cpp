/*
 * Moves programs between the editor's lists by drag and drop. The wire functions attach handlers
 * to the lists and category tabs, and these handlers go through the one shared engine(). Starting
 * a drag copies the selected programs into DRAG, notes the source in exBn_A and exPr_A and
 * serialises both into the mime data. Moving over a list records the target in exBn_B and exPr_B.
 * A drop reads the mime data back, then either exchanges two places, when a single program returns
 * to its own kind of list, or copies what is carried. As the state is shared, it is cleared by
 * reset() between drags.
 */
#include "banks/ui/drag_Class_Prg.h"

#include "banks/FileH.h"
#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/PhantomClass.h"
#include "banks/ProgramExchange.h"
#include "banks/ProgramSpool.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/PhantomProgListClass.h"
#include "controls/rev_Module.h"
#include "generators/ui/GeneticsListBox.h"
#include "midi/Program_Module.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/Pictures.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QPainter>

namespace {

constexpr const char *DropStillWritingText =
    "The programs of the last drop are still being written into the synthesizer; nothing was "
    "written.";

// Compares the text of a drag with the known source tags. Text dragged in from elsewhere normally
// matches none of them, and DRAG_CANCEL refuses it for that reason.
bool isTag(const std::string &text)
{
    for (const char *tag :
         {drag_Class_Prg::TagBrowser, drag_Class_Prg::TagBank, drag_Class_Prg::TagLib,
          drag_Class_Prg::TagTop, drag_Class_Prg::TagKid, drag_Class_Prg::TagPhan})
        if (text == tag)
            return true;
    return false;
}

// The name of a store slot as a question shows it.
std::string shownName(std::int64_t bank, std::int64_t slot)
{
    // A slot that is absent or holds no valid program gives an empty name, so the question still
    // shows the slot's number. The has() test must come first, before the slot is accessed.
    if (!Declaration_Module::X_PROG.has(bank, slot) || !Declaration_Module::X_PROG(bank, slot).OK())
        return {};
    return NewLibrary_Module::Display_Name_Trimmed(Declaration_Module::X_PROG(bank, slot).Name());
}

// Rows of a phantom bank: 0..99, and only as many as the collection holds on display.
bool isPhantomRow(const PhantomClass &collection, std::int64_t row)
{
    return row >= 0 && row < 100 && row < static_cast<std::int64_t>(collection.PHAN_P.size());
}

// The name of a phantom row as a question shows it.
std::string phantomName(const PhantomClass &collection, std::int64_t row)
{
    // The range check guards the index into PHAN_P; a row beyond the displayed ones or without a
    // valid program yields an empty name.
    if (!isPhantomRow(collection, row) || !collection.PHAN_P[static_cast<std::size_t>(row)].OK())
        return {};
    return NewLibrary_Module::Display_Name_Trimmed(
        collection.PHAN_P[static_cast<std::size_t>(row)].Name());
}

} // namespace

drag_Class_Prg::drag_Class_Prg()
    : DRAG(static_cast<std::size_t>(Capacity))
{}

drag_Class_Prg::~drag_Class_Prg() = default;

drag_Class_Prg &drag_Class_Prg::engine()
{
    // Created on first use and then shared through DRAG_P. The handlers ask for it at each call
    // instead of keeping a reference.
    if (!Declaration_Module::DRAG_P)
        Declaration_Module::DRAG_P = std::make_shared<drag_Class_Prg>();
    return *Declaration_Module::DRAG_P;
}

void drag_Class_Prg::Source_A(std::int64_t bank, std::int64_t row)
{
    // A negative row leaves the former source untouched rather than clearing it, so callers that
    // need "no source" must set the pair to -1 themselves.
    if (row < 0)
        return;
    exBn_A = bank;
    exPr_A = row;
}

void drag_Class_Prg::Source_B(std::int64_t bank, std::int64_t row)
{
    if (row < 0)
        return;
    exBn_B = bank;
    exPr_B = row;
}

void drag_Class_Prg::reportTarget(const void *list, std::int64_t bank, std::int64_t row)
{
    // Pointing at empty space keeps the last real row. After hovering row 7 and then a place
    // without a row, exPr_B is still 7, and targetRowFor can fall back on it.
    if (row < 0)
        return;
    Source_B(bank, row);
    m_targetList = list;
}

std::int64_t drag_Class_Prg::targetRowFor(const void *list, std::int64_t rowAtDrop) const
{
    if (rowAtDrop >= 0)
        return rowAtDrop;
    // The remembered row counts only for the list that reported it; a row number from another list
    // would name a different program. The pointer serves as an identity and is only compared,
    // never dereferenced.
    return m_targetList == list ? exPr_B : -1;
}

void drag_Class_Prg::reset()
{
    // The programs in DRAG stay where they are; a count of 0 is what makes them invalid. Calling
    // this twice does no harm, and several drop paths do so.
    DRAG_COUNT = 0;
    exBn_A = exPr_A = exBn_B = exPr_B = -1;
    m_targetList = nullptr;
}

void drag_Class_Prg::dragFinished()
{
    reset();
}

void drag_Class_Prg::add_Program(const ULK_Program &program, bool restart)
{
    if (restart)
        DRAG_COUNT = 0;
    if (DRAG_COUNT >= Capacity)
        return; // a drag carries at most Capacity programs: the first ones
    ULK_Program &slot = DRAG[static_cast<std::size_t>(DRAG_COUNT)];
    // The place may still hold a program from an earlier drag, so it starts from a fresh object
    // before the copy.
    slot = ULK_Program();
    slot.CopyFrom(program);
    ++DRAG_COUNT;
}

QImage drag_Class_Prg::get_DragPicture(std::int64_t, int, int) const
{
    QImage picture(160, 48, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    // DRAG[0] may be read only when something is carried; otherwise the picture stays black.
    if (DRAG_COUNT <= 0)
        return picture;
    QPainter g(&picture);
    // The left 240 by 48 pixels of the picture are squeezed into 160 by 48. Over it come the name
    // of the first program and, when more than one is carried, "... " with the name of the last;
    // those between are not shown.
    g.drawPixmap(QRectF(0, 0, 160, 48), platform::Pictures::get(QStringLiteral("KeLCD")),
                 QRectF(0, 0, 240, 48));
    g.setFont(rev_Module::systemFont(12));
    g.setPen(QColor(0xEC, 0xB6, 0x13));
    g.drawText(QPointF(6, 15),
               QString::fromStdString(NewLibrary_Module::Display_Name(DRAG[0].trimName())));
    if (DRAG_COUNT != 1)
        g.drawText(QPointF(6, 31),
                   QStringLiteral("... ") +
                       QString::fromStdString(NewLibrary_Module::Display_Name(
                           DRAG[static_cast<std::size_t>(DRAG_COUNT - 1)].trimName())));
    return picture;
}

void drag_Class_Prg::putItem(QMimeData &item, const std::string &tag, std::int64_t row) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The order here is a contract with takeItem: count, source bank, source row, then one byte
    // array per program. Changing a type or the order on one side alone makes the other misread
    // the stream.
    out << static_cast<qint64>(DRAG_COUNT) << static_cast<qint64>(exBn_A)
        << static_cast<qint64>(exPr_A);
    for (std::int64_t i = 0; i < DRAG_COUNT; ++i) {
        const platform::ByteBuffer data = DRAG[static_cast<std::size_t>(i)].GetData();
        out << QByteArray(reinterpret_cast<const char *>(data.data()),
                          static_cast<qsizetype>(data.size()));
    }
    item.setText(QString::fromLatin1(tag.c_str()));
    item.setData(QString::fromLatin1(MimeType), bytes);
    item.setImageData(get_DragPicture(row, 0, 0));
}

bool drag_Class_Prg::takeItem(const QMimeData &item)
{
    // Only the count and the source are cleared. The target pair and m_targetList belong to the
    // drop under way and stay as the last DragOver left them.
    DRAG_COUNT = 0;
    exBn_A = exPr_A = -1;
    const QString type = QString::fromLatin1(MimeType);
    if (!item.hasFormat(type))
        return takeGeneticsRows(item);
    QByteArray bytes = item.data(type);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint64 count = 0, bank = -1, row = -1;
    in >> count >> bank >> row;
    // The count comes from outside the object, so it is checked against Capacity before it drives
    // the loop.
    if (in.status() != QDataStream::Ok || count < 0 || count > Capacity)
        return false;
    for (qint64 i = 0; i < count; ++i) {
        QByteArray data;
        in >> data;
        // When the data ends early, the programs read so far are kept and the drop goes on with
        // them.
        if (in.status() != QDataStream::Ok)
            break;
        ULK_Program program;
        program.SetData(platform::ByteBuffer(data.begin(), data.end()));
        add_Program(program, false);
    }
    // Set only after a readable header, so a refused item leaves the source at -1 and no exchange
    // can start from it.
    exBn_A = bank;
    exPr_A = row;
    return DRAG_COUNT > 0;
}

bool drag_Class_Prg::takeGeneticsRows(const QMimeData &item)
{
    // The genetics view's lists drag the numbers of their rows; the offspring they name do not
    // change while a drag runs, so the drop takes copies of them here.
    const std::string tag = item.text().toStdString();
    const QString rowsFormat = QString::fromLatin1(GeneticsListBox::RowsFormat);
    // Both the tag and the row format must match, because the tag decides whether a row number
    // indexes MW_Kid or TopKids. The source pair stays at -1: these programs can be copied but
    // have no place to exchange.
    if ((tag != TagKid && tag != TagTop) || !item.hasFormat(rowsFormat))
        return false;
    for (const QByteArray &part : item.data(rowsFormat).split(',')) {
        bool ok = false;
        const long long row = part.toLongLong(&ok);
        // A part that is no number, or a negative one, is skipped and the others still count:
        // "3,x,5" yields rows 3 and 5.
        if (!ok || row < 0)
            continue;
        const auto index = static_cast<std::size_t>(row);
        if (tag == TagKid && index < Declaration_Module::MW_Kid.size() &&
            Declaration_Module::MW_Kid[index])
            add_Program(*Declaration_Module::MW_Kid[index], false);
        else if (tag == TagTop && row < Declaration_Module::TopKidsCount &&
                 Declaration_Module::TopKids[index])
            add_Program(*Declaration_Module::TopKids[index], false);
    }
    return DRAG_COUNT > 0;
}

bool drag_Class_Prg::finishStart(QMimeData &item, const std::string &tag, std::int64_t row)
{
    // With nothing carried the mime data is left unfilled and the caller learns that no drag
    // starts.
    if (DRAG_COUNT == 0)
        return false;
    putItem(item, tag, row);
    return true;
}

bool drag_Class_Prg::drag_row_PRG(const std::vector<std::int64_t> &selected, QMimeData &item,
                                  const std::string &tag, std::int64_t bank, std::int64_t row)
{
    if (row < 0)
        return false;
    // reset() has to precede both the collecting and Source_A, as it clears the count and the
    // source. The programs come from the selection, while the row noted as source is the one the
    // drag began on.
    reset();
    for (const std::int64_t slot : selected)
        if (Declaration_Module::X_PROG.has(bank, slot))
            add_Program(Declaration_Module::X_PROG(bank, slot), false);
    if (DRAG_COUNT == 0)
        return false;
    Source_A(bank, row);
    return finishStart(item, tag, row);
}

bool drag_Class_Prg::drag_row_LIBLIST(QMimeData &item, const std::vector<std::int64_t> &selected,
                                      std::int64_t category, std::int64_t row)
{
    if (row < 0 || !NewLibrary_Module::PLIB)
        return false;
    reset();
    const Library_Class &library = *NewLibrary_Module::PLIB;
    ULK_Program work;
    for (const std::int64_t index : selected) {
        // One work object is reloaded for each index; add_Program copies it, so reloading does not
        // change what was already collected. Records that do not load as a valid program are left
        // out.
        work.SetData(library.getItem(index, library.Current_Cat));
        if (work.OK())
            add_Program(work, false);
    }
    if (DRAG_COUNT == 0)
        return false;
    Source_A(category, row);
    return finishStart(item, TagLib, row);
}

bool drag_Class_Prg::drag_row_KIDS(const std::vector<std::int64_t> &selected, QMimeData &item)
{
    reset();
    for (const std::int64_t i : selected)
        if (i >= 0 && i < static_cast<std::int64_t>(Declaration_Module::MW_Kid.size()) &&
            Declaration_Module::MW_Kid[static_cast<std::size_t>(i)])
            add_Program(*Declaration_Module::MW_Kid[static_cast<std::size_t>(i)], false);
    return finishStart(item, TagKid, 0);
}

bool drag_Class_Prg::drag_row_TOPKIDS(const std::vector<std::int64_t> &selected, QMimeData &item)
{
    reset();
    for (const std::int64_t i : selected)
        if (i >= 0 && i < Declaration_Module::TopKidsCount &&
            Declaration_Module::TopKids[static_cast<std::size_t>(i)])
            add_Program(*Declaration_Module::TopKids[static_cast<std::size_t>(i)], false);
    return finishStart(item, TagTop, 0);
}

bool drag_Class_Prg::drag_row_PHAN(const std::vector<std::int64_t> &selected, QMimeData &item,
                                   std::int64_t row)
{
    reset();
    const PhantomClass *collection = FileH::PhC.get();
    if (!collection)
        return false;
    // Invalid programs are passed over, so the carried ones close up: rows 4, 5 and 6 with row 5
    // invalid travel as two programs and would land in two adjacent places.
    for (const std::int64_t i : selected)
        if (isPhantomRow(*collection, i) && collection->PHAN_P[static_cast<std::size_t>(i)].OK())
            add_Program(collection->PHAN_P[static_cast<std::size_t>(i)], false);
    if (DRAG_COUNT == 0)
        return false;
    // Every phantom drag counts as bank 0: the list shows one bank at a time.
    Source_A(0, row);
    return finishStart(item, TagPhan, row);
}

void drag_Class_Prg::writeSlots(const std::vector<Write> &writes)
{
    if (writes.empty())
        return;
    // A single program is sent directly, without the spool and its pacing.
    if (writes.size() == 1) {
        ZZZZZ::Send_Write_Program_Told(writes[0].program, writes[0].bank, writes[0].slot, true);
        return;
    }
    // The spool is replaced for each drop, which would cut off one that is still writing; the new
    // drop is therefore refused and the user told.
    if (m_spool && m_spool->state() == ProgramSpool::State::Writing) {
        platform::tellUser(DropStillWritingText);
        return;
    }
    // The spool is a member because sending goes on after this function has returned.
    m_spool = std::make_unique<ProgramSpool>();
    for (const Write &write : writes)
        m_spool->queue(write.program, write.bank, write.slot);
    // Paced like a bank write: many dumps sent back to back are lost on the way.
    WinPrgSend_supportModule::Adopt_Period(WinPrgSend_supportModule::DefaultPause);
    m_spool->Transmit_Start_PRG();
}

void drag_Class_Prg::drop_toBanks(const QMimeData &item, std::int64_t bank,
                                  const std::string &listTag, std::int64_t targetRow)
{
    const std::string tag = item.text().toStdString();
    // The programs are read from the mime data again and not taken from what the drag's start left
    // in DRAG. The return value is not needed, as DRAG_COUNT tells whether anything arrived.
    takeItem(item);
    if (bank < 0 || bank > 9) {
        reset();
        return;
    }
    // Only a drag between lists of the same kind is an exchange. From a browser list to the bank
    // list, or the reverse, the tags differ and the program is copied.
    if (tag == listTag && (tag == TagBrowser || tag == TagBank)) {
        // Several programs have no single counterpart to change places with, so nothing happens.
        if (DRAG_COUNT > 1) {
            reset();
            return;
        }
        Source_B(bank, targetRow);
        // Source_B ignores a negative row, so without this line Drag_End could exchange with a row
        // left from an earlier report.
        if (targetRow < 0)
            exPr_B = -1;
        Drag_End();
        reset();
        return;
    }
    if (DRAG_COUNT == 0)
        return;
    // A drop without a usable row starts at the bank's first slot.
    const std::int64_t first = targetRow >= 0 && targetRow <= 99 ? targetRow : 0;
    if (DRAG_COUNT == 1) {
        writeSlots({{DRAG[0], bank, first}});
        NewLibrary_Module::UpdateProgramBanks(bank);
        reset();
        return;
    }
    // The run stops at the end of the bank. Five programs dropped on slot 98 give min(98 + 5 - 1,
    // 99) = 99, so slots 98 and 99 are written and the last three programs are not.
    const std::int64_t last = std::min<std::int64_t>(first + DRAG_COUNT - 1, 99);
    const std::string question =
        "Replace Presets: " + NewLibrary_Module::Format_BankProg(bank, first) + " " +
        shownName(bank, first) + "... to  " + NewLibrary_Module::Format_BankProg(bank, last) + " " +
        shownName(bank, last) + "?";
    // Slots of the synthesizer's bank are overwritten: Return must not do it.
    if (!platform::askUserYesNoDefaultNo(question))
        return;
    std::vector<Write> writes;
    for (std::int64_t slot = first; slot <= last; ++slot)
        writes.push_back({DRAG[static_cast<std::size_t>(slot - first)], bank, slot});
    writeSlots(writes);
    reset();
}

void drag_Class_Prg::Drag_End()
{
    // Nothing to do when source and target are the same slot, or when either is unset, as after a
    // drop outside the rows.
    if ((exBn_A == exBn_B && exPr_A == exPr_B) || exPr_A < 0 || exPr_B < 0)
        return;
    if (!Declaration_Module::X_PROG.has(exBn_A, exPr_A) ||
        !Declaration_Module::X_PROG.has(exBn_B, exPr_B) || exBn_A > 9 || exBn_B > 9)
        return;
    // An exchange sends two dumps, which must not mix with those a spool is still sending.
    if (m_spool && m_spool->state() == ProgramSpool::State::Writing) {
        platform::tellUser(DropStillWritingText);
        reset();
        return;
    }
    // Paced like a bank write; neither program is lost should the second dump not arrive.
    WinPrgSend_supportModule::Adopt_Period(WinPrgSend_supportModule::DefaultPause);
    ProgramExchange::Write_Exchange({exBn_A, exPr_A}, {exBn_B, exPr_B},
                                    WinPrgSend_supportModule::Write_Pause());
    reset();
}

void drag_Class_Prg::drop_toLibList(const QMimeData &item, std::int64_t category,
                                    const std::string &listTag, std::int64_t targetRow)
{
    const std::string tag = item.text().toStdString();
    takeItem(item);
    Library_Class *library = NewLibrary_Module::PLIB.get();
    if (!library || category < 0 || category >= Library_Class::Categories) {
        reset();
        return;
    }
    // Within the library a single record changes places. Anything else is added to the category
    // below, where the target row plays no part.
    if (tag == listTag && tag == TagLib) {
        if (DRAG_COUNT > 1) {
            reset();
            return;
        }
        // Cleared first because Source_B keeps the old pair on a negative row; Drag_End_Lib then
        // sees -1 and does nothing.
        exBn_B = exPr_B = -1;
        Source_B(category, targetRow);
        Drag_End_Lib(category);
        reset();
        return;
    }
    for (std::int64_t i = 0; i < DRAG_COUNT; ++i) {
        platform::ByteBuffer record = DRAG[static_cast<std::size_t>(i)].GetData();
        // Only records of exactly the full program size enter the library; others are skipped
        // without a message.
        if (record.size() == ULK_Program::Size)
            library->AddItem(record, category);
    }
    libraryHooks().displayCats();
    reset();
}

void drag_Class_Prg::Drag_End_Lib(std::int64_t category)
{
    Library_Class *library = NewLibrary_Module::PLIB.get();
    if (!library || (exBn_A == exBn_B && exPr_A == exPr_B) || exPr_A < 0 || exPr_B < 0)
        return;
    // Records change places only within the category the drag came from.
    if (exBn_A != category)
        return;
    // Both records are fetched before either is replaced, since the first replacement overwrites
    // what the second needs. A size mismatch on either side leaves both untouched.
    const platform::ByteBuffer a = library->getItem(exPr_A, category);
    const platform::ByteBuffer b = library->getItem(exPr_B, category);
    if (a.size() != ULK_Program::Size || b.size() != ULK_Program::Size)
        return;
    library->ReplaceItem(category, exPr_A, b);
    library->ReplaceItem(category, exPr_B, a);
    reset();
    libraryHooks().refreshLibrarySelection();
}

void drag_Class_Prg::drop_toLibCat(const QMimeData &item, std::int64_t category,
                                   ListBox_ProgLib_Class *libraryList)
{
    const std::string tag = item.text().toStdString();
    if (tag == TagLib) {
        // The library list's own selection moves into the tab's category.
        if (libraryList)
            libraryList->fun_MoveFromCurCatToOtherCat(category);
        reset();
        return;
    }
    // TagLib was handled above, so passing the drag's own tag as the list's tag cannot select the
    // exchange branch: the programs are added to the category.
    drop_toLibList(item, category, tag, -1);
}

bool drag_Class_Prg::DRAG_CANCEL(const std::string &dragTag, const std::string &listTag)
{
    // Returns true when the drop must not go on: nothing carried, a drag back onto its own list,
    // an unknown tag, or a drag from the browser. It relies on DRAG_COUNT, so takeItem has to run
    // first.
    if (DRAG_COUNT == 0)
        return true;
    if (dragTag == listTag || !isTag(dragTag) || dragTag == TagBrowser) {
        reset();
        return true;
    }
    return false;
}

void drag_Class_Prg::drop_toTopKids(const QMimeData &item)
{
    const std::string tag = item.text().toStdString();
    takeItem(item);
    if (DRAG_CANCEL(tag, TagTop))
        return;
    for (std::int64_t i = 0; i < DRAG_COUNT; ++i)
        if (DRAG[static_cast<std::size_t>(i)].OK())
            Declaration_Module::addTopKid(DRAG[static_cast<std::size_t>(i)]);
    reset();
}

void drag_Class_Prg::drop_toPhantom(const QMimeData &item, std::int64_t targetRow)
{
    const std::string tag = item.text().toStdString();
    takeItem(item);
    // Programs from other lists are copied to the selected row; targetRow matters only for an
    // exchange inside the phantom list.
    if (tag != TagPhan) {
        add_ToPhantom();
        reset();
        return;
    }
    if (DRAG_COUNT > 1) {
        reset();
        return;
    }
    exBn_B = exPr_B = -1;
    Source_B(0, targetRow);
    Drag_End_Phan();
    reset();
}

void drag_Class_Prg::add_ToPhantom()
{
    PhantomClass *collection = FileH::PhC.get();
    // While the factory banks show there is no phantom bank to write into.
    if (!collection || !collection->ACTIVE)
        return;
    // A drop that carries nothing (text from elsewhere) is refused without a word.
    if (DRAG_COUNT == 0)
        return;
    if (!collection->assert_BP()) {
        platform::tellUser("Select destination.");
        return;
    }
    // The copy starts at the selected row, which the question names; the pointer's row does not
    // count.
    const std::int64_t first = collection->phan_PROG;
    if (!isPhantomRow(*collection, first))
        return;
    std::string question =
        "Replace: " + PhantomClass::FormatPhan(first) + " " + phantomName(*collection, first);
    if (DRAG_COUNT > 1) {
        // Capped at row 99 like the loop below: three programs from row 98 are announced as 98 to
        // 99, and the loop ends when it reaches row 100.
        const std::int64_t last = std::min<std::int64_t>(first + DRAG_COUNT - 1, 99);
        question +=
            "...  ..." + PhantomClass::FormatPhan(last) + " " + phantomName(*collection, last);
    }
    if (!platform::askUserYesNoDefaultNo(question + "?"))
        return;
    for (std::int64_t i = 0; i < DRAG_COUNT; ++i) {
        const std::int64_t row = first + i;
        if (!isPhantomRow(*collection, row))
            break;
        const ULK_Program &carried = DRAG[static_cast<std::size_t>(i)];
        // A program that is not a whole record would show in the row but never reach the bank.
        if (!carried.OK())
            continue;
        collection->PHAN_P[static_cast<std::size_t>(row)].CopyFrom(carried);
        collection->Update_Row(row);
    }
    reset();
}

void drag_Class_Prg::Drag_End_Phan()
{
    PhantomClass *collection = FileH::PhC.get();
    // The rows of a factory bank are not exchanged: they belong to no phantom bank.
    if (!collection || !collection->ACTIVE)
        return;
    if ((exBn_A == exBn_B && exPr_A == exPr_B) || exPr_A < 0 || exPr_B < 0)
        return;
    // Both rows must be on display and a destination selected before references into PHAN_P are
    // taken.
    if (!isPhantomRow(*collection, exPr_A) || !isPhantomRow(*collection, exPr_B) ||
        !collection->assert_BP())
        return;
    ULK_Program &a = collection->PHAN_P[static_cast<std::size_t>(exPr_A)];
    ULK_Program &b = collection->PHAN_P[static_cast<std::size_t>(exPr_B)];
    if (!a.OK() || !b.OK())
        return;
    // The third object holds A's program while B's is copied over it. Both rows are updated only
    // once the exchange is complete.
    ULK_Program formerA;
    formerA.CopyFrom(a);
    a.CopyFrom(b);
    b.CopyFrom(formerA);
    collection->Update_Row(exPr_A);
    collection->Update_Row(exPr_B);
    reset();
}

void drag_Class_Prg::wireBankList(ListBox_Prog_Class &list)
{
    ListBox_Prog_Class *self = &list;
    list.DragRow = [self](QMimeData &item, int row) {
        // Cur_SBn is read when the event arrives, not when the list is wired, so the same handlers
        // serve whichever bank is current.
        return engine().drag_row_PRG(self->get_Selected(), item, TagBank, Program_Module::Cur_SBn,
                                     row);
    };
    list.DragOver = [self](int x, int y, const QMimeData &) {
        engine().reportTarget(self, Program_Module::Cur_SBn, self->rowAt(QPoint(x, y)));
        return false;
    };
    list.DropObject = [self](const QMimeData &item, QPoint at) {
        drag_Class_Prg &drag = engine();
        drag.drop_toBanks(item, Program_Module::Cur_SBn, TagBank,
                          drag.targetRowFor(self, self->rowAt(at)));
    };
    list.DragDone = [] { engine().dragFinished(); };
}

void drag_Class_Prg::wireLibraryList(ListBox_ProgLib_Class &list)
{
    ListBox_ProgLib_Class *self = &list;
    // Looks up the current category at each event; without a library it gives 0, and the drag and
    // drop methods then refuse by their own check.
    const auto category = [] {
        return NewLibrary_Module::PLIB ? NewLibrary_Module::PLIB->Current_Cat : 0;
    };
    list.DragRow = [self, category](QMimeData &item, int row) {
        return engine().drag_row_LIBLIST(item, self->get_Selected(), category(), row);
    };
    list.DragOver = [self, category](int x, int y, const QMimeData &) {
        engine().reportTarget(self, category(), self->rowAt(QPoint(x, y)));
        return false;
    };
    list.DropObject = [self, category](const QMimeData &item, QPoint at) {
        drag_Class_Prg &drag = engine();
        drag.drop_toLibList(item, category(), TagLib, drag.targetRowFor(self, self->rowAt(at)));
    };
    list.DragDone = [] { engine().dragFinished(); };
}

void drag_Class_Prg::wireCategoryTab(CatBox_Class &tab, ListBox_ProgLib_Class &library)
{
    // The tab's index is read once, here. The handler also keeps a plain pointer to the library
    // list, which must outlive drops on the tab.
    const std::int64_t category = tab.index();
    ListBox_ProgLib_Class *list = &library;
    tab.DropObject = [category, list](const QMimeData &item) {
        engine().drop_toLibCat(item, category, list);
    };
}

void drag_Class_Prg::wireBrowserList(List_Box_Class &list, std::int64_t bank)
{
    List_Box_Class *self = &list;
    // Unlike the bank list, a browser list stands for one fixed bank, captured here, and drags at
    // most its one selected row.
    list.DragRow = [self, bank](QMimeData &item, int row) {
        std::vector<std::int64_t> selected;
        if (self->selectedRow() >= 0)
            selected.push_back(self->selectedRow());
        return engine().drag_row_PRG(selected, item, TagBrowser, bank, row);
    };
    list.DragOver = [self, bank](int x, int y, const QMimeData &) {
        engine().reportTarget(self, bank, self->rowAt(QPoint(x, y)));
        return false;
    };
    list.DropObject = [self, bank](const QMimeData &item, QPoint at) {
        drag_Class_Prg &drag = engine();
        drag.drop_toBanks(item, bank, TagBrowser, drag.targetRowFor(self, self->rowAt(at)));
    };
    list.DragDone = [] { engine().dragFinished(); };
}

void drag_Class_Prg::wirePhantomList(PhantomProgListClass &list, std::function<void()> bindLists)
{
    PhantomProgListClass *self = &list;
    list.DragRow = [self, bindLists](QMimeData &item, int row) {
        // Called before the selection is read and again before a drop, so that the collection is
        // bound to the lists the rows come from; an empty function is allowed.
        if (bindLists)
            bindLists();
        return engine().drag_row_PHAN(self->selectedRows(), item, row);
    };
    list.DragOver = [self](int, int y, const QMimeData &) {
        engine().reportTarget(self, 0, self->rowAt(y));
        return false;
    };
    list.DropObject = [self, bindLists](const QMimeData &item, QPoint at) {
        if (bindLists)
            bindLists();
        drag_Class_Prg &drag = engine();
        drag.drop_toPhantom(item, drag.targetRowFor(self, self->rowAt(at.y())));
    };
    list.DragDone = [] { engine().dragFinished(); };
}
