#include "setup/GlobalSettingSends.h"

#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/TransferLink.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace GlobalSettingSends {

namespace {

using Clock = std::chrono::steady_clock;

// The last send of a setting: handed to the port layer from sentAt, gone from its queue by
// leftAt (unknown while it waits behind a pause).
struct Sent
{
    int nrpn = 0;
    int value = 0;
    int channel = 0;
    Clock::time_point sentAt{};
    std::optional<Clock::time_point> leftAt;
};

struct Account
{
    std::vector<std::shared_ptr<Sent>> sent;
    std::shared_ptr<const MIDI_Port_Module::DropListener> listening;
    // Counts the forgettings: a sending again still due belongs to the account it was due in.
    int generation = 0;
};

Account &account()
{
    static Account kept;
    return kept;
}

void sendKept(const std::shared_ptr<Sent> &setting)
{
    setting->sentAt = Clock::now();
    setting->leftAt.reset();
    MIDI_Module::Send_NRPN(setting->nrpn, setting->value, setting->channel);
    MIDI_Port_Module::whenSent([weak = std::weak_ptr<Sent>(setting)](bool) {
        if (const auto left = weak.lock())
            left->leftAt = Clock::now();
    });
}

// In the order they were sent: the MIDI Channel setting before what followed it on the new
// channel. From the event loop: the report may be heard deep in a send, or as the output closes.
void sendAgainWhatMayHaveBeenDropped(Clock::time_point from, Clock::time_point to)
{
    std::vector<std::weak_ptr<Sent>> again;
    auto sent = account().sent;
    std::sort(sent.begin(), sent.end(),
              [](const auto &a, const auto &b) { return a->sentAt < b->sentAt; });
    for (const auto &setting : sent)
        if (to >= setting->sentAt && (!setting->leftAt || from <= *setting->leftAt))
            again.push_back(setting);
    if (again.empty())
        return;
    const auto sendAgain = [again, generation = account().generation] {
        if (generation != account().generation)
            return;
        // A setting sent anew since is not sent again: it is no longer kept.
        for (const auto &weak : again)
            if (const auto setting = weak.lock())
                sendKept(setting);
    };
    if (QCoreApplication::instance())
        QTimer::singleShot(0, sendAgain);
    else
        sendAgain();
}

} // namespace

void send(int nrpn, int value)
{
    Account &kept = account();
    if (!kept.listening)
        kept.listening = MIDI_Port_Module::listenForDrops(&sendAgainWhatMayHaveBeenDropped);
    auto found = std::find_if(kept.sent.begin(), kept.sent.end(),
                              [nrpn](const auto &setting) { return setting->nrpn == nrpn; });
    // A new value of a setting replaces the one before, which it makes right whatever became
    // of it.
    if (found != kept.sent.end())
        kept.sent.erase(found);
    auto setting = std::make_shared<Sent>(Sent{nrpn, value, TransferLink::midiChannel(), {}, {}});
    kept.sent.push_back(setting);
    sendKept(setting);
}

void forget()
{
    Account &kept = account();
    kept.sent.clear();
    kept.listening.reset();
    ++kept.generation;
}

} // namespace GlobalSettingSends
