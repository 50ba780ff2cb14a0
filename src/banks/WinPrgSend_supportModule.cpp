#include "banks/WinPrgSend_supportModule.h"

namespace WinPrgSend_supportModule {

std::int64_t TimerSpoolPeriod = 0;

int Adopt_Period(int sliderValue)
{
    if (TimerSpoolPeriod >= SliderMinimum && TimerSpoolPeriod <= SliderMaximum)
        return static_cast<int>(TimerSpoolPeriod);
    TimerSpoolPeriod = sliderValue;
    return sliderValue;
}

} // namespace WinPrgSend_supportModule
