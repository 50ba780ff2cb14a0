#pragma once

#include "controls/HorScrollClass.h"

// The editor strip's scroller: the value scroller with a black caption on its thumb, and a
// change announced with the new value while Value still holds the old one, so the owner's
// handler sees where the bar comes from and where it goes.
class HorScroll_Class final : public HorScrollClass
{
    Q_OBJECT
public:
    explicit HorScroll_Class(QWidget *parent = nullptr);

    // Clamped to 0..Max; on a change ChangedTo(value) comes first (only when notify is true),
    // then the value is stored, a bound list box follows and the bar redraws.
    void SetPosition(std::int64_t value, bool notify) override;

signals:
    void ChangedTo(std::int64_t value);
};
