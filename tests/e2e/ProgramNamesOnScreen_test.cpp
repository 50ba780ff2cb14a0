// Some synthesizers pad program names with 00 bytes. In the started editor such a name shows
// its control bytes as blanks wherever a program name is shown (the top frame, a bank list's
// row, the write dialog's list, a menu naming the program), while the store, the edit program
// and the user-bank file keep the bytes as they came.

#include "EditorPanelRun.h"

#include "banks/FileH.h"
#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/PhantomClass.h"
#include "banks/Transmit_Support.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/PhantomBankListClass.h"
#include "banks/ui/PhantomProgListClass.h"
#include "banks/ui/Phantom_control.h"
#include "banks/ui/ProgSearch.h"
#include "banks/ui/PstLoader.h"
#include "banks/ui/VIMSearchCombo.h"
#include "banks/ui/WinPrgSend.h"
#include "banks/ui/WritePhantomContainer.h"
#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "editor/ProgramRowPainter.h"
#include "generators/GeneratParClass.h"
#include "generators/morpher/ui/MorpherCont.h"
#include "generators/patchmaker/ui/GroupPrgClass.h"
#include "generators/ui/GeneticsListBox.h"
#include "generators/ui/SndMutCont.h"
#include "generators/ui/UlkGridCont.h"
#include "platform/core/PopUpMenu.h"
#include "platform/gui/MenuDispatch.h"
#include "platform/gui/PopUpMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

// Each test lists its spots on screen as Place records and hands them to expectShownAsBlanks,
// which gives one program several names in turn and compares what the spot shows. Since Place
// holds closures, anything a spot needs first, such as choosing a row or opening a menu, runs
// again after every naming. Most places work on the program at bank 0, slot 5.
class ProgramNamesOnScreen : public EditorPanelRun
{
protected:
    // Runs even when an ASSERT has ended the test early, so the clean-up of shared state belongs
    // here and not at the end of a test body.
    void TearDown() override
    {
        // The chooser installed by a test refers to the fixture or to locals of the test body, so
        // it must not outlive the test. If no test replaced it, previousChooser is still empty and
        // an empty chooser is set.
        platform::setPopUpMenuChooser(std::move(previousChooser));
        // What the run kept aside or left open outside the fixture's own windows.
        Declaration_Module::TopKidsCount = 0;
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        if (PstLoader *loader = PstLoader::openInstance())
            loader->reset_ALL();
        // Deleting a null pointer does nothing, so a test that has no search window needs no check
        // here.
        delete ProgSearch::existing();
        EditorPanelRun::TearDown();
    }

    // A place that shows a program's name: how the name is given to the program it shows, the
    // program's bytes, and what the place shows, as text or else as a picture.
    struct Place
    {
        // Used for the trace, so a failed expectation tells which place it belongs to.
        const char *where;
        // Besides storing the name, this may refresh the list or clipboard that the place reads
        // from, as inPhantom does with Update_Row.
        std::function<void(const std::string &)> name;
        // Reads the name back from the record that was renamed, not from the widget, so it tells
        // whether showing the name changed the record.
        std::function<std::string()> bytes;
        // Called three times for each place, so it must be repeatable: it may select, open and
        // close things, but has to leave them fit for the next call.
        std::function<QString()> text;
        // Used only when text is empty. A place has to set one of the two, because calling an
        // empty std::function throws std::bad_function_call.
        std::function<QImage()> picture;
    };

    // The place shows the name holding control bytes as it shows the name with blanks in their
    // place, and the bytes stay as they were given.
    void expectShownAsBlanks(const Place &place)
    {
        SCOPED_TRACE(place.where);
        // The order matters: the name is stored first, pending events are then handled so that
        // delayed updates reach the widgets, and only then is the place read.
        const auto shown = [&](const std::string &name) {
            place.name(name);
            QApplication::processEvents();
            return place.text ? place.text() : QString();
        };
        const auto drawn = [&](const std::string &name) {
            place.name(name);
            QApplication::processEvents();
            return place.picture ? place.picture() : QImage();
        };
        if (place.text) {
            const QString withBlanks = shown(blanks);
            const QString withBytes = shown(stored);
            // Guards the comparison below: a place that shows nothing, or a menu item that was not
            // found, would give two equal empty texts and pass without having shown the name.
            EXPECT_TRUE(withBlanks.contains("Pad Lead")) << withBlanks.toStdString();
            EXPECT_FALSE(holdsControlCharacters(withBytes)) << withBytes.toStdString();
            EXPECT_EQ(withBytes.toStdString(), withBlanks.toStdString());
        } else {
            const QImage withBlanks = drawn(blanks);
            const QImage withBytes = drawn(stored);
            // A third name has to give a different picture. Without this, a place that draws no
            // name at all would yield equal pictures for the other two names and pass.
            EXPECT_FALSE(drawn(other) == withBlanks) << "the name is drawn";
            EXPECT_TRUE(withBytes == withBlanks);
        }
        // The picture branch ends with the name "Other Sound", so the name with control bytes is
        // given once more before the bytes are checked.
        place.name(stored);
        // The place is shown again after the last naming, so the check below covers bytes that
        // have been through the display code and not just through the setter.
        if (place.text)
            place.text();
        else
            place.picture();
        // std::string compares by length and content, so the 0x00 bytes at the end count too: a
        // name cut at its first zero would be 9 characters long and fail.
        EXPECT_EQ(place.bytes(), stored) << "the bytes stay";
    }

    // Pop-up menus are read as shown and closed unchosen: the first item that starts so.
    QString menuItemStarting(const QString &start, const std::function<void()> &open)
    {
        // The reader is installed once per test. Installing it a second time would put the reader
        // itself into previousChooser and lose the chooser that TearDown has to restore.
        if (!readingMenus) {
            previousChooser = platform::setPopUpMenuChooser([this](QMenu &menu) -> QAction * {
                menuItems = shownItems(menu);
                return nullptr;
            });
            readingMenus = true;
        }
        // Cleared first, so that an open() that brings up no menu gives an empty result and not an
        // item of the menu read before.
        menuItems.clear();
        open();
        const auto found =
            std::find_if(menuItems.begin(), menuItems.end(),
                         [&](const QString &item) { return item.startsWith(start); });
        // An empty text stands for "no such item", which the "Pad Lead" expectation in
        // expectShownAsBlanks then reports as a failure.
        return found == menuItems.end() ? QString() : *found;
    }

    static bool holdsControlCharacters(const QString &text)
    {
        // Catches 0x00 to 0x1F and 0x7F. The blank, 0x20, is the first value that passes.
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    }

    // The text of a pop-up menu as it is shown, a sub-menu's items after its own item.
    static QStringList shownItems(const QMenu &menu)
    {
        QStringList items;
        for (const QAction *action : menu.actions()) {
            items << action->text();
            if (action->menu())
                items << shownItems(*action->menu());
        }
        return items;
    }

    // A name of its 20 characters, the text filled up with the character.
    static std::string filled(std::string_view text, char fill)
    {
        std::string name(text);
        // Pads a short text and would cut a longer one: "Pad Lead" has 8 characters and gets 12
        // fill characters, while the 9 bytes of the stored name get 11 zeros.
        name.resize(20, fill);
        return name;
    }

    // Holding 0x00, 0x01 and 0x7F; the same with blanks in their place; another name.
    const std::string stored = filled(std::string("Pad\x01Lead\x7F", 9), '\0');
    // Lines up with the stored name position by position: the blank at index 3 stands for 0x01,
    // the one at index 8 for 0x7F, and those at 9 to 19 for the zeros.
    const std::string blanks = filled("Pad Lead", ' ');
    // Only the picture comparison uses this name, to show that the pixels depend on the name.
    const std::string other = "Other Sound         ";
    static constexpr std::int64_t bank = 0;
    // Lists running over all banks count bank * 100 + slot, which gives index 5 here and the
    // number "005" in front of the name.
    static constexpr std::int64_t slot = 5;

    // Filled by whichever code replaces the chooser, either menuItemStarting or the test itself,
    // and handed back in TearDown.
    platform::PopUpMenuChooser previousChooser;
    bool readingMenus = false;
    // Items of the menu opened last, written by the installed chooser and searched by
    // menuItemStarting.
    QStringList menuItems;
};

// Takes one stored name through the top frame, the row painter, the write dialog and a menu,
// comparing each with a fixed expected text, and ends by looking for the raw bytes in the store,
// the edit program and the file on disk.
TEST_F(ProgramNamesOnScreen, ControlBytesInANameShowAsBlanksAndAreKept)
{
    startPastSplash();
    showPanel();
    // The 9 characters of "Pad Lead " and 11 more blanks make up the full 20, so places that do
    // not trim are expected to show the whole width.
    const QString shown = QStringLiteral("Pad Lead ") + QString(11, QLatin1Char(' '));
    ULK_Program &program = Declaration_Module::X_PROG(bank, slot);
    program.SetNameA(stored);
    ASSERT_EQ(program.Name(), stored);

    // The slot made current: the top frame shows the name.
    Q6_Select_Module::SelectBankProgram(bank, slot, false);
    // Choosing the slot comes first, since what is displayed here is the edit program and not the
    // slot itself.
    sysexHooks().displaySound(*Declaration_Module::EVL_EDIT);
    QApplication::processEvents();
    EXPECT_EQ(TopFrame::current()->OLED()->CurSndT, shown.trimmed()) << "the display trims";

    // A bank list's row, in each of its looks.
    for (const auto style :
         {ProgramRowPainter::Style::Expanded, ProgramRowPainter::Style::NamesOnly,
          ProgramRowPainter::Style::NamesAndCategories}) {
        // The painter is asked for its texts directly, without a widget. A row consists of several
        // texts, so it is enough that one of them is the name in full width.
        const auto texts = ProgramRowPainter::rowTexts(style, program, false, bank, slot, 300, 0);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const auto &t) { return t.text == shown; }));
    }

    // The write dialog's slot list.
    sysexHooks().showWriteDialog();
    writesnd *dialog = writesnd::existing();
    ASSERT_NE(dialog, nullptr);
    // The bank is chosen before the slot list is read, so that row 5 belongs to the bank whose
    // program was renamed.
    dialog->WriteProg()->Combo_BNK()->selectRow(static_cast<int>(bank));
    const QTableWidgetItem *row = dialog->WriteProg()->Combo_PRG()->item(static_cast<int>(slot), 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), shown);
    dialog->close();

    // The bank list's menu for the row names it.
    QStringList items;
    // This chooser writes to the local list of items and leaves readingMenus false, so
    // menuItemStarting must not be used later in this test: it would save this chooser as the
    // previous one. Returning null closes the menu with nothing chosen.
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
    // The byte array is built with an explicit size. Built from the pointer alone it would end at
    // the first zero, and the search would not prove that the padding was saved.
    EXPECT_TRUE(
        file.readAll().contains(QByteArray(stored.data(), static_cast<qsizetype>(stored.size()))));
}

// Every other place a program name is shown: a name holding 0x00, 0x01 and 0x7F shows there as
// the same name with blanks shows (the same text, or the same pixels), and the bytes stay.
TEST_F(ProgramNamesOnScreen, EveryPlaceShowsControlBytesInANameAsBlanksAndKeepsThem)
{
    startPastSplash();
    showPanel();
    EditX &window = *EditX::existing();
    ULK_Program &program = Declaration_Module::X_PROG(bank, slot);
    const auto inSlot = [&](const std::string &name) { program.SetNameA(name); };
    const auto slotName = [&] { return program.Name(); };

    ASSERT_TRUE(MenuDispatch::choose(&window, "OptionsProgramGenetics", -1, false));
    SndMutCont &genetics = *SndMutCont::current();
    genetics.AutoA()->setChecked(false);
    ASSERT_TRUE(MenuDispatch::choose(&window, "OptionsMorpher", -1, false));
    MorpherCont &morpher = *MorpherCont::current();
    // Looks up the row by bank and slot instead of taking the slot as the row, so it does not
    // depend on how the grid orders its programs. Gives -1 when the program is not listed.
    const auto morpherRow = [&](const UlkGridCont &grid) {
        for (std::size_t row = 0; row < grid.BN.size() && row < grid.PR.size(); ++row)
            if (grid.BN[row] == bank && grid.PR[row] == slot)
                return static_cast<std::int64_t>(row);
        return std::int64_t{-1};
    };
    // Both sides get the same program, so the first and the second caption both carry the name
    // under test. The rows must be set before SetPrograms is called.
    const auto choosePrograms = [&] {
        morpher.PrGA()->Row = morpherRow(*morpher.PrGA());
        morpher.PrGB()->Row = morpherRow(*morpher.PrGB());
        morpher.SetPrograms(0);
    };
    // The grids are filled before any place runs, because morpherRow searches their bank and
    // program columns.
    morpher.PrGA()->Populate_Bank(bank);
    morpher.PrGB()->Populate_Bank(bank);
    ASSERT_TRUE(MenuDispatch::choose(&window, "SoundGeneratorsPatchMaker", -1, false));
    PatchMaker &maker = *PatchMaker::existing();

    PhanSnd::showWindow();
    PhantomClass &collection = *FileH::PhC;
    Phantom_control &phantom = *PhanSnd::existing()->PCON();
    phantom.Combo_Bank()->list().SetListIndex(0);
    // Row 2 is renamed and read throughout the test, so the collection needs at least three
    // programs.
    ASSERT_GT(collection.PHAN_P.size(), std::size_t{2});
    phantom.Combo_Prog()->list().SetListIndex(2);
    collection.PHAN_P[2].CopyFrom(program);
    collection.Update_Row(2);
    // The row is chosen again at every naming because other places move the selection. Update_Row
    // then brings the list in line with the record, which was changed behind its back.
    const auto inPhantom = [&](const std::string &name) {
        phantom.Combo_Prog()->list().SetListIndex(2);
        collection.PHAN_P[2].SetNameA(name);
        collection.Update_Row(2);
    };
    const auto phantomName = [&] { return collection.PHAN_P[2].Name(); };

    window.menuItem("FileSequencerTemplates")->trigger();
    Seq_Lib_Win &templates = *Seq_Lib_Win::existing();
    templates.ButAdd_Changed();
    auto &sequencerTemplates = Templates_Module::collection(Templates_Module::Kind::Sequencer);
    ASSERT_FALSE(sequencerTemplates.empty());
    const auto inTemplate = [&](const std::string &name) { sequencerTemplates[0].SetNameA(name); };
    const auto templateName = [&] { return sequencerTemplates[0].Name(); };

    window.menuItem("FileFilterTemplates")->trigger();
    Flt_Lib_Win &filters = *Flt_Lib_Win::existing();
    filters.ButAdd_Changed();
    auto &filterTemplates = Templates_Module::collection(Templates_Module::Kind::Filter);
    ASSERT_FALSE(filterTemplates.empty());
    const auto inFilter = [&](const std::string &name) { filterTemplates[0].SetNameA(name); };
    const auto filterName = [&] { return filterTemplates[0].Name(); };

    QSnapShots::AddSnapShot(program);
    SNAP &snapshots = SNAP::instance();
    // Renames the snapshot added last, the same one the snapshot menu place picks with the count
    // minus one.
    const auto inSnapshot = [&](const std::string &name) {
        QSnapShots::SnapPrg.back().SetNameA(name);
    };
    const auto snapshotName = [&] { return QSnapShots::SnapPrg.back().Name(); };

    // The number 1 has to match the bank the preset loader place displays, or the renamed program
    // would not be in the list it reads.
    BankClass &loaded = Transmit_Support::Bank(1);
    loaded.PRG[slot].CopyFrom(program);
    const auto inLoader = [&](const std::string &name) { loaded.PRG[slot].SetNameA(name); };
    const auto loaderName = [&] { return loaded.PRG[slot].Name(); };

    P_BANK &manager = P_BANK::showBankManager();

    // The order of the entries matters in one spot: the program search result uses the search
    // window that the program search list entry before it has opened.
    const Place places[] = {
        {"genetics Mommy list",
         inSlot,
         slotName,
         [&] { return genetics.PrGM()->GetCaption(slot, 1); },
         {}},
        {"genetics Daddy list",
         inSlot,
         slotName,
         [&] { return genetics.PrGD()->GetCaption(slot, 1); },
         {}},
        {"genetics Mommy list row",
         inSlot,
         slotName,
         {},
         [&] { return genetics.PrGM()->f_drawRow(slot); }},
        {"genetics top offspring",
         inSlot,
         slotName,
         [&] {
             // Every call adds another kept offspring, so the name just given is in the last row
             // and not in a fixed one.
             genetics.AddToTopOf(program);
             const int row = genetics.Top_List()->rowCount() - 1;
             const QTableWidgetItem *kept = genetics.Top_List()->item(row, 1);
             return kept ? kept->text() : QString();
         },
         {}},
        {"morpher program list A",
         inSlot,
         slotName,
         [&] { return morpher.PrGA()->GetCaption(morpherRow(*morpher.PrGA()), 1); },
         {}},
        {"morpher program list B",
         inSlot,
         slotName,
         [&] { return morpher.PrGB()->GetCaption(morpherRow(*morpher.PrGB()), 1); },
         {}},
        {"morpher caption of the first program",
         inSlot,
         slotName,
         [&] {
             choosePrograms();
             return morpher.mLabelT()->text();
         },
         {}},
        {"morpher caption of the second program",
         inSlot,
         slotName,
         [&] {
             choosePrograms();
             return morpher.mLabelB()->text();
         },
         {}},
        {"patch maker program field",
         inSlot,
         slotName,
         {},
         [&] {
             // The field keeps a selection of its own, so the slot is selected again after each
             // renaming before its pixels are taken.
             maker.GroupPrgA(3)->SelectItem(bank, slot);
             return maker.GroupPrgA(3)->grab().toImage();
         }},
        {"patch maker status line",
         inSlot,
         slotName,
         [&] {
             maker.GroupPrgA(3)->SelectItem(bank, slot);
             return QString::fromStdString(maker.Stat_Caption);
         },
         {}},
        {"patch maker status line under the pointer",
         inSlot,
         slotName,
         [&] {
             GroupPrgClass &field = *maker.GroupPrgA(3);
             field.SelectItem(bank, slot);
             const QPointF centre = QRectF(field.rect()).center();
             // The enter event is built and sent by hand, so the result does not depend on where
             // the real pointer is. The centre serves as local and window position and is mapped
             // for the global one.
             QEnterEvent enter(centre, centre, field.mapToGlobal(centre));
             QApplication::sendEvent(&field, &enter);
             return QString::fromStdString(maker.Stat_Caption);
         },
         {}},
        {"patch maker program menu",
         inSlot,
         slotName,
         [&] { return menuItemStarting("005", [&] { maker.GroupPrgA(3)->PopUp_gMenu(); }); },
         {}},
        {"phantom program list",
         inPhantom,
         phantomName,
         [&] { return phantom.Combo_Prog()->item(2, 1)->text(); },
         {}},
        {"phantom program list, the bank shown again",
         inPhantom,
         phantomName,
         [&] {
             // The bank is deselected first so that choosing it again is a change. This place is
             // about the list as filled from the bank, where the one before reads the row
             // refreshed by Update_Row.
             phantom.Combo_Bank()->list().SetListIndex(-1);
             phantom.Combo_Bank()->list().SetListIndex(0);
             return phantom.Combo_Prog()->item(2, 1)->text();
         },
         {}},
        {"phantom status after a send",
         inPhantom,
         phantomName,
         [&] {
             phantom.Combo_Prog()->Event_CellClick(2, 3, false);
             return phantom.Stat()->text();
         },
         {}},
        {"phantom program menu",
         inPhantom,
         phantomName,
         [&] {
             phantom.Combo_Prog()->list().SetListIndex(2);
             collection.phan_PROG = 2;
             return menuItemStarting("Copy", [&] { collection.construct_PROG_Popmenu(0, 0); });
         },
         {}},
        {"sequencer template library",
         inTemplate,
         templateName,
         [&] { return templates.Grid_GetCaption(0, 1); },
         {}},
        {"filter template library",
         inFilter,
         filterName,
         [&] { return filters.Grid_GetCaption(0, 1); },
         {}},
        {"snapshot menu",
         inSnapshot,
         snapshotName,
         [&] {
             snapshots.CurSnap = QSnapShots::SnapPrgCount() - 1;
             return menuItemStarting("Copy", [&] { snapshots.showContextMenu(); });
         },
         {}},
        {"program search list",
         inSlot,
         slotName,
         [&] {
             ProgSearch::showSearch();
             ProgSearch &search = *ProgSearch::existing();
             return search.SearchBox_prg()->itemText(static_cast<int>(bank * 100 + slot));
         },
         {}},
        {"program search result",
         inSlot,
         slotName,
         [&] {
             ProgSearch &search = *ProgSearch::existing();
             search.SearchBox_prg()->PREPARESEARCH(-1, "4");
             search.SearchBox_prg()->SEARCH(bank * 100 + slot);
             return search.STAT()->text();
         },
         {}},
        {"preset loader's bank list",
         inLoader,
         loaderName,
         [&] {
             PstLoader &loader = PstLoader::instance();
             loader.display_Content(1);
             const QTableWidgetItem *row = loader.LDbank()->item(static_cast<int>(slot), 1);
             return row ? row->text() : QString();
         },
         {}},
        {"bank list menu",
         inSlot,
         slotName,
         [&] {
             Q6_Select_Module::SelectBankProgram(bank, slot, false);
             manager.PrgGrid()->setListIndex(static_cast<int>(slot));
             return menuItemStarting("Copy", [&] { manager.PrgGrid()->PopUp(0, 0); });
         },
         {}},
        {"write dialog's phantom page",
         inPhantom,
         phantomName,
         [&] {
             sysexHooks().showWriteDialog();
             writesnd &dialog = *writesnd::existing();
             dialog.set_Type(true);
             dialog.WritePhan()->bind();
             const QTableWidgetItem *row = dialog.WritePhan()->Combo_Prog()->item(2, 1);
             // The text is copied out before the dialog changes its page and closes, so the item
             // is not touched afterwards. The type is set back to false so that the dialog is not
             // left on the phantom page.
             const QString text = row ? row->text() : QString();
             dialog.set_Type(false);
             dialog.close();
             return text;
         },
         {}},
    };

    for (const Place &place : places)
        expectShownAsBlanks(place);
    // The name is found by the text it shows, typed into the search.
    inSlot(stored);
    ProgSearch::showSearch();
    ProgSearch &search = *ProgSearch::existing();
    // Typed in lower case and with an ordinary blank where the stored name has 0x01, so the match
    // has to ignore case and go by the shown text.
    QTest::keyClicks(search.SearchBox_prg()->lineEdit(), "pad lead");
    EXPECT_EQ(search.STAT()->text().toStdString(), "005   Pad Lead");
    EXPECT_EQ(program.Name(), stored);

    // Renamed in its phantom row: the field opened and closed unedited keeps the bytes; what the
    // user types replaces them.
    inPhantom(stored);
    PhantomProgListClass &rows = *phantom.Combo_Prog();
    // Reports a missing edit field through its result, since the ASSERT macros return without a
    // value and cannot be used in a function returning bool. The caller asserts on it.
    const auto rename = [&](const QString &typed) {
        rows.list().SetListIndex(2);
        rows.Event_DoubleClick();
        auto *field = qobject_cast<QLineEdit *>(rows.indexWidget(rows.model()->index(2, 1)));
        if (!field)
            return false;
        // The field opens with the blanks in place of the control bytes, so simply writing its
        // text back on Return would lose the stored bytes. That is what the unedited case checks.
        EXPECT_EQ(field->text().toStdString(), blanks);
        if (!typed.isEmpty()) {
            field->selectAll();
            QTest::keyClicks(field, typed);
        }
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
        return true;
    };
    ASSERT_TRUE(rename({}));
    EXPECT_EQ(phantomName(), stored);
    ASSERT_TRUE(rename("Warm"));
    // The 4 typed characters are filled up with 16 blanks to 20, and none of the old bytes remain
    // behind them.
    EXPECT_EQ(phantomName(), "Warm" + std::string(16, ' '));

    // Kids take the bytes of their names from their parents, kept printable by the breeding
    // (0x7F becomes "~"); their rows show them as every name is shown.
    inSlot(stored);
    // Both parents are the same slot, so every kid can only take its name from the one that holds
    // control bytes.
    genetics.PrGM()->Row = slot;
    genetics.PrGD()->Row = slot;
    genetics.Generate(0);
    ASSERT_EQ(genetics.List_Kids()->rowCount(), GeneratParClass::KidCount);
    for (int row = 0; row < GeneratParClass::KidCount; ++row) {
        const auto &kid = Declaration_Module::MW_Kid[static_cast<std::size_t>(row)];
        ASSERT_TRUE(kid);
        // The names of the kids come out of the breeding and are not known beforehand, so each row
        // is compared with the shown form of its own kid's name.
        EXPECT_EQ(genetics.List_Kids()->item(row, 1)->text(),
                  ProgramRowPainter::shownName(kid->Name()));
    }
    EXPECT_EQ(program.Name(), stored);
}

// Menus and questions that name a program among other words: the name stands
// there trimmed of what shows as blanks, 00 padding included.
TEST_F(ProgramNamesOnScreen, MenusAndQuestionsNameAProgramAsItIsShown)
{
    startPastSplash();
    showPanel();
    Library_Class &library = *NewLibrary_Module::PLIB;
    ULK_Program &program = Declaration_Module::X_PROG(bank, slot);
    const auto inSlot = [&](const std::string &name) { program.SetNameA(name); };
    const auto slotName = [&] { return program.Name(); };
    // Makes a naming function that renames the slot and then puts that many copies of it on the
    // library's clipboard. The count is captured by value because the parameter is gone by the
    // time the function runs.
    const auto copied = [&](int count) {
        return [&, count](const std::string &name) {
            program.SetNameA(name);
            library.copy_Add_Programs(std::vector<ULK_Program>(count, program), true);
        };
    };
    // Reads the clipboard's own first copy, since that is the record the paste items name.
    const auto copiedName = [&] { return library.COPY.front().Name(); };

    PhanSnd::showWindow();
    PhantomClass &collection = *FileH::PhC;
    PhantomProgListClass &rows = *PhanSnd::existing()->PCON()->Combo_Prog();
    PhanSnd::existing()->PCON()->Combo_Bank()->list().SetListIndex(0);
    // Rows 2 and 3 get the same name, so the question about two programs names it for the first as
    // well as the last.
    const auto inPhantom = [&](const std::string &name) {
        for (const std::size_t row : {2, 3}) {
            rows.list().SetListIndex(static_cast<std::int64_t>(row));
            collection.PHAN_P[row].CopyFrom(program);
            collection.PHAN_P[row].SetNameA(name);
            collection.Update_Row(static_cast<std::int64_t>(row));
        }
    };
    const auto phantomName = [&] { return collection.PHAN_P[2].Name(); };
    // Needs a question to have been asked already, as back() on an empty list is undefined.
    const auto lastQuestion = [&] { return QString::fromStdString(asked.back()); };
    // Every question is declined, so no program is replaced or initialized and the bytes can still
    // be compared after the place was shown.
    answerYes = false;
    answer = platform::UserAnswer::Cancel;
    // The writing window states its question above the list of writes; it is left unanswered.
    QString writeQuestion;
    // The runner takes the text and returns without showing the dialog, so the code that opened it
    // goes on with no answer. Other dialogs pass through unread.
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        if (const auto *window = dynamic_cast<WinPrgSend *>(&dialog))
            writeQuestion = window->Label_B()->text();
    });
    const auto questionOf = [&](const std::function<void()> &ask) {
        // Cleared so that an action that opens no writing window gives an empty text and fails,
        // instead of repeating the question before.
        writeQuestion.clear();
        ask();
        QApplication::processEvents();
        return writeQuestion;
    };
    P_BANK &manager = P_BANK::showBankManager();
    const auto slotChosen = [&] {
        Q6_Select_Module::SelectBankProgram(bank, slot, false);
        manager.PrgGrid()->setListIndex(static_cast<int>(slot));
    };
    ULK_Program copy;
    // Taken from the neighbouring slot, which is not renamed here, so "Pad Lead" in a paste
    // question can only come from the slot about to be overwritten.
    copy.CopyFrom(Declaration_Module::X_PROG(bank, slot + 1));

    const Place places[] = {
        {"paste item naming the program copied",
         copied(1),
         copiedName,
         [&] {
             // The menu is opened for a row called "Other", so the name found in the paste item
             // must come from the clipboard.
             return menuItemStarting(
                 "Paste", [&] { libraryHooks().programRowMenu("Other", bank, slot + 1); });
         },
         {}},
        {"paste item naming the first and last programs copied",
         copied(2),
         copiedName,
         [&] {
             return menuItemStarting(
                 "Paste", [&] { libraryHooks().programRowMenu("Other", bank, slot + 1); });
         },
         {}},
        {"bank list menu for two rows",
         inSlot,
         slotName,
         [&] {
             Q6_Select_Module::SelectBankProgram(bank, slot, false);
             // Row 4 is made current and row 5 is added to the selection, which makes the renamed
             // program the last of the two.
             manager.PrgGrid()->setListIndex(static_cast<int>(slot - 1));
             manager.PrgGrid()->setSelected(static_cast<int>(slot), true);
             return menuItemStarting("Copy", [&] { manager.PrgGrid()->PopUp(0, 0); });
         },
         {}},
        {"question before a bank slot is initialized",
         inSlot,
         slotName,
         [&] {
             slotChosen();
             return questionOf([&] { manager.PrgGrid()->EXE_InitializeInBank(); });
         },
         {}},
        {"question before the copy is pasted into a bank slot",
         inSlot,
         slotName,
         [&] {
             library.copy_Add_OneProgram(copy, true);
             slotChosen();
             return questionOf([&] { manager.PrgGrid()->EXE_PasteToBank(); });
         },
         {}},
        {"question before the copy is pasted from the library's menu",
         inSlot,
         slotName,
         [&] {
             library.copy_Add_OneProgram(copy, true);
             return questionOf([&] { library.copy_PasteToBank(bank, slot); });
         },
         {}},
        {"question before library programs are written into a bank slot",
         inSlot,
         slotName,
         [&] {
             ULK_Program record;
             record.CopyFrom(copy);
             // Each call adds one more record to category 4. The grid has to be switched to that
             // category before its first row can be chosen as the source to write.
             library.AddItem(record.Data, 4);
             library.Current_Cat = 4;
             manager.LibGrid_ChangeCategory();
             manager.LibGrid()->setListIndex(0);
             slotChosen();
             return questionOf([&] { manager.LibGrid()->fun_WriteProgramsFromLib(); });
         },
         {}},
        {"phantom program menu's paste item",
         copied(1),
         copiedName,
         [&] {
             rows.list().SetListIndex(2);
             collection.phan_PROG = 2;
             return menuItemStarting("Paste", [&] { collection.construct_PROG_Popmenu(0, 0); });
         },
         {}},
        {"question before a phantom program is replaced by the edit program",
         inPhantom,
         phantomName,
         [&] {
             rows.list().SetListIndex(2);
             collection.EXE_AddCurrentProg("Edited", 0, true);
             return lastQuestion();
         },
         {}},
        {"question before a phantom program is initialized",
         inPhantom,
         phantomName,
         [&] {
             rows.list().SetListIndex(2);
             collection.EXE_InitializePhantom();
             return lastQuestion();
         },
         {}},
        {"question before two phantom programs are initialized",
         inPhantom,
         phantomName,
         [&] {
             rows.list().SetListIndex(2);
             // Adds row 3 to the selection while row 2 stays selected, which turns the question
             // into the one for several programs.
             rows.list().SetSelected(3, true);
             collection.EXE_InitializePhantom();
             return lastQuestion();
         },
         {}},
    };
    for (const Place &place : places)
        expectShownAsBlanks(place);
}

} // namespace
