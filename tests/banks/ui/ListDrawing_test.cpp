// What the bank manager's lists and tabs draw in each view mode. With ORVANE_SHOTS_DIR set,
// the pictures are also saved there to be looked at.

#include "ProgramListsFixture.h"

#include "banks/ui/BankPreview.h"
#include "banks/ui/CatBox_Class.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/ProgSearch.h"
#include "banks/ui/VIMSearchCombo.h"
#include "banks/ui/renwin.h"
#include "support/Pointer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

// The fixture supplies lib() and record(). Both tests draw real widgets, check a few pixels or
// sizes, and pass the picture to save().
class ListDrawingTest : public ProgramListsFixture
{
protected:
    static void save(const QImage &picture, const QString &name)
    {
        // qgetenv gives an empty array when the variable is unset, so an ordinary run writes no
        // files. QImage::save does not create folders, so the one named must already exist.
        const QByteArray folder = qgetenv("ORVANE_SHOTS_DIR");
        if (!folder.isEmpty())
            picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/") + name);
    }
};

TEST_F(ListDrawingTest, RowsTabsAndSendIconsInEveryViewMode)
{
    // All twelve records go into category 2, the one displayed below, so the library list has 12
    // rows. The first argument cycles through 1, 2, 3.
    for (int i = 0; i < 12; ++i) {
        Bytes r = record(static_cast<std::uint8_t>(i % 3 + 1), "Library " + std::to_string(i + 1),
                         static_cast<std::uint8_t>(i));
        lib().AddItem(r, 2);
    }
    struct Mode
    {
        int height;
        const char *name;
    };
    for (const Mode mode : {Mode{48, "expanded"}, Mode{20, "names"}, Mode{32, "categories"}}) {
        SCOPED_TRACE(mode.name);
        // Set before the lists are built, since every expected position below is worked out from
        // this height. The frame is local to the pass and deletes its child widgets, so each mode
        // starts with new ones.
        NewLibrary_Module::RowsHeight = mode.height;
        QWidget frame;
        frame.resize(880, 560);
        frame.setStyleSheet(QStringLiteral("background: #282828;"));
        auto *bank = new ListBox_Prog_Class(&frame);
        bank->setGeometry(10, 10, 300, 540);
        auto *library = new ListBox_ProgLib_Class(&frame);
        library->setGeometry(560, 10, 310, 540);
        // Matches the frame's height of 560 and returns in the expected list height below.
        library->getParentHeight = [] { return 560; };
        bool autoAudition = false;
        // Captured by reference, so changing autoAudition later alters the answer without setting
        // the callback again.
        library->isAUTO = [&] { return autoAudition; };
        std::vector<CatBox_Class *> tabs;
        for (int i = 0; i < 26; ++i) {
            auto *tab = new CatBox_Class(i, &frame);
            tab->move(330, 10 + 21 * i);
            tab->GetCaption = [this, i] { return lib().Cat_Label[static_cast<std::size_t>(i)]; };
            tab->getNumOfItems = [library, i] { return library->fun_getCatSizeString(i); };
            tab->getCurCat = [this] { return static_cast<int>(lib().Current_Cat); };
            tab->getBackColor = [] { return QColor(0x28, 0x28, 0x28); };
            tabs.push_back(tab);
        }
        frame.show();
        library->fun_DisplayCat(2);
        Declarations::GONOT = true;
        bank->setListIndex(1);
        library->setListIndex(1);
        Declarations::GONOT = false;
        const QImage shot = frame.grab().toImage();
        save(shot, QStringLiteral("bank-manager-lists-%1.png").arg(QLatin1String(mode.name)));

        // The bank list starts at y = 10, so row 1 begins at 10 + h. With h = 20 it covers y 30 to
        // 49: the samples are 39 for its middle, 59 for the middle of row 2 and 49 for the closing
        // line of row 1.
        const int h = mode.height;
        // The selected row is blue, the others lie on the display picture.
        EXPECT_EQ(shot.pixelColor(10 + 200, 10 + h + h / 2 - 1), QColor(0x00, 0x78, 0xD7));
        EXPECT_NE(shot.pixelColor(10 + 200, 10 + 2 * h + h / 2 - 1), QColor(0x00, 0x78, 0xD7));
        EXPECT_EQ(shot.pixelColor(10 + 150, 10 + 2 * h - 1), QColor(0x8F, 0x8F, 0x8F))
            << "every row ends in a grey line";
        // Twelve rows plus 4 pixels, capped at 530: 244 for height 20, 388 for 32, and 530 instead
        // of 580 for 48.
        EXPECT_EQ(library->height(), std::min(12 * h + 4, 560 - 10 - 20));
        // The current category's tab is blue, the others black.
        EXPECT_EQ(shot.pixelColor(330 + 100, 10 + 21 * 2 + 10), QColor(0x00, 0x78, 0xD7));
        // Tabs are 21 pixels apart, so tab 2 starts at y = 52 and is sampled at 62, tab 3 at 73
        // and 83.
        EXPECT_EQ(shot.pixelColor(330 + 100, 10 + 21 * 3 + 10), QColor(0, 0, 0));

        // The send icon shows on the library rows only while auto audition is off.
        const QImage withIcons = library->viewport()->grab().toImage();
        autoAudition = true;
        library->viewport()->repaint();
        const QImage withoutIcons = library->viewport()->grab().toImage();
        EXPECT_NE(withIcons, withoutIcons);
    }
}

TEST_F(ListDrawingTest, SearchRenameAndListingWindowsHaveTheirSizes)
{
    // The runner has to be in place before showSearch() opens the dialog. Its cast holds only for
    // a ProgSearch, so each dialog type gets its own runner.
    platform::ModalRun::setRunner([](QDialog &dialog) {
        auto &window = static_cast<ProgSearch &>(dialog);
        QTest::keyClicks(window.SearchBox_prg()->lineEdit(), "B0S1");
        EXPECT_EQ(window.size(), QSize(320, 116));
        save(window.grab().toImage(), QStringLiteral("search-window.png"));
        window.close();
    });
    ProgSearch::showSearch();

    // Replaces the search runner before the rename window opens. Size and picture are taken before
    // the click on the button.
    platform::ModalRun::setRunner([](QDialog &dialog) {
        EXPECT_EQ(dialog.size(), QSize(291, 101));
        save(dialog.grab().toImage(), QStringLiteral("rename-window.png"));
        Pointer::clickOn(*static_cast<renwin &>(dialog).PushButton1());
    });
    renwin::instance().Set_Rename(Declaration_Module::X_PROG(0, 3), 0, 3, "BN");

    BankPreview &listing = BankPreview::instance();
    listing.show();
    listing.UlKBut_Action(0);
    EXPECT_EQ(listing.size(), QSize(674, 385));
    save(listing.grab().toImage(), QStringLiteral("bank-listing-window.png"));
    // Deleted last, because listing is a reference to this object and is unusable afterwards.
    delete &listing;
}

} // namespace
