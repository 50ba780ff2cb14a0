#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

// The captioned LED check box on its own dark grey ground: a press toggles it and raises
// Clicked; the owner sets the caption in OpenMe.
class LedCheckClassLb : public QWidget
{
    Q_OBJECT
public:
    explicit LedCheckClassLb(QWidget *parent = nullptr);

    // Writing a property directly stores it without repainting.
    bool Value = false;
    std::int64_t GroupType = 0;
    QString Caption;
    QColor fcolor{0xff, 0xff, 0xff};
    std::int64_t tSize = 11;

    void Event_Paint(QPainter &g);
    bool Event_MouseDown(int x, int y);
    void Event_Open();
    // Sets the state without raising Clicked, and repaints.
    void SetValue(bool value);
    void Paint_Me(QPainter &g);
    void reDraw(bool erase);

signals:
    void Clicked();
    void OpenMe();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_opened = false;
};
