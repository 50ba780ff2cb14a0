/*
 * Lets the user pick an OS update file and passes its bytes on to the transfer window. installHook
 * registers showChooser, which runs the one chooser window modally and deletes it afterwards. A
 * press of the update button goes through OpenUpdate, Check_Update and a question to the user;
 * only then do the bytes go into MIDI_Module::SYSEXSTR, which M_UP reads. A step that fails or is
 * declined returns early and leaves the chooser open for another try.
 */
#include "update/ui/ADOSUP.h"

#include "controls/rev_Module.h"
#include "files/FileHooks.h"
#include "files/Files_Module.h"
#include "files/KVL_FileL_Module.h"
#include "files/Q6_FileTypes.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "platform/core/Errors.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/SingleWindow.h"
#include "platform/gui/ToolWindowKeys.h"
#include "update/OS_Update_Module.h"
#include "update/ui/M_UP.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

#include <filesystem>

namespace {

constexpr int UpdateButtonIndex = 2;

using rev_Module::systemFont;

std::string fileNameOf(const std::string &path)
{
    // Drops the folders: "/home/me/os.syx" gives "os.syx".
    return std::filesystem::path(path).filename().string();
}

void refuse(const std::string &reason)
{
    platform::tellUser("This file cannot be sent as an OS update. " + reason);
}

} // namespace

ADOSUP &ADOSUP::instance()
{
    return platform::SingleWindow<ADOSUP>::openOr([] { return new ADOSUP; });
}

ADOSUP *ADOSUP::openInstance()
{
    return platform::SingleWindow<ADOSUP>::open();
}

void ADOSUP::showChooser()
{
    ADOSUP &chooser = instance();
    // Gone only once the modal run is over, whatever closed it.
    chooser.setAttribute(Qt::WA_DeleteOnClose, false);
    platform::ModalRun::exec(chooser);
    delete &chooser;
}

void ADOSUP::installHook()
{
    files::fileHooks().OSUPDATER.set([] { showChooser(); });
}

ADOSUP::ADOSUP()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(Title));
    setFixedSize(399, 111);
    // A plain box: a frame without title bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    CreateControls();
}

ADOSUP::~ADOSUP()
{
    platform::SingleWindow<ADOSUP>::release(this);
}

void ADOSUP::CreateControls()
{
    auto *frame = new QFrame(this);
    frame->setGeometry(0, 0, 399, 111);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Raised);

    m_update = new QPushButton("OS Update From File...", this);
    m_update->setObjectName("PushBut");
    m_update->setProperty("index", UpdateButtonIndex);
    m_update->setGeometry(32, 39, 211, 20);
    m_update->setFont(systemFont(11));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
    // press the one with the focus.
    m_update->setAutoDefault(false);
    connect(m_update, &QPushButton::clicked, this, [this] { PushBut_Action(); });

    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("PushButton1");
    m_cancel->setGeometry(264, 38, 75, 20);
    m_cancel->setFont(systemFont(11));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

    setTabOrder(m_update, m_cancel);
}

QPushButton *ADOSUP::PushBut(int index) const
{
    // The index is a fixed label, not a position: 2 gives the button, while 0, 1 or 3 throws.
    if (index != UpdateButtonIndex)
        throw platform::OutOfBoundsError("ADOSUP has no update button " + std::to_string(index));
    return m_update;
}

void ADOSUP::PushBut_Action()
{
    OS_Update_Module::OSUPDATETYPE = 0;
    const std::optional<platform::ByteBuffer> update = OpenUpdate();
    // Only a missing value ends here. An empty file arrives as a present but empty buffer and goes
    // on to the check.
    if (!update)
        return;
    const std::string name = fileNameOf(KVL_FileL_Module::FILEMANFileName);
    const OS_Update_Module::UpdateCheck check =
        OS_Update_Module::Check_Update(*update, MIDI_Port_Module::largestMessage());
    if (!check.accepted()) {
        refuse(check.refusal);
        return;
    }
    const int answer = platform::askUser(
        OS_Update_Module::Confirm_Text(name, update->size(), check), true, true, false);
    if (answer != platform::UserAnswer::OK)
        return;
    // Must be filled before ShowModal, because M_UP closes at once with "Nothing loaded..." when
    // it is empty, and M_UP reads it again when the sending starts.
    MIDI_Module::SYSEXSTR = *update;
    M_UP::instance().ShowModal();
    // Reached once the transfer window has closed, whether the update was sent or cancelled there.
    close();
}

void ADOSUP::PushButton1_Action()
{
    close();
}

std::optional<platform::ByteBuffer> ADOSUP::OpenUpdate()
{
    // The raw SysEx open dialog of the file service, without its readers; the size is looked
    // at before the file is read whole.
    const FileType &type = Q6_FileTypes::RawSysex();
    KVL_FileL_Module::FILEMANDialogTitle = "Load " + type.Name;
    // Clears what an earlier open left in these shared fields, so a cancelled dialog leaves no old
    // name or data behind.
    KVL_FileL_Module::FILEMANFileName.clear();
    Files_Module::FILEMANData.clear();
    if (!Files_Module::ShowMeOpen(1, type, ""))
        return std::nullopt;
    const std::string &path = KVL_FileL_Module::FILEMANFileName;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // On failure file_size returns the largest uintmax_t, which would look like an oversized file,
    // so the error is tested first. Without a size, Load_File below still tries the path. A file
    // of exactly LargestFile bytes passes.
    if (!error && size > OS_Update_Module::LargestFile) {
        refuse("The file holds " + OS_Update_Module::groupedNumber(size) +
               " bytes; an update is at most " +
               OS_Update_Module::groupedNumber(OS_Update_Module::LargestFile) + " bytes.");
        return std::nullopt;
    }
    // Settled before loading, since an empty result from Load_File is taken below as an unreadable
    // file.
    if (!error && size == 0)
        return platform::ByteBuffer{};
    Files_Module::FILEMANData = Files_Module::Load_File(path);
    // An unreadable file has been reported by the file service.
    if (Files_Module::FILEMANData.empty())
        return std::nullopt;
    return Files_Module::FILEMANData;
}

platform::ByteBuffer ADOSUP::Load_FileP(const std::string &path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > OS_Update_Module::LargestFile)
        return {};
    // A failed read gives the same empty buffer as the size test above, so the caller cannot tell
    // the causes apart and the user is told nothing here.
    return platform::readWholeFile(path).value_or(platform::ByteBuffer{});
}

void ADOSUP::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the chooser as it closes the tool windows. Neither button is the default
    // button: Return and Enter press nothing.
    if (ToolWindowKeys::closeOnEscape(*this, *event))
        return;
    // Key_Enter is the keypad's key. Both are accepted here so that QDialog's own handling does
    // not see them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
