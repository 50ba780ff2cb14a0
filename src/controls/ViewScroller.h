#pragma once

#include <QScrollArea>

// Holds a view of fixed design in a place that may be smaller than the design: the view
// follows the place's size down to the extent of its controls, and scroll bars bring the rest
// into sight. The holder shows and hides with the view, so the view's own show and hide keep
// their meaning in the place.
class ViewScroller final : public QScrollArea
{
public:
    // Takes the view over from its parent; it keeps at least the size its controls take now.
    explicit ViewScroller(QWidget &view, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
