#pragma once

#include <QWidget>

class QPainter;

// What every drawn control does with the mouse, the wheel and its repaints, decided once here;
// a control states only what a gesture means and what it shows.
//
// A press of the primary button, or a contextual click (the secondary button, or the primary one
// with the Control key held, see ControlKey), reaches Event_MouseDown, which answers whether it
// claims the gesture; other buttons reach nothing. Only a claimed press is followed by drags and
// a release. Moves with no button held are hover (Event_MouseMove), between Event_MouseEnter and
// Event_MouseExit. The wheel's deltas are
// positive when rolled toward the user (a downward scroll) and the answer says whether the turn
// was consumed: one that is not goes on to the parent.
class DrawnControl : public QWidget
{
    Q_OBJECT
public:
    explicit DrawnControl(QWidget *parent = nullptr);

    // Coordinates are the control's own pixels.
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseDrag(int x, int y);
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_MouseMove(int x, int y);
    virtual void Event_MouseEnter();
    virtual void Event_MouseExit();
    virtual bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    virtual void Event_Paint(QPainter &g);

    // Whether the press being handled is a contextual click (false outside a press).
    bool isContextualClick() const { return m_contextual; }
    // True from a claimed press to its release.
    bool pressClaimed() const { return m_pressClaimed; }

    // Makes the control a Tab stop that a click also focuses: it shows a focus frame while it
    // holds the keyboard focus, and Space or Return presses it as a click at its centre does.
    void setTabStop(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_tabStop = false;
    bool m_pressClaimed = false;
    bool m_contextual = false;
};
