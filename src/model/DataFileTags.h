#pragma once

#include <cstddef>
#include <string_view>

// Tags of the editor's tagged data files: each section of data stands between a 13-byte start
// tag (12-byte body and ">") and its end tag ("<" and the same body). The user-bank data file
// (PreSave_Module) and the all-data file (KVL_FileL_Module) share the "Data" pair, so it is
// defined once here, below both.
namespace DataFileTags {

struct TagPair
{
    std::string_view start;
    std::string_view end;
};

inline constexpr TagPair AllDataTags{"Orvane6 Data>", "<Orvane6 Data"};
inline constexpr std::size_t TagLength = 13;

static_assert(AllDataTags.start.size() == TagLength && AllDataTags.end.size() == TagLength);

} // namespace DataFileTags
