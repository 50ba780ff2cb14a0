#include "banks/FileH.h"

#include "banks/PhantomClass.h"

namespace FileH {

std::unique_ptr<PhantomClass> PhC;

} // namespace FileH
