#pragma once

#include "platform/core/Hook.h"

#include <string>
#include <vector>

namespace platform {

// How core code tells the user something (a damaged file kept aside, a failed save). The GUI
// fills these with its modal message boxes; without a GUI the text goes to standard error.
struct UserNoticeHooks
{
    Hook<void(const std::string &)> tell;
    // A Yes/No question; Yes is the default answer.
    Hook<bool(const std::string &)> askYesNo;
    // A Yes/No question whose default answer is No (the safe one), for every question whose Yes
    // overwrites or deletes what cannot be had back; unset, askYesNo asks it.
    Hook<bool(const std::string &)> askYesNoDefaultNo;
    // The system's beep; unset, nothing sounds.
    Hook<void()> beep;
};

UserNoticeHooks &userNotice();

void tellUser(const std::string &text);
bool askUserYesNo(const std::string &text);
bool askUserYesNoDefaultNo(const std::string &text);
void beep();

// While one exists, what tellUser is given is kept here instead of shown, so that a sequence
// of steps can report its failures together (the quit names every file it could not save in
// one question). Collectors nest; the innermost one takes the texts.
class NoticeCollector
{
public:
    NoticeCollector();
    ~NoticeCollector();
    NoticeCollector(const NoticeCollector &) = delete;
    NoticeCollector &operator=(const NoticeCollector &) = delete;

    const std::vector<std::string> &texts() const { return m_texts; }
    void add(const std::string &text) { m_texts.push_back(text); }

private:
    NoticeCollector *m_outer = nullptr;
    std::vector<std::string> m_texts;
};

} // namespace platform
