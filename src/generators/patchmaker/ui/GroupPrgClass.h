#pragma once

#include "controls/DrawnControl.h"

#include <QImage>

#include <cstdint>
#include <string>

// A program selector of the patch maker: shows one stored program (bank 0..9, program 0..99)
// and lets the user pick another from a menu of all 1,000 or step through them with the wheel.
// It changes nothing itself: every selection, also by code and also of the same program,
// raises Changed and the window does the replacing.
class GroupPrgClass : public DrawnControl
{
    Q_OBJECT
public:
    explicit GroupPrgClass(QWidget *parent = nullptr);

    // 0 the whole voice, otherwise the parameter group the window replaces.
    std::int64_t GroupType = 0;
    std::int64_t gBank = 0;
    std::int64_t gProg = 0;
    std::int64_t gLayer = 0;
    // Position in the window's array of selectors.
    std::int64_t Index = -1;

    void SelectItem(std::int64_t bank, std::int64_t program);
    // Moves by step programs across bank borders; stops at 000 and 999 without an event.
    void Increment(std::int64_t step);
    // "U- " or "F- " and the three-digit number.
    std::string get_BankProg() const;
    std::string get_LayerName() const;
    // The menu of the ten banks with their programs; a choice selects, a dismissal does
    // nothing.
    void PopUp_gMenu();
    void Paint_Me();
    void reDraw(bool erase);
    // A press of either kind opens the menu and takes no gesture.
    bool Event_MouseDown(int x, int y) override;
    // A positive vertical amount (toward the user) steps forward. Always handled.
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    void Event_MouseEnter() override;
    void Event_MouseExit() override;
    void Event_Paint(QPainter &g) override;

signals:
    void Changed();
    void MouseEnter();
    void MouseExit();

private:
    QImage BUFF;
};
