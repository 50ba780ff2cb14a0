#pragma once

#include "banks/ui/PhantomTableList.h"
#include "controls/List_BoxClass.h"

#include <cstdint>

// A bank list in the display's LCD style, one row per bank: the number and the name, the
// selected row filled blue. A double click makes the selected row's name editable; every change
// of the typed name goes to the collection as that bank's name.
class PhantomBankListClass final : public List_BoxClass
{
    Q_OBJECT
public:
    explicit PhantomBankListClass(QWidget *parent = nullptr);

    // The row whose name the last double click made editable.
    std::int64_t Lastrow = 0;

    PhantomTableList &list() { return m_list; }
    // The factory list shows fixed captions: its names are not edited.
    void setRenames(bool renames) { m_renames = renames; }

    bool Event_CellBackgroundPaint(QPainter &g, const QSize &cell, int row, int column) override;
    // Starts renaming the selected row; nothing without a selection.
    void Event_DoubleClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    PhantomTableList m_list;
    bool m_renames = true;
};
