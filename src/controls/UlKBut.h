#pragma once

#include "controls/DrawnControl.h"
#include "platform/core/Hook.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <cstdint>

// The owner-drawn push button of the tool windows: five looks chosen by a style code, a
// one-line caption, a command code handed to the command dispatcher on a click (9999 raises
// Changed instead), an optional pop-up menu and an on-state that the owner sets.
class UlKBut : public DrawnControl
{
    Q_OBJECT
public:
    // The command code that raises Changed instead of going to the dispatcher.
    static constexpr std::int64_t OwnCommand = 9999;

    explicit UlKBut(QWidget *parent = nullptr);

    // Properties; writing one directly neither repaints nor raises anything.
    std::int64_t CommandFlag = 0;
    QPixmap BackG;
    QColor UpFrame{Qt::black};
    QColor DnFrame{Qt::black};
    QColor BackColor{Qt::black};
    QColor BackColorDn{Qt::black};
    QColor BackColorOn{Qt::black};
    QColor ForeColor{Qt::black};
    QColor ForeColorOn{Qt::black};
    std::int64_t Style = 0;
    std::int64_t FontSize = 0;
    std::int64_t leftOffset = 0;
    std::int64_t topOffset = 0;
    std::int64_t Justific = 0;
    bool Value = false;
    QString Caption;
    bool Down = false;
    // Position 0 of both lists is a placeholder that is never shown.
    QStringList Menu_Item{QString()};
    std::int64_t MenuItemsCount = 0;
    QList<bool> Menu_Check{false};
    std::int64_t Tag = 0;
    // Position in a control array; -1 outside any array.
    std::int64_t Index = -1;

    // Contextual click on a button without menu entries; answering true cancels the press.
    // Without a handler the click acts as an ordinary press.
    platform::Hook<bool()> Pop_right;

    void Event_Open();
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    // A button whose target does not exist yet is shown faded, never live and silent.
    void Event_Paint(QPainter &g) override;
    void SetCaption(const QString &caption);
    void PaintMe(QPainter &g);
    void SetValue(bool value, QColor onFace, QColor onCaption);
    void setBounds(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);
    void SetMe(const QString &caption, std::int64_t command, std::int64_t style);
    void Clicked();
    void AddMenuItem(const QString &text, bool checked, bool unused = false);
    void reDraw(bool erase);
    void SetJustific(std::int64_t justific, std::int64_t textSize, std::int64_t left,
                     std::int64_t top);
    void PopUp_Menu(int x, int y);

    // Where the caption starts for the current width, font and style: centred or at 0, and
    // never left of 4 on a style-202 face.
    int captionX() const;
    // The font the caption is drawn in.
    QFont captionFont() const;

signals:
    void OpenMe();
    void Changed();
    void PopMenu(std::int64_t index);
    void MenuStatus();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void paintFramed(QPainter &g, int x);
    void paintPictureFace(QPainter &g, int x);
    int captionStart() const;

    bool m_opened = false;
};
