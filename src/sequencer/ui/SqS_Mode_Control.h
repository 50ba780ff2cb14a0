#pragma once

#include <QWidget>

// The place of a pen-mode selector in the corner above the note-name column: a flat dark
// field that takes no input.
class SqS_Mode_Control final : public QWidget
{
public:
    explicit SqS_Mode_Control(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
