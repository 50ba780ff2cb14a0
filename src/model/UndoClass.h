#pragma once

#include "platform/core/ByteBuffer.h"

#include <array>
#include <cstdint>
#include <string>

// The program-wide undo history of the edit program, by whole 1024-byte snapshots. Before a
// change the edit program's block is appended to the undo store with a label; undo puts the
// last snapshot back (shown and sent through the edit program's Send_UNDO), redo goes the
// other way. The Edit menu's Undo and Redo texts follow through newUpdateModule's menu hooks.
class UndoClass
{
public:
    static constexpr std::size_t SnapshotSize = 1024;
    // The undo store keeps at most this many snapshots; one more recording drops the oldest
    // TrimCount of them.
    static constexpr std::size_t MaxSnapshots = 101;
    static constexpr std::size_t TrimCount = 40;

    void Reset();
    // One undo step per run of changes to the same parameter.
    void Add_Param(std::int64_t parameterIndex);
    void Function_Undo();
    void Function_Redo();
    // A whole program was sent into the edit buffer or written into a slot.
    void ResetTotal();
    void Constructor();
    void Add_mParams(std::int64_t unused, const std::string &label);
    // One undo step per key until the key changes or the undo store empties.
    void Add_Once(std::int64_t key, const std::string &label);
    void Add_Data(const std::string &label);

    std::size_t undoCount() const { return DATA_U.size() / SnapshotSize; }
    std::size_t redoCount() const { return DATA_R.size() / SnapshotSize; }

    std::array<std::string, 201> Description;
    platform::ByteBuffer DATA_U;
    std::int64_t previous_ParNo = -1;
    std::int64_t previous_Desc = -1;
    platform::ByteBuffer DATA_R;
    bool Reseted = false;

private:
    void Data_U_Add();
    void record(const std::string &label);
};
