/*
 * Holds the byte-level core of a program record: checked reads and writes, the name and category,
 * 8- and 16-bit parameters, loading of the initial program, and the texts and tick counts derived
 * from single bytes. Nearly everything goes through byteAt and setByteAt, so a new, still empty
 * record throws on such access until SetData, CopyFrom or INITIALIZE has filled it. The initial
 * program's bytes are cached once for all records, and each INITIALIZE copies them. Reading is not
 * always passive: Cat, Category and NameCL may rewrite bytes, and getClockDivider_px may restart
 * the sequencer.
 */
#include "model/ULK_Program.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "midi/Q6_Select_Module.h"
#include "model/BasicProgram.h"
#include "model/ModelHooks.h"
#include "model/Q_6_Control_Module.h"
#include "platform/core/Errors.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"

#include <optional>

namespace {

constexpr std::int64_t HighByteOfParameter3 = 38;
constexpr std::int64_t HighByteOfParameter4 = 39;
constexpr std::int64_t UnisonByte = 95;
constexpr std::int64_t TempoByte = 98;
constexpr std::int64_t ArpModeByte = 100;
constexpr std::int64_t ClockDivideByte = 103;
constexpr const char *InitialProgramFile = "Basic Program_Q6.q6_p";

// Shared by all records. An empty optional means the file has not been read successfully yet,
// which is what INITIALIZE tests and forgetInitialProgram restores.
std::optional<platform::ByteBuffer> &initialProgram()
{
    static std::optional<platform::ByteBuffer> bytes;
    return bytes;
}

// Gives the offset of the high byte for the two 16-bit parameters and -1 for every other index,
// which get_PARM and set_PARM take as "one byte only".
std::int64_t highByteOf(std::int64_t index)
{
    if (index == 3)
        return HighByteOfParameter3;
    if (index == 4)
        return HighByteOfParameter4;
    return -1;
}

} // namespace

ULK_Program::ULK_Program() = default;

std::uint8_t ULK_Program::byteAt(std::int64_t offset) const
{
    // The negative test has to come first: cast to unsigned, -1 would become a huge number. The
    // limit is the actual data length, not Size, so short records are caught too.
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= Data.size())
        throw platform::OutOfBoundsError("program byte " + std::to_string(offset) +
                                         " is outside a record of " + std::to_string(Data.size()) +
                                         " bytes");
    return Data[static_cast<std::size_t>(offset)];
}

void ULK_Program::setByteAt(std::int64_t offset, std::int64_t value)
{
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= Data.size())
        throw platform::OutOfBoundsError("program byte " + std::to_string(offset) +
                                         " is outside a record of " + std::to_string(Data.size()) +
                                         " bytes");
    // Values wrap instead of being clamped: 300 is stored as 44.
    Data[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value & 0xFF);
}

std::string ULK_Program::Name() const
{
    std::string name;
    name.reserve(NameLength);
    for (std::size_t i = 0; i < NameLength; ++i)
        name.push_back(static_cast<char>(byteAt(static_cast<std::int64_t>(NameOffset + i))));
    return name;
}

void ULK_Program::SetNameA(const std::string &name)
{
    // Bytes are copied as they are: a longer name is cut after its 20th byte, a shorter one
    // is padded with blanks.
    const std::string padded = name + std::string(NameLength, ' ');
    // The appended blanks make padded at least 20 bytes long even for an empty name, so the index
    // stays in range.
    for (std::size_t i = 0; i < NameLength; ++i)
        setByteAt(static_cast<std::int64_t>(NameOffset + i), static_cast<std::uint8_t>(padded[i]));
}

std::string ULK_Program::trimName() const
{
    const std::string name = Name();
    constexpr const char *whiteSpace = " \t\r\n\v\f";
    const auto first = name.find_first_not_of(whiteSpace);
    // A name of nothing but white space ends here; substr would throw with npos as its start.
    if (first == std::string::npos)
        return {};
    const auto last = name.find_last_not_of(whiteSpace);
    // Both positions are inclusive, hence the + 1: "  Pad" followed by blanks gives first 2, last
    // 4 and length 3.
    return name.substr(first, last - first + 1);
}

std::string ULK_Program::NameCL()
{
    for (std::size_t i = 0; i < NameLength; ++i) {
        const auto offset = static_cast<std::int64_t>(NameOffset + i);
        if (byteAt(offset) < 20)
            setByteAt(offset, ' ');
    }
    return Name();
}

std::string ULK_Program::Name_G6() const
{
    std::string text;
    for (std::int64_t offset = 107; offset <= 126; ++offset)
        text.push_back(static_cast<char>(byteAt(offset)));
    return text;
}

// Not const because a category above 25 is reset to 0 in the record itself. Display_Sound gets
// here through Category, so merely showing a program can change byte 115.
std::int64_t ULK_Program::Cat()
{
    const std::int64_t category = byteAt(CategoryOffset);
    if (category > HighestCategory) {
        setByteAt(CategoryOffset, 0);
        return 0;
    }
    return category;
}

void ULK_Program::SetCat(std::int64_t category)
{
    setByteAt(CategoryOffset, category > HighestCategory ? 0 : category);
}

std::string ULK_Program::Category()
{
    return NewLibrary_Module::Category_Label(Cat());
}

// Checks the length only, not what the bytes hold.
bool ULK_Program::OK() const
{
    return Data.size() == Size;
}

platform::ByteBuffer ULK_Program::GetData() const
{
    return Data;
}

// Takes data of any length, so a caller that needs a whole program has to ask OK afterwards.
void ULK_Program::SetData(const platform::ByteBuffer &data)
{
    Data = data;
}

void ULK_Program::CopyFrom(const ULK_Program &other)
{
    if (&other != this)
        Data = other.Data;
}

void ULK_Program::INITIALIZE()
{
    auto &cached = initialProgram();
    if (!cached) {
        const auto path = platform::resourcesFolder() / InitialProgramFile;
        auto bytes = platform::readWholeFile(path);
        const std::string cannot =
            "The initial program \"" + path.string() + "\" could not be read";
        const std::string whatToDo = " Reinstall the editor to bring the file back.";
        if (!bytes)
            throw platform::FileError(cannot + "." + whatToDo);
        // A record of another length is no program: every reader of it would fail.
        if (bytes->size() != Size)
            throw platform::FileError(cannot + ": it holds " + std::to_string(bytes->size()) +
                                      " bytes, not a program's " + std::to_string(Size) + "." +
                                      whatToDo);
        // Cached only after both checks, so a failed read leaves the cache empty and the next call
        // tries the file again.
        cached = std::move(*bytes);
    }
    Data = *cached;
}

std::string ULK_Program::initializeOrBasic()
{
    try {
        INITIALIZE();
        return {};
    } catch (const platform::FileError &failure) {
        const BasicProgram::Record basic = BasicProgram::make();
        Data.assign(basic.begin(), basic.end());
        return failure.what();
    }
}

void ULK_Program::forgetInitialProgram()
{
    initialProgram().reset();
}

std::int64_t ULK_Program::get_PARM(std::int64_t index) const
{
    const std::int64_t high = highByteOf(index);
    if (high >= 0)
        return 256 * byteAt(high) + byteAt(index);
    return byteAt(index);
}

// For parameter 3, the value 700 puts 2 in byte 38 and 700 - 512 = 188 in byte 3; get_PARM returns
// 256 * 2 + 188 = 700. The high byte must be written first because the low one is computed from
// it.
void ULK_Program::set_PARM(std::int64_t index, std::int64_t value)
{
    const std::int64_t high = highByteOf(index);
    if (high >= 0) {
        setByteAt(high, value / 256);
        // The low byte is taken against the high byte as it now stands, so only the low
        // eight bits of an oversized value survive in either byte.
        setByteAt(index, value - 256 * byteAt(high));
        return;
    }
    setByteAt(index, value);
}

bool ULK_Program::Arp_ON() const
{
    return byteAt(ArpeggiatorOnByte) > 0;
}

void ULK_Program::TurnOn_Arp()
{
    setByteAt(ArpeggiatorOnByte, 1);
}

// Only clears the arpeggiator's byte; sequencer play in byte 105 stays as it is.
void ULK_Program::TurnOn_Seq()
{
    setByteAt(ArpeggiatorOnByte, 0);
}

bool ULK_Program::is_Unison() const
{
    return byteAt(UnisonByte) > 0;
}

std::string ULK_Program::is_BPM() const
{
    return "BPM " + std::to_string(byteAt(TempoByte));
}

std::string ULK_Program::Arp_Tempo() const
{
    return std::to_string(byteAt(TempoByte)) + " BPM";
}

std::string ULK_Program::Arp_ClockDiv() const
{
    // 5 here and 2 in Arp_Mode choose the display type whose texts are used. A value without a
    // text leaves just the prefix.
    return " : " + Q_6_Control_Module::SndValDes(5, byteAt(ClockDivideByte));
}

std::string ULK_Program::Arp_Mode() const
{
    return "Mode: " + Q_6_Control_Module::SndValDes(2, byteAt(ArpModeByte));
}

std::int64_t ULK_Program::getClockDivider(std::int64_t /*unused*/) const
{
    switch (byteAt(ClockDivideByte)) {
    case 0:
        return 48;
    case 1:
        return 24;
    case 2:
        return 18;
    case 3:
    case 4:
        return 12;
    case 5:
        return 8;
    case 6:
    case 7:
        return 6;
    case 8:
        return 4;
    case 9:
        return 3;
    // Stored values above 9 also step every 6 ticks, so the result is never zero.
    default:
        return 6;
    }
}

std::int64_t ULK_Program::getClockDivider_px(std::int64_t unused)
{
    const std::int64_t divide = byteAt(ClockDivideByte);
    // The divide is remembered even while the runner stands still, so a change made then causes no
    // restart later. The memory starts at 0, so a first call with another divide counts as a
    // change.
    if (divide != mClockDev_A && modelHooks().stepRunnerRunning())
        Q6_Select_Module::Turn_ArpSeq_OffOn(SequencerPlayByte, 1, true);
    mClockDev_A = divide;
    return getClockDivider(unused);
}
