#pragma once

#include "platform/core/ByteBuffer.h"

#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>

// Keeps outgoing messages in order and leaves a pause after each complete SysEx message: a
// JACK port carries only so much per audio period, and dumps sent back to back are lost.
// Short messages go out at once unless something waits before them.
class OutputPacer final
{
public:
    using Sender = std::function<void(const platform::ByteBuffer &bytes)>;

    static constexpr int DefaultPauseMilliseconds = 10;

    explicit OutputPacer(Sender sender);

    void setPause(int milliseconds) { m_pause = std::chrono::milliseconds(milliseconds); }
    int pause() const { return static_cast<int>(m_pause.count()); }

    void send(platform::ByteBuffer bytes);
    // Sends everything that waits at once (quitting), or drops it (the output went away).
    void flush();
    void clear();
    int waiting() const { return static_cast<int>(m_queue.size()); }

private:
    void drain();

    Sender m_sender;
    std::chrono::milliseconds m_pause{DefaultPauseMilliseconds};
    std::chrono::steady_clock::time_point m_readyAt{};
    std::deque<platform::ByteBuffer> m_queue;
    QTimer m_timer;
};
