#pragma once

#include "platform/core/ByteBuffer.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The application object: one per process. Its opening builds the editor's run-time state in a
// fixed order (shared objects, settings, parameter table, edit program, user banks, MIDI); it
// answers the application's quit request through the quit sequence, reports failures that leave
// an event handler, and serves six commands of the application's default bar.
class App final : public QObject
{
    Q_OBJECT
public:
    // The application object; NilObjectError before start-up has made it.
    static App &instance();
    static bool exists();
    // Makes the object (start-up step 8); a second call keeps the first object.
    static App &create();
    // Removes it (tests that run several start-ups in one process).
    static void destroy();

    // Version data shown by the splash and the about box.
    std::string shortVersion() const { return m_shortVersion; }
    static constexpr const char *LongVersion = "Brindlecot Inc.";
    static constexpr const char *PackageInfo = "Ostranelle";

    // The start-up sequence. A step that fails is reported and the steps after it still run.
    void Event_Open();
    void StartMeUp();
    // The application is asked to quit: true keeps it running.
    bool Event_CancelClose();
    // A failure that left an event handler: shown once per distinct text in a plain message
    // box, then the event loop goes on. Always answers that it was handled.
    static bool Event_UnhandledException(const std::string &text);
    // How such failures are shown (a modal message box unless a test replaces it); forgetting
    // the texts already shown lets tests start afresh.
    static void setFailureReporter(std::function<void(const std::string &)> reporter);
    static void forgetReportedFailures();

    // The commands of the default bar that the application object serves (the sequencer
    // window's item waits for that window).
    void AddMenuHandlers();
    bool _EditRedo_Action();
    bool _EditUndo_Action();
    bool _ParametersArpAOnOff_Action();
    bool _ParametersSequencerOnOff_Action();
    bool _VoiceMenu_Action();

    // Whole files in the preferences sub-folder and the double-click test, as the windows
    // reach them through the application object (AppUtilities holds them).
    static std::string path_Preferences();
    static std::optional<platform::ByteBuffer> Preference_File_Load_Bin(const std::string &name);
    static bool Preference_File_Save_Bin(const std::string &name,
                                         const platform::ByteBuffer &bytes);
    static std::optional<std::vector<std::string>>
    Preference_File_Load_txt(const std::string &name);
    static bool Preference_File_Save_txt(const std::string &name,
                                         const std::vector<std::string> &lines);
    static bool is_DoubleClick(std::int64_t x, std::int64_t y);

    // Switches the arpeggiator (102) or sequencer play (105) to the opposite of what its panel
    // control shows; the two exclude each other.
    static void toggleSwitch(std::int64_t parameter);

    // Runs one step of start-up or of an event; a failure is reported (what, then the
    // failure's text) and the caller goes on.
    static void step(const std::string &what, const std::function<void()> &work);

private:
    App();

    std::string m_shortVersion;
};
