#pragma once

#include <QDialog>
#include <QTimer>

#include <array>
#include <cstdint>
#include <string>

class GF_CheckClass;
class HorScrollClass;
class QLabel;
class QListWidget;
class SimpleLabel;
class UlKBut;

// The "Sequencer Functions" dialog: six track lamps (the model's track marks), a step range
// (two scrollers with step captions; the model's SeqFunStart..SeqFunEnd, shown on the note
// surface while the dialog is active), a function list and a riff list whose clicks apply
// to the marked tracks. With no track marked a warning line shows for two seconds.
//
// Single instance, made on first use; closing discards it. The marks live in the model.
class SeqPFun final : public QDialog
{
public:
    static SeqPFun *instance();
    static SeqPFun *existing();

    static constexpr const char *WarningText = "No track selected. Select tracks 1 - 6.";

    std::int64_t Layer_ID = 0;

    QListWidget *List2() const { return m_functions; }
    QListWidget *List11() const { return m_riffs; }
    GF_CheckClass *TrE(int index) const { return m_lamps.at(static_cast<std::size_t>(index)); }
    UlKBut *UlKOK() const { return m_ok; }
    HorScrollClass *ScrStart() const { return m_start; }
    HorScrollClass *ScrEnd() const { return m_end; }
    SimpleLabel *StartCap() const { return m_startCap; }
    SimpleLabel *EndCap() const { return m_endCap; }
    SimpleLabel *Stat() const { return m_stat; }
    QTimer &Timer1() { return m_timer1; }

    void ShowMe(std::int64_t layer);
    void ActivateMe();
    void SetFunRange();
    void Warning(bool any);
    void ApplyFunction(const QString &name);
    void List2_CellClick(int row);
    void List11_CellClick(int row);
    void ScrStart_Changed();
    void ScrEnd_Changed();
    void TrE_Clicked(int index);
    // A typed key: a note of the computer keyboard or a shortcut, undo and redo included.
    bool Event_KeyDown(const std::string &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    ~SeqPFun() override;

private:
    SeqPFun();
    void buildLists();
    void buildRange();

    QListWidget *m_functions = nullptr;
    QListWidget *m_riffs = nullptr;
    std::array<GF_CheckClass *, 6> m_lamps{};
    UlKBut *m_ok = nullptr;
    HorScrollClass *m_start = nullptr;
    HorScrollClass *m_end = nullptr;
    SimpleLabel *m_startCap = nullptr;
    SimpleLabel *m_endCap = nullptr;
    SimpleLabel *m_stat = nullptr;
    QTimer m_timer1;
};
