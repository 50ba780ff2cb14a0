/*
 * Draws the side panels and runs the right one's scroll bar. The constructor enters each panel in
 * a shared list, which panel() searches and the destructor leaves. When the pointer enters the
 * right panel, the current editor view is asked whether it needs scrolling, and the bar shows with
 * the range the view worked out. A bar change goes back to that view as a scroll step.
 */
#include "editor/Wood_Class.h"

#include "controls/LscrollClass.h"
#include "editor/EditViewModule.h"
#include "editor/VoicesCont.h"
#include "model/Declaration_Module.h"
#include "platform/gui/Pictures.h"

#include <QPainter>

#include <vector>

namespace {

constexpr int pictureWidth = 22;
constexpr int pictureHeight = 740;

std::vector<Wood_Class *> &livePanels()
{
    static std::vector<Wood_Class *> panels;
    return panels;
}

} // namespace

Wood_Class::~Wood_Class()
{
    // Leaving the list here keeps panel() from handing out a deleted panel.
    std::erase(livePanels(), this);
}

Wood_Class *Wood_Class::panel(bool right)
{
    // woodType starts at 0, so a new panel counts as left until it is changed.
    for (Wood_Class *p : livePanels())
        if ((p->woodType != 0) == right)
            return p;
    return nullptr;
}

Wood_Class::Wood_Class(QWidget *parent)
    : DrawnControl(parent)
{
    livePanels().push_back(this);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 22, 740);
    m_ls = new LscrollClass(this);
    m_ls->setObjectName("LS");
    m_ls->setGeometry(3, 44, 15, 400);
    m_ls->Orient = 0;
    m_ls->Max = 1;
    m_ls->LargeChange = 10;
    m_ls->hide();
    connect(m_ls, &LscrollClass::Changed, this, [this] { LS_Changed(); });
}

void Wood_Class::ScaleMe()
{
    const QWidget *main = parentWidget();
    const int windowWidth = main ? main->width() : width();
    const int windowHeight = main ? main->height() : height();
    // The right panel is set back by its own width: a window 1000 wide and a panel 22 wide give
    // 978.
    const int left =
        woodType == 0 ? 0 : windowWidth - static_cast<int>(Declaration_Module::Wood_Width);
    setGeometry(left, 0, static_cast<int>(Declaration_Module::Wood_Width),
                static_cast<int>(EditViewModule::Wood_Height(windowHeight)));
}

void Wood_Class::reDraw(bool)
{
    update();
}

void Wood_Class::Event_Resized()
{
    const int top = static_cast<int>(EditViewModule::ToolBarHeight());
    // The bar ends 20 pixels above the bottom: height 740 and a toolbar of 44 leave 676.
    m_ls->setGeometry(m_ls->x(), top, m_ls->width(), height() - top - 20);
}

void Wood_Class::Event_Paint(QPainter &g)
{
    const QPixmap &wood = platform::Pictures::get(woodType != 0 ? "m_wood_R" : "m_wood_L");
    if (wood.isNull())
        return;
    g.drawPixmap(QRect(0, 0, pictureWidth, height()), wood,
                 QRect(0, 0, pictureWidth, pictureHeight));
}

void Wood_Class::Event_MouseEnter()
{
    if (woodType == 0)
        return;
    VoicesCont *view = VoicesCont::current();
    // set_ScrollVertic must run first, since it sets the verticalScrollMax read below.
    const bool needed = view && view->set_ScrollVertic();
    if (needed)
        m_ls->Max = view->verticalScrollMax;
    m_ls->setVisible(needed);
    if (needed)
        m_ls->raise();
}

void Wood_Class::Event_MouseExit()
{
    if (woodType != 0)
        m_ls->hide();
}

void Wood_Class::LS_Changed()
{
    if (VoicesCont *view = VoicesCont::current())
        view->set_EDIT_TOP(m_ls->Value);
}

void Wood_Class::resizeEvent(QResizeEvent *)
{
    Event_Resized();
}
