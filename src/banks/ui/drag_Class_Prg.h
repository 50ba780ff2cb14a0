#pragma once

#include "model/ULK_Program.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CatBox_Class;
class List_Box_Class;
class ListBox_ProgLib_Class;
class ListBox_Prog_Class;
class PhantomProgListClass;
class ProgramSpool;
class QMimeData;

// The one engine behind dragging programs between the program lists (Declaration_Module::DRAG_P):
// a drag start copies the selected programs of its list, the drag item carries them (under our
// own MIME type) with the tag naming the kind of list it came from, and the receiving list's drop
// copies them into its store or, between two lists of the same kind, exchanges the two slots.
//
// A drop acts only on what its own drag item carries: a drag item without programs (text from
// elsewhere) drops nothing, whatever an earlier drag left, and a drag that ends without a drop
// is forgotten. The target slot is the receiving list's own row under the pointer. Writes of
// several programs into the synthesizer go through a program spool, paced like a bank write.
class drag_Class_Prg
{
public:
    static constexpr const char *TagBrowser = "drag prx prg";
    static constexpr const char *TagBank = "drag bank prg";
    static constexpr const char *TagLib = "drag lib  prg";
    static constexpr const char *TagTop = "drag top  prg";
    static constexpr const char *TagKid = "drag kid  prg";
    static constexpr const char *TagPhan = "drag phan prg";
    static constexpr const char *MimeType = "application/x-orvane6-programs";
    static constexpr std::int64_t Capacity = 1001;

    drag_Class_Prg();
    ~drag_Class_Prg();

    // The engine the start-up made (one is made here when there is none yet).
    static drag_Class_Prg &engine();

    std::int64_t exBn_A = -1;
    std::int64_t exPr_A = -1;
    std::int64_t exBn_B = -1;
    std::int64_t exPr_B = -1;
    std::int64_t DRAG_COUNT = 0;
    std::vector<ULK_Program> DRAG;

    void Source_A(std::int64_t bank, std::int64_t row);
    void Source_B(std::int64_t bank, std::int64_t row);
    void reset();
    void add_Program(const ULK_Program &program, bool restart);
    QImage get_DragPicture(std::int64_t row, int width, int rowHeight) const;

    // Drag starts: the selected rows of the list (ascending) and the row the drag began on.
    bool drag_row_PRG(const std::vector<std::int64_t> &selected, QMimeData &item,
                      const std::string &tag, std::int64_t bank, std::int64_t row);
    bool drag_row_LIBLIST(QMimeData &item, const std::vector<std::int64_t> &selected,
                          std::int64_t category, std::int64_t row);
    bool drag_row_KIDS(const std::vector<std::int64_t> &selected, QMimeData &item);
    bool drag_row_TOPKIDS(const std::vector<std::int64_t> &selected, QMimeData &item);
    // The programs of the phantom bank on display (FileH::PhC's PHAN_P) in the selected rows.
    bool drag_row_PHAN(const std::vector<std::int64_t> &selected, QMimeData &item,
                       std::int64_t row);

    // Drops. `targetRow` is the receiving list's row under the pointer (-1 for none).
    void drop_toBanks(const QMimeData &item, std::int64_t bank, const std::string &listTag,
                      std::int64_t targetRow);
    void Drag_End();
    void drop_toLibList(const QMimeData &item, std::int64_t category, const std::string &listTag,
                        std::int64_t targetRow);
    void Drag_End_Lib(std::int64_t category);
    void drop_toLibCat(const QMimeData &item, std::int64_t category,
                       ListBox_ProgLib_Class *library);
    void drop_toTopKids(const QMimeData &item);
    // Onto the phantom program list: a copy into the selected phantom bank from its selected
    // row on, after a question, or between two rows of the list an exchange.
    void drop_toPhantom(const QMimeData &item, std::int64_t targetRow);
    void add_ToPhantom();
    void Drag_End_Phan();
    bool DRAG_CANCEL(const std::string &dragTag, const std::string &listTag);

    // A drag that began in a list has ended, dropped or not: nothing of it stays.
    void dragFinished();

    // A list reports the row under the pointer; the drop on that same list falls back to it
    // when the pointer ends below its last row.
    void reportTarget(const void *list, std::int64_t bank, std::int64_t row);
    std::int64_t targetRowFor(const void *list, std::int64_t rowAtDrop) const;

    // Joins a list's drag events to the engine, as the bank manager and the bank browser do.
    static void wireBankList(ListBox_Prog_Class &list);
    static void wireLibraryList(ListBox_ProgLib_Class &list);
    static void wireCategoryTab(CatBox_Class &tab, ListBox_ProgLib_Class &library);
    static void wireBrowserList(List_Box_Class &list, std::int64_t bank);
    // `bindLists` makes the collection fill and read this list (and its bank list) before a
    // drag starts from it or a drop reaches it.
    static void wirePhantomList(PhantomProgListClass &list, std::function<void()> bindLists);

    // The spool writing the last multi-program drop, while it runs (tests drive its timer).
    ProgramSpool *spool() const { return m_spool.get(); }

private:
    // Takes what the drag item carries: its programs and source; false for an item without.
    bool takeItem(const QMimeData &item);
    // The offspring rows that a drag from the genetics view's lists names.
    bool takeGeneticsRows(const QMimeData &item);
    void putItem(QMimeData &item, const std::string &tag, std::int64_t row) const;
    bool finishStart(QMimeData &item, const std::string &tag, std::int64_t row);
    // Writes the programs into their slots, paced; one program goes at once.
    struct Write
    {
        ULK_Program program;
        std::int64_t bank;
        std::int64_t slot;
    };
    void writeSlots(const std::vector<Write> &writes);

    std::unique_ptr<ProgramSpool> m_spool;
    const void *m_targetList = nullptr;
};
