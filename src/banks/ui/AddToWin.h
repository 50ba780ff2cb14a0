#pragma once

#include "banks/NewLibrary_Module.h"
#include "model/ULK_Program.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// The floating "Add To Librarian:" dialog: a copy of a program is named and given one of the
// categories 0..25, and OK adds the copy to the library. The program passed in is never
// changed. One instance at a time; closing destroys it.
class AddToWin final : public QWidget
{
    Q_OBJECT
public:
    static AddToWin &instance();
    static AddToWin *existing();
    // Places a "Program Category:" caption and the category name after it at the given top, so
    // that the caption and the longest category name fit whole in the font each one draws with;
    // returns the width the window needs for them.
    static int placeCategoryRow(QWidget *caption, QWidget *category, int top);

    // Takes a copy of the program and shows the dialog centred, filled from the copy.
    void AddToLib(const ULK_Program &program);
    // Pops the 26 category names at the mouse and applies the choice.
    void PopCatAP();
    void applyCategory(std::int64_t category);
    void PushButton2_Action();
    void PushButton1_Action();

    QLineEdit *EText() const { return m_name; }
    QLabel *Categ() const { return m_category; }
    QPushButton *PushButton1() const { return m_cancel; }
    QPushButton *PushButton2() const { return m_ok; }

    ULK_Program ATL;
    std::int64_t categX = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit AddToWin(QWidget *parent = nullptr);

    QLabel *m_heading = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_categoryCaption = nullptr;
    QLabel *m_category = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_ok = nullptr;
    // The name the field was filled with: left as it is, the name keeps its bytes.
    NewLibrary_Module::NameInField m_nameInField;
};
