#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class ULK_Program;

// A program drawn as one row of a program list, in the three view modes of the lists:
// expanded (48-pixel rows: number, name, category, then effect types, "ARP", "UNI" and tempo),
// names only (20-pixel rows) and names with categories (32-pixel rows), each in a selected or
// a normal look. The record stays free of drawing: the lists hand it to these functions.
//
// Every function draws into the cell rectangle of the painter it is given, over the whole
// cell. The bank and program only make the number (bank * 100 + program, three digits); a
// bank below 0 shows no number. A record without its 1024 bytes shows only the background and
// the number.
namespace ProgramRowPainter {

enum class Style { Expanded, NamesOnly, NamesAndCategories };

// One text of a row: what, where (left end and baseline, relative to the cell), and how.
struct RowText
{
    QString text;
    double x = 0;
    double baseline = 0;
    int size = 0;
    bool bold = false;
    QColor colour;
};

// A program name as the displays show it (NewLibrary_Module::Display_Name): control bytes,
// such as the 0x00 padding of some synthesizers, as blanks, bytes above 126 as the replacement
// glyph. The record's bytes stay as they are.
QString shownName(const std::string &nameBytes);

// The style the lists choose by their row height: 48 expanded, 20 names only, any other
// height names with categories.
Style styleForHeight(int height);

// The texts a row shows, in drawing order. `margin` keeps that many pixels free at the right
// of the expanded row's third line.
std::vector<RowText> rowTexts(Style style, ULK_Program &program, bool selected, std::int64_t bank,
                              std::int64_t number, int width, std::int64_t margin);

// Draws one row of a style into `cell`.
void drawRow(Style style, ULK_Program &program, bool selected, std::int64_t bank,
             std::int64_t number, QPainter &g, const QRect &cell, std::int64_t margin = 0);

void ROW_DRAW_exp(ULK_Program &program, bool selected, std::int64_t bank, std::int64_t number,
                  QPainter &g, const QRect &cell, std::int64_t margin);
void ROW_DRAW_nn(ULK_Program &program, bool selected, std::int64_t bank, std::int64_t number,
                 QPainter &g, const QRect &cell);
void ROW_DRAW_ncat(ULK_Program &program, bool selected, std::int64_t bank, std::int64_t number,
                   QPainter &g, const QRect &cell);

// One row of the library list: as the bank rows, but numbered index + 1 without a bank, the
// expanded row's category always at x 90, its effect types at W - 126 (A) and W - 154 (B) and
// its third line never bold.
std::vector<RowText> libraryRowTexts(Style style, ULK_Program &program, bool selected,
                                     std::int64_t index, int width);
void drawLibraryRow(Style style, ULK_Program &program, bool selected, std::int64_t index,
                    QPainter &g, const QRect &cell);

// A new width x height picture of the row in the normal look: height 20 the names-only row,
// 32 the row with categories, any other height the expanded row with no right margin.
QImage Drag_Program(ULK_Program &program, std::int64_t bank, std::int64_t number, int width,
                    int height);

} // namespace ProgramRowPainter
