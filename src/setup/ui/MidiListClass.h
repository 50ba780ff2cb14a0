#pragma once

#include <QTableWidget>

#include <array>
#include <cstdint>
#include <string>

// The MIDI setup window's list of port names, painted row by row in the editor's LCD style:
// the row number and the name over the LCD strip, a gold bar for the selected row, black below
// the last row. Row r is port number r of the listing it was filled from.
class MidiListClass : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 22;

    explicit MidiListClass(QWidget *parent = nullptr);

    // Entry r names the port of row r; entries past the last row are left from longer fills
    // and never shown.
    std::array<std::string, 130> PortName;

    void Event_Open();
    // Refill from the transport's input or output names; no row is selected afterwards.
    void Set_Ports_In();
    void Set_Ports_Out();
    void add_Row(const std::string &name);
    // Paints row into g, a context the size of the row's cell.
    void ROW_DRAW(bool selected, std::int64_t row, QPainter &g, const QSize &cell) const;
    // The selected row, or -1.
    int selectedRow() const;
    // The row naming that port (compared as the transport compares names), or -1.
    int rowOf(const std::string &name) const;
    // Whether the rows are the transport's input or output names as they stand now.
    bool showsPortsIn() const;
    bool showsPortsOut() const;
    // Selects row (-1: none); raises the selection change like a click.
    void selectRow(int row);

signals:
    // The selection changed, by the user or by code, or the user chose the selected row again.
    void Change();

protected:
    // A press on the row already selected chooses that port again: a device that went away and
    // came back under the same name is reached only through a connection opened afresh.
    void mousePressEvent(QMouseEvent *event) override;
};
