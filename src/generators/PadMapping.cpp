#include "generators/PadMapping.h"

#include "generators/PadPresetClass.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"

#include <algorithm>

namespace {

struct Axis
{
    std::int64_t parameter = -1;
    std::int64_t value = 0;
};

// An axis without parameter gets the factor -1, so its A value still moves with the mouse and
// the B axis of its direction keeps being sent.
Axis axisAt(std::int64_t parameter, std::int64_t position)
{
    Axis axis{parameter, 0};
    const UlKVirCont *entry = parameter >= 0 ? Q_6_Control_Module::findEntry(parameter) : nullptr;
    if (!entry) {
        axis.parameter = -1;
        axis.value = static_cast<std::int64_t>(static_cast<double>(position) * -1.0);
        return axis;
    }
    axis.value = PadMapping::valueAt(position, entry->Min, entry->Max);
    return axis;
}

} // namespace

float PadMapping::factorFor(std::int64_t max)
{
    // A switch (Max 1) turns on at the middle of the pad.
    const double divisor = max == 1 ? 85.0 : static_cast<double>(PadSize);
    return static_cast<float>(static_cast<double>(max) / divisor);
}

std::int64_t PadMapping::limit(std::int64_t position)
{
    return std::clamp<std::int64_t>(position, 0, PadSize);
}

std::int64_t PadMapping::valueAt(std::int64_t position, std::int64_t min, std::int64_t max)
{
    // The value counts from 0 at the edge, not from Min: a range above 0 (CLOCK BPM 30..250)
    // stays at Min until the position reaches it.
    const double step = static_cast<double>(factorFor(max));
    std::int64_t value = static_cast<std::int64_t>(static_cast<double>(limit(position)) * step);
    if (value > max)
        value = max;
    if (value < min)
        value = min;
    return value;
}

std::vector<PadMapping::Change> PadMapping::Pad_Drag(std::int64_t x, std::int64_t y,
                                                     const PadPresetClass &presets, bool &repaint)
{
    Pad_X = x;
    Pad_Y = y;
    const Axis xa = axisAt(presets.Par_Pad_XA(), x);
    const Axis xb = axisAt(presets.Par_Pad_XB(), x);
    const Axis ya = axisAt(presets.Par_Pad_YA(), PadSize - y);
    const Axis yb = axisAt(presets.Par_Pad_YB(), PadSize - y);

    std::vector<Change> changes;
    const bool horizontal = xa.value != m_Pad_ValueX;
    const bool vertical = ya.value != m_Pad_ValueY;
    for (const Axis &axis : {xa, xb})
        if (horizontal && axis.parameter >= 0)
            changes.push_back({axis.parameter, axis.value});
    for (const Axis &axis : {ya, yb})
        if (vertical && axis.parameter >= 0)
            changes.push_back({axis.parameter, axis.value});
    m_Pad_ValueX = xa.value;
    m_Pad_ValueY = ya.value;
    repaint = horizontal || vertical;
    return changes;
}
