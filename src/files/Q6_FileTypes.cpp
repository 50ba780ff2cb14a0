/*
 * Builds a fixed table of file types on first use and hands out references into it. The named
 * accessors pick their type by position, so they and the table's order must be changed together.
 * The filter function joins the entries of chosen types into one dialog text.
 */
#include "files/Q6_FileTypes.h"

#include <array>

namespace Q6_FileTypes {
namespace {

struct Registry
{
    std::array<FileType, 11> types;
    std::vector<const FileType *> all;
};

// Fills the fields the types share; a creator code is passed for the raw SysEx type alone.
FileType make(const char *name, const char *extensions, const char *creator = "")
{
    FileType type;
    type.Name = name;
    type.Extensions = extensions;
    type.MacType = "";
    type.MacCreator = creator;
    type.MIMEType = "";
    type.Imported = true;
    type.ConformsTo = "";
    return type;
}

Registry &registry()
{
    // A local static is initialised once, by whichever call comes first, even when several threads
    // call.
    static Registry instance = [] {
        // The accessors below use these positions 0 to 10. A type inserted in the middle would
        // shift those after it, so that their accessors return the wrong type.
        Registry r{{
            make("Orvane-6 Program", ".q6_p"),
            make("Orvane-6 Main Settings", ".q6_m"),
            make("Orvane-6 Program Bank", ".q6_b"),
            make("Orvane-6 Program Library", ".q6_l"),
            make("Raw Sysex Data", ".syx", "XK01"),
            make("Orvane-6 All Banks Data", ".orvane_6"),
            make("Orvane-6 Sequencer Templates", ".q6sq"),
            make("Orvane-6 Filter Templates", ".q6ft"),
            make("Orvane-6 Arp Templates", ".q6ap"),
            make("Orvane-6 Banks Collection", ".q6_bankcol"),
            make("Orvane-6 Banks", ".syx;.q6_b"),
        }, {}};
        for (const auto &type : r.types)
            r.all.push_back(&type);
        return r;
    }();
    return instance;
}

} // namespace

void _Initialize()
{
    // Called for its side effect of building the table.
    registry();
}

const FileType &Q6_SingleProgram() { return registry().types[0]; }
const FileType &Q6_MainSettings() { return registry().types[1]; }
const FileType &Q6_ProgramBank() { return registry().types[2]; }
const FileType &Q6_Library() { return registry().types[3]; }
const FileType &RawSysex() { return registry().types[4]; }
const FileType &Q6_AllData() { return registry().types[5]; }
const FileType &Q6_SequencerTemplates() { return registry().types[6]; }
const FileType &Q6_FilterTemplates() { return registry().types[7]; }
const FileType &Q6_ArpTemplates() { return registry().types[8]; }
const FileType &Orvane6BanksCollection() { return registry().types[9]; }
const FileType &Orvane6Banks() { return registry().types[10]; }

const std::vector<const FileType *> &pAllFileTypes()
{
    return registry().all;
}

std::string filter(std::initializer_list<const FileType *> types)
{
    std::string text;
    for (const auto *type : types) {
        // The separator goes in before an entry once there is text, so none leads or trails; an
        // empty list gives an empty text.
        if (!text.empty())
            text += ";;";
        text += type->filterEntry();
    }
    return text;
}

} // namespace Q6_FileTypes
