/*
 * Lets a widget take files dragged in from the system. The event filter put on by install passes
 * drag events to dragEnter and drop, and both ask droppedFile whether the drag carries a local
 * file of the type that typeOf gives for the kind. A matching drop ends in
 * File_Manager::Drop_File; a drag without a match stays with the widget.
 */
#include "files/ui/FileDrop.h"

#include "files/FileType.h"
#include "files/File_Manager.h"
#include "files/Migration_Module.h"
#include "files/Q6_FileTypes.h"
#include "platform/core/SystemPath.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <filesystem>

namespace FileDrop {
namespace {

// The target is the filter's parent, so Qt deletes the filter together with the widget.
class DropFilter final : public QObject
{
public:
    DropFilter(QWidget *target, std::string kind)
        : QObject(target)
        , m_kind(std::move(kind))
    {}

    // A drag without a file of the kind goes on to the widget itself: the bank lists take
    // programs dragged between them through their own events.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A true result stops the event here, a false one lets it go on to the widget. The cast
        // holds for all three events, since Qt derives the drag enter and drag move events from
        // QDropEvent.
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return dragEnter(static_cast<QDropEvent *>(event), m_kind);
        case QEvent::Drop:
            // Tested apart from drop(), whose false may also mean that no reader took the file.
            // Such a drop has been dealt with and must not reach the widget a second time.
            if (droppedFile(static_cast<QDropEvent *>(event)->mimeData(), m_kind).empty())
                return false;
            drop(static_cast<QDropEvent *>(event), m_kind);
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::string m_kind;
};

} // namespace

const FileType *typeOf(const std::string &kind)
{
    if (kind == File_Manager::DropProgEdit)
        return &Q6_FileTypes::Q6_SingleProgram();
    if (kind == File_Manager::DropAllData)
        return &Q6_FileTypes::Q6_AllData();
    // With no type droppedFile returns an empty path, so an unknown kind takes no drop.
    return nullptr;
}

std::string droppedFile(const QMimeData *data, const std::string &kind)
{
    const FileType *type = typeOf(kind);
    if (!data || !type || !data->hasUrls())
        return {};
    for (const auto &url : data->urls()) {
        // Web addresses in the drag are passed over, and the search goes on with the next entry.
        if (!url.isLocalFile())
            continue;
        const std::filesystem::path item = platform::localFilePath(url);
        if (Migration_Module::Check_Path(item) && type->matches(item))
            return Migration_Module::GetFolderPath(item);
    }
    return {};
}

bool dragEnter(QDropEvent *event, const std::string &kind)
{
    if (droppedFile(event->mimeData(), kind).empty()) {
        event->ignore();
        return false;
    }
    event->acceptProposedAction();
    return true;
}

bool drop(QDropEvent *event, const std::string &kind)
{
    const auto path = droppedFile(event->mimeData(), kind);
    if (path.empty()) {
        event->ignore();
        return false;
    }
    // The event is accepted before the file is read, so it stays accepted even when Drop_File
    // returns false.
    event->acceptProposedAction();
    return File_Manager::Drop_File(path, static_cast<std::int64_t>(event->dropAction()), kind, 0);
}

void install(QWidget *target, const std::string &kind)
{
    if (!target)
        return;
    target->setAcceptDrops(true);
    // Calling install twice on a widget adds a second filter; Qt asks the one installed last
    // first.
    target->installEventFilter(new DropFilter(target, kind));
}

} // namespace FileDrop
