#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

// The transparent captioned LED check box: only the LED and the caption are drawn, over
// whatever the owner shows behind it.
class GF_CheckClass : public QWidget
{
    Q_OBJECT
public:
    explicit GF_CheckClass(QWidget *parent = nullptr);

    bool Value = false;
    std::int64_t GroupType = 0;
    QString Caption;
    QColor fcolor{0x00, 0x00, 0x00};
    std::int64_t tSize = 11;

    void Event_Paint(QPainter &g);
    bool Event_MouseDown(int x, int y);
    void Event_Open();
    void SetValue(bool value);
    void PaintMe(QPainter &g);
    void SetCaption(const QString &text);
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
