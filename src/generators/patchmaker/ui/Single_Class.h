#pragma once

#include "controls/DrawnControl.h"

#include <cstdint>
#include <memory>
#include <string>

class UlKVirCont;

// One panel control on its own canvas, for one program parameter. It owns its control, apart
// from the parameter table's: mouse and wheel go to that control, which sends as a panel
// control does, and the knob then takes the parameter's current value back from the table.
class Single_Class : public DrawnControl
{
    Q_OBJECT
public:
    explicit Single_Class(QWidget *parent = nullptr);
    ~Single_Class() override;

    std::int64_t LayerType = 0;
    // Empty until InitializeMe.
    std::unique_ptr<UlKVirCont> XarV;

    // A new control registered with the twelve values of a panel control.
    void InitializeMe(std::int64_t index, std::int64_t section, const std::string &label,
                      std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                      std::int64_t min, std::int64_t max, std::int64_t cntType,
                      std::int64_t paramType, std::int64_t nrpn);
    // Shows the value without sending (the first argument is not used).
    void Par_SetValueNS(std::int64_t unused, std::int64_t value);
    // Sends the value with an undo step through the control; the knob keeps showing its own
    // value until the next re-sync.
    void Par_SetValueWS(std::int64_t unused, std::int64_t value);
    void reDraw(bool erase);

    // Any press goes to the control, a contextual one too.
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    void Event_Paint(QPainter &g) override;

signals:
    void Changed();

private:
    UlKVirCont &control() const;
    void resync();
};
