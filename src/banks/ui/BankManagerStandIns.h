/*
 * Supplies a bank list, a library list and a category tab with the callbacks and commands the bank
 * manager uses. The bank list reports the single selected row of List_Box_Class and refills itself
 * from Program_Module's current bank. The library list reads category sizes from the shared
 * NewLibrary_Module::PLIB and sets the current category there, then tells its owner through a
 * callback.
 */
#pragma once

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/ui/List_Box_Class.h"
#include "midi/Program_Module.h"
#include "platform/core/ByteBuffer.h"

#include <QColor>
#include <QMimeData>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Interim lists and tabs of the bank manager, with the owner events and commands its handlers
// use, until the bank manager's own list classes take their place.
class BankListStandIn : public List_Box_Class
{
public:
    explicit BankListStandIn(QWidget *parent = nullptr)
        : List_Box_Class(parent)
    {}

    // These callbacks are empty until the owner assigns them, and calling an empty std::function
    // throws, so assign or test each one before use.
    std::function<bool()> isAUTO;
    std::function<int()> getParentLeft, getParentTop;
    std::function<void()> MouseEnter;

    // A height of 48 selects view 0 and 20 selects view 1; every other height, 30 for instance,
    // selects view 2.
    void setDefaultRowHeight(int height) { Change_View(height == 48 ? 0 : height == 20 ? 1 : 2); }
    void RefreshMe()
    {
        // Refill first, so the base refresh works on the current bank's programs. The base call
        // must stay qualified, or this method would call itself without end.
        Populate_Bank(Program_Module::Cur_SBn);
        List_Box_Class::RefreshMe();
    }
    // Holds one row at most: row 7 gives {7}, and no selection gives an empty vector, in step with
    // SelCount.
    std::vector<std::int64_t> get_Selected() const
    {
        if (selectedRow() < 0)
            return {};
        return {selectedRow()};
    }
    int ListIndex() const { return static_cast<int>(selectedRow()); }
    void setListIndex(int row) { setListindex(row); }
    int SelCount() const { return selectedRow() < 0 ? 0 : 1; }
    void EXE_CopyFromBank() {}
    void EXE_PasteToBank() {}
    void EXE_RenameProgram() {}
};

class LibraryListStandIn : public QWidget
{
public:
    explicit LibraryListStandIn(QWidget *parent = nullptr)
        : QWidget(parent)
    {}

    std::int64_t Cur_MoveTo = 0;
    std::function<bool()> isAUTO;
    std::function<int()> getParentHeight, getCurProgram, getParentLeft, getParentTop;
    std::function<void()> ChangeCategory, MouseEnter, DisplayCats, DisplayBank;

    int ListIndex() const { return -1; }
    void setDefaultRowHeight(int) {}
    void fun_DisplayCat(std::int64_t) {}
    // Twelve programs give "(12)"; an empty category or a missing library gives "-".
    std::string fun_getCatSizeString(std::int64_t category) const
    {
        const auto size =
            NewLibrary_Module::PLIB ? NewLibrary_Module::PLIB->getCatSize(category) : 0;
        return size > 0 ? "(" + std::to_string(size) + ")" : "-";
    }
    void setHeight() {}
    void Select_CurCat(std::int64_t category)
    {
        // The category is set before the callback runs, so a ChangeCategory handler that reads
        // Current_Cat finds the new value. The callback runs even without a library, and the
        // category is not range checked here.
        if (NewLibrary_Module::PLIB)
            NewLibrary_Module::PLIB->Current_Cat = category;
        if (ChangeCategory)
            ChangeCategory();
    }
    bool notAsserted(int row) const { return row < 0; }
    void SEND(int) {}
    void fun_Add_Program(const platform::ByteBuffer &, std::int64_t) {}
    void fun_Add_ProgramsFromBankToLIB(const std::vector<std::int64_t> &, std::int64_t,
                                       std::int64_t)
    {}
    void fun_CopyProgramsFromLib() {}
    void fun_DeleteSelected() {}
    void fun_DeleteCurrentCat() {}
    void RenameItem() {}
    void fun_New_Library() {}
    void fun_Add_FromCopyToLib(std::int64_t) {}
    void fun_Add_BankToLib() {}
    bool Load_LibraryPrg_As(const std::string &) { return false; }
    bool Load_LibraryPrg_Import_As(const std::string &) { return false; }
    void fun_WriteProgramsFromLib() {}
    void fun_MoveFromCurCatToOtherCat(std::int64_t) {}
};

class CategoryTabStandIn : public QWidget
{
public:
    CategoryTabStandIn(int index, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_index(index)
    {
        resize(210, 20);
    }
    // Fixed at construction; the tab's identity does not change afterwards.
    int index() const { return m_index; }

    std::function<std::string()> GetCaption, getNumOfItems;
    std::function<QColor()> getBackColor;
    std::function<int()> getCurCat, getParentLeft, getParentTop;
    std::function<void()> MouseEnterCnt, MouseDown_Name, MouseDown_NUM;
    std::function<void(int x, int y)> PopUp_Name, PopUp_Num;
    std::function<void(const std::string &)> Notify;
    std::function<void(const QMimeData &item)> DropObject;

    // update() only schedules a repaint, so several calls in a row can merge into one.
    void refreshMe() { update(); }

private:
    int m_index;
};
