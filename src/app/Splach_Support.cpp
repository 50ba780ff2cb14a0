#include "app/Splach_Support.h"

#include "app/EditX.h"
#include "app/IntroCon.h"

namespace Splach_Support {

namespace {

// The main window's content below its bar: the panel covers exactly this.
QSize contentSize(const EditX &window)
{
    const QWidget *content = window.centralWidget();
    return content ? content->size() : window.size();
}

} // namespace

void ShowSplash()
{
    EditX &window = EditX::instance();
    const QSize size = contentSize(window);
    try {
        window.IntroPanel().ShowIntro(size.width(), size.height());
    } catch (...) {
        window.splashEnded();
        throw;
    }
}

void ShowAbout()
{
    EditX &window = EditX::instance();
    const QSize size = contentSize(window);
    window.IntroPanel().ShowAbout(size.width(), size.height());
}

} // namespace Splach_Support
