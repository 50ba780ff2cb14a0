#pragma once

#include "platform/core/Timer.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

class CreditClass;
class QLabel;
class QPushButton;

// The splash and about panel: one per main window, lying hidden in it until shown. Shown, it
// covers the main window's content with a dimming veil and the splash picture centred on it,
// the credits scrolling in the picture.
//
// As the splash (ShowIntro) it ends itself on the sixth tick of its 400 ms start timer, brings
// the main window to the front and, 150 ms later, hides and starts the main window's
// edit-buffer request. As the about box (ShowAbout) it adds the support caption, the link and
// OK, and stays until OK or the second press on it.
class IntroCon final : public QWidget
{
public:
    explicit IntroCon(QWidget *parent = nullptr);

    // Places inside the splash picture (left, top; the two text lines' are baselines).
    static constexpr int Version_Left = 20;
    static constexpr int Version_Top = 116;
    static constexpr int Credlab_Left = 20;
    static constexpr int Credlab_Top = 260;
    static constexpr int Notice_Left = 230;
    static constexpr int Notice_Top = 350;
    static constexpr int SoftSupCap_Left = 488;
    static constexpr int SoftSupCap_Top = 310;
    static constexpr int UlKButOK_Left = 768;
    static constexpr int UlKButOK_Top = 324;
    static constexpr int URLCAP_Left = 488;
    static constexpr int URLCAP_Top = 332;

    static constexpr const char *NoticeText = "Licences: see the README file.";

    // Ticks of the start timer so far; never reset, so the splash ends once per run.
    std::int64_t g3 = 0;
    // The splash picture and its top-left corner inside the panel.
    QImage Pic;
    std::int64_t Picleft = 0;
    std::int64_t Pictop = 0;
    // About mode: set by ShowAbout, never cleared.
    bool AboutOn = false;
    // Presses on the panel since the last ShowAbout or HideMe.
    std::int64_t DblC = 0;

    void ShowIntro(std::int64_t width, std::int64_t height);
    void ShowAbout(std::int64_t width, std::int64_t height);
    void HideMe();
    // Builds Pic anew from the splash picture and its mask, with the version and notice lines.
    void InitSplash();

    QLabel *SplImg() const { return m_splImg; }
    QLabel *SoftSupCap() const { return m_softSupCap; }
    QLabel *URLCAP() const { return m_urlCap; }
    platform::Timer &TimerClose() { return m_timerClose; }
    platform::Timer &TimerCredit() { return m_timerCredit; }
    CreditClass *Credlab() const { return m_credlab; }
    platform::Timer &TimerStart() { return m_timerStart; }
    QPushButton *UlKButOK() const { return m_ok; }

    void TimerClose_Action();
    void TimerCredit_Action();
    void TimerStart_Action();
    void UlKButOK_Action();
    bool Event_MouseDown();
    bool URLCAP_MouseDown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void URLCAP_Open();
    // Steps 1 to 5 shared by both show operations.
    void centre(std::int64_t width, std::int64_t height);
    void showPicture();
    // A place given relative to the panel, for a child of the picture canvas.
    void placeOnPicture(QWidget *widget, std::int64_t left, std::int64_t top);

    QLabel *m_splImg = nullptr;
    QLabel *m_softSupCap = nullptr;
    QLabel *m_urlCap = nullptr;
    CreditClass *m_credlab = nullptr;
    QPushButton *m_ok = nullptr;
    platform::Timer m_timerClose;
    platform::Timer m_timerCredit;
    platform::Timer m_timerStart;
};
