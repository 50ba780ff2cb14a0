#pragma once

#include "controls/CaptionedCheckBox.h"

// The transparent captioned LED check box: only the LED and the caption are drawn, over
// whatever the owner shows behind it.
class GF_CheckClass : public CaptionedCheckBox
{
    Q_OBJECT
public:
    explicit GF_CheckClass(QWidget *parent = nullptr);

    void Event_Paint(QPainter &g) override;
    void PaintMe(QPainter &g);
    void SetCaption(const QString &text);
};
