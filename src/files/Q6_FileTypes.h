#pragma once

#include "files/FileType.h"

#include <initializer_list>
#include <string>
#include <vector>

// The eleven file types of the editor's own formats and of raw SysEx files, created once at
// start-up and the same objects for the life of the process.
namespace Q6_FileTypes {

// Creates the types in their fixed order; later calls change nothing. The accessors create
// them as well when start-up has not yet done so.
void _Initialize();

const FileType &Q6_SingleProgram();
const FileType &Q6_MainSettings();
const FileType &Q6_ProgramBank();
const FileType &Q6_Library();
const FileType &RawSysex();
const FileType &Q6_AllData();
const FileType &Q6_SequencerTemplates();
const FileType &Q6_FilterTemplates();
const FileType &Q6_ArpTemplates();
const FileType &Orvane6BanksCollection();
const FileType &Orvane6Banks();

// Every type in creation order.
const std::vector<const FileType *> &pAllFileTypes();

// The filter text of a dialog that lists files of every given type, e.g.
// "Orvane-6 Program (*.q6_p);;Raw Sysex Data (*.syx)".
std::string filter(std::initializer_list<const FileType *> types);

} // namespace Q6_FileTypes
