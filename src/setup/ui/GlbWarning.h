#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The reminder shown when the user leaves the global settings view: the synthesizer applies
// changed global settings when its Global mode is entered and left on the unit. Its check box
// turns the reminder off for the rest of the run (Declaration_Module::GlbNoShow).
class GlbWarning final : public QDialog
{
    Q_OBJECT
public:
    // The notice while one is open, else nullptr.
    static GlbWarning *existing();
    // Shows a new notice modally (through platform::ModalRun) and returns once it has closed;
    // the window is gone afterwards, so the next notice starts with the box off again.
    static void showNotice();

    static constexpr const char *Text = "Please use GLOBAL button  on the unit to apply the "
                                        "changes by entering and exiting the Global mode.";

    QCheckBox *CheckBox1() const { return m_checkBox1; }
    QPushButton *PushButton1() const { return m_pushButton1; }
    QLabel *StaticText1() const { return m_staticText1; }

    void CheckBox1_Action();
    void PushButton1_Action();

private:
    explicit GlbWarning(QWidget *parent = nullptr);
    ~GlbWarning() override;
    void Layout();
    void CreateControls();

    QCheckBox *m_checkBox1 = nullptr;
    QPushButton *m_pushButton1 = nullptr;
    QLabel *m_staticText1 = nullptr;
};
