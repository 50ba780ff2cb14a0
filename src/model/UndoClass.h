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
    // One undo step of its own for a single change of a parameter (a value picked from its
    // menu): it merges neither with the run before it nor with the changes after it.
    void Add_ParamStep(std::int64_t parameterIndex);
    void Function_Undo();
    void Function_Redo();
    // A whole program was sent into the edit buffer or written into a slot: the history ends
    // there, so no undo or redo ever brings back a program the panel no longer holds.
    void ResetTotal();
    // A whole program is about to take the edit buffer's place: unless it is what the edit
    // program already holds (its category byte aside), the history ends (ResetTotal).
    void Program_Arriving(const platform::ByteBuffer &data);
    // How many times another program took the edit program's place (Program_Arriving): a
    // window holding a copy of the edit program tells by it whether the panel still shows that
    // program, edited or not.
    std::uint64_t programsArrived() const { return m_programsArrived; }
    void Constructor();
    void Add_mParams(std::int64_t unused, const std::string &label);
    // One undo step per run of calls with one key: another recording, an undo, a redo or the
    // end of the history starts a new one.
    void Add_Once(std::int64_t key, const std::string &label);
    void Add_Data(const std::string &label);

    // While one lives, what a generator gesture does belongs to the one step it recorded (a
    // morph step, a bred sound, an assembled voice, a pad drag): whole-program sends keep the
    // history and parameter changes record no steps of their own, so one undo brings back the
    // sound from before the gesture.
    class Gesture
    {
    public:
        explicit Gesture(UndoClass &history);
        ~Gesture();
        Gesture(const Gesture &) = delete;
        Gesture &operator=(const Gesture &) = delete;

    private:
        UndoClass &m_history;
    };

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
    void showStores();

    int m_gestures = 0;
    std::uint64_t m_programsArrived = 0;
    // The texts read "Can't Undo " and "Can't Redo " and nothing changed them since.
    bool m_endedShown = false;
};
