#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

// The note-name column left of the note surface: a strip of piano keys and the names of the
// C notes, 10 pixels per note, note 127 at the top, scrolled with the surface. The whole list
// is drawn once; painting copies its visible window. It takes no mouse input.
class SqS_Ver_Control final : public QWidget
{
public:
    static constexpr int RowHeight = 10;
    // The list is made for the width the editor always gives the column.
    static constexpr int ListWidth = 60;

    explicit SqS_Ver_Control(QWidget *parent = nullptr);

    std::int64_t pTop = 0;

    void ResizeVerCnt(int width, int height);
    void SetPosition(std::int64_t track, std::int64_t top, bool redraw);
    std::int64_t Max_VER() const;
    const QImage &list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void Make_List();

    QImage m_list;
};
