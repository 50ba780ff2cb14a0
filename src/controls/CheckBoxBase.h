#pragma once

#include <QWidget>

class QPainter;

// What the LED check boxes share: a press anywhere toggles the state through SetValue and then
// raises Clicked; the first showing runs Event_Open once; every paint draws the whole box through
// Event_Paint. Each box keeps its own state field (Value, or mValue) and its own picture.
class CheckBoxBase : public QWidget
{
    Q_OBJECT
public:
    virtual void Event_Paint(QPainter &g) = 0;
    bool Event_MouseDown(int x, int y);
    virtual void Event_Open() = 0;
    // Stores the state and repaints; never raises Clicked, whether or not the state changed.
    void SetValue(bool value);
    void reDraw(bool erase);
    // Makes the box a Tab stop that a click also focuses: it shows a focus frame while it holds
    // the keyboard focus, and Space or Return toggles it as a press does.
    void setTabStop(bool on);

signals:
    void Clicked();

protected:
    explicit CheckBoxBase(QWidget *parent);

    // The box's own state field.
    virtual bool &checkState() = 0;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_opened = false;
    bool m_tabStop = false;
};
