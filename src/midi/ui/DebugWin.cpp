/*
 * Shows diagnostics in one text area that is filled in two ways. MIDI messages arriving through
 * the hooks set in showTraffic are collected in m_log, and the whole area is rewritten from it;
 * the other print methods append straight to the area and leave m_log alone. Appended text
 * therefore stays only until the next logged message, a clear or the window's end.
 */
#include "midi/ui/DebugWin.h"

#include "midi/MidiHooks.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>

#include <cstdio>

namespace {

QPointer<DebugWin> theWindow;
// Kept beside theWindow because a closed window is deleted later, from the event loop, so the
// pointer can still be set after closing; it is also set before the first showing.
bool windowOpen = false;

constexpr const char *CRLF = "\r\n";

std::string hex(std::int64_t value)
{
    // Room for 16 digits and the terminating null: a negative value prints as its 64-bit pattern.
    // Small values get no leading zero, so 10 gives "A".
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
}

std::string dump(const platform::ByteBuffer &bytes, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i)
        text += hex(bytes[i]) + " ";
    return text;
}

// Texts here are appended piece by piece: `"(" + string` makes GCC 12 at -O3 report a copy
// beyond any object's size inside the standard library (a false report).
std::string sized(const platform::ByteBuffer &bytes)
{
    std::string text = "(";
    text += std::to_string(bytes.size());
    text += ") ";
    return text;
}

} // namespace

DebugWin::DebugWin()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Debug");
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // Qt holds the resize event back until the window is shown, so resizeEvent does not run before
    // m_text exists.
    resize(491, 300);
    setMinimumSize(64, 64);
    setMaximumSize(491, 32000);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("Text1");
    m_text->setGeometry(13, 8, 374, 280);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setStyleSheet("color: black; background: white;");

    m_copy = new QPushButton("Copy", this);
    m_copy->setObjectName("BevelButton1");
    m_copy->setGeometry(405, 22, 60, 22);

    m_clear = new QPushButton("Clear", this);
    m_clear->setObjectName("BevelButton2");
    m_clear->setGeometry(405, 56, 60, 22);
    connect(m_clear, &QPushButton::clicked, this, [this] { ClearD(); });
}

DebugWin *DebugWin::instance()
{
    if (!theWindow)
        theWindow = new DebugWin();
    return theWindow;
}

bool DebugWin::isOpen()
{
    return windowOpen;
}

void DebugWin::showTraffic()
{
    // The handlers capture no window and look theWindow up at each call, so they can stay set
    // while windows close and are made anew.
    midiHooks().traffic.set([](bool outgoing, const platform::ByteBuffer &bytes) {
        if (!windowOpen || !theWindow)
            return;
        if (outgoing)
            theWindow->PrintXS(bytes);
        else
            theWindow->PrintXR(bytes);
    });
    midiHooks().receivedDropped.set([](std::uint64_t total) {
        if (windowOpen && theWindow)
            theWindow->PrintS("Received list full: " + std::to_string(total) + " messages dropped");
    });
}

void DebugWin::append(const std::string &text)
{
    // Appending at the very end keeps an unfinished line (PrintIL) open for the next print.
    QTextCursor cursor(m_text->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromStdString(text));
}

void DebugWin::setText(const std::string &text)
{
    m_text->setPlainText(QString::fromStdString(text));
    m_text->moveCursor(QTextCursor::End);
}

void DebugWin::Print(const std::string &s)
{
    setWindowTitle(QString::fromStdString(s));
    append(s + "\n");
}

void DebugWin::PrintI(std::int64_t n)
{
    setWindowTitle(QString::number(n));
    append(std::to_string(n) + "\n");
}

void DebugWin::PrintS(const std::string &s)
{
    append(s + "\n");
}

void DebugWin::PrintIL(std::int64_t n)
{
    std::string text = " ";
    text += std::to_string(n);
    append(text);
}

void DebugWin::PrintC(std::int64_t a, std::int64_t b, std::int64_t c)
{
    append(hex(a) + " " + hex(b) + " " + hex(c) + "\n");
}

void DebugWin::PrintX(const platform::ByteBuffer &s)
{
    append(sized(s) + dump(s, s.size()) + CRLF);
}

// The size in front is that of the whole string: F0 3E F7 with n = 2 prints "(3) F0 3E ". A
// negative n prints no bytes.
void DebugWin::PrintXL(const platform::ByteBuffer &s, std::int64_t n)
{
    // The dump stops at the end of the bytes, whatever count was asked.
    append(sized(s) + dump(s, n < 0 ? 0 : static_cast<std::size_t>(n)) + CRLF);
}

void DebugWin::PrintXR(const platform::ByteBuffer &s)
{
    m_log += "REC " + sized(s) + dump(s, s.size()) + CRLF;
    setText(m_log);
}

void DebugWin::PrintXS(const platform::ByteBuffer &s)
{
    m_log += "TRN " + sized(s) + dump(s, s.size()) + CRLF;
    setText(m_log);
}

void DebugWin::ClearD()
{
    // Both are emptied together: with m_log kept, the next message would bring the cleared lines
    // back.
    m_log.clear();
    m_text->clear();
}

void DebugWin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the height follows the window: 300 gives 280, the height set in the constructor.
    m_text->resize(m_text->width(), height() - 20);
}

void DebugWin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    windowOpen = true;
}

void DebugWin::closeEvent(QCloseEvent *event)
{
    windowOpen = false;
    QWidget::closeEvent(event);
}
