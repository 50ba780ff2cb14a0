#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <cstdint>

// The drawn piano keyboard: keys 0..127 counted from its leftmost C, drawn from the key
// pictures into an off-screen picture. A press or a glissando onto a key raises Key_ON; the
// release of the mouse raises Key_OFF for every lit key. The window lights and releases keys
// for notes it did not play with PaintKeyDN and PaintKeyUP. It knows nothing of MIDI.
class GrandPiano_Class final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int OctaveWidth = 126;
    static constexpr int WhiteKeyWidth = 18;
    static constexpr int BlackKeyWidth = 11;
    // Black keys answer the mouse above this row only.
    static constexpr int BlackKeyDepth = 63;
    static constexpr int HighestKey = 127;
    static constexpr int LowestTakenY = 0;
    static constexpr int HighestTakenY = 95;

    explicit GrandPiano_Class(QWidget *parent = nullptr);

    std::int64_t xqx = 0;
    bool DragMe = true;
    std::array<bool, 228> KON{};
    std::array<QPixmap, 13> Key_DN;
    std::array<QPixmap, 13> Key_UP;
    std::array<std::int64_t, 201> kLeft{};
    std::array<std::int64_t, 201> kIndex{};
    std::int64_t LastN = 0;
    QImage BUFF;

    void Event_MouseDrag(std::int64_t x, std::int64_t y);
    bool Event_MouseDown(std::int64_t x, std::int64_t y);
    void Event_Open();
    void Event_MouseUp(std::int64_t x, std::int64_t y);
    void Event_Paint(QPainter &g);
    void PaintKeyDN(std::int64_t key, bool redraw);
    std::int64_t PianoZone(std::int64_t x, std::int64_t y) const;
    void PaintKeyUP(std::int64_t key, bool redraw);
    void InitializeMe();
    void PaintKeyALL();
    void reDraw(bool erase);
    void reDrawRect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                    bool erase);

signals:
    void Key_ON(std::int64_t key);
    void Key_OFF(std::int64_t key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawKey(std::int64_t key, bool down);

    bool m_opened = false;
    bool m_gesture = false;
};
