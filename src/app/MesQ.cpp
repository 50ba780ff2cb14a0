#include "app/MesQ.h"

#include "app/ApplicationTexts.h"
#include "platform/core/Errors.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/QuestionBox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QPointer<MesQ> &current()
{
    static QPointer<MesQ> box;
    return box;
}

int &answer()
{
    static int last = platform::UserAnswer::Cancel;
    return last;
}

// Counts presses, so a question can tell a fresh answer from the one left by an earlier box.
unsigned &presses()
{
    static unsigned count = 0;
    return count;
}

struct ButtonLayout
{
    int index;
    int left;
    const char *caption;
};

// Created in this order, which is also the tab order: Cancel, NO, OK.
constexpr std::array<ButtonLayout, 3> buttonLayouts{{
    {platform::UserAnswer::Cancel, 43, "&Cancel"},
    {platform::UserAnswer::NO, 130, "&NO"},
    {platform::UserAnswer::OK, 217, "&OK"},
}};

// The layout's places; a longer message makes the box taller (and wider) than these, never
// smaller, and the buttons keep their places below the text.
constexpr int BoxWidth = 327;
constexpr int BoxHeight = 88;
constexpr int LabelLeft = 7;
constexpr int LabelTop = 5;
constexpr int LabelWidth = 316;
constexpr int LabelHeight = 48;
constexpr int ButtonGap = 6; // label bottom to button top
constexpr int WidestLabel = 616;
constexpr int WidenStep = 100;
// Beyond this many lines the box grows wider before it grows taller.
constexpr int LinesBeforeWidening = 8;

// The message laid out as the box shows it: centred, broken between words and, where one
// word (a long file path) is wider than the box, inside it.
void layOut(QTextDocument &document, const QString &text, const QFont &font, int width)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setTextWidth(width);
}

int textHeight(const QString &text, const QFont &font, int width)
{
    QTextDocument document;
    layOut(document, text, font, width);
    return static_cast<int>(std::ceil(document.size().height()));
}

// The message label: a QLabel whose text is drawn with the layout above, so that what is
// measured is what is drawn.
class NoticeLabel final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QTextDocument document;
        layOut(document, text(), font(), width());
        const double top = std::max(0.0, (height() - document.size().height()) / 2);
        painter.translate(0, top);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        document.documentLayout()->draw(&painter, context);
    }
};

QFont messageFont(int pointSize)
{
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

} // namespace

MesQ &MesQ::instance()
{
    if (!current())
        current() = new MesQ;
    return *current();
}

bool MesQ::exists()
{
    return !current().isNull();
}

MesQ::MesQ() : QDialog(nullptr)
{
    Layout();
    CreateControls();
}

void MesQ::Layout()
{
    setWindowTitle(QString::fromUtf8(ApplicationTexts::MainWindowTitle));
    // A title and a minimise button, no close or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(BoxWidth, BoxHeight);
    setModal(true);
    // The window itself takes the keys, so Return reaches the default button.
    setFocusPolicy(Qt::StrongFocus);
}

void MesQ::CreateControls()
{
    _CreateControls0();
}

void MesQ::_CreateControls0()
{
    for (const ButtonLayout &layout : buttonLayouts) {
        auto *button = new QPushButton(QString::fromUtf8(layout.caption), this);
        button->setObjectName(QStringLiteral("cmdOK"));
        button->setProperty("index", layout.index);
        button->setGeometry(layout.left, LabelTop + LabelHeight + ButtonGap, 75, 20);
        button->setFont(messageFont(11));
        button->setFocusPolicy(Qt::TabFocus);
        // Only OK is the default button, whichever button has the focus.
        button->setAutoDefault(false);
        button->setDefault(layout.index == platform::UserAnswer::OK);
        connect(button, &QPushButton::clicked, this,
                [this, index = layout.index] { cmdOK_Action(index); });
        m_cmdOK[static_cast<std::size_t>(layout.index)] = button;
    }

    m_label = new NoticeLabel(QStringLiteral("-"), this);
    m_label->setObjectName(QStringLiteral("Label"));
    m_label->setGeometry(LabelLeft, LabelTop, LabelWidth, LabelHeight);
    m_label->setFont(messageFont(12));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setTextFormat(Qt::PlainText);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_label->setPalette(palette);
}

QPushButton *MesQ::cmdOK(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_cmdOK.size()))
        throw platform::OutOfBoundsError("message box button " + std::to_string(index));
    return m_cmdOK[static_cast<std::size_t>(index)];
}

void MesQ::fitToText()
{
    const QString text = m_label->text();
    const QFont font = m_label->font();
    const int lineHeight = QFontMetrics(font).lineSpacing();
    int width = LabelWidth;
    int height = textHeight(text, font, width);
    while (height > LinesBeforeWidening * lineHeight && width < WidestLabel) {
        width += WidenStep;
        height = textHeight(text, font, width);
    }
    height = std::max(height, LabelHeight);
    m_label->setGeometry(LabelLeft, LabelTop, width, height);
    const int shift = (width - LabelWidth) / 2;
    const int buttonTop = LabelTop + height + ButtonGap;
    for (const ButtonLayout &layout : buttonLayouts)
        cmdOK(layout.index)->move(layout.left + shift, buttonTop);
    setFixedSize(BoxWidth + width - LabelWidth, BoxHeight + height - LabelHeight);
}

void MesQ::ShowMe()
{
    fitToText();
    platform::frameAboveOpener(*this);
    const QPointer<MesQ> self(this);
    m_running = true;
    platform::ModalRun::exec(*this);
    // Its opener took it along when it went.
    if (!self)
        return;
    m_running = false;
    // The closed box is gone; the next question starts from the layout again.
    if (current() == this)
        current() = nullptr;
    deleteLater();
}

void MesQ::cmdOK_Action(int index)
{
    answer() = index;
    ++presses();
    done(index);
}

int MesQ::lastAnswer()
{
    return answer();
}

int MesQ::ask(const std::string &text, bool showCancel, bool showOK, bool showNo)
{
    // A box closed with no press as the editor ends from outside answers Cancel, which leaves
    // everything as it was, never with an earlier box's answer.
    const int unanswered =
        platform::ModalRun::walkingAway() ? platform::UserAnswer::Cancel : lastAnswer();
    return askFresh(text, showCancel, showOK, showNo, platform::questionBeingAsked())
        .value_or(unanswered);
}

void MesQ::withdraw(std::uint64_t question)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<MesQ *>(window);
        if (box && box->m_running && box->m_question == question)
            box->done(QDialog::Rejected);
    }
}

std::optional<int> MesQ::askFresh(const std::string &text, bool showCancel, bool showOK,
                                  bool showNo, std::uint64_t question)
{
    const unsigned pressesBefore = presses();
    // A question raised while another box waits for its answer (from a timer, say), or while a
    // box just answered is still closing, gets a box of its own instead of rewriting that one;
    // the other one is current again after.
    QPointer<MesQ> waiting;
    if (current() && (current()->isVisible() || current()->m_running))
        waiting = std::exchange(current(), nullptr);
    if (!showCancel && !showOK && !showNo)
        showOK = true;
    instance().Label()->setText(QString::fromStdString(text));
    platform::writeToTerminal(instance().windowTitle(), text);
    instance().cmdOK(platform::UserAnswer::Cancel)->setVisible(showCancel);
    instance().cmdOK(platform::UserAnswer::OK)->setVisible(showOK);
    instance().cmdOK(platform::UserAnswer::NO)->setVisible(showNo);
    instance().m_question = question;
    instance().ShowMe();
    if (waiting)
        current() = waiting;
    if (presses() == pressesBefore)
        return std::nullopt;
    return lastAnswer();
}

void MesQ::installUserNoticeHooks()
{
    platform::userQuestion().ask.set(&MesQ::ask);
    platform::userQuestion().withdraw.set(&MesQ::withdraw);
    platform::userNotice().tell.set(
        [](const std::string &text) { askFresh(text, false, true, false, 0); });
    // Yes/No questions are the platform's own question box, not this one.
    // Their box has no title; the terminal names the editor as its own box does.
    const auto ask = [](const std::string &text, bool defaultYes) {
        platform::writeToTerminal(QString::fromUtf8(ApplicationTexts::MainWindowTitle), text);
        return platform::askQuestion(text, defaultYes);
    };
    platform::userNotice().askYesNo.set(
        [ask](const std::string &text) { return ask(text, true); });
    platform::userNotice().askYesNoDefaultNo.set(
        [ask](const std::string &text) { return ask(text, false); });
    platform::userNotice().beep.set([] { QApplication::beep(); });
}

void MesQ::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void MesQ::reject()
{
    for (const int index : {platform::UserAnswer::Cancel, platform::UserAnswer::NO}) {
        if (!cmdOK(index)->isHidden()) {
            cmdOK_Action(index);
            return;
        }
    }
}
