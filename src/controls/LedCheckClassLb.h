#pragma once

#include "controls/CaptionedCheckBox.h"

// The captioned LED check box on its own dark grey ground: a press toggles it and raises
// Clicked; the owner sets the caption in OpenMe.
class LedCheckClassLb : public CaptionedCheckBox
{
    Q_OBJECT
public:
    explicit LedCheckClassLb(QWidget *parent = nullptr);

    void Event_Paint(QPainter &g) override;
    void Paint_Me(QPainter &g);
};
