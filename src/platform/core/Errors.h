#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Failures inside the code travel to the caller as exceptions, as the framework's did.

// An index outside a buffer or array.
class OutOfBoundsError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// A shared object that does not exist (yet).
class NilObjectError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// A file that could not be read or written; the message is fit to show to the user.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
