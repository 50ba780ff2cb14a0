#include "banks/ui/WritePhantomContainer.h"

namespace {

constexpr WritePanel::Look phantomLook{0xFDFDFD, 0x080808, 62, 168, 254, {38, 200}};

} // namespace

WritePhantomContainer::WritePhantomContainer(QWidget *parent)
    : WritePanel(parent, phantomLook)
{
    setEnabled(false);
    resizeMe();
}

bool WritePhantomContainer::action()
{
    return false;
}
