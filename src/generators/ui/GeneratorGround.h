#pragma once

class QWidget;

// The dark ground shared by the generator views and their panes.
namespace GeneratorGround {

// Fills the view's background with the ground colour, 0x202223.
void apply(QWidget &view);

} // namespace GeneratorGround
