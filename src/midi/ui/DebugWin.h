#pragma once

#include "platform/core/ByteBuffer.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QPlainTextEdit;
class QPushButton;

// A small developer's window titled "Debug" that shows MIDI traffic and other diagnostics in
// one scrolling text area: byte strings as hexadecimal dumps, received and transmitted
// messages, channel messages, texts and numbers. Single instance, made on first use; closing
// discards it with its text.
class DebugWin final : public QWidget
{
public:
    // The open window, or a new one.
    static DebugWin *instance();
    // True from the window's opening to its closing.
    static bool isOpen();
    // While the window is open, every MIDI message that leaves for the synthesizer or
    // arrives from it is logged with PrintXS and PrintXR.
    static void showTraffic();

    void Print(const std::string &s);
    void PrintI(std::int64_t n);
    void PrintS(const std::string &s);
    void PrintIL(std::int64_t n);
    void PrintC(std::int64_t a, std::int64_t b, std::int64_t c);
    void PrintX(const platform::ByteBuffer &s);
    void PrintXL(const platform::ByteBuffer &s, std::int64_t n);
    void PrintXR(const platform::ByteBuffer &s);
    void PrintXS(const platform::ByteBuffer &s);
    void ClearD();

    QPlainTextEdit *Text1() const { return m_text; }
    QPushButton *BevelButton1() const { return m_copy; }
    QPushButton *BevelButton2() const { return m_clear; }
    const std::string &DebStr() const { return m_log; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    DebugWin();
    void append(const std::string &text);
    void setText(const std::string &text);

    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_clear = nullptr;
    std::string m_log;
};
