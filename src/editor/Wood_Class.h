#pragma once

#include <QWidget>

#include <cstdint>

class LscrollClass;

// The wood-look panel at each side of the main window, full height. The right one carries a
// vertical bar that shows while the pointer is over the panel and the program editor view is
// too short for its panel; each step of the bar moves the editor panel up by 20 pixels.
class Wood_Class : public QWidget
{
public:
    explicit Wood_Class(QWidget *parent = nullptr);
    ~Wood_Class() override;

    // The live panel of that side (woodType 0 left, else right), or nullptr.
    static Wood_Class *panel(bool right);

    // 0 the left panel, anything else the right one.
    std::int64_t woodType = 0;

    LscrollClass *LS() const { return m_ls; }

    // Top 0 at its side of the main window, 22 wide, the window's height.
    void ScaleMe();
    void reDraw(bool erase);

    void Event_Resized();
    void Event_Paint(QPainter &g);
    void Event_MouseEnter();
    void Event_MouseExit();
    void LS_Changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    LscrollClass *m_ls = nullptr;
};
