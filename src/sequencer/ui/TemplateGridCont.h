#pragma once

#include "controls/ScrolledRowGrid.h"
#include "platform/core/Hook.h"
#include "sequencer/Templates_Module.h"

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>

// The owner-drawn template list of the two template windows: one template per row, drawn as
// a small card of texts (number, name, category) that the owner supplies through GetCaption,
// with its own vertical scroll strip in the rightmost 20 pixels. SeqGridCont and FltGridCont
// give it their collection and their text positions; everything else is shared here.
class TemplateGridCont : public ScrolledRowGrid
{
    Q_OBJECT
public:
    QImage PPP;

    // The texts of a cell (row, column); unset, every text is empty.
    platform::Hook<QString(std::int64_t row, std::int64_t column)> GetCaption;
    // A contextual click in the list: row and column under the pointer, and where.
    platform::Hook<void(std::int64_t row, std::int64_t column, std::int64_t x, std::int64_t y)>
        Pop_Menu;

    Templates_Module::Kind kind() const { return m_kind; }

    void Event_Open() override;
    void Event_Paint(QPainter &g) override;
    virtual void Set_Style() = 0;
    // Empties the collection and the grid.
    void Temp_Reset();
    void setVisible();
    // Appends a template holding a copy of data; the caller calls setVisible afterwards.
    void Temp_Add(const platform::ByteBuffer &data);
    // Deletes the selected template.
    void Temp_Delete();
    void reDrawRect(int x, int y, int width, int height, bool eraseBackground);

signals:
    void ValueChanged(std::int64_t row);

protected:
    TemplateGridCont(Templates_Module::Kind kind, QWidget *parent);

    // The style's column values (columns 0..4) of the owning class.
    struct Style
    {
        std::array<std::int64_t, 5> lefts;
        std::array<std::int64_t, 5> tops;
        std::array<QColor, 5> fore;
        std::array<QColor, 5> foreSelected;
    };
    void applyStyle(const Style &style);

    QString cellCaption(std::int64_t row, std::int64_t column) override;
    void styleCaption(std::int64_t column, QString &caption, QColor &colour) const override;
    void rowChosen(std::int64_t row) override;
    bool pressRow(std::int64_t row, int x, int y, Qt::MouseButton button,
                  Qt::KeyboardModifiers modifiers) override;

private:
    void PaintMe(QPainter &g);
    void Paint_Scroll(QPainter &g);

    Templates_Module::Kind m_kind;
};
