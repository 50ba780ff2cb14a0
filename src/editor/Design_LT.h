#pragma once

#include <QWidget>

#include <string>

class QPlainTextEdit;

// A small developer window that shows a panel section's layout dump as plain text, to read,
// edit and copy. The first use opens it; closing it destroys it, and the next use opens a
// fresh one.
class Design_LT : public QWidget
{
public:
    static Design_LT &instance();
    // The window if it is open, else nullptr.
    static Design_LT *existing();

    QPlainTextEdit *ED() const { return m_text; }
    // Replaces the whole text.
    void show_Dump(const std::string &text);

private:
    Design_LT();

    QPlainTextEdit *m_text = nullptr;
};
