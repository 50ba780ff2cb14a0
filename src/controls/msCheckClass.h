#pragma once

#include "controls/CheckBoxBase.h"

// The small centred LED check box of the setup window: 20 x 20 once open.
class msCheckClass : public CheckBoxBase
{
    Q_OBJECT
public:
    explicit msCheckClass(QWidget *parent = nullptr);

    bool mValue = false;

    void Event_Paint(QPainter &g) override;
    void Event_Open() override;
    // Where the LED is drawn: centred by the lit picture's size in both states.
    QPointF ledOrigin() const;

protected:
    bool &checkState() override { return mValue; }
};
