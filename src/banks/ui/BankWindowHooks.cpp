/*
 * Fills the hook slots of the bank writer and of the file readers with lambdas that hand each call
 * on to a window object. The windows are fetched by instance() inside the lambdas, so installing
 * the hooks does not itself ask for the transmit window, the spool window or the preset loader.
 * Arguments are passed on unchanged and in the same order.
 */
#include "banks/ui/BankWindowHooks.h"

#include "banks/BankWriterHooks.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/PstLoader.h"
#include "banks/ui/WinPrgSend.h"
#include "banks/ui/renwin.h"
#include "files/FileHooks.h"

namespace BankWindowHooks {

void install()
{
    renwin::install();

    // Bound by reference so that set() reaches the hook object itself; a copy would be filled and
    // then dropped at the end of this function.
    auto &writer = bankWriterHooks();
    writer.showAndSend.set([](std::int64_t kind, const std::vector<std::int64_t> &sources,
                              const std::vector<std::int64_t> &destinations, bool start) {
        M_TRN::instance().ShowAndSend(kind, sources, destinations, start);
    });
    writer.EXE_PasteToProgramBank.set([](std::int64_t bank, std::int64_t from, std::int64_t to,
                                         const std::string &caption, const std::string &text) {
        WinPrgSend::instance().EXE_PasteToProgramBank(bank, from, to, caption, text);
    });
    // The lambdas capture nothing, so they stay valid after install() returns. The index list is
    // only borrowed for the length of the call.
    writer.EXE_WriteProgramsFromLib.set([](std::int64_t bank, std::int64_t from, std::int64_t to,
                                           std::int64_t category, const std::string &caption,
                                           const std::string &text,
                                           const std::vector<std::int64_t> &indexes) {
        WinPrgSend::instance().EXE_WriteProgramsFromLib(bank, from, to, category, caption, text,
                                                        indexes);
    });
    writer.EXE_Initialize_Programs_In_Bank.set([](std::int64_t bank, const std::string &caption,
                                                  const std::string &text,
                                                  const std::vector<std::int64_t> &slotList) {
        WinPrgSend::instance().EXE_Initialize_Programs_In_Bank(bank, caption, text, slotList);
    });

    auto &files = files::fileHooks();
    files.Load_BanksToBanks.set(
        [](const platform::ByteBuffer &records, const std::string &caption, int bank) {
            PstLoader::instance().Load_BanksToBanks(records, caption, bank);
        });
    files.Load_SysexToBanks.set([](const std::string &caption, int bank) {
        PstLoader::instance().Load_SysexToBanks(caption, bank);
    });
}

} // namespace BankWindowHooks
