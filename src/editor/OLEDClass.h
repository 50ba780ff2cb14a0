#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

class QPainter;

// The program display of the top frame, after the instrument's own screen: the program's
// number, name and category in light grey over the "ovaLCD" face. It shows only the texts it
// was last given and holds no program. A click (press anywhere, release anywhere) opens the
// rename dialog for the edit program.
class OLEDClass : public QWidget
{
public:
    static constexpr int FaceWidth = 240;
    static constexpr int FaceHeight = 62;

    explicit OLEDClass(QWidget *parent = nullptr);

    void Event_Open();
    void Event_Paint(QPainter &g);
    bool Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);
    // The name is shown without surrounding blanks; category and number as given.
    void setLCD(const QString &name, const QString &category, const QString &number);
    // Each replaces one text unchanged.
    void setProg(const QString &text);
    void setCat(const QString &text);
    void setNum(const QString &text);
    // 240 x 62 times the scale, truncated; the same scale again does nothing.
    void ScaleMe(float scale);
    void reDraw(bool erase);
    void reDrawRect(int left, int top, int width, int height, bool erase);
    void PaintMe(QPainter &g);

    QString CurSndT;
    QString CurSndC;
    float ScaleWN = 0;
    QString CurSndN;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressTaken = false;
};
