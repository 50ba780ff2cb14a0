#pragma once

#include <QWidget>

#include <cstdint>

// A push button showing a left or right arrow on a dark face; raises Action when a press is
// released strictly inside it.
class ArrowButton : public QWidget
{
    Q_OBJECT
public:
    explicit ArrowButton(QWidget *parent = nullptr);

    bool Arbdowm = false;     // pressed, from the press until the release
    std::int64_t Facing = 0;  // 0 left, 1 right, anything else no arrow

    void Event_Paint(QPainter &g);
    bool Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);
    void reDraw(bool erase);
    void PaintMe(QPainter &g);
    // Where the arrow picture's top-left corner goes: ((W - 28) / 2, (H - 31) / 2), unrounded.
    QPointF arrowOrigin() const;

signals:
    void Action();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
