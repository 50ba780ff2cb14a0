#pragma once

#include "controls/CheckBoxBase.h"

#include <cstdint>

// The plain LED check box: an LED without caption, 12 pixels high once open.
class LedCheckClass : public CheckBoxBase
{
    Q_OBJECT
public:
    explicit LedCheckClass(QWidget *parent = nullptr);

    bool Value = false;
    std::int64_t GroupType = 0;

    void Event_Paint(QPainter &g) override;
    void Event_Open() override;

protected:
    bool &checkState() override { return Value; }
};
