#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class EnvClass;
class Section_Class;
class segm7_Class;

// The program editor panel: the eleven voice sections of the edit program, the seven-segment
// program number and the filter and amplifier envelope graphs, laid out horizontally or
// vertically at the editor zoom (Group_Voice_Module) with a chosen section at its left edge.
// The editor view gives it its bounds and tells it when to re-arrange; a single-program file
// dropped on it becomes the edit program. One instance, inside the editor view.
class EditA_Con : public QWidget
{
public:
    explicit EditA_Con(QWidget *parent = nullptr);
    ~EditA_Con() override;

    // The panel that exists, or nullptr.
    static EditA_Con *current();

    Section_Class *SECTOR_02_afterT() const;
    Section_Class *SECTOR_03_lfo() const;
    Section_Class *SECTOR_04_pmod() const;
    Section_Class *SECTOR_05_glideUni() const;
    Section_Class *SECTOR_06_osc() const;
    Section_Class *SECTOR_07_prog() const;
    Section_Class *SECTOR_08_filter() const;
    Section_Class *SECTOR_09_amp() const;
    Section_Class *SECTOR_11_Misc() const;
    Section_Class *SECTOR_14_FXA() const;
    Section_Class *SECTOR_15_FXB() const;
    // The section of a number (2..9, 11, 14, 15), else nullptr.
    Section_Class *section(std::int64_t number) const;
    segm7_Class *SEG7() const { return m_seg7; }
    // Graph 0 filter, 1 amplifier; platform::OutOfBoundsError for any other index.
    EnvClass *EnvA(std::int64_t index) const;

    void Event_Open();
    void SEG7_Open(segm7_Class &display);
    bool Event_MouseDown(int x, int y);
    // Loads the first dropped file as a single program; false when nothing was taken.
    bool Event_DropObject(const std::string &path);

    // Sizes the program number and every section for the editor zoom; moves nothing.
    void ScaleVoice();
    // Takes its bounds (each edge only when it differs) and arranges again when bounds or zoom
    // changed since the last arrangement.
    void setVoiceBounds(std::int64_t left, std::int64_t top, std::int64_t width,
                        std::int64_t height);
    // Arranges with a section at the left edge (below 1 means 1).
    void ArrangeEdit(std::int64_t index);
    // The width the sections take, left margin included, in the current layout and zoom.
    static int wholeWidth();
    // Places one section and shows or hides it by where it lands.
    void setSection(std::int64_t section, std::int64_t L, std::int64_t T, std::int64_t W);
    // Load the filter (A) or amplifier (B) graph from the edit program.
    void SetEnvelopes_A();
    void SetEnvelopes_B();

    // The section order in which the panel initialises, scales and places its sections.
    static constexpr std::array<std::int64_t, 11> SectionOrder{2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 15};

    // Bounds and zoom of the last arrangement.
    std::int64_t mLeft = -1;
    std::int64_t mTop = -1;
    std::int64_t mWidth = 10;
    std::int64_t mHeight = 10;
    float mScale = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void loadEnvelope(EnvClass &graph, std::int64_t attack, std::int64_t decay,
                      std::int64_t sustain, std::int64_t release);

    std::array<Section_Class *, 16> m_sections{};
    segm7_Class *m_seg7 = nullptr;
    std::array<EnvClass *, 2> m_env{};
};
