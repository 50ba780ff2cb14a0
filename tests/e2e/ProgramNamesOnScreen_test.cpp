// Some synthesizers pad program names with 00 bytes. In the started editor such a name shows
// its control bytes as blanks wherever a program name is shown (the top frame, a bank list's
// row, the write dialog's list, a menu naming the program), while the store, the edit program
// and the user-bank file keep the bytes as they came.

#include "EditorPanelRun.h"

#include "banks/LibraryHooks.h"
#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "editor/ProgramRowPainter.h"
#include "platform/gui/PopUpMenu.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include <algorithm>

namespace {

class ProgramNamesOnScreen : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        platform::setPopUpMenuChooser(std::move(previousChooser));
        EditorPanelRun::TearDown();
    }

    platform::PopUpMenuChooser previousChooser;
};

TEST_F(ProgramNamesOnScreen, ControlBytesInANameShowAsBlanksAndAreKept)
{
    startPastSplash();
    showPanel();
    const std::string stored = std::string("Pad\x01Lead\x7F", 9) + std::string(11, '\0');
    const QString shown = QStringLiteral("Pad Lead ") + QString(11, QLatin1Char(' '));
    constexpr std::int64_t bank = 0;
    constexpr std::int64_t slot = 5;
    ULK_Program &program = Declaration_Module::X_PROG(bank, slot);
    program.SetNameA(stored);
    ASSERT_EQ(program.Name(), stored);

    // The slot made current: the top frame shows the name.
    Q6_Select_Module::SelectBankProgram(bank, slot, false);
    sysexHooks().displaySound(*Declaration_Module::EVL_EDIT);
    QApplication::processEvents();
    EXPECT_EQ(TopFrame::current()->OLED()->CurSndT, shown.trimmed()) << "the display trims";

    // A bank list's row, in each of its looks.
    for (const auto style :
         {ProgramRowPainter::Style::Expanded, ProgramRowPainter::Style::NamesOnly,
          ProgramRowPainter::Style::NamesAndCategories}) {
        const auto texts = ProgramRowPainter::rowTexts(style, program, false, bank, slot, 300, 0);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const auto &t) { return t.text == shown; }));
    }

    // The write dialog's slot list.
    sysexHooks().showWriteDialog();
    writesnd *dialog = writesnd::existing();
    ASSERT_NE(dialog, nullptr);
    dialog->WriteProg()->Combo_BNK()->selectRow(static_cast<int>(bank));
    const QTableWidgetItem *row = dialog->WriteProg()->Combo_PRG()->item(static_cast<int>(slot), 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), shown);
    dialog->close();

    // The bank list's menu for the row names it.
    QStringList items;
    previousChooser = platform::setPopUpMenuChooser([&](QMenu &menu) -> QAction * {
        for (const QAction *action : menu.actions())
            items << action->text();
        return nullptr;
    });
    libraryHooks().programRowMenu(program.trimName(), bank, slot);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front(), "Copy " + shown);

    // The bytes stay as they came, in the store, the edit program and the saved file.
    EXPECT_EQ(program.Name(), stored);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Name(), stored);
    ASSERT_TRUE(PreSave_Module::PreSave_User());
    QFile file(QFile::decodeName(PreSave_Module::userFilePath().c_str()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        file.readAll().contains(QByteArray(stored.data(), static_cast<qsizetype>(stored.size()))));
}

} // namespace
