#pragma once

#include "controls/DrawnControl.h"
#include "platform/core/Timer.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

class SimpleLabel;
class VirMainCont;

// The global settings page: the main window's view of the synthesizer's global settings. It
// shows the controls of the global table (Global_Module_06) that belong to the page, with their
// captions, over the panel background; routes the mouse and the wheel to the control under the
// pointer; refuses locked settings with a warning line that clears itself after 1.5 s; and
// fills every control from the last global dump. The controls, their values and their sending
// are the table's; the page only refers to them by table index.
//
// The main window embeds one instance (EditX::GlbC), hidden until the view switch shows it.
class Glob_Con final : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int StatusMilliseconds = 1500;

    explicit Glob_Con(QWidget *parent = nullptr);
    ~Glob_Con() override;

    // The page the main window holds, or nullptr.
    static Glob_Con *current();

    SimpleLabel *Stat() const { return m_stat; }
    platform::Timer &TimerStat() { return m_timerStat; }
    void TimerStat_Action();

    // Shows every page control from the dump store (PGlobals_Module_G6::MAIN_PAR).
    void Display_Main();
    // Shows a value on the control of a table index, without sending it.
    void Par_SetValue(std::int64_t index, std::int64_t value);
    // Shows the warning line and hides it again 1.5 s after the latest call.
    void TurnOnStat(const std::string &text);
    // Changes only what differs, so unchanged bounds cause no resize.
    void setBounds(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);

    // The warning shown for a locked control.
    static std::string lockedWarning(const std::string &caption);

    // The framework's events, called from the Qt overrides; tests may call them directly.
    // Coordinates are page pixels; deltaY of the wheel is positive when scrolled down.
    void Event_Activate();
    // A contextual click does nothing.
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    void Event_MouseMove(int x, int y) override;
    void Event_Paint(QPainter &g) override;
    bool Event_KeyDown(const std::string &key);
    void Event_Open();
    void Event_Resized();

    // Table index of the control under a page point (edges excluded), or -1.
    std::int64_t FindControl(int x, int y) const;

    // The page's controls (table indices, ascending), the control of the last accepted press
    // and the last hover position.
    const std::vector<std::int64_t> &CntNo() const { return m_cntNo; }
    std::int64_t ParEnd() const { return static_cast<std::int64_t>(m_cntNo.size()) - 1; }
    std::int64_t CurControl = 0;
    std::int64_t msX = 0;
    std::int64_t msY = 0;
    // The off-screen picture every paint is composed in.
    const QImage &BUFF() const { return m_buff; }
    // Counts resizes that reached the page (for the unchanged-bounds rule).
    int resizeCount() const { return m_resizes; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The control under a page point (its table index in index), or nullptr when there is none
    // or it is locked; a locked one shows its warning line.
    VirMainCont *changeableControlAt(int x, int y, std::int64_t &index);
    void CreateControls();
    void InitializeMe();
    void newBuffer();
    void PaintBUFF();
    void PrintLabels(QPainter &g) const;
    void reDrawRect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                    bool erase);

    SimpleLabel *m_stat = nullptr;
    platform::Timer m_timerStat;
    std::vector<std::int64_t> m_cntNo{0};
    QImage m_buff;
    int m_resizes = 0;
};
