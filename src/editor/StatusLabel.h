#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>

class QPainter;

// One or two lines of text drawn into a backing picture and copied to the screen at each
// paint: a free caption, or the report of a parameter message sent to (CaptionTRN) or received
// from (CaptionREC) the synthesizer with its NRPN number, value and, below 127, the
// parameter's name. The picture is made by InitializeMe at the line's size of that moment;
// until then the text operations only remember the text.
class StatusLabel : public QWidget
{
public:
    // The code that redraws the current first line alone.
    static constexpr std::int64_t RedrawCode = 4444;

    explicit StatusLabel(QWidget *parent = nullptr);

    bool Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_Paint(QPainter &g);
    // Moves and sizes the line; the backing picture keeps its size.
    void setBounds(int left, int top, int width, int height);
    void InitializeMe(const QString &caption, const QString &font, std::int64_t fontSize,
                      const QColor &foreColor, bool bold, std::int64_t justification,
                      const QColor &backColor);
    void Caption(const QString &text);
    void CaptionTRN(std::int64_t code, std::int64_t value);
    void CaptionREC(std::int64_t code, std::int64_t value);
    void reDraw(bool erase);

    QString xCaption;
    QString TextFont = QStringLiteral("System");
    std::int64_t FontSize = 0;
    QColor ForeColor{Qt::black};
    bool Bold = false;
    std::int64_t Justif = 0;
    std::int64_t OffsetTop = 0;
    QColor BackColor{Qt::black};
    QImage PPP;
    // The parameter's name under a report; empty when the report has no second line.
    QString xSecondLine;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Draws xCaption and xSecondLine in the report's look.
    void drawReport();
    // The parameter an NRPN number below 127 belongs to and its name.
    static std::int64_t parameterOf(std::int64_t code);
    static QString nameOf(std::int64_t parameter);
};
