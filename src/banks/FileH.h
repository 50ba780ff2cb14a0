#pragma once

#include <memory>

class PhantomClass;

namespace FileH {

// The phantom collection, created once at start-up after the program library.
extern std::unique_ptr<PhantomClass> PhC;

} // namespace FileH
