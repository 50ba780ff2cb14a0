#pragma once

#include <QWidget>

// The small centred LED check box of the setup window: 20 x 20 once open.
class msCheckClass : public QWidget
{
    Q_OBJECT
public:
    explicit msCheckClass(QWidget *parent = nullptr);

    bool mValue = false;

    void Event_Paint(QPainter &g);
    bool Event_MouseDown(int x, int y);
    void Event_Open();
    void SetValue(bool value);
    void reDraw(bool erase);
    // Where the LED is drawn: centred by the lit picture's size in both states.
    QPointF ledOrigin() const;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_opened = false;
};
