#pragma once

#include <QWidget>

#include <cstdint>

// The plain LED check box: an LED without caption, 12 pixels high once open.
class LedCheckClass : public QWidget
{
    Q_OBJECT
public:
    explicit LedCheckClass(QWidget *parent = nullptr);

    bool Value = false;
    std::int64_t GroupType = 0;

    void Event_Paint(QPainter &g);
    bool Event_MouseDown(int x, int y);
    void Event_Open();
    void SetValue(bool value);
    void reDraw(bool erase);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_opened = false;
};
