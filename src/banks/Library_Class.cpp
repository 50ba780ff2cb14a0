#include "banks/Library_Class.h"

#include "banks/NewLibrary_Module.h"

Library_Class::Library_Class()
{
    for (std::size_t category = 0; category <= 30; ++category)
        Cat_Label[category]
            = NewLibrary_Module::Default_Category(static_cast<std::int64_t>(category));
}
