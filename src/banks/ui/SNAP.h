#pragma once

#include "platform/core/Timer.h"

#include <QWidget>

#include <cstdint>
#include <string>

class List_BoxClass;
class QLabel;
class QPushButton;

// The snapshot window "Snapshots": the snapshot list in four columns ("No.", "Program",
// "Category", "Send") with the buttons "File", "Edit" and "Send" and a status line. One
// instance, created on first use; closing only hides it.
class SNAP final : public QWidget
{
    Q_OBJECT
public:
    static SNAP &instance();
    static SNAP *existing();

    List_BoxClass *SnGrid() const { return m_grid; }
    QLabel *Stat() const { return m_stat; }
    QPushButton *PushFile() const { return m_file; }
    QPushButton *PushEdit() const { return m_edit; }
    QPushButton *PushSend() const { return m_send; }
    platform::Timer &TimerStat() { return m_timerStat; }

    std::int64_t CurSnap = -1;

    // Rewrites row index from snapshot index; the row must exist.
    void SnapList(std::int64_t index);
    // Rows again from the snapshot store.
    void reFill();
    // A click in a cell (column 2 picks a category, column 3 sends); true when handled here.
    bool SnGrid_CellClick(int row, int column, bool contextual);
    void SendOne();
    void PushEdit_Action();
    void PushFile_Action();
    void RenameOne(const std::string &name);
    void mnuCopy();
    void mnuPaste();
    // Renames the current snapshot (name and category) in the rename window.
    void mnuRename();
    // The contextual menu of the list at the mouse.
    void showContextMenu();
    // A typed key: a note of the computer keyboard or one of its switch keys.
    bool Event_KeyDown(const std::string &key);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit SNAP(QWidget *parent = nullptr);
    bool validSnapshot(std::int64_t index) const;

    List_BoxClass *m_grid = nullptr;
    QLabel *m_stat = nullptr;
    QPushButton *m_file = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_send = nullptr;
    platform::Timer m_timerStat;
    bool m_filling = false;
};
