#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QMimeData;

class ArrowButton;
class GenFilters_cont;
class GeneticsListBox;
class PadControl;
class QCheckBox;
class UlKBut;
class UlkGridCont;
class ULK_Program;

// The program genetics view of the main window: the user picks a mother (left) and a father
// (right) in two program-picker grids, chosen by 13 source buttons each (user and factory
// banks, the arpeggiated programs, a category, the last kids), breeds 100 kids by Mix, Morph,
// Mutate or Random through the exclusion pane's engine, auditions them on the synthesizer's
// edit buffer and keeps the best in the top offspring. Controls sit at fixed places; only the
// lists and the exclusion pane follow the view's height.
class SndMutCont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1147;
    static constexpr int DesignHeight = 600;
    static constexpr int SourceButtons = 13;
    static constexpr int BreedButtons = 4;

    explicit SndMutCont(QWidget *parent = nullptr);
    ~SndMutCont() override;

    // The genetics view last made (the main window's), or nullptr.
    static SndMutCont *current();
    // Shows the genetics view in the main window (view mode 4).
    static void showView();
    // The view switching's two halves: the first showing runs OpenMe and reads the settings
    // file once per run; hiding stores the pad and writes the file.
    void ShowGenerator();
    void hideGenerator();
    // At quit: writes the settings (once read) while the view is shown, or when the write at its
    // last hiding failed; a failure is told.
    void saveSettings();

    // ---- Controls ----
    QCheckBox *AutoA() const { return m_autoA; }
    GenFilters_cont *GFT() const { return m_gft; }
    UlKBut *BUT_M(std::int64_t index) const;
    UlKBut *BUT_D(std::int64_t index) const;
    UlKBut *ButGen(std::int64_t index) const;
    UlkGridCont *PrGM() const { return m_prGM; }
    UlkGridCont *PrGD() const { return m_prGD; }
    UlKBut *BUT_CT() const { return m_butCT; }
    ArrowButton *AButton() const { return m_aButton; }
    PadControl *PadC() const { return m_padC; }
    GeneticsListBox *List_Kids() const { return m_listKids; }
    GeneticsListBox *Top_List() const { return m_topList; }

    // ---- Handlers ----
    void BUT_M_OpenMe(UlKBut &button);
    void BUT_M_Changed(UlKBut &button);
    void BUT_D_OpenMe(UlKBut &button);
    void BUT_D_Changed(UlKBut &button);
    void ButGen_OpenMe(UlKBut &button);
    void ButGen_Changed(UlKBut &button);
    QString PrGM_GetCaption(UlkGridCont &grid, std::int64_t row, std::int64_t column);
    void PrGM_ValueChanged(UlkGridCont &grid, std::int64_t row);
    QString PrGD_GetCaption(UlkGridCont &grid, std::int64_t row, std::int64_t column);
    void PrGD_ValueChanged(UlkGridCont &grid, std::int64_t row);
    void BUT_CT_OpenMe(UlKBut &button);
    void BUT_CT_Changed(UlKBut &button);
    void AButton_Action();
    void List_Kids_ACTION(std::int64_t bank, std::int64_t program);
    void Top_List_ACTION(std::int64_t bank, std::int64_t program);
    void Top_List_DropObject(const QString &tag, const std::vector<std::int64_t> &rows);
    void Top_List_DropPrograms(const QMimeData &item);
    bool Event_KeyDown(const std::string &key);
    void Event_Paint(QPainter &g);
    void Event_Open();
    bool _FileQuit_Action();

    // ---- Commands ----
    // Keeps a copy of a complete program in the top offspring; the result is always false.
    bool AddToTopOf(const ULK_Program &program);
    // Breeds with a mode (0 Mix, 1 Morph, 2 Mutate, 3 Random) from the two selected parents.
    void Generate(std::int64_t mode);
    // The first showing's set-up: both grids list user bank 0.
    void OpenMe();
    void setSize();
    void setBounds(int left, int top, int width, int height);

    std::int64_t kdrow = 0;
    std::int64_t torow = 0;
    bool Loaded = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateControls();
    // Stores the pad into the engine and writes the settings file, once it was read.
    void writeSettings();
    void createSourceButtons();
    void createPickers();
    void createLists();
    UlKBut *makeButton(int left, int top, int width);
    QString parentCaption(const UlkGridCont &grid, std::int64_t row, std::int64_t column) const;
    void parentChosen(const UlkGridCont &grid, std::int64_t row);
    void audition(const ULK_Program &program);

    QCheckBox *m_autoA = nullptr;
    GenFilters_cont *m_gft = nullptr;
    std::array<UlKBut *, SourceButtons> m_butM{};
    std::array<UlKBut *, SourceButtons> m_butD{};
    std::array<UlKBut *, BreedButtons> m_butGen{};
    UlkGridCont *m_prGM = nullptr;
    UlkGridCont *m_prGD = nullptr;
    UlKBut *m_butCT = nullptr;
    ArrowButton *m_aButton = nullptr;
    PadControl *m_padC = nullptr;
    GeneticsListBox *m_listKids = nullptr;
    GeneticsListBox *m_topList = nullptr;
    bool m_opened = false;
    // The last write of the settings file failed: what it held is still unsaved.
};
