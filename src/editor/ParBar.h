#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class UlKBut;

// The row of view buttons at the top left of the top frame: "BANKS", "VOICE", "SEQUENCER",
// "MIDI" and "GLOBALS". Each hands its command code to the command dispatch on a click; the
// bar keeps no state and marks no current view.
class ParBar : public QWidget
{
public:
    static constexpr int ButtonWidth = 80;
    static constexpr int ButtonHeight = 15;

    explicit ParBar(QWidget *parent = nullptr);

    // Members 0 ("VOICE"), 5 ("SEQUENCER"), 6 ("GLOBALS") and 7 ("MIDI"); nullptr for the
    // unused indices.
    UlKBut *BUT(std::int64_t index) const;
    // The "BANKS" button, outside the set.
    UlKBut *BUTB() const { return m_banks; }

    void Event_Open();

private:
    UlKBut *makeButton(int left, std::int64_t index);

    std::array<UlKBut *, 8> m_set{};
    UlKBut *m_banks = nullptr;
};
