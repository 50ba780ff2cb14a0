/*
 * Builds a fixed row of five buttons and gives each its caption, command code and common style.
 * The constructor creates and places them through makeButton, then calls Event_Open, which needs
 * all five to exist because it uses their pointers unchecked.
 */
#include "editor/ParBar.h"

#include "controls/UlKBut.h"

namespace {

constexpr std::int64_t buttonStyle = 201;

} // namespace

ParBar::ParBar(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setGeometry(10, 3, 412, 15);
    // Created in tab order; placed left to right as BANKS, VOICE, SEQUENCER, MIDI, GLOBALS.
    m_set[6] = makeButton(328, 6);
    m_set[0] = makeButton(82, 0);
    m_set[5] = makeButton(164, 5);
    // Index -1 keeps this button out of the set, so BUT cannot return it.
    m_banks = makeButton(0, -1);
    m_banks->Caption = QStringLiteral("BANKS");
    m_set[7] = makeButton(246, 7);
    Event_Open();
}

UlKBut *ParBar::makeButton(int left, std::int64_t index)
{
    auto *button = new UlKBut(this);
    button->Index = index;
    button->setBounds(left, 0, ButtonWidth, ButtonHeight);
    return button;
}

UlKBut *ParBar::BUT(std::int64_t index) const
{
    // Indices 1 to 4 pass this check but still give nullptr, since the constructor leaves those
    // slots empty.
    if (index < 0 || index >= static_cast<std::int64_t>(m_set.size()))
        return nullptr;
    return m_set[static_cast<std::size_t>(index)];
}

void ParBar::Event_Open()
{
    m_set[0]->SetMe(QString(), 1000, buttonStyle);
    m_set[5]->SetMe(QString(), 991, buttonStyle);
    m_set[6]->SetMe(QString(), 106, buttonStyle);
    m_set[7]->SetMe(QString(), 132, buttonStyle);
    m_set[0]->SetCaption(QStringLiteral("VOICE"));
    m_set[5]->SetCaption(QStringLiteral("SEQUENCER"));
    m_set[6]->SetCaption(QStringLiteral("GLOBALS"));
    m_set[7]->SetCaption(QStringLiteral("MIDI"));
    m_banks->SetMe(QStringLiteral("BANKS"), 99, buttonStyle);
}
