#pragma once

#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>

class GeneratParClass;
class LedCheckClass;
class LscrollClass;
class PadControl;
class QTableWidget;
class QTableWidgetItem;
class UlKBut;

// The parameter exclusion pane of a generator view: a list of the 125 generator rows with an
// exclusion tick each, a column of group lamps that tick or clear a whole parameter group,
// and "Reset All", "Add to Lib" and "Write". An excluded row keeps the first parent's value.
// The pane owns its view's engine, whose byte tables hold the ticks and lamps.
class GenFilters_cont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ListLeft = 152;
    static constexpr int ListTop = 57;
    static constexpr int LampCount = 19;

    explicit GenFilters_cont(QWidget *parent = nullptr);
    ~GenFilters_cont() override;

    GeneratParClass &GEN_OBJ() { return *m_engine; }

    // ---- Controls ----
    QTableWidget *PPGrid() const { return m_grid; }
    LscrollClass *LS() const { return m_scroll; }
    UlKBut *ResetBut() const { return m_reset; }
    // The lamp of an index (0..17, 100), or nullptr.
    LedCheckClass *EXCLF(std::int64_t index) const;
    UlKBut *BUT_ADD() const { return m_add; }
    UlKBut *BUT_WRITE() const { return m_write; }
    // The lamp index of a parameter group, or -1 for a group without a lamp.
    static std::int64_t lampOf(std::int64_t group);
    // The group a lamp governs, or 0.
    static std::int64_t groupOfLamp(std::int64_t lamp);

    // ---- Operations ----
    // Applies one lamp to its group: its byte and every row of the group.
    void ExcludeParameters(std::int64_t lamp, std::int64_t group, bool on);
    // Shows the engine's bytes as ticks and lamps; raises nothing.
    void LoadPref();
    // Gives the pane that height and the list as many whole rows as fit 10 pixels above its
    // bottom; a height below 10, or too little room for a row, leaves the list as it is.
    void ResizeMe(std::int64_t height);
    // The view's stored settings (the engine's exclusions and the pad's axes), read at its
    // first showing; later calls read nothing, so what the user set meanwhile stays.
    void readSettings(std::int64_t instance, PadControl &pad);
    // Writes them once they were read. A failure is told to the user and remembered
    // (settingsUnsaved) so that the next save tries again, even while the view is hidden.
    void writeSettings(std::int64_t instance, const PadControl &pad);
    bool settingsUnsaved() const { return m_settingsUnsaved; }
    void SetParGrid();
    // Toggles the selected row's byte only (no tick, no event).
    void PPGrid_Click();
    // "Reset All": every row and lamp cleared, one Changed at the end.
    void Reset();

    // ---- Handlers ----
    bool PPGrid_CellClick(int row, int column);
    void PPGrid_CellAction(int row, int column);
    void EXCLF_Clicked(LedCheckClass &lamp, std::int64_t index);
    void ResetBut_Changed();
    void BUT_ADD_Changed();
    void BUT_WRITE_Changed();
    void Event_Open();
    void Event_Paint(QPainter &g);

signals:
    void OpenMe();
    void Changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A pane given another width (the morpher's is narrower than the genetics view's) fits its
    // list and the list's scroll bar to it again.
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sizes the list to the pane and its columns and font so that every name shows whole, in
    // that one font wherever it fits.
    void fitNameColumn();
    void CreateControls();
    void fitCaption(QTableWidgetItem &caption) const;
    // The list's height for at most this much room that shows whole rows only; 0 when not
    // even one row fits.
    int wholeRowsHeight(int available) const;
    // Moves the list's selection by an arrow, page, Home or End key, the scroll bar following;
    // false for any other key.
    bool moveByKey(int key);
    void setTick(int row, bool on);

    std::unique_ptr<GeneratParClass> m_engine;
    QTableWidget *m_grid = nullptr;
    LscrollClass *m_scroll = nullptr;
    UlKBut *m_reset = nullptr;
    std::map<std::int64_t, LedCheckClass *> m_lamps;
    UlKBut *m_add = nullptr;
    UlKBut *m_write = nullptr;
    bool m_filling = false;
    bool m_opened = false;
    bool m_settingsUnsaved = false;
};
