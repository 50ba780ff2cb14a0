#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The preferences window: how the panel's knobs and value controls answer the mouse. Two
// combo boxes show entries 0 (wheel direction) and 1 (knob drag mode) of
// Pref_Module::Pref_Control and write a pick into it at once; the controls read it at their
// next wheel or drag event. OK only closes; the array reaches the preference file at quit.
class PrefWin final : public QWidget
{
public:
    // The open window, or a new one from the layout (shown at once).
    static PrefWin &instance();
    static PrefWin *openInstance();
    ~PrefWin() override;

    QTabWidget *TabPanel1() const { return m_tabs; }
    // Labels 4 and 5, combo boxes 0 and 1; OutOfBoundsError for other members.
    QLabel *ST(int index) const;
    QComboBox *ECcom(int index) const;
    QPushButton *PushButton1() const { return m_ok; }

    // Selects the rows from the array (every time the window becomes active).
    void Event_Activate();
    // A pick: row 0 of the wheel box stores 1, row 1 stores -1; the drag box stores its row.
    void ECcom_Change(int index);
    void PushButton1_Action();

protected:
    bool event(QEvent *event) override;
    // Escape closes the window, as it closes the other tool windows.
    void keyPressEvent(QKeyEvent *event) override;

private:
    PrefWin();
    void CreateControls();

    QTabWidget *m_tabs = nullptr;
    QLabel *m_wheelLabel = nullptr;
    QLabel *m_dragLabel = nullptr;
    QComboBox *m_wheel = nullptr;
    QComboBox *m_drag = nullptr;
    QPushButton *m_ok = nullptr;
};
