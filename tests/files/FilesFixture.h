#pragma once

#include "files/FileHooks.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/ByteBuffer.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

// A private preferences folder, the user's messages caught, and every file hook empty again
// after each test.
class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::setPreferencesFolder(folder());
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
    }

    void TearDown() override
    {
        platform::setPreferencesFolder({});
        platform::userNotice().tell.reset();
        files::fileHooks() = files::FileHooks{};
    }

    std::filesystem::path folder() const
    {
        return std::filesystem::path(m_dir.path().toStdString());
    }

    // Files of a folder, temporary files included, so that leftovers show.
    static std::vector<std::string> filesIn(const std::filesystem::path &where)
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

public:
    // A record whose every byte tells which program it is.
    static platform::ByteBuffer record(int seed, std::size_t size = 1024)
    {
        platform::ByteBuffer bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>((seed * 31 + static_cast<int>(i) * 7) & 0x7F);
        return bytes;
    }

    // Banks 0 to banks - 1 of the real program store, each slot holding record(bank * 100 +
    // program).
    static void fillStore(int banks = 10)
    {
        for (int bank = 0; bank < banks; ++bank) {
            for (int program = 0; program < 100; ++program) {
                ULK_Program slot;
                slot.SetData(record(bank * 100 + program));
                Declaration_Module::X_PROG.put(bank, program, slot);
            }
        }
    }

    // The bytes of the store's banks fromBank on, program by program.
    static platform::ByteBuffer storeBytes(int fromBank = 0, int banks = 10)
    {
        platform::ByteBuffer bytes;
        for (int bank = fromBank; bank < fromBank + banks; ++bank) {
            for (int program = 0; program < 100; ++program) {
                const auto data = Declaration_Module::X_PROG(bank, program).GetData();
                bytes.insert(bytes.end(), data.begin(), data.end());
            }
        }
        return bytes;
    }

    static platform::ByteBuffer join(std::initializer_list<platform::ByteBuffer> parts)
    {
        platform::ByteBuffer bytes;
        for (const auto &part : parts)
            bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    }

protected:
    std::vector<std::string> told;

private:
    QTemporaryDir m_dir;
};
