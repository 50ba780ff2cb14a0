#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

class GeneratParClass;

// The morph display: for every parameter taking part in the morph, three small boxes in the
// parameter's group colour, where program A, program B and the chosen step stand (value 0 at
// the top). It shows its own picture PPP; drawGraph renders a new graph into it, a paint only
// copies it.
class MorphScreenClass : public QWidget
{
    Q_OBJECT
public:
    static constexpr int GraphWidth = 607;
    static constexpr int GraphHeight = 130;

    explicit MorphScreenClass(QWidget *parent = nullptr);

    // Moves and sizes the display and gives it a new, empty picture of that size.
    void setBounds(int left, int top, int width, int height);
    // Draws the graph of the engine's end points and its step into PPP. With fewer than two
    // plotted rows nothing is drawn and the previous graph stays.
    void drawGraph(const GeneratParClass &engine, std::int64_t step);
    // The colour of a parameter group's boxes.
    static QColor groupColour(std::int64_t group);
    // The plotted height of a value: unchanged for a parameter with Max below 128, else halved.
    static std::int64_t plotted(std::int64_t parameter, std::int64_t value);

    QImage PPP;

protected:
    void paintEvent(QPaintEvent *event) override;
};
