#pragma once

#include <string>

namespace platform {

// The runtime folder of a program started outside a desktop session (as root from a console, or
// by the build), where the environment names none. Qt looks for one while the application object
// starts; without it Qt warns on the terminal and makes "runtime-<user>" in the temporary folder.
// Made before the application object, this names in XDG_RUNTIME_DIR one folder per user in the
// temporary folder, "orvane6-runtime-<uid>": made when missing, taken again by every later start
// when it is the user's own private folder (a real folder, owned by the user, owner only, as the
// session's would be and as Qt checks), and never removed, so that a start killed or aborted
// leaves nothing more and a program the editor started (a browser) keeps its runtime folder after
// the editor ends. When that name is taken by anything else (another user's folder, a link, a
// folder open to others), it is left alone and a fresh private folder of the user's is named
// instead, for this start alone: it is removed when this object goes at a normal end if it is
// still empty, so that starts do not pile such folders up; one that a program the editor started
// put something in stays with what it holds, for that program may still use it. Where the
// environment names a folder, nothing changes. A relative TMPDIR is made absolute in the
// environment first, so that Qt and every child (which may start elsewhere) find the same folders.
// Plain C++, shared with the build's picture tool.
class RuntimeFolder final
{
public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder &) = delete;
    RuntimeFolder &operator=(const RuntimeFolder &) = delete;

private:
    // The fresh folder this start made in place of the per-user one; empty when it made none.
    std::string m_madeForThisStart;
};

} // namespace platform
