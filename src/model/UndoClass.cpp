#include "model/UndoClass.h"

#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "model/newUpdateModule.h"

namespace {

ULK_Program *editProgram()
{
    return Declaration_Module::EVL_EDIT.get();
}

void setUndoText(const std::string &text)
{
    newUpdateModule::undoMenu().setUndoText(text);
}

void setRedoText(const std::string &text)
{
    newUpdateModule::undoMenu().setRedoText(text);
}

platform::ByteBuffer takeLast(platform::ByteBuffer &store)
{
    const auto start = store.end() - static_cast<std::ptrdiff_t>(UndoClass::SnapshotSize);
    platform::ByteBuffer snapshot(start, store.end());
    store.erase(start, store.end());
    return snapshot;
}

void append(platform::ByteBuffer &store, const platform::ByteBuffer &snapshot)
{
    store.insert(store.end(), snapshot.begin(), snapshot.end());
}

// The panel repairs a category byte above the last when it shows a program, while the
// synthesizer keeps the byte it was given: that byte alone tells no other program.
bool sameButCategory(const platform::ByteBuffer &a, const platform::ByteBuffer &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (i != ULK_Program::CategoryOffset && a[i] != b[i])
            return false;
    return true;
}

} // namespace

void UndoClass::Constructor()
{
    DATA_U.clear();
    DATA_R.clear();
}

void UndoClass::Data_U_Add()
{
    if (undoCount() >= MaxSnapshots) {
        DATA_U.erase(DATA_U.begin(),
                     DATA_U.begin() + static_cast<std::ptrdiff_t>(TrimCount * SnapshotSize));
        // Each kept snapshot's label moves down with it.
        for (std::size_t k = 0; k + TrimCount < Description.size(); ++k)
            Description[k] = Description[k + TrimCount];
    }
    if (!DATA_R.empty()) {
        DATA_R.clear();
        setRedoText("Can't Redo");
    }
    append(DATA_U, editProgram()->Data);
}

void UndoClass::record(const std::string &label)
{
    // A recording of anything else ends a run of one key: the next pad gesture is its own step.
    previous_Desc = -1;
    Data_U_Add();
    Description[undoCount() - 1] = label;
    m_endedShown = false;
    setUndoText("Undo " + label);
}

void UndoClass::Add_Param(std::int64_t parameterIndex)
{
    Reseted = false;
    if (m_gestures > 0 || parameterIndex == previous_ParNo || !editProgram() ||
        !editProgram()->OK())
        return;
    previous_ParNo = parameterIndex;
    const UlKVirCont *entry = Q_6_Control_Module::findEntry(parameterIndex);
    record(entry ? entry->Label : std::string());
}

void UndoClass::Add_ParamStep(std::int64_t parameterIndex)
{
    Reseted = false;
    // The next gesture on this control, a wheel notch or another pick, is a step of its own.
    previous_ParNo = -1;
    if (!editProgram() || !editProgram()->OK())
        return;
    const UlKVirCont *entry = Q_6_Control_Module::findEntry(parameterIndex);
    record(entry ? entry->Label : std::string());
}

void UndoClass::Add_mParams(std::int64_t, const std::string &label)
{
    Add_Data(label);
}

void UndoClass::Add_Data(const std::string &label)
{
    Reseted = false;
    if (!editProgram() || !editProgram()->OK())
        return;
    record(label);
}

void UndoClass::Add_Once(std::int64_t key, const std::string &label)
{
    Reseted = false;
    if (key == previous_Desc || !editProgram() || !editProgram()->OK())
        return;
    record(label);
    previous_Desc = key;
}

void UndoClass::Function_Undo()
{
    const std::size_t n = undoCount();
    previous_ParNo = -1;
    if (n == 0 || !editProgram() || !editProgram()->OK())
        return;
    auto snapshot = takeLast(DATA_U);
    // The panel no longer holds the sound the pad's run went to: the next pad gesture is a
    // step of its own.
    previous_Desc = -1;
    append(DATA_R, editProgram()->Data);
    editProgram()->Send_UNDO(std::move(snapshot));
    showStores();
}

void UndoClass::Function_Redo()
{
    const std::size_t m = redoCount();
    previous_ParNo = -1;
    if (m == 0 || !editProgram() || !editProgram()->OK())
        return;
    auto snapshot = takeLast(DATA_R);
    previous_Desc = -1;
    // It lands where the label of the change being redone still stands.
    append(DATA_U, editProgram()->Data);
    editProgram()->Send_UNDO(std::move(snapshot));
    showStores();
}

void UndoClass::showStores()
{
    // The texts say what the next undo and redo will do. The label of the change an undo took
    // back stays at its place above the undo store until a recording replaces it.
    const std::size_t n = undoCount();
    m_endedShown = false;
    setUndoText(n > 0 ? "Undo " + Description[n - 1] : std::string("Can't Undo "));
    setRedoText(redoCount() > 0 && n < Description.size() ? "Redo " + Description[n]
                                                          : std::string("Can't Redo "));
}

void UndoClass::ResetTotal()
{
    if (m_gestures > 0)
        return;
    const bool hadSteps = !DATA_U.empty() || !DATA_R.empty();
    DATA_U.clear();
    DATA_R.clear();
    previous_ParNo = -1;
    previous_Desc = -1;
    Reseted = true;
    // Two in a row set the texts once.
    if (m_endedShown && !hadSteps)
        return;
    m_endedShown = true;
    setUndoText("Can't Undo ");
    setRedoText("Can't Redo ");
}

void UndoClass::Program_Arriving(const platform::ByteBuffer &data)
{
    // What the panel already holds coming back (the synthesizer answering a request, the edit
    // program sent again) is no other program: its history stays.
    if (editProgram() && sameButCategory(editProgram()->Data, data))
        return;
    ++m_programsArrived;
    ResetTotal();
}

UndoClass::Gesture::Gesture(UndoClass &history)
    : m_history(history)
{
    ++m_history.m_gestures;
}

UndoClass::Gesture::~Gesture()
{
    --m_history.m_gestures;
}

void UndoClass::Reset()
{
    if (Reseted)
        return;
    Reseted = true;
    DATA_U.clear();
    previous_ParNo = -1;
    previous_Desc = -1;
    m_endedShown = false;
    setRedoText("Redo");
    setUndoText("Undo");
}
