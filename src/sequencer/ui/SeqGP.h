#pragma once

#include <QWidget>

#include <cstdint>

class SeqEditCon;

// The "Poly Sequencer " window: one sequencer editor covering its whole content area. It
// publishes whether it is open (Seqen_Module::SeqWin_ON), remembers its bounds at closing for
// the next opening in this run, and closes the functions dialog with itself.
//
// Single instance, made on first use; closing discards it.
class SeqGP final : public QWidget
{
public:
    static SeqGP *instance();
    static SeqGP *existing();
    // Fills the sequencer hooks and the clock runner's marker hooks; start-up calls it once.
    static void installHooks();

    std::int64_t Layer_ID = 0;

    SeqEditCon *SeqPE() const { return m_editor; }
    void ShowMe(std::int64_t layer);
    void ResizeMe();
    void Sequencer_SetValue_All();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

public:
    ~SeqGP() override;

private:
    SeqGP();

    SeqEditCon *m_editor = nullptr;
};
