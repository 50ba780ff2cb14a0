#pragma once

#include <functional>
#include <utility>

namespace platform {

// A seam through which core code reaches something that lives higher up (a window, the
// panel, a lamp). The GUI fills it at start-up, tests fill it with fakes. An empty hook does
// nothing and yields a default value, so core code runs headless.
template <typename Signature>
class Hook;

template <typename Result, typename... Args>
class Hook<Result(Args...)>
{
public:
    using Function = std::function<Result(Args...)>;

    void set(Function function) { m_function = std::move(function); }
    void reset() { m_function = nullptr; }
    bool isSet() const { return static_cast<bool>(m_function); }

    Result operator()(Args... args) const
    {
        if (m_function)
            return m_function(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }

private:
    Function m_function;
};

} // namespace platform
