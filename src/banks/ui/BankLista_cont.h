#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class List_Box_Class;

// The ten bank lists side by side on a holder wider than the browser: list i shows bank i and
// stands at left 240 x i, 230 wide, under its bank's caption.
class BankLista_cont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Pitch = 240;
    static constexpr int ListWidth = 230;
    static constexpr int CaptionHeight = 18;

    explicit BankLista_cont(QWidget *parent = nullptr);

    List_Box_Class *PgGrid(std::int64_t bank) const;
    // Marks the program in its bank's list and clears the selection of the other nine.
    void markSelection(std::int64_t bank, std::int64_t program);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::array<List_Box_Class *, 10> m_lists{};
};
