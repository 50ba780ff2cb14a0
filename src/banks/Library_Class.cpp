#include "banks/Library_Class.h"

#include "banks/NewLibrary_Module.h"
#include "banks/Transmit_Support.h"

Library_Class::Library_Class()
{
    for (std::size_t category = 0; category <= 30; ++category)
        Cat_Label[category] =
            NewLibrary_Module::Default_Category(static_cast<std::int64_t>(category));
}

void Library_Class::copy_Add_ProgramsFromPstLoader(std::int64_t bank,
                                                   const std::vector<std::int64_t> &rows)
{
    COPY.clear();
    COPY_COUNT = 0;
    if (bank < 0 || bank >= Transmit_Support::LoaderBanks)
        return;
    const BankClass &source = Transmit_Support::Bank(bank);
    for (const std::int64_t row : rows) {
        if (row < 0 || row >= BankClass::Programs)
            continue;
        const ULK_Program &program = source.PRG[static_cast<std::size_t>(row)];
        if (!program.OK())
            continue;
        COPY.emplace_back().CopyFrom(program);
        ++COPY_COUNT;
    }
}

platform::ByteBuffer Library_Class::getItem(std::int64_t, std::int64_t) const
{
    return {};
}
