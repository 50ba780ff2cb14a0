#pragma once

#include <QTableWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
    // After the listed ports: a row for a port chosen that is not there now, marked so.
    void addMissingRow(const std::string &name);
    // Whether row names a port listed now (not one added by addMissingRow).
    bool isThere(int row) const;
    // The names of the rows added by addMissingRow, in order.
    std::vector<std::string> missingNames() const;
    // Paints row into g, a context the size of the row's cell.
    void ROW_DRAW(bool selected, std::int64_t row, QPainter &g, const QSize &cell) const;
    // The selected row, or -1.
    int selectedRow() const;
    // The rows of ports listed by the system; the rows of chosen ports not there follow them.
    int listedRows() const { return m_listedRows; }
    // The text row shows for its port; a port not there is marked " (not there)".
    QString shownName(int row) const;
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

private:
    // Rows from this one on name ports that are not there.
    int m_listedRows = 0;
};
