#pragma once

#include "platform/core/ByteBuffer.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class List_BoxClass;
class QLabel;
class QPushButton;
class QTableWidget;

// The preset loader ("Bank Loader"): the banks found in a SysEx, bank or all-data file (or the
// factory presets), held in the loader banks of Transmit_Support. The user picks a loaded bank
// as the source, sees its programs, and copies them into the library's copy buffer, auditions
// one in the edit buffer, writes the bank into a chosen synthesizer bank, or writes every
// loaded bank into the bank of its own number. One window at a time; closing discards it, the
// loader banks stay.
class PstLoader final : public QMainWindow
{
public:
    ~PstLoader() override;

    static constexpr int Width = 710;
    static constexpr int Height = 348;

    static PstLoader &instance();
    static PstLoader *openInstance();

    // Loading (the file readers and the factory presets call these through the file hooks).
    // bank >= 0 proposes that synthesizer bank as destination when exactly one bank loaded.
    void Load_BanksToBanks(const platform::ByteBuffer &data, const std::string &name,
                           std::int64_t bank);
    void Load_SysexToBanks(const std::string &name, std::int64_t bank);
    void display_Content(std::int64_t bank);
    static std::string BankNameShort(std::int64_t bank);

    // Choosing, sending, copying.
    void reset_ALL();
    void button_Source(std::int64_t bank);
    void button_Destination(std::int64_t bank);
    void Send_Bank(std::int64_t source, std::int64_t destination);
    void Send_All();
    void CopyFrom_Bank(std::int64_t bank);
    void ResizeMe();

    // Handlers.
    void PushL_Action(int index);
    void PushA_Action(int index);
    // A contextual click in the bank list at (x, y): the copy and audition menu. True when the
    // click was taken.
    bool LDbank_MouseDown(int x, int y, bool contextual);
    void PushSend_Action();
    void PushAll_Action();
    void ButClose_Action();
    // A typed key; true when it was used (as a note of the computer-keyboard audition).
    bool Event_KeyDown(int key, const std::string &text);
    bool _FileLoadAllData_Action();
    bool _FileLoadProgramBank_Action();
    bool _FileLoadSysexFile_Action();
    bool _FileQuit_Action();

    QPushButton *PushL(int index) const { return m_sources.at(static_cast<std::size_t>(index)); }
    QPushButton *PushA(int index) const
    {
        return m_destinations.at(static_cast<std::size_t>(index));
    }
    QLabel *NoP(int index) const { return m_counts.at(static_cast<std::size_t>(index)); }
    List_BoxClass *LDbank() const { return m_bankList; }
    QTableWidget *ContList() const { return m_summary; }
    QLabel *StatC() const { return m_status; }
    QLabel *StaticText1() const { return m_dataLabel; }
    QLabel *StaticText2() const { return m_contentsLabel; }
    QLabel *StaticText3() const { return m_loadToLabel; }
    QPushButton *PushSend() const { return m_send; }
    QPushButton *PushAll() const { return m_sendAll; }
    QPushButton *ButClose() const { return m_done; }
    QWidget *content() const { return m_content; }

    std::int64_t source_Bank = -1;
    std::int64_t destin_Bank = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Widths of the loaded bank's columns that show every number and category name whole.
    void fitBankListColumns();
    PstLoader();

    void AddMenuHandlers();
    void CreateControls();
    void createBankButtons();
    void createLists();
    void listLoadedBanks(std::int64_t bank, bool bankData);
    // A source button, a count and a summary row for each loader bank that holds programs; the
    // number of such banks.
    int showLoadedBanks();
    static void setPressed(QPushButton *button, bool pressed);
    std::vector<std::int64_t> selectedRows() const;

    QWidget *m_content = nullptr;
    std::array<QPushButton *, 10> m_sources{};
    std::array<QPushButton *, 10> m_destinations{};
    std::array<QLabel *, 10> m_counts{};
    List_BoxClass *m_bankList = nullptr;
    QTableWidget *m_summary = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_dataLabel = nullptr;
    QLabel *m_contentsLabel = nullptr;
    QLabel *m_loadToLabel = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_sendAll = nullptr;
    QPushButton *m_done = nullptr;
};
