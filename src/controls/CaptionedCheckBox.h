#pragma once

#include "controls/CheckBoxBase.h"

#include <QColor>

#include <cstdint>

// The captioned LED check boxes: an LED with a caption 24 pixels to its right. Opening raises
// OpenMe, in which the owner sets the caption; the size stays as laid out.
class CaptionedCheckBox : public CheckBoxBase
{
    Q_OBJECT
public:
    // Writing a property directly stores it without repainting.
    bool Value = false;
    std::int64_t GroupType = 0;
    QString Caption;
    QColor fcolor;
    std::int64_t tSize = 11;

    void Event_Open() override;

signals:
    void OpenMe();

protected:
    CaptionedCheckBox(QColor captionColour, QWidget *parent);

    bool &checkState() override { return Value; }
    // The LED and the caption, without ground.
    void paintLedAndCaption(QPainter &g);
};
