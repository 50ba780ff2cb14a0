/*
 * Lists the program names of one bank or of all ten as plain text that can be copied to the
 * clipboard. A bank button runs PrintBank, which reads the store and the two options and returns
 * the text; it is kept in Result and shown in the text field. The copy button takes Result, not
 * the field. Changing an option does not rebuild the text, so it counts from the next press of a
 * bank button.
 */
#include "banks/ui/BankPreview.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "controls/rev_Module.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace {

// Becomes null by itself when the closed window is deleted, so instance() then builds a new one
// and existing() returns null.
QPointer<BankPreview> current;

// The platform's line end, the same for every line.
#ifdef Q_OS_WIN
constexpr const char *LineEnd = "\r\n";
#else
constexpr const char *LineEnd = "\n";
#endif

// A fixed-pitch font keeps the category column straight, since each name fills the same number of
// characters.
QFont courier()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    return font;
}

} // namespace

BankPreview &BankPreview::instance()
{
    if (!current)
        current = new BankPreview();
    return *current;
}

BankPreview *BankPreview::existing()
{
    return current.data();
}

void BankPreview::showPreview()
{
    BankPreview &window = instance();
    window.show();
    window.raise();
    window.activateWindow();
}

BankPreview::BankPreview(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Program Bank Names"));
    resize(674, 385);
    // The minimum height equals the starting height, so resizeEvent never makes the text field
    // lower than its first 294 pixels.
    setMinimumSize(64, 385);
    setMaximumSize(32000, 32000);

    // Banks 0..4 fill the upper row. Bank 5 stands below bank 4 at 342, and banks 6..9 start again
    // from the left at 14.
    static constexpr std::array<int, 10> lefts{14, 96, 178, 260, 342, 342, 14, 96, 178, 260};
    for (int bank = 0; bank < 10; ++bank) {
        auto *button = new QPushButton(
            QString::fromStdString(Q_6_Control_Module::Get_Bank_Name_sp(bank)), this);
        button->setGeometry(lefts[static_cast<std::size_t>(bank)], bank < 5 ? 10 : 37, 78, 22);
        button->setFont(rev_Module::pixelFont("Arial", 12));
        button->setAutoDefault(false);
        // The bank is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, bank] { UlKBut_Action(bank); });
        m_banks[static_cast<std::size_t>(bank)] = button;
    }
    m_all = new QPushButton(QStringLiteral("All Banks"), this);
    m_all->setGeometry(529, 10, 115, 22);
    m_all->setFont(rev_Module::pixelFont("Arial", 12));
    m_all->setAutoDefault(false);
    connect(m_all, &QPushButton::clicked, this, [this] { UlKButU_Action(); });

    m_text = new QPlainTextEdit(this);
    m_text->setGeometry(14, 71, 404, 294);
    m_text->setFont(courier());
    // One program stays on one line, however narrow the field.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_numbers = new QCheckBox(QStringLiteral("Include numbers"), this);
    m_numbers->setGeometry(529, 100, 117, 20);
    m_numbers->setFont(rev_Module::systemFont(12));
    m_numbers->setChecked(true);
    m_categories = new QCheckBox(QStringLiteral("Include categories"), this);
    m_categories->setGeometry(529, 132, 125, 20);
    m_categories->setFont(rev_Module::systemFont(12));
    // The options keep their places but grow to show their whole captions in this font.
    for (QCheckBox *option : {m_numbers, m_categories})
        option->resize(std::max(option->width(), option->sizeHint().width()), option->height());
    connect(m_categories, &QCheckBox::toggled, this, [this] { CheckB_cat_Action(); });

    m_copy = new QPushButton(QStringLiteral("Copy to clipboard"), this);
    m_copy->setGeometry(539, 285, 117, 22);
    m_copy->setFont(rev_Module::pixelFont("Arial", 12));
    m_copy->setAutoDefault(false);
    connect(m_copy, &QPushButton::clicked, this, [this] { scl_Action(); });
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(601, 343, 55, 22);
    m_ok->setFont(rev_Module::pixelFont("Arial", 12));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { close(); });
}

// Returns the bank's name, a blank line and then exactly 100 lines. A slot that is absent or not
// OK() still gets its line, with a blank name and no category, so line positions match program
// numbers.
std::string BankPreview::PrintBank(std::int64_t bank) const
{
    std::string text = Q_6_Control_Module::Get_Bank_Name_sp(bank) + LineEnd + LineEnd;
    const bool numbers = m_numbers->isChecked();
    const bool categories = m_categories->isChecked();
    const Library_Class *library = NewLibrary_Module::PLIB.get();
    for (std::int64_t program = 0; program < 100; ++program) {
        if (numbers) {
            char number[16];
            // Bank 3, program 7 gives 3 * 100 + 7, printed as "307 "; bank 0, program 5 gives "005
            // ".
            std::snprintf(number, sizeof number, "%03lld ",
                          static_cast<long long>(bank * 100 + program));
            text += number;
        }
        // Read only: name bytes below 20 are listed as blanks and a category above 25 as none,
        // but the stored program keeps its bytes.
        std::string name(ULK_Program::NameLength, ' ');
        std::int64_t category = 0;
        if (Declaration_Module::X_PROG.has(bank, program)) {
            const ULK_Program &stored = Declaration_Module::X_PROG(bank, program);
            if (stored.OK()) {
                const platform::ByteBuffer data = stored.GetData();
                for (std::size_t i = 0; i < ULK_Program::NameLength; ++i) {
                    const std::uint8_t byte = data[ULK_Program::NameOffset + i];
                    name[i] = byte < 20 ? ' ' : static_cast<char>(byte);
                }
                category = data[ULK_Program::CategoryOffset];
                // Resetting a too high category to 0 also keeps it from being used as an index
                // into Cat_Label below.
                if (category > ULK_Program::HighestCategory)
                    category = 0;
            }
        }
        text += name;
        // Category 0 stands for no label here, so such a line ends after the name.
        if (categories && category > 0) {
            // The library's own label is preferred; without a library the default name is used.
            const std::string label = library
                                          ? library->Cat_Label[static_cast<std::size_t>(category)]
                                          : NewLibrary_Module::Default_Category(category);
            text += "    " + label;
        }
        text += LineEnd;
    }
    return text;
}

void BankPreview::UlKBut_Action(int bank)
{
    Result = PrintBank(bank);
    m_text->setPlainText(QString::fromStdString(Result));
}

void BankPreview::UlKButU_Action()
{
    std::string all;
    // Two more line ends leave blank lines between one bank and the next.
    for (int bank = 0; bank < 10; ++bank)
        all += PrintBank(bank) + LineEnd + LineEnd;
    Result = all;
    m_text->setPlainText(QString::fromStdString(Result));
}

void BankPreview::scl_Action()
{
    // Result still has the platform's line ends and all banks asked for, while text typed into the
    // field is not copied.
    QApplication::clipboard()->setText(QString::fromStdString(Result));
}

void BankPreview::CheckB_cat_Action()
{
    // Only the font changes: fixed pitch while categories are wanted, so that they line up,
    // otherwise the system font.
    m_text->setFont(m_categories->isChecked() ? courier() : rev_Module::systemFont(12));
}

void BankPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At the starting height this is 385 - 71 - 20 = 294: 71 is the field's top and 20 the margin
    // below, and the width stays. Qt holds back resize events until the window is first shown, so
    // m_text already exists here.
    m_text->resize(m_text->width(), height() - 71 - 20);
}
