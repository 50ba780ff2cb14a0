/*
 * Keeps handlers in a map under lower-cased names, plain and indexed ones alike. A window's table
 * is its child object, found again by object name, so Qt deletes it with the window. Additions and
 * clearing go through announceChange, which emits changed() at once or, while a Batch lives,
 * leaves it to the last Batch's destructor.
 */
#include "platform/gui/MenuHandlers.h"

#include <QWidget>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

constexpr char tableName[] = "MenuHandlers";

} // namespace

MenuHandlers::MenuHandlers(QObject *parent) : QObject(parent) {}

MenuHandlers::Batch::Batch(MenuHandlers &table)
    : m_table(table)
{
    ++m_table.m_batches;
}

MenuHandlers::Batch::~Batch()
{
    // Nested batches count down, 2 to 1 to 0, and only the last emits. The flag is reset before
    // the signal, so a batch opened by a slot starts fresh.
    if (--m_table.m_batches == 0 && std::exchange(m_table.m_changedInBatch, false))
        emit m_table.changed();
}

void MenuHandlers::announceChange()
{
    if (m_batches > 0)
        m_changedInBatch = true;
    else
        emit changed();
}

void MenuHandlers::add(const std::string &name, Handler handler)
{
    addIndexed(name, [handler = std::move(handler)](int) { return handler(); });
}

void MenuHandlers::addIndexed(const std::string &name, IndexedHandler handler)
{
    // Replaces an earlier handler: adding "Open" and then "OPEN" leaves one entry.
    m_handlers[key(name)] = std::move(handler);
    announceChange();
}

bool MenuHandlers::has(const std::string &name) const
{
    return m_handlers.count(key(name)) != 0;
}

std::optional<bool> MenuHandlers::call(const std::string &name, int index) const
{
    const auto found = m_handlers.find(key(name));
    if (found == m_handlers.end())
        return std::nullopt;
    // A copy, so a handler that changes the table does not pull itself from under its feet.
    const IndexedHandler handler = found->second;
    return handler(index);
}

void MenuHandlers::clear()
{
    m_handlers.clear();
    announceChange();
}

MenuHandlers &MenuHandlers::application()
{
    // Never destroyed: menus may still ask it while the application object goes down.
    static auto *const table = new MenuHandlers;
    return *table;
}

MenuHandlers &MenuHandlers::of(QWidget *window)
{
    if (MenuHandlers *table = find(window))
        return *table;
    auto *table = new MenuHandlers(window);
    table->setObjectName(tableName);
    return *table;
}

MenuHandlers *MenuHandlers::find(const QWidget *window)
{
    if (!window)
        return nullptr;
    return window->findChild<MenuHandlers *>(tableName, Qt::FindDirectChildrenOnly);
}

std::string MenuHandlers::key(const std::string &name)
{
    std::string lower = name;
    // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}
