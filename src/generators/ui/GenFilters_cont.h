#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class GeneratParClass;
class QTreeWidget;
class QTreeWidgetItem;

// The parameter exclusion pane of a generator view: one switch per parameter group (the name
// characters under "PROGRAM NAME") and a check per generator row. A ticked row is left out of
// breeding and morphing and keeps the first parent's value. The pane owns its view's engine.
class GenFilters_cont : public QWidget
{
    Q_OBJECT
public:
    explicit GenFilters_cont(QWidget *parent = nullptr);
    ~GenFilters_cont() override;

    GeneratParClass &GEN_OBJ() { return *m_engine; }
    // Switches a whole group: its lamp and every row of the group.
    void ExcludeParameters(std::int64_t lamp, std::int64_t group, bool on);
    // Shows the engine's flags (after its settings file was read).
    void LoadPref();
    // Clears every exclusion.
    void Reset();
    // The lamp index of a group: 0..17 for groups 1..18, 100 for the name characters.
    static std::int64_t lampOf(std::int64_t group);

signals:
    void Changed();

private:
    void build();
    void itemChanged(QTreeWidgetItem *item);

    std::unique_ptr<GeneratParClass> m_engine;
    QTreeWidget *m_tree = nullptr;
    bool m_filling = false;
};
