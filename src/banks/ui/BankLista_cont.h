#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <array>
#include <cstdint>

class List_Box_Class;

// The ten bank lists on a holder wider than the browser, each under its bank's caption: side by
// side (mode 0, list i at left 240 x i, 230 wide) or in two rows of five (mode 1, the factory
// banks under the user banks). The mode is kept in Additions_Module::ED_Bank_Mode.
class BankLista_cont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Pitch = 240;
    static constexpr int ListWidth = 230;
    static constexpr int ListTop = 20;

    explicit BankLista_cont(QWidget *parent = nullptr);

    List_Box_Class *PgGrid(std::int64_t bank) const;
    // Marks the program in its bank's list and clears the selection of the other nine.
    void markSelection(std::int64_t bank, std::int64_t program);
    // 0 one row of ten, 1 two rows of five; 2 or more is kept but moves nothing; a negative
    // mode is ignored. Every resize re-applies the kept mode.
    void setGridMode(std::int64_t mode);
    // A list's caption names the bank by its own index ("USER 0", "FACTORY 9"), unlike the
    // bank names elsewhere, which count from 1.
    static QString caption(std::int64_t bank);
    // Where a caption's text starts: 4 pixels into its list, its baseline 2 above the list.
    QPoint captionOrigin(std::int64_t bank) const;
    // The right edge of the rightmost list, in the holder.
    int contentRight() const;
    static inline const QColor CaptionColour{215, 215, 215};

signals:
    // The lists stand anew (another arrangement or height).
    void arranged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The height of one list: what the pane leaves under list 0, halved less a caption's room
    // in two rows, never under 20.
    int getGridH() const;
    void PositionAllGrids();

    std::array<List_Box_Class *, 10> m_lists{};
};
