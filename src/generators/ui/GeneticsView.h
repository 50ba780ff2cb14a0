#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class GenFilters_cont;
class List_BoxClass;
class PadControl;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The program genetics view: the user picks a mother and a father from the banks (or the last
// kids), breeds 100 kids by Mix, Morph, Mutate or Random, auditions them on the synthesizer's
// edit buffer and keeps the best in the top offspring. The exclusion pane decides which
// parameters are bred; the XY pad plays with the auditioned sound.
class GeneticsView : public QWidget
{
    Q_OBJECT
public:
    explicit GeneticsView(QWidget *parent = nullptr);
    ~GeneticsView() override;

    // The one view, made on first use, shown and raised.
    static GeneticsView &showView();
    static GeneticsView *existing();

    // Breeds with the pressed button's mode (0 Mix, 1 Morph, 2 Mutate, 3 Random). Without a
    // selection in both parent lists the user is asked to pick them and nothing is bred.
    void Generate(std::int64_t mode);
    // Fills a parent list (0 mother, 1 father) with a bank 0..9, or 10 for the last kids.
    void fillParent(int parent, std::int64_t bank);
    // Copies the selected kid to the top offspring.
    void keepSelectedKid();

    GenFilters_cont *GFT() const { return m_filters; }
    PadControl *PadC() const { return m_pad; }
    List_BoxClass *parentList(int parent) const
    {
        return m_parentLists[static_cast<std::size_t>(parent)];
    }
    List_BoxClass *kidList() const { return m_kids; }
    List_BoxClass *topList() const { return m_top; }
    QPushButton *breedButton(int mode) const { return m_breed[static_cast<std::size_t>(mode)]; }
    QCheckBox *autoAudition() const { return m_autoAudition; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fillKids();
    void fillTop();
    void audition(const class ULK_Program &program);

    GenFilters_cont *m_filters = nullptr;
    PadControl *m_pad = nullptr;
    std::array<QComboBox *, 2> m_banks{};
    std::array<List_BoxClass *, 2> m_parentLists{};
    std::array<std::int64_t, 2> m_parentBank{{0, 0}};
    std::array<QPushButton *, 4> m_breed{};
    List_BoxClass *m_kids = nullptr;
    List_BoxClass *m_top = nullptr;
    QCheckBox *m_autoAudition = nullptr;
    QLabel *m_status = nullptr;
    bool m_settingsRead = false;
};
