#pragma once

#include "generators/MorphGraphPicture.h"

#include <QWidget>

// The morph display: it shows its own picture PPP, into which the engine of the morpher's
// exclusion pane draws each graph (where A, B and the chosen step stand for every parameter
// taking part). A paint only copies the picture; it never computes anything.
class MorphScreenClass : public QWidget
{
    Q_OBJECT
public:
    static constexpr int GraphWidth = 607;
    static constexpr int GraphHeight = 130;

    explicit MorphScreenClass(QWidget *parent = nullptr);

    // Moves and sizes the display and gives it a new, empty picture of that size.
    void setBounds(int left, int top, int width, int height);

    MorphGraphPicture PPP;

protected:
    void paintEvent(QPaintEvent *event) override;
};
