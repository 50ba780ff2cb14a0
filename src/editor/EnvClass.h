#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>

class QPainter;

// One four-stage envelope (attack, decay, sustain, release) of the edit program drawn as a
// filled polygon over the shared grid, with three of its five points dragged by the mouse.
//
// Points: 0 start, 1 attack peak (level 127), 2 end of decay (level = sustain), 3 end of the
// fixed 127-unit sustain stretch, 4 end of release. Horizontal values are segment lengths, so
// each point lies its value to the right of the one before. A drag sends each changed value at
// once through the parameter send; the edit program's change comes back through SetValue,
// which is what repaints the graph. The graph never writes program data itself and records no
// undo step. Everything is drawn into the buffer SLF; the paint event only copies it.
class EnvClass : public QWidget
{
public:
    explicit EnvClass(QWidget *parent = nullptr);

    // Canvas events in canvas coordinates; the press answers whether it took a point.
    void Event_Open();
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_Paint(QPainter &g);

    // Stores a horizontal value (no range check; point 0 is ignored) and recomputes every x.
    void SetValueX(std::int64_t point, std::int64_t value);
    // Stores a level 0..127 (others are ignored) and recomputes every y; point 3 follows 2.
    void SetValueY(std::int64_t point, std::int64_t level);
    // Send a dragged value: points 1, 2 and 4 horizontally, point 2 vertically.
    void ValueChangedX(std::int64_t point, std::int64_t value);
    void ValueChangedY(std::int64_t point, std::int64_t level);
    // Redraws the buffer: background, filled envelope, lines, handles and, while a point is
    // held, its value label.
    void PaintMeP();
    void Resized();
    // One envelope parameter changed elsewhere: 0 attack, 1 decay, 2 sustain, 3 release.
    // Any kind repaints.
    void SetValue(std::int64_t kind, std::int64_t value);
    void InitializePar(std::int64_t attack, std::int64_t decay, std::int64_t sustain,
                       std::int64_t release);
    void InitializeNR(std::int64_t attack, std::int64_t decay, std::int64_t sustain,
                      std::int64_t release);
    void reDraw(bool erase);
    // A fresh blank buffer of the new size, then the canvas's new bounds. The points are not
    // recomputed: the owner feeds the values again.
    void setEnvBounds(int left, int top, int width, int height);

    // Fields, as the panel container and the tests know them.
    std::array<bool, 11> Box{};
    std::int64_t CurrentX = 0;
    std::int64_t CurrentY = 0;
    bool Down = false;
    std::int64_t DownIndex = 0;
    bool DragOn = false;
    std::int64_t DValX = 0;
    std::int64_t DvalY = 0;
    std::int64_t MaxX = 127;
    std::int64_t MaxY = 127;
    std::int64_t MinY = 0;
    std::int64_t NumberOfLines = 3;
    std::int64_t offset = 0;
    std::array<bool, 13> SkipY{};
    QImage SLF;
    std::array<std::int64_t, 13> ValueX{};
    std::array<std::int64_t, 13> ValueY{};
    std::array<std::int64_t, 13> XX{};
    std::int64_t xxx = 0;
    std::array<std::int64_t, 13> YY{};
    std::int64_t yyy = 0;
    std::int64_t Par1 = 0;
    std::int64_t Par2 = 0;
    std::int64_t Par3 = 0;
    std::int64_t Par4 = 0;
    std::int64_t NRPN1 = 0;
    std::int64_t NRPN2 = 0;
    std::int64_t NRPN3 = 0;
    std::int64_t NRPN4 = 0;
    float ScaleX = 0;
    float ScaleY = 0;
    std::array<std::int64_t, 11> pointXY{};
    std::int64_t e_Width = 0;
    std::int64_t e_Height = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Initialize();
    void recomputeX();
    void recomputeY();
    static void send(std::int64_t parameter, std::int64_t nrpn, std::int64_t value);

    bool m_pressTaken = false;
};
