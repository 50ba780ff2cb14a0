#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QWidget;

// Menu handlers registered by item name, one table per window and one for the application.
// A handler returns true when it claims the choice; the handler of an indexed item receives the
// chosen member's index. Names match without regard to letter case.
class MenuHandlers final : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<bool()>;
    using IndexedHandler = std::function<bool(int index)>;

    explicit MenuHandlers(QObject *parent = nullptr);

    // While one lives, additions to the table raise changed() once, when the last one ends: a
    // window registering its handlers brings its bar up to date once, not once per handler.
    class Batch
    {
    public:
        explicit Batch(MenuHandlers &table);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        MenuHandlers &m_table;
    };

    void add(const std::string &name, Handler handler);
    void addIndexed(const std::string &name, IndexedHandler handler);
    bool has(const std::string &name) const;
    // Runs the handler of that name with the member's index (-1 for a single item) and returns
    // its result; nothing when no handler has that name.
    std::optional<bool> call(const std::string &name, int index) const;
    void clear();

    // The application object's table.
    static MenuHandlers &application();
    // The window's table, made on first use; it lives as long as the window.
    static MenuHandlers &of(QWidget *window);
    // The window's table if it has one.
    static MenuHandlers *find(const QWidget *window);

signals:
    // A handler was added or the table cleared: items may change their enabled state.
    void changed();

private:
    static std::string key(const std::string &name);
    void announceChange();

    int m_batches = 0;
    bool m_changedInBatch = false;

    std::map<std::string, IndexedHandler> m_handlers;
};
