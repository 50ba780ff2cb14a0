#pragma once

#include <string>

class FileType;
class QDropEvent;
class QMimeData;
class QWidget;

// Files dragged from the operating system onto the editor: a window that takes them calls
// these from its drag and drop events, or has install() do so. The kind is one of
// File_Manager::DropProgEdit (the editor panel: single-program files) and DropAllData (the
// bank lists: all-banks data files).
namespace FileDrop {

// The file type the kind accepts; nullptr for a kind no window drops.
const FileType *typeOf(const std::string &kind);

// The native path of the first local file of the drag whose type the kind accepts; empty
// when there is none.
std::string droppedFile(const QMimeData *data, const std::string &kind);

// For dragEnterEvent and dragMoveEvent: accepts the proposed action when the drag carries a
// file of the kind's type, else ignores the event. True when accepted.
bool dragEnter(QDropEvent *event, const std::string &kind);

// For dropEvent: hands the first file of the kind's type to File_Manager::Drop_File and
// accepts the event. True when a reader took the file.
bool drop(QDropEvent *event, const std::string &kind);

// Makes the widget take drops of the kind's files: turns on its drops and filters its drag
// enter, drag move and drop events through the two functions above. Drags without such a
// file reach the widget's own handlers.
void install(QWidget *target, const std::string &kind);

} // namespace FileDrop
