#pragma once

#include <QString>
#include <QWidget>

class QPainter;

// The top frame's "ON-LINE" / "OFF-LINE" text. It holds no state: every paint reads whether
// the synthesizer has answered since the last on-line test. The top frame's 500 ms timer calls
// Status after each test, so the text shows the test's outcome half a second later.
class OnLineClass : public QWidget
{
public:
    explicit OnLineClass(QWidget *parent = nullptr);

    // Repaints the indicator at the next paint cycle.
    void Status();
    void Event_Paint(QPainter &g);

    // The text a paint shows now.
    static QString text();

protected:
    void paintEvent(QPaintEvent *event) override;
};
