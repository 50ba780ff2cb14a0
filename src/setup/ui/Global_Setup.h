#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// A plain note window on the synthesizer's own global settings: how to change one on the
// instrument's panel and what the ten top-row globals do. It reads, stores and sends nothing.
class Global_Setup : public QWidget
{
public:
    // The one window, created on first use.
    static Global_Setup &instance();
    static Global_Setup *existing();

    QPlainTextEdit *EditField1() const { return m_text; }
    QLabel *StaticText1() const { return m_label; }

    static QString noteText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Global_Setup();

    QPlainTextEdit *m_text = nullptr;
    QLabel *m_label = nullptr;
};
