#include "app/SingleEditor.h"

#include "app/Additions_Module.h"
#include "app/ApplicationTexts.h"
#include "app/EditX.h"
#include "platform/gui/QuestionBox.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include <chrono>

namespace SingleEditor {

namespace {

void bringTheEditorForward()
{
    // A quit under way keeps its windows where they are.
    if (Additions_Module::QUITED)
        return;
    EditX *window = EditX::existing();
    if (window == nullptr)
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    EditX::bringUp();
    // What waits for the user's answer stays above the window it belongs to.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace

std::string alreadyRunningText(const std::filesystem::path &folder, bool cameForward)
{
    std::string text =
        "The editor is already running with the data folder \"" + folder.string() + "\"";
    text += cameForward ? ": it has been brought to the front."
                        : ", but it could not be brought to the front.";
    text += "\nOnly one editor at a time may use a data folder, so this start ends.";
    return text;
}

std::string cannotAnswerText(const std::filesystem::path &folder, const std::string &failure)
{
    return "A later start on the data folder \"" + folder.string() +
           "\" cannot bring this editor to the front: its request could not be set up (" + failure +
           ").\nSuch a start still ends, saying the editor runs.";
}

int handOverToTheRunningEditor(const platform::DataFolderLock &folder)
{
    // Asked under the lock file found held: only its holder answers.
    const bool cameForward =
        !folder.lockKey().empty() &&
        platform::FrontRequests::ask(folder.lockKey(),
                                     std::chrono::milliseconds(FrontPatienceMilliseconds));
    platform::writeToTerminal(QString::fromUtf8(ApplicationTexts::MainWindowTitle),
                              alreadyRunningText(folder.folder(), cameForward));
    return AlreadyRunning;
}

std::unique_ptr<platform::FrontRequests> answerLaterStarts(const platform::DataFolderLock &folder)
{
    if (!folder.held())
        return nullptr;
    // Runs on the requests' own thread: the main thread does the work when it comes to it.
    auto requests = std::make_unique<platform::FrontRequests>(folder.lockKey(), [] {
        QMetaObject::invokeMethod(qApp, &bringTheEditorForward, Qt::QueuedConnection);
    });
    if (!requests->listening() && !requests->failure().empty())
        platform::writeToTerminal(QString::fromUtf8(ApplicationTexts::MainWindowTitle),
                                  cannotAnswerText(folder.folder(), requests->failure()));
    return requests;
}

} // namespace SingleEditor
