#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdint>

// A one-line label with its own font and colours. Opaque, it renders the text centred on its
// background into a picture whenever the text changes and each paint copies that picture;
// transparent, it draws the text directly from x 2 over what lies behind it.
class SimpleLabel : public QWidget
{
    Q_OBJECT
public:
    explicit SimpleLabel(QWidget *parent = nullptr);

    QString TextFont;
    std::int64_t FontSize = 0;
    QColor ForeColor{0, 0, 0};
    bool Bold = false;
    QColor BackColor{0, 0, 0};
    QImage PPP;
    QString xCaption;
    bool Transp = false;

    void Event_Paint(QPainter &g);
    void setBounds(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);
    void InitializeMe(const QString &caption, const QString &fontName, std::int64_t size,
                      bool bold, std::int64_t unused, QColor background, QColor textColour,
                      bool transparent);
    // Replaces the text, renders it and requests a repaint (also when the text is unchanged).
    void Caption(const QString &text);
    void PaintMe(QPainter &g);
    void reDraw(bool erase);

    // The font the label draws with.
    QFont textFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QImage newPicture(int width, int height);
};
