#include "app/AppStartup.h"
#include "app/OrvaneApplication.h"
#include "app/SingleEditor.h"
#include "platform/core/EndDeadline.h"
#include "platform/core/Folders.h"
#include "platform/core/RuntimeFolder.h"

#include <chrono>

int main(int argc, char **argv)
{
    // Before the application object, which looks for the session's runtime folder.
    const platform::RuntimeFolder runtime;
    // One editor per data folder: a second start hands over before it opens anything.
    const platform::DataFolderLock dataFolder(platform::dataFolder());
    if (dataFolder.heldByAnother())
        return SingleEditor::handOverToTheRunningEditor(dataFolder);
    OrvaneApplication application(argc, argv);
    const auto laterStarts = SingleEditor::answerLaterStarts(dataFolder);
    AppStartup::_WatchEndRequests();
    if (!AppStartup::_Main())
        return 1;
    const int status = AppStartup::_Run();
    // What is left of the end (closing the MIDI system) waits on nothing that matters any more:
    // a MIDI system that stopped answering meanwhile does not keep the editor from ending.
    platform::EndDeadline::armForGood(
        std::chrono::seconds(5),
        "Orvane6 Editor ended without waiting any longer for the MIDI system to close.\n", status);
    return status;
}
