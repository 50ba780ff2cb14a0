#include "model/PreSave_Module.h"

#include "model/Declaration_Module.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace PreSave_Module {
namespace {

constexpr std::size_t BankLength = ULK_Program::Size * ProgramStore::ProgramsPerBank;

std::optional<platform::ByteBuffer> &shippedImage()
{
    static std::optional<platform::ByteBuffer> image;
    return image;
}

// Set when a damaged user file stays where it is (it could not be moved aside): saving
// over it would lose what may still be recovered from it.
bool g_keepUserFile = false;

const platform::ByteBuffer &readShippedImage()
{
    auto &image = shippedImage();
    if (!image) {
        const auto path = platform::resourcesFolder() / Declaration_Module::Data_User_File_Name();
        std::error_code error;
        std::optional<platform::ByteBuffer> bytes;
        if (std::filesystem::is_regular_file(path, error))
            bytes = platform::readWholeFile(path);
        image = bytes ? std::move(*bytes) : platform::ByteBuffer{};
    }
    return *image;
}

bool hasTagAt(std::span<const std::uint8_t> image, std::size_t offset, std::string_view tag)
{
    return image.size() >= offset + tag.size()
           && std::equal(tag.begin(), tag.end(),
                         image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The payload of a bank image, taken by position so that a program name holding tag text
// cannot cut it short, as a view into the image. Nothing when the image is not one; problem
// then says why.
std::optional<std::span<const std::uint8_t>> payloadOf(std::span<const std::uint8_t> image,
                                                       std::string &problem)
{
    if (image.size() != ImageLength) {
        problem = "it holds " + std::to_string(image.size()) + " bytes instead of "
                  + std::to_string(ImageLength);
        return std::nullopt;
    }
    if (!hasTagAt(image, 0, StartTag)) {
        problem = "it does not begin with the bank data mark";
        return std::nullopt;
    }
    if (!hasTagAt(image, TagLength + PayloadLength, EndTag)) {
        problem = "it does not end with the bank data mark";
        return std::nullopt;
    }
    return image.subspan(TagLength, PayloadLength);
}

platform::ByteBuffer shippedPayload()
{
    std::string problem;
    if (const auto payload = payloadOf(readShippedImage(), problem))
        return platform::ByteBuffer(payload->begin(), payload->end());
    platform::tellUser("The editor's own bank image \"" + Declaration_Module::Data_User_File_Name()
                       + "\" is missing from its resources or damaged, so the banks start"
                         " with empty programs.");
    return Load_FactoryPreset_Banks();
}

// The user's bank file, read whole into memory (another program may cut or rewrite it at any
// time, so it is never mapped); the payload is a view into it, each record copied once from
// there into its program.
struct UserImage
{
    platform::ByteBuffer read;
    std::span<const std::uint8_t> payload;
};

std::string fileProblem(const std::filesystem::path &path, UserImage &image)
{
    std::error_code error;
    // readWholeFile takes whatever size a folder or device reports; only a plain file of
    // about the right size is worth reading.
    if (!std::filesystem::is_regular_file(path, error))
        return "it is not a plain file";
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return "it cannot be opened";
    if (size != ImageLength)
        return "it holds " + std::to_string(size) + " bytes instead of "
               + std::to_string(ImageLength);
    // Size and marks stay right while another program writes over the file in place: the read
    // itself refuses a file that changed while it was read.
    std::string reason;
    auto whole = platform::readWholeFile(path, nullptr, platform::LargestFileRead, &reason);
    if (!whole)
        return reason;
    image.read = std::move(*whole);
    std::string problem;
    if (const auto payload = payloadOf(image.read, problem))
        image.payload = *payload;
    return problem;
}

} // namespace

std::filesystem::path userFilePath()
{
    return platform::dataFolder() / Declaration_Module::Data_User_File_Name();
}

void forgetLoadState()
{
    shippedImage().reset();
    g_keepUserFile = false;
}

platform::ByteBuffer Load_FactoryPreset_Banks()
{
    return platform::ByteBuffer(PayloadLength, 0);
}

std::int64_t ProgAllCount()
{
    return static_cast<std::int64_t>(readShippedImage().size());
}

platform::ByteBuffer Format_DATA()
{
    platform::ByteBuffer payload;
    payload.reserve(PayloadLength);
    for (std::int64_t bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
        for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program) {
            const auto &data = Declaration_Module::X_PROG(bank, program).Data;
            payload.insert(payload.end(), data.begin(), data.end());
        }
    return payload;
}

platform::ByteBuffer Collect_Synth_User_Banks()
{
    platform::ByteBuffer image(StartTag.begin(), StartTag.end());
    const auto payload = Format_DATA();
    image.insert(image.end(), payload.begin(), payload.end());
    image.insert(image.end(), EndTag.begin(), EndTag.end());
    return image;
}

bool PreSave_User()
{
    const auto path = userFilePath();
    const std::string name = Declaration_Module::Data_User_File_Name();
    if (g_keepUserFile) {
        platform::tellUser("The banks were not saved: the damaged file \"" + path.string()
                           + "\" is still in their place and is kept as it is.");
        return false;
    }
    for (std::int64_t bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
        for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program)
            if (!Declaration_Module::X_PROG.has(bank, program)
                || !Declaration_Module::X_PROG(bank, program).OK()) {
                platform::tellUser("The banks were not saved: program "
                                   + Declaration_Module::FormatPrg(bank, program)
                                   + " is incomplete. The previous \"" + name + "\" is kept.");
                return false;
            }
    const std::string failure = platform::writeFileAtomically(path, Collect_Synth_User_Banks(),
                                                              platform::MissingFolder::Create);
    if (!failure.empty()) {
        platform::tellUser("The banks were not saved. " + failure);
        return false;
    }
    return true;
}

void PreLoad_User()
{
    const auto path = userFilePath();
    UserImage image;
    std::error_code error;
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    if (present) {
        const std::string problem = fileProblem(path, image);
        if (image.payload.empty()) {
            const auto aside = platform::keepAside(path);
            std::string text = "Your saved banks in \"" + path.string() + "\" could not be read ("
                               + problem + "). ";
            if (aside.empty()) {
                g_keepUserFile = true;
                text += "The file stays where it is and will not be replaced.";
            } else {
                text += "The file was kept as \"" + aside.filename().string() + "\".";
            }
            text += " The editor starts with its shipped banks.";
            platform::tellUser(text);
        }
    }
    platform::ByteBuffer shipped;
    if (image.payload.empty()) {
        shipped = shippedPayload();
        image.payload = shipped;
    }

    for (std::int64_t bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
        for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program) {
            const auto start =
                image.payload.begin() +
                static_cast<std::ptrdiff_t>(static_cast<std::size_t>(bank) * BankLength +
                                            static_cast<std::size_t>(program) * ULK_Program::Size);
            auto record = std::make_unique<ULK_Program>();
            // Straight into the record: a thousand records at start-up, each copied once.
            record->Data.assign(start, start + ULK_Program::Size);
            Declaration_Module::X_PROG.set(bank, program, std::move(record));
        }
}

} // namespace PreSave_Module
