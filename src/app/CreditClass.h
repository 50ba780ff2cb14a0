#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

// The credits scroller of the splash and about panel: a 143 x 61 canvas that scrolls the
// credit lines upward, 3 pixels a step, over a copy of the piece of the splash picture it
// covers. Every step draws a whole frame off-screen; painting only copies the frame.
class CreditClass final : public QWidget
{
public:
    explicit CreditClass(QWidget *parent = nullptr);

    // Scroll offset in pixels; the panel sets it to 0 to start the credits from the top.
    std::int64_t CR = 0;

    // The frame: the piece of the splash picture at (sourceLeft, sourceTop), canvas-sized.
    void InitCredit(int sourceLeft, int sourceTop);
    // One step: a new frame, then a repaint without erasing.
    void FireImg();
    // Draws one frame over the splash background and advances CR by 3.
    void MakeCredit();
    // One step on a black ground, wrapping once the list has passed.
    void FireBlack();
    // The credit lines: a heading, a blank line, eleven names sorted by family name, two blanks.
    static std::vector<std::string> GetCredits();

    const QImage &frame() const { return CRPIC; }
    const std::vector<std::string> &lines() const { return NSS; }

    // Baseline of line i in the current frame.
    static int baseline(std::size_t line, std::int64_t offset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Event_Open();
    void drawLines(QImage &picture) const;

    QImage CRPIC;
    std::vector<std::string> NSS;
};
