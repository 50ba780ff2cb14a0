#pragma once

#include "controls/DrawnControl.h"

#include <cstdint>

// The MIDI setup window's channel selector: "All Channels" or "Channel n" in white on black
// with a small down arrow; a press pops up the 17 choices, and a choice raises Changed with
// the channel (0 for all) before the field shows it.
class MChannelClass : public DrawnControl
{
    Q_OBJECT
public:
    explicit MChannelClass(QWidget *parent = nullptr);

    QString Cap;

    void Event_Open();
    // A contextual click does nothing.
    bool Event_MouseDown(int x, int y) override;
    // Shows the channel (0 all channels); raises nothing.
    void SetChannel(std::int64_t channel);
    void PopChan();
    void DrawArrDown(QPainter &g, int x, int y) const;
    void reDraw(bool erase);
    void PaintMe(QPainter &g);

    static QString channelText(std::int64_t channel);

signals:
    void OpenMe();
    void Changed(std::int64_t channel);

protected:
    void Event_Paint(QPainter &g) override;
};
