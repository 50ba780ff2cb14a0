#pragma once

#include "controls/DrawnControl.h"

#include <QImage>
#include <QString>

#include <cstdint>

// A drawn vertical value control: a thumb picture over a slot picture. Used as the piano
// window's modulation wheel (type 30, starts at Min) and pitch wheel (type 31, starts at 64).
// A vertical drag sets the value (top = Max) and raises ValueChanged for every change; it sends
// nothing itself. Other types draw nothing and take no mouse.
class ParameterP final : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr std::int64_t ModulationWheel = 30;
    static constexpr std::int64_t PitchWheel = 31;

    explicit ParameterP(QWidget *parent = nullptr);

    std::int64_t Value = 0;
    std::int64_t Min = 0;
    std::int64_t Max = 127;
    QString Caption;
    std::int64_t mValue = -99;
    float Range = 0;
    std::int64_t ValueLabWidth = 0;
    QString ValueLabel;
    std::int64_t Param = 0;
    std::int64_t CntType = 0;
    std::int64_t ValueLabIndex = 0;
    std::int64_t Offset = 0;
    QImage BUFF;

    void Event_Open();
    // Only a wheel takes a press, and only a primary one.
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_Paint(QPainter &g) override;
    void SetMinMax(std::int64_t min, std::int64_t max);
    void PaintBUFF();
    void SetValue(std::int64_t v);
    void Increment(std::int64_t d);
    void reDraw(bool erase);

signals:
    void ValueChanged();
    // The mouse went up after a taken press; the owner's release handler.
    void MouseUp();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool isWheel() const { return CntType == ModulationWheel || CntType == PitchWheel; }
};
