/*
 * Connects a scrolled row grid to one collection of templates. setVisible takes the row count from
 * Templates_Module, so it has to run after the collection changes; it also hides the grid when
 * there is nothing to list. Painting composes the rows from the texts GetCaption supplies and then
 * adds the scroll strip. Ordinary presses go to the base grid, contextual ones to Pop_Menu.
 */
#include "sequencer/ui/TemplateGridCont.h"

#include "controls/ControlKey.h"
#include "files/Seq_Module.h"

#include <QPainter>

namespace {

constexpr QRgb MarkedTemplateText = 0x727272;

} // namespace

TemplateGridCont::TemplateGridCont(Templates_Module::Kind kind, QWidget *parent)
    : ScrolledRowGrid(parent)
    , m_kind(kind)
{}

void TemplateGridCont::applyStyle(const Style &style)
{
    setColumnCount(4);
    Rows = 0;
    RowHeight = 46;
    setWidths({40, 140, 140, 20, 20});
    setTextSizes({12, 12, 11, 10, 10});
    setTextLefts({style.lefts.begin(), style.lefts.end()});
    setTextTops({style.tops.begin(), style.tops.end()});
    for (std::size_t c = 0; c < 5; ++c)
        setColors_Columns(static_cast<std::int64_t>(c), style.fore[c], style.foreSelected[c]);
    SetColors_Back(QColor(0, 0, 0), QColor(0x4E, 0x4E, 0x4E), QColor(0x7C, 0x7C, 0x7C));
}

// Set_Style is pure virtual and cannot be called usefully from the constructor, so the style is
// applied here, once, on the first opening.
void TemplateGridCont::Event_Open()
{
    if (opened())
        return;
    markOpened();
    Set_Style();
}

void TemplateGridCont::reDrawRect(int x, int y, int w, int h, bool)
{
    update(x, y, w, h);
}

// Hides QWidget::setVisible(bool), hence the qualified calls. Rows is refreshed only when
// templates exist.
void TemplateGridCont::setVisible()
{
    const std::int64_t n = Templates_Module::count(m_kind);
    if (n > 0) {
        QWidget::setVisible(true);
        Rows = n;
        reDraw(false);
    } else {
        QWidget::setVisible(false);
    }
}

// ---- template operations

void TemplateGridCont::Temp_Add(const platform::ByteBuffer &data)
{
    Seq_Module::Add_Template(Templates_Module::collection(m_kind), Templates_Module::count(m_kind),
                             data);
}

void TemplateGridCont::Temp_Delete()
{
    // If nothing was deleted, the grid stays as it is, without a recount or redraw.
    if (!Templates_Module::Delete_Template(m_kind, Row))
        return;
    setVisible();
}

void TemplateGridCont::Temp_Reset()
{
    Templates_Module::Reset_Templates(m_kind);
    // Cleared by hand because setVisible leaves Rows alone for an empty collection.
    Rows = 0;
    ResetTopIndex();
    setVisible();
}

// ---- pointer

bool TemplateGridCont::pressRow(std::int64_t row, int x, int y, Qt::MouseButton button,
                                Qt::KeyboardModifiers modifiers)
{
    const bool contextual = ControlKey::isContextualClick(button, modifiers);
    if (!contextual)
        return ScrolledRowGrid::pressRow(row, x, y, button, modifiers);
    // A contextual press never reaches the base class's press handling. The redraw follows the
    // hook so that changes made by its menu show at once.
    if (Pop_Menu.isSet())
        Pop_Menu(row, find_column(x), x, y);
    reDraw(false);
    return false;
}

void TemplateGridCont::rowChosen(std::int64_t row)
{
    emit ValueChanged(row);
}

// ---- drawing

void TemplateGridCont::Event_Paint(QPainter &g)
{
    PaintMe(g);
    SetMax();
    Paint_Scroll(g);
}

void TemplateGridCont::PaintMe(QPainter &g)
{
    PPP = composeList(false);
    g.drawImage(0, 0, PPP);
}

void TemplateGridCont::Paint_Scroll(QPainter &g)
{
    // An empty picture is passed when no scrolling is needed, so paintStrip is called either way.
    paintStrip(g, scrollVisible() ? composeTrack() : QImage());
}

QString TemplateGridCont::cellCaption(std::int64_t row, std::int64_t column)
{
    return GetCaption.isSet() ? GetCaption(row, column) : QString();
}

void TemplateGridCont::styleCaption(std::int64_t column, QString &caption, QColor &colour) const
{
    // A leading "*" in the last column marks a template; the mark itself is not shown.
    if (column == 4 && caption.startsWith(QLatin1Char('*'))) {
        // Caption and colour are changed in place: "*Bass" is drawn as "Bass" in grey. In other
        // columns an asterisk stays part of the text.
        caption.remove(0, 1);
        colour = QColor::fromRgb(MarkedTemplateText);
    }
}
