/*
 * Stores a program record as the next template of a collection, reusing array slots that remain
 * after its count was lowered.
 */
#include "files/Seq_Module.h"

namespace Seq_Module {

void Add_Template(std::vector<ULK_Program> &collection, std::int64_t &count,
                  const platform::ByteBuffer &record)
{
    if (count < 0)
        count = 0;
    const auto index = static_cast<std::size_t>(count);
    if (collection.size() <= index)
        collection.resize(index + 1);
    collection[index].SetData(record);
    ++count;
}

} // namespace Seq_Module
