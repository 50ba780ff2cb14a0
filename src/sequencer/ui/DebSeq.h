#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QLabel;
class QSlider;
class QTableWidget;

// The step inspector, "Sequencer Note List": every step byte of the six tracks of the edit
// program in a grid (a column per step; per track the note name, its tie bit, the velocity
// and its in-sequence bit), and above it the current cell's step, track, note, velocity and
// both bit-7 flags, with a slider each for the note and the velocity. A click on a cell makes
// its step and track current; the sliders and a press on a flag change that step at once
// through the direct step edits (stored and sent). The grid shows the edit program as it
// stood at the last filling (command 5030); the window's own edits show up at the next one.
//
// Single instance, made on first use; closing discards it with its current cell.
class DebSeq final : public QWidget
{
public:
    static constexpr int Rows = 25;
    static constexpr int Columns = 64;
    static constexpr int GridLeft = 107;
    static constexpr int GridTop = 40;

    // The open window, or a new one.
    static DebSeq *instance();
    static DebSeq *existing();
    // Command 5030: shows the window (made when none is open), brings it to the front and
    // fills it from the edit program.
    static void showInspector();

    // Refills rows 1..24 of every column from the edit program.
    void Popolate();
    // The grid reaches the window's right edge.
    void ResizeMe();
    // "X" for a byte with bit 7 set, else ".".
    static std::string FlagOn(std::int64_t value);
    // The background of a grid row: the step numbers, a note row or a velocity row.
    static QColor rowColour(int row);

    // The cell writers of track 1..6 at a step, from the stored byte; writing the current
    // cell reloads the readout from the edit program.
    void Set_Note(int track, std::int64_t step, std::int64_t byte);
    void Set_Velocity(int track, std::int64_t step, std::int64_t byte);
    void Set_Note_1(std::int64_t step, std::int64_t byte) { Set_Note(1, step, byte); }
    void Set_Note_2(std::int64_t step, std::int64_t byte) { Set_Note(2, step, byte); }
    void Set_Note_3(std::int64_t step, std::int64_t byte) { Set_Note(3, step, byte); }
    void Set_Note_4(std::int64_t step, std::int64_t byte) { Set_Note(4, step, byte); }
    void Set_Note_5(std::int64_t step, std::int64_t byte) { Set_Note(5, step, byte); }
    void Set_Note_6(std::int64_t step, std::int64_t byte) { Set_Note(6, step, byte); }
    void Set_Velocity_1(std::int64_t step, std::int64_t byte) { Set_Velocity(1, step, byte); }
    void Set_Velocity_2(std::int64_t step, std::int64_t byte) { Set_Velocity(2, step, byte); }
    void Set_Velocity_3(std::int64_t step, std::int64_t byte) { Set_Velocity(3, step, byte); }
    void Set_Velocity_4(std::int64_t step, std::int64_t byte) { Set_Velocity(4, step, byte); }
    void Set_Velocity_5(std::int64_t step, std::int64_t byte) { Set_Velocity(5, step, byte); }
    void Set_Velocity_6(std::int64_t step, std::int64_t byte) { Set_Velocity(6, step, byte); }
    // Writes the cells of the step byte with this program index (137..904); others do nothing.
    void SetParam(std::int64_t index, std::int64_t byte);
    // Loads the readout for track Cur_Note at the step; the track argument is not used.
    void Set_Controls(std::int64_t track, std::int64_t step);
    // Row 0 and rows 1..4 select track 1, rows 21..24 track 6.
    void Set_Current(std::int64_t row, std::int64_t column);

    // Handlers of the grid and the value controls.
    void seq_CellClick(int row, int column);
    bool NoteHB_MouseDown();
    bool NoteVelHB_MouseDown();
    void NoteVal_ValueChanged();
    void NoteVelVal_ValueChanged();

    QTableWidget *seq() const { return m_seq; }
    QLabel *StL(int index) const { return m_captions.at(static_cast<std::size_t>(index)); }
    QLabel *NStat() const { return m_status; }
    QLabel *NoteNo() const { return m_noteName; }
    QLabel *NoteHB() const { return m_noteFlag; }
    QSlider *NoteVal() const { return m_noteSlider; }
    QLabel *NoteVel() const { return m_velocity; }
    QLabel *NoteVelHB() const { return m_velocityFlag; }
    QSlider *NoteVelVal() const { return m_velocitySlider; }
    // The text of a grid cell ("" when empty).
    std::string cellText(int row, int column) const;

    std::int64_t Cur_Step = 0;
    std::int64_t Cur_Note = 0;
    bool Nogo = false;
    std::int64_t nVelVal = 0;
    std::int64_t nNoteVal = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DebSeq();
    void buildGrid();
    void buildCaptions();
    void buildReadout();
    void seq_Open();
    void setCell(int row, int column, const std::string &text);
    void reloadIfCurrent(int track, std::int64_t step);

    QTableWidget *m_seq = nullptr;
    std::array<QLabel *, 24> m_captions{};
    QLabel *m_status = nullptr;
    QLabel *m_noteName = nullptr;
    QLabel *m_noteFlag = nullptr;
    QSlider *m_noteSlider = nullptr;
    QLabel *m_velocity = nullptr;
    QLabel *m_velocityFlag = nullptr;
    QSlider *m_velocitySlider = nullptr;
};
