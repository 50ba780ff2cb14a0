#pragma once

#include "banks/NewLibrary_Module.h"
#include "platform/core/ByteBuffer.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class ULK_Program;

// The "Rename " dialog: a new name (and, for programs, a category) for a program of the store
// ("BN"), a snapshot ("SN"), the edit program ("ED") or a library record ("LL"). One instance
// at a time, run modally; closing it ends it.
class renwin final : public QDialog
{
    Q_OBJECT
public:
    // The open instance, or a new one.
    static renwin &instance();
    static renwin *existing();

    std::string Typex;
    std::int64_t BankX = 0;
    std::int64_t ProgX = 0;
    std::int64_t categX = 0;

    void Set_Rename(ULK_Program &program, std::int64_t bank, std::int64_t number,
                    const std::string &mode);
    void Set_RenameLib(std::int64_t category, std::int64_t index, const std::string &mode);
    // Sets the category chosen in the category pop-up.
    void chooseCategory(std::int64_t category);

    void PushButton1_Action();
    void PushButton2_Action();

    QLineEdit *EText() const { return m_name; }
    QLabel *Categ() const { return m_category; }
    QLabel *Categ1() const { return m_categoryCaption; }
    QPushButton *PushButton1() const { return m_cancel; }
    QPushButton *PushButton2() const { return m_ok; }

    // Joins the rename hooks of the top frame, the category menu and the snapshot window.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit renwin(QWidget *parent = nullptr);
    // Fills the name field; OK gives back the stored bytes while the field is left as shown.
    void showName(const NewLibrary_Module::NameInField &name);
    void run();

    QLineEdit *m_name = nullptr;
    QLabel *m_categoryCaption = nullptr;
    QLabel *m_category = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_ok = nullptr;
    NewLibrary_Module::NameInField m_nameInField;
    // The category shown as the window opened: a slot renamed keeps the category it holds
    // unless the user chose another.
    std::int64_t m_categoryShown = 0;
    // The program the window was opened on ("BN": what the slot was to hold then), and how many
    // programs had taken the panel's place by then ("ED"): a rename goes onto that program
    // only, never onto one that took its place while the window stood open.
    platform::ByteBuffer m_openedOn;
    std::uint64_t m_arrivedWhenOpened = 0;
};
