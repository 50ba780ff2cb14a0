/*
 * A bounded first-in, first-out queue: both adding methods go through append, which refuses
 * newcomers when full, and Remove takes the oldest.
 */
#include "midi/ColClass.h"

void ColClass::append(Entry entry)
{
    if (m_entries.size() >= Capacity) {
        ++m_dropped;
        return;
    }
    m_entries.push_back(entry);
}

void ColClass::Add(int a, int b)
{
    append({Kind::Parameter, a, b});
}

void ColClass::AddSelection(int bank, int program)
{
    append({Kind::Selection, bank, program});
}

void ColClass::Remove()
{
    if (!m_entries.empty())
        m_entries.pop_front();
}
