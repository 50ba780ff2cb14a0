/*
 * Ties this page's two lists to the shared phantom collection FileH::PhC. bind() has the
 * collection fill them, and from then on a selection change in either list goes back into the
 * collection, but only while its LIST_BANK or LIST_PROG still points at this page's adapter.
 * action() needs that same binding, since the destination is the collection's own selection.
 * release() ends the binding, and the destructor repeats it harmlessly.
 */
#include "banks/ui/WritePhantomContainer.h"

#include "banks/FileH.h"
#include "banks/PhantomClass.h"
#include "banks/PhantomHooks.h"
#include "controls/List_BoxClass.h"

namespace {

constexpr int ProgramNameColumn = 1;
constexpr WritePanel::Look phantomLook{0xFDFDFD, 0x080808, 62, 168, 254, {38, 200}};

} // namespace

WritePhantomContainer::WritePhantomContainer(QWidget *parent)
    : WritePanel(parent, phantomLook)
    , m_banks(bankList())
    , m_programs(programList(), ProgramNameColumn)
{
    connect(bankList(), &QTableWidget::itemSelectionChanged, this, [this] {
        if (FileH::PhC && FileH::PhC->LIST_BANK == &m_banks)
            FileH::PhC->Select_Bank();
    });
    connect(programList(), &QTableWidget::itemSelectionChanged, this, [this] {
        // Refilling the rows can change the selection too; filling() keeps that from overwriting
        // phan_PROG.
        if (FileH::PhC && FileH::PhC->LIST_PROG == &m_programs && !m_programs.filling())
            FileH::PhC->phan_PROG = m_programs.ListIndex();
    });
    resizeMe();
}

WritePhantomContainer::~WritePhantomContainer()
{
    release();
}

void WritePhantomContainer::release()
{
    // Lists bound by another owner are left alone.
    if (!FileH::PhC || (FileH::PhC->LIST_BANK != &m_banks && FileH::PhC->LIST_PROG != &m_programs))
        return;
    FileH::PhC->unbind(&m_banks);
    FileH::PhC->unbind(&m_programs);
    // The programs on display are this page's bank now, not the one the phantom window shows.
    phantomHooks().listsReleased();
}

void WritePhantomContainer::bind()
{
    if (!FileH::PhC)
        return;
    PhantomClass &collection = *FileH::PhC;
    collection.populate(&m_banks, &m_programs);
    if (collection.phan_BANK >= 0 && m_banks.ListIndex() != collection.phan_BANK)
        m_banks.SetListIndex(collection.phan_BANK);
}

bool WritePhantomContainer::action(const ULK_Program &program)
{
    if (!FileH::PhC || FileH::PhC->LIST_BANK != &m_banks)
        return false;
    return FileH::PhC->EXE_AddCurrentProg(nameToStore(), categX, false, &program);
}
