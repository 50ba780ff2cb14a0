#pragma once

#include "controls/List_BoxClass.h"

#include <cstdint>
#include <vector>

class QMimeData;

// The genetics view's two program lists, the kids and the top offspring: "001"-style numbers
// and names in two columns, several rows selectable, rows dragged out as programs of their
// kind. ACTION reports a newly chosen row (bank 0, the row as program); the top list also
// takes drops of program rows.
class GeneticsListBox : public List_BoxClass
{
    Q_OBJECT
public:
    enum class Kind { Kids, Top };
    // The drag tags of the two lists' rows.
    static constexpr const char *KidsTag = "drag kid  prg";
    static constexpr const char *TopTag = "drag top  prg";
    // The rows a drag carries, as text ("3,7,12").
    static constexpr const char *RowsFormat = "application/x-orvane6-genetics-rows";

    GeneticsListBox(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // The row the last selection change reported; -1 before the first.
    std::int64_t reportedRow() const { return m_reported; }
    // The selected rows in order.
    std::vector<std::int64_t> selectedRowsInOrder() const;
    // Sets a row's two texts, adding rows up to it.
    void setRowTexts(int row, const QString &number, const QString &name);

    bool Event_CellBackgroundPaint(QPainter &g, const QSize &cell, int row, int column) override;
    bool Event_CellTextPaint(QPainter &g, int row, int column) override;

signals:
    void ACTION(std::int64_t bank, std::int64_t program);
    // Program rows dropped on the list: their tag and the rows of the list they came from.
    void DropObject(const QString &tag, const std::vector<std::int64_t> &rows);
    // Programs dragged from the bank and library lists, carried by the program drag engine.
    void ProgramsDropped(const QMimeData &item);

protected:
    QMimeData *mimeData(const QList<QTableWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Kind m_kind;
    std::int64_t m_reported = -1;
};
