#pragma once

#include "generators/PadMapping.h"
#include "platform/core/ByteBuffer.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class LedCheckClass;
class PadPresetClass;
class UlKBut;

// The XY pad: one drag sets up to four generator parameters of the edit program and sends them.
// Four buttons choose the rows of the axes (A-X, B-X horizontal; A-Y, B-Y vertical), "Presets"
// chooses a named set of all four; in timed mode the position is applied every 100 ms only.
class PadControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PadSide = static_cast<int>(PadMapping::PadSize);

    explicit PadControl(QWidget *parent = nullptr);
    ~PadControl() override;

    void Set_Preset(std::int64_t n);
    void LoadPad(const platform::ByteBuffer &record);
    platform::ByteBuffer SavePad() const;
    void SetMousePad(const std::string &name, std::int64_t XA, std::int64_t XB, std::int64_t YA,
                     std::int64_t YB);
    PadPresetClass &PadPC() { return *m_presets; }
    // Applies a position as a drag would (also used by the timer).
    void Pad_Drag(std::int64_t x, std::int64_t y);

    // The "Timed reset" switch: on, the position is applied every 100 ms only.
    LedCheckClass *ResetB() const { return m_timed; }
    UlKBut *Presets() const { return m_presetButton; }
    // An axis button: 0 A-X, 1 B-X, 2 A-Y, 3 B-Y.
    UlKBut *axisButton(int axis) const { return m_axisButtons[static_cast<std::size_t>(axis)]; }

    // Mouse handling of the pad square, in pad coordinates.
    void padPress();
    void padMove(int x, int y);
    void padRelease();

    // The wheel over an axis button steps its row, over "Presets" the preset; deltaY is
    // positive for a turn toward the user.
    void axisWheel(int axis, int deltaY);
    void presetWheel(int deltaY);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Axis { XA = 0, XB = 1, YA = 2, YB = 3 };
    void assign(int axis, std::int64_t row);
    std::string rowCaption(std::int64_t row) const;
    std::int64_t rowOf(int axis) const;

    std::unique_ptr<PadPresetClass> m_presets;
    PadMapping m_mapping;
    std::array<UlKBut *, 4> m_axisButtons{};
    UlKBut *m_presetButton = nullptr;
    LedCheckClass *m_timed = nullptr;
    QWidget *m_pad = nullptr;
    QTimer m_timer;
    bool m_on = false;
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
    friend class PadSquare;
};
