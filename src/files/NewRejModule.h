#pragma once

#include "platform/core/ByteBuffer.h"
#include "platform/core/SafeFile.h"

#include <cstdint>

#include <string>

// Where the editor keeps its settings: the three preference text files lie in the user's
// preferences folder, the program data (user banks, library, template libraries, phantom
// collection, generator and pad settings) in its sub-folder "Orvane6 Editor". Paths are
// native texts with "/" as separator; a folder path always ends with it.
namespace NewRejModule {

std::string FILE_SEP();

// The preferences folder followed by "/".
std::string app_Pref_Path();
// The same folder; the preference text files are located with it.
std::string app_App_Path();
// app_Pref_Path() + "Orvane6 Editor/". Building the path never creates the folder.
std::string PREFER_FOLDER();

// The whole file PREFER_FOLDER() + name, or empty when there is no such file or it is empty.
// A file that exists but cannot be read is kept aside and the user is told, so that the
// owner's defaults never overwrite it at the next save.
// Files that may grow beyond platform::LargestFileRead pass their own bound.
platform::ByteBuffer Load_PREFER(const std::string &name,
                                 std::uintmax_t largest = platform::LargestFileRead);

// Writes data as the file PREFER_FOLDER() + name (creating the folder first) through a
// temporary file and a rename. On failure, and for a damaged file kept in place, the user is
// told, the old file stays as it was and the result is false.
bool Save_PREFER(const std::string &name, const platform::ByteBuffer &data);

// For owners that find a file of the sub-folder they cannot use (wrong size, foreign
// content): moves it out of the way, tells the user what happened and returns where it went
// (empty when it could not be moved). `what` names the data for the user, e.g. "user banks";
// it may be empty. A file that could not be moved stays in place for the rest of the run and
// is never written over (see Kept_In_Place), even when the folder becomes writable later.
// `why`, when given, is the reader's sentence on what is wrong with the file.
std::string Keep_Aside_PREFER(const std::string &name, const std::string &what,
                              const std::string &why = {});

// Whether the file PREFER_FOLDER() + name was found damaged in this run and could not be moved
// aside: no save writes over it.
bool Kept_In_Place(const std::string &name);
// The text that says why such a file was not saved; empty when the file may be written.
std::string Kept_In_Place_Text(const std::string &name);

} // namespace NewRejModule
