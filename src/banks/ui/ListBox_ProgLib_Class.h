#pragma once

#include "controls/ProgramListBox.h"
#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Library_Class;

// The bank manager's library list: row i stands for record i of the library's current
// category and is painted from the library at every redraw. It auditions records (when the
// owner's "Auto Audition" is on, or by the send icon drawn in each row while it is off),
// renames, edits the library (copy, cut, paste, delete, move between categories, add banks,
// write records into the current bank) and imports files. Every change of the categories
// raises ChangeCategory, upon which the owner shows the current category again.
class ListBox_ProgLib_Class : public ProgramListBox
{
    Q_OBJECT
public:
    explicit ListBox_ProgLib_Class(QWidget *parent = nullptr);

    // The destination category of the move arrow: the last category tab whose count was pressed.
    std::int64_t Cur_MoveTo = 0;

    // Owner events; unset they answer false and 0 and do nothing.
    std::function<bool()> isAUTO;
    std::function<void()> OpenMe;
    std::function<int()> getParentHeight;
    std::function<void()> ChangeCategory;
    std::function<int()> getCurProgram;
    std::function<int()> getParentLeft;
    std::function<int()> getParentTop;
    // The owner's redraw of its library side and of its bank side (the file imports ask for
    // them directly).
    std::function<void()> DisplayCats;
    std::function<void()> DisplayBank;

    void Event_Open();

    // Display, selection, audition.
    void Change_LibSelection(std::int64_t row);
    void RenameItem();
    bool Assert() const;
    void setHeight();
    void fun_DisplayCat(std::int64_t category);
    std::string fun_getCatSizeString(std::int64_t category) const;
    void fun_Add_Program(platform::ByteBuffer record, std::int64_t category);
    bool notAsserted(std::int64_t row) const;
    void SEND(std::int64_t row);
    void send_LibSelection(std::int64_t row);

    // Editing commands.
    void fun_Add_ProgramsFromBankToLIB(const std::vector<std::int64_t> &rows, std::int64_t bank,
                                       std::int64_t category);
    void fun_DeleteCurrentCat();
    void fun_DeleteSelected();
    void fun_Delete_All();
    void fun_MoveFromCurCatToOtherCat(std::int64_t category);
    void fun_New_Library();
    void fun_Add_FromCopyToLib(std::int64_t category);
    bool fun_Add_BankToLib();
    void fun_CopyProgramsFromLib();
    std::vector<std::int64_t> get_Selected() const;
    void Select_CurCat(std::int64_t category);
    void PopUp(int x, int y);
    // The menu texts PopUp would offer now (indices 0..6, empty entries left out).
    std::vector<std::string> popUpTexts() const;
    void fun_WriteProgramsFromLib();
    void RefreshMe();

    // Import of files.
    bool Load_Program_Single_to_Lib(const platform::ByteBuffer &data);
    bool Load_LibraryPrgSysex_File(const platform::ByteBuffer &data);
    bool Load_LibraryPrg_Import_As(const std::string &unused);
    bool Load_LibraryPrg_As(const std::string &unused);
    void Drop_File_toLib(const std::string &path);
    // Files dragged from outside: whether the item carries a library file the list takes, and
    // the import of each file it carries (true when it carried any). The owner routes such
    // drops here while the list is hidden (an empty category), so that its place takes them too.
    bool takesFileDrop(const QMimeData &item) const;
    bool dropFiles(const QMimeData &item);
    // fileName, when known, names the file in what the user is told.
    bool Import_Data(const platform::ByteBuffer &data, const std::string &fileName = {});

    // The send area of a row in cell coordinates (exclusive bounds), for the view mode.
    bool inSendArea(int x, int y) const;

protected:
    void Event_Change() override;
    void Event_DoubleClick() override;
    bool Event_MouseDown(int x, int y) override;
    bool Event_CellClick(int row, int column, int x, int y) override;
    bool Event_CellBackgroundPaint(QPainter &g, QSize cell, int row, int column) override;
    bool Event_CellTextPaint(QPainter &g, QSize cell, int row, int column, int x, int y) override;
    void showEvent(QShowEvent *event) override;
    // Dropped files are imported here; program drags go on to the owner's DropObject.
    void dropEvent(QDropEvent *event) override;

private:
    bool autoAudition() const { return isAUTO && isAUTO(); }
    void raiseChangeCategory();
    enum class LibraryFile {
        NotOne,  // not a library file (or one without records): the other readers may try
        Refused, // a damaged library file: nothing was added and the user was told why
        Loaded,
    };
    // Reads the data as a whole library file into the library and shows it.
    LibraryFile loadLibraryFile(Library_Class &lib, const platform::ByteBuffer &data,
                                const std::string &fileName);
    void drawRow(QPainter &g, QSize cell, int row, bool selected);
    std::string rowText(std::int64_t row) const;
    void playRow(std::int64_t row);

    bool m_opened = false;
};
