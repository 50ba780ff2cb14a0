/*
 * Checks that categories 0 to 25 have default names, that numbers tried outside that range give an
 * empty text, and that a new library starts with these names in its 32 labels.
 */
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DefaultCategory, NamesTwentySixCategories)
{
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "- Not Assigned -"}, {1, "Keys"}, {7, "Sync"},      {12, "Brass"},
        {13, "Instruments"},     {17, "VoC"}, {23, "Sound FC"}, {24, "Pads"},
        {25, "Arpeggiator"},     {26, ""},    {30, ""},         {-1, ""}};
    for (const auto &[category, name] : cases)
        EXPECT_EQ(NewLibrary_Module::Default_Category(category), name) << category;
}

TEST(LibraryClass, StartsWithTheDefaultCategoryNames)
{
    Library_Class library;
    // Runs past the last named category, 25, so the unnamed labels are compared too.
    for (std::int64_t c = 0; c <= 31; ++c)
        EXPECT_EQ(library.Cat_Label[static_cast<std::size_t>(c)],
                  NewLibrary_Module::Default_Category(c))
            << c;
    EXPECT_EQ(library.Cat_Label.size(), 32u);
}

} // namespace
