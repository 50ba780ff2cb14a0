#pragma once

#include <cstddef>

namespace platform {

// Makes the pages of a block that is about to be written in full ready in one request to the
// system. Untouched memory otherwise costs a page fault for every 4 KB at its first write, and
// on a virtual machine each fault costs microseconds: a 10 MB library load spent most of its
// time in them. Blocks smaller than a few pages are left alone, and so is everything on a
// system that cannot do it; the memory is then made ready page by page as before.
void prepareForWriting(void *data, std::size_t size);

} // namespace platform
