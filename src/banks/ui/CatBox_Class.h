#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

class QMimeData;

// One category tab of the bank manager: a 210 x 20 strip whose left 170 pixels show the
// category's name (blue while it is the library's current category) and whose right 40 show
// the number of programs in it. It holds no library data: everything drawn is asked of the
// owner at every paint, and presses, contextual clicks and drops are handed to the owner.
class CatBox_Class : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 210;
    static constexpr int Height = 20;
    static constexpr int NameWidth = 170;

    explicit CatBox_Class(int index, QWidget *parent = nullptr);

    // The index in the window's tab array: the category the tab stands for.
    int index() const { return m_index; }

    bool Selected = false;
    QColor textcolor{0xFF, 0xFF, 0xFF};

    // Owner events; unset, the drawing events answer "", 0 and black.
    std::function<std::string()> GetCaption;
    std::function<std::string()> getNumOfItems;
    std::function<QColor()> getBackColor;
    std::function<int()> getCurCat;
    std::function<void()> MouseEnterCnt;
    std::function<void()> MouseDown_Name;
    std::function<void()> MouseDown_NUM;
    std::function<int()> getParentLeft;
    std::function<int()> getParentTop;
    std::function<void(int x, int y)> PopUp_Name;
    std::function<void(int x, int y)> PopUp_Num;
    std::function<void(const std::string &text)> Notify;
    std::function<void(const QMimeData &item)> DropObject;
    // Up or Down typed while the tab holds the keyboard focus: -1 or +1.
    std::function<void(int step)> StepCategory;

    void refreshMe();
    // Draws the tab's whole picture into BackG.
    void DrawLab();
    const QImage &BackG() const { return m_back; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void notify(const std::string &text);

    int m_index;
    QImage m_back;
};
