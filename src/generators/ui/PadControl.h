#pragma once

#include "generators/PadMapping.h"
#include "platform/core/ByteBuffer.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class PadPresetClass;
class QPushButton;
class QCheckBox;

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

    // Mouse handling of the pad square, in pad coordinates.
    void padPress();
    void padMove(int x, int y);
    void padRelease();

private:
    enum Axis { XA = 0, XB = 1, YA = 2, YB = 3 };
    void assign(int axis, std::int64_t row);
    std::string rowCaption(std::int64_t row) const;
    std::int64_t rowOf(int axis) const;

    std::unique_ptr<PadPresetClass> m_presets;
    PadMapping m_mapping;
    std::array<QPushButton *, 4> m_axisButtons{};
    QPushButton *m_presetButton = nullptr;
    QCheckBox *m_timed = nullptr;
    QWidget *m_pad = nullptr;
    QTimer m_timer;
    bool m_on = false;
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
    friend class PadSquare;
};
