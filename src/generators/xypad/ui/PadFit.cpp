/*
 * Rebuilds the pad's grid layout as one column, looking up each control by object name.
 */
#include "generators/xypad/ui/PadFit.h"

#include "generators/ui/PadControl.h"

#include <QGridLayout>
#include <QWidget>

namespace PadFit {

void stackInOneColumn(PadControl &pad, int width)
{
    auto *grid = qobject_cast<QGridLayout *>(pad.layout());
    // The order here is the row order, top to bottom.
    const char *names[] = {"Presets", "Pad_Y_assign_A", "Pad_Y_assign_B", "P_A_D",
                           "ResetB",  "Pad_X_assign_A", "Pad_X_assign_B"};
    QWidget *parts[7] = {};
    // All lookups come before the first change, so an early return leaves the layout whole.
    for (int n = 0; n < 7; ++n) {
        parts[n] = pad.findChild<QWidget *>(QString::fromLatin1(names[n]));
        if (!parts[n] || !grid)
            return;
    }
    for (QWidget *part : parts)
        grid->removeWidget(part);
    const int inner = width - grid->contentsMargins().left() - grid->contentsMargins().right();
    for (int n = 0; n < 7; ++n) {
        // Entry 3, P_A_D, keeps its own width.
        if (n != 3)
            parts[n]->setFixedWidth(inner);
        grid->addWidget(parts[n], n, 0, Qt::AlignHCenter);
    }
    // The empty row below takes spare height, keeping the controls together at the top.
    grid->setRowStretch(7, 1);
}

} // namespace PadFit
