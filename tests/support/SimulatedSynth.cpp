/*
 * Plays the device side of a MIDI conversation in memory. Incoming bytes are assembled into whole
 * messages, recorded, and sorted into channel messages and SysEx, which change the banks, the edit
 * buffer or the selection, or ask for a dump. Each reply passes through answer, which may drop,
 * damage or hold it, and then through deliver, which schedules it on the event loop. The sink is
 * looked up only when a reply comes due. Timers and pending calls belong to one context object and
 * end with it.
 */
#include "support/SimulatedSynth.h"

#include "midi/KVL_Zip.h"
#include "midi/SysexMessage.h"
#include "platform/core/Timer.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The name takes bytes 116 to 135 of a program, just below the step bytes that receiveChannel may
// change.
constexpr std::size_t NameOffset = 116;
constexpr std::size_t NameLength = 20;

} // namespace

SimulatedSynth::SimulatedSynth()
    : m_context(std::make_unique<QObject>())
{
    for (int bank = 0; bank < Banks; ++bank)
        for (int program = 0; program < Programs; ++program)
            banks[bank][program] = makeProgram(bank, program);
    // The edit buffer starts as if bank 0, program 0 had been selected, which matches
    // selectedBank's initial 0.
    editBuffer = banks[0][0];
    for (std::size_t i = 0; i < GlobalCount; ++i)
        globals[i] = static_cast<std::uint8_t>(i);
}

std::string SimulatedSynth::programName(int bank, int program)
{
    return "Sim B" + std::to_string(bank) + " P" + std::to_string(program);
}

platform::ByteBuffer SimulatedSynth::globalDump()
{
    // Made whole at its size: a resize of the four head bytes makes GCC 12 at -O3 report a copy
    // out of bounds inside the standard library (a false report).
    platform::ByteBuffer dump(SysexMessage::Header.size() + 1 + GlobalCount + 1, 0);
    std::copy(SysexMessage::Header.begin(), SysexMessage::Header.end(), dump.begin());
    // The type byte follows the header; the 42 values between it and the closing F7 keep the 0 the
    // buffer was filled with.
    dump[SysexMessage::Header.size()] = SysexMessage::GlobalDump;
    dump.back() = 0xF7;
    return dump;
}

platform::ByteBuffer SimulatedSynth::makeProgram(int bank, int program)
{
    // The cast below keeps the low eight bits: byte 40 of bank 1, program 2 is 280 + 31 + 26 =
    // 337, stored as 81.
    platform::ByteBuffer data(ProgramSize);
    // Every byte value occurs, bit 7 included, and no two slots are alike.
    for (std::size_t i = 0; i < ProgramSize; ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + bank * 31 + program * 13);
    // The byte pattern alone can repeat: bank 1, program 37 adds 31 + 481 = 512, which is 0 in a
    // byte, just as for bank 0, program 0. The name keeps such slots apart.
    std::string name = programName(bank, program);
    name.resize(NameLength, ' ');
    std::copy(name.begin(), name.end(), data.begin() + NameOffset);
    return data;
}

void SimulatedSynth::setReplySink(std::function<void(const platform::ByteBuffer &)> sink)
{
    m_sink = std::move(sink);
}

// The count is spent only by replies that answer lets through, so a request met with silence
// leaves it as it was.
void SimulatedSynth::setDamage(Damage damage, int count)
{
    m_damage = damage;
    m_damageCount = count;
}

void SimulatedSynth::receive(const platform::ByteBuffer &message)
{
    if (message.empty())
        return;
    // A SysEx message may come in pieces: collect them up to the F7.
    if (message.front() == 0xF0 || (!m_pendingSysex.empty() && message.front() < 0x80)) {
        // A new F0 drops a message left unfinished, so that its bytes do not run into this one.
        if (message.front() == 0xF0)
            m_pendingSysex.clear();
        m_pendingSysex.insert(m_pendingSysex.end(), message.begin(), message.end());
        if (m_pendingSysex.back() != 0xF7)
            return;
        // The pending buffer is emptied before the message is handled, so the next piece starts
        // from nothing.
        const platform::ByteBuffer whole = std::exchange(m_pendingSysex, {});
        received.push_back(whole);
        receiveSysex(whole);
        return;
    }
    received.push_back(message);
    receiveChannel(message);
}

// Bank and NRPN halves persist between calls, so order matters: controller 32 before the program
// change, and 99, 98 and 6 before 38, which completes the parameter. For example 99=1, 98=9, 6=1,
// 38=72 gives number 137 and value 200.
void SimulatedSynth::receiveChannel(const platform::ByteBuffer &message)
{
    // Dropping the low four bits accepts the message on whatever channel it comes.
    const int status = message[0] & 0xF0;
    if (status == 0xC0 && message.size() >= 2) {
        programChanges.push_back(message[1]);
        // Selecting a program loads it into the edit buffer.
        if (selectedBank < Banks && message[1] < Programs)
            editBuffer = banks[selectedBank][message[1]];
        return;
    }
    if (status != 0xB0 || message.size() < 3)
        return;
    const int value = message[2];
    switch (message[1]) {
    case 32:
        // A bank of 10 or more is recorded too, but a program change after it leaves the edit
        // buffer alone.
        bankSelects.push_back(value);
        selectedBank = value;
        break;
    case 99:
        m_nrpnMsb = value;
        break;
    case 98:
        m_nrpnLsb = value;
        break;
    case 6:
        m_valueMsb = value;
        break;
    case 38: {
        const Nrpn nrpn{m_nrpnMsb * 128 + m_nrpnLsb, m_valueMsb * 128 + value};
        nrpns.push_back(nrpn);
        // A sequencer step parameter is one whole byte of the edit buffer.
        constexpr int FirstStepByte = 137;
        constexpr int LastStepByte = 904;
        if (nrpn.number >= FirstStepByte && nrpn.number <= LastStepByte &&
            editBuffer.size() == ProgramSize)
            editBuffer[static_cast<std::size_t>(nrpn.number)] =
                static_cast<std::uint8_t>(nrpn.value);
        break;
    }
    default:
        break;
    }
}

void SimulatedSynth::receiveSysex(const platform::ByteBuffer &message)
{
    // The standard's identity request: F0 7E device 06 01 F7.
    if (message.size() >= 5 && message[1] == 0x7E && message[3] == 0x06 && message[4] == 0x01) {
        // Requests are recorded before answer decides, so a silent synthesizer still shows what it
        // was asked.
        requests.push_back(message);
        answer({0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x39, 0x00, 0x00, 0x00, softwareVersion[0],
                softwareVersion[1], softwareVersion[2], 0x00, 0xF7});
        return;
    }
    if (!SysexMessage::hasHeader(message) || message.back() != 0xF7)
        return;
    switch (message[3]) {
    case SysexMessage::ProgramRequest:
        requests.push_back(message);
        if (message.size() == 7 && message[4] < Banks && message[5] < Programs &&
            !unansweredPrograms.count(message[5])) {
            // With programs 4 and 5 skipped, a request for 4 gets program 6, and the dump names 6.
            // The search ends at 99, which is sent even if it is skipped itself.
            int program = message[5];
            // A skipped program is answered with the next one that is not skipped.
            while (program + 1 < Programs && skippedPrograms.count(program))
                ++program;
            answer(SysexMessage::programDump(banks[message[4]][static_cast<std::size_t>(program)],
                                             message[4], program));
        }
        break;
    case SysexMessage::EditBufferRequest:
        requests.push_back(message);
        answer(SysexMessage::editBufferDump(editBuffer));
        break;
    case SysexMessage::GlobalRequest: {
        requests.push_back(message);
        platform::ByteBuffer reply(SysexMessage::Header.begin(), SysexMessage::Header.end());
        reply.push_back(SysexMessage::GlobalDump);
        reply.insert(reply.end(), globals.begin(), globals.end());
        reply.push_back(0xF7);
        answer(reply);
        break;
    }
    case SysexMessage::ProgramDump:
        // 1178 bytes are the three header bytes, type, bank, program, 1171 bytes of packed data
        // and F7. An edit-buffer dump lacks bank and program, hence 1176 below.
        if (message.size() == 1178 && message[4] < Banks && message[5] < Programs) {
            if (m_storeDelayMs == 0) {
                banks[message[4]][message[5]] = KVL_Zip::UnPackData(message);
                break;
            }
            // Each delayed store has its own timer and its own unpacked copy of the data, so
            // several can be under way at once.
            auto *timer = new platform::Timer(m_context.get());
            timer->setPeriod(m_storeDelayMs);
            timer->setAction([this, timer, bank = message[4], program = message[5],
                              data = KVL_Zip::UnPackData(message)] {
                banks[bank][program] = data;
                // Deleted later because this action belongs to the timer that is running it.
                timer->deleteLater();
            });
            timer->setMode(platform::Timer::Mode::Single);
        }
        break;
    case SysexMessage::EditBufferDump:
        if (message.size() == 1176)
            editBuffer = KVL_Zip::UnPackData(message);
        break;
    default:
        break;
    }
}

// The order of steps matters: a reply dropped for silence spends no damage and is not counted,
// while a held one is already damaged and counted as sent. A negative m_repliesLeft is never
// decremented, so it never runs out.
void SimulatedSynth::answer(platform::ByteBuffer reply)
{
    if (m_silent || m_repliesLeft == 0)
        return;
    if (m_repliesLeft > 0)
        --m_repliesLeft;
    if (m_damage != Damage::None && m_damageCount != 0) {
        switch (m_damage) {
        case Damage::Truncated:
            // Takes out the ten bytes before the final F7, so the message still ends properly:
            // 1178 bytes become 1168.
            reply.erase(reply.end() - 11, reply.end() - 1);
            break;
        case Damage::ForeignHeader:
            reply[1] = 0x41;
            break;
        case Damage::WrongSlot:
            // Only a program dump has a slot in bytes 4 and 5. Both new values are out of range
            // for a slot yet below 0x80, so the message stays well formed.
            if (reply.size() > 5 && reply[3] == SysexMessage::ProgramDump) {
                reply[4] = 12;
                reply[5] = 120;
            }
            break;
        case Damage::StatusByte:
            // Shorter replies, such as the global and identity ones, go out unchanged but still
            // use up the damage count.
            if (reply.size() > 600)
                reply[600] = 0x90;
            break;
        case Damage::None:
            break;
        }
        if (m_damageCount > 0 && --m_damageCount == 0)
            m_damage = Damage::None;
    }
    ++repliesSent;
    if (m_holding) {
        m_held.push_back(std::move(reply));
        return;
    }
    deliver(reply);
}

void SimulatedSynth::letGoOfHeldReplies()
{
    // New answers flow again from here on. Each kept one gets its delay counted from now, not from
    // when it was made.
    m_holding = false;
    for (const platform::ByteBuffer &reply : std::exchange(m_held, {}))
        deliver(reply);
}

void SimulatedSynth::letGoOfTheOldestHeldReply()
{
    if (m_held.empty())
        return;
    const platform::ByteBuffer reply = m_held.front();
    m_held.erase(m_held.begin());
    deliver(reply);
}

void SimulatedSynth::setReplyDelaysMs(std::vector<int> milliseconds)
{
    m_delaysMs = std::move(milliseconds);
    // The cycle restarts, but m_lastDue stays, so new replies cannot overtake those already
    // scheduled.
    m_nextDelay = 0;
}

void SimulatedSynth::deliver(const platform::ByteBuffer &reply)
{
    const auto delivered = [this, reply] {
        ++repliesDelivered;
        if (m_sink)
            m_sink(reply);
    };
    int delayMs = m_delayMs;
    if (!m_delaysMs.empty()) {
        const std::int64_t now = platform::Timer::nowMilliseconds();
        // With delays 50 and 10, replies made at 1000 and 1005 are due at 1050 and max(1015, 1050)
        // = 1050, so the second waits 45.
        const std::int64_t due =
            std::max(now + m_delaysMs[m_nextDelay++ % m_delaysMs.size()], m_lastDue);
        m_lastDue = due;
        delayMs = static_cast<int>(due - now);
    }
    if (delayMs == 0) {
        // Even without a delay the sink is not called from inside receive. Qt drops the call if
        // the context is gone by then.
        QTimer::singleShot(0, m_context.get(), delivered);
        return;
    }
    // A late reply counts on the platform timer, so a test on the manual clock decides when
    // it comes.
    auto *timer = new platform::Timer(m_context.get());
    timer->setPeriod(delayMs);
    timer->setAction([timer, delivered] {
        // The timer may be gone before the reply has been handled (a dialog's event loop).
        const auto run = delivered;
        timer->deleteLater();
        run();
    });
    timer->setMode(platform::Timer::Mode::Single);
}

// Defined here because the header only declares QObject, and unique_ptr needs the whole type to
// delete it.
SimulatedSynth::~SimulatedSynth() = default;
