#pragma once

#include "controls/DrawnControl.h"

#include <QColor>
#include <QPixmap>

#include <cstdint>

// The MIDI setup window's tab button: a face of two pictures, darker while held, the caption
// centred on it; a release over the button raises Changed. It keeps no selected state.
class MSButton : public DrawnControl
{
    Q_OBJECT
public:
    explicit MSButton(QWidget *parent = nullptr);

    std::int64_t CommandFlag = 0;
    QPixmap BackG;
    // 16 and 18 choose a picture pair; any other style paints nothing.
    std::int64_t Style = 0;
    // Added to topOffset for the caption's baseline; the text itself is always size 11.
    std::int64_t FontSize = 12;
    QString Caption;
    bool Down = false;
    QColor ForeColor{Qt::black};
    std::int64_t topOffset = 2;

    void Event_Open();
    // A contextual click does nothing.
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void SetCaption(const QString &caption);
    void PaintMe(QPainter &g);
    void Clicked();
    void reDraw(bool erase);

signals:
    void OpenMe();
    void Changed();

protected:
    void Event_Paint(QPainter &g) override;
};
