#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

// Owns an object that may be made only when something first asks for it: data that the first
// window does not show (a large library, the bank collection) is then read when the user first
// reaches it instead of before the editor appears. Used like the std::unique_ptr it replaces:
// asking whether it is there, or reaching through it, makes it. While it is being made it is
// not there yet (nullptr), so the reading code never reaches itself.
template <typename T> class MadeOnFirstUse
{
public:
    // A shared pointer, so that code that only declares T can still ask for the object: the
    // deleter was fixed where the object was made.
    using Maker = std::function<std::shared_ptr<T>()>;

    MadeOnFirstUse() = default;
    MadeOnFirstUse(const MadeOnFirstUse &) = delete;
    MadeOnFirstUse &operator=(const MadeOnFirstUse &) = delete;

    // An object made now; a pending maker is dropped.
    MadeOnFirstUse &operator=(std::unique_ptr<T> object)
    {
        m_maker = nullptr;
        m_object = std::move(object);
        return *this;
    }
    MadeOnFirstUse &operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }
    void reset()
    {
        m_maker = nullptr;
        m_object.reset();
    }

    // Drops the object there is; the next use makes one with maker.
    void makeOnFirstUse(Maker maker)
    {
        m_object.reset();
        m_maker = std::move(maker);
    }
    // Whether the object has been made (a pending maker does not count): what was never made
    // was never changed, so there is nothing of it to save.
    bool made() const { return m_object != nullptr; }
    // Whether a use would make it now.
    bool pending() const { return !m_object && m_maker; }

    T *get()
    {
        if (!m_object && m_maker) {
            const Maker maker = std::exchange(m_maker, nullptr);
            std::shared_ptr<T> object = maker();
            if (!m_object)
                m_object = std::move(object);
        }
        return m_object.get();
    }
    T *operator->() { return get(); }
    T &operator*() { return *get(); }
    explicit operator bool() { return get() != nullptr; }

private:
    Maker m_maker;
    std::shared_ptr<T> m_object;
};

} // namespace platform
