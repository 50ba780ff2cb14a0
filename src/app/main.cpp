#include "app/AppStartup.h"
#include "app/OrvaneApplication.h"
#include "app/SingleEditor.h"
#include "platform/core/Folders.h"
#include "platform/core/RuntimeFolder.h"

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
    return AppStartup::_Run();
}
