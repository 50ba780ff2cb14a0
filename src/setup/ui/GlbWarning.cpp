/*
 * Builds and runs the modal reminder about global settings. showNotice creates the dialog on the
 * stack, passes its title and text to writeToTerminal and waits in ModalRun until it closes. The
 * constructor and destructor set and clear one shared pointer, which is how existing() finds the
 * notice while it lives. Ticking the box sets a flag in Declaration_Module, but showNotice does
 * not read it, so the notice appears whenever it is called.
 */
#include "setup/ui/GlbWarning.h"

#include "controls/rev_Module.h"
#include "model/Declaration_Module.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/QuestionBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Returns the pointer by reference so that the constructor and destructor can assign it.
GlbWarning *&openNotice()
{
    static GlbWarning *notice = nullptr;
    return notice;
}

} // namespace

GlbWarning *GlbWarning::existing()
{
    return openNotice();
}

void GlbWarning::showNotice()
{
    GlbWarning notice(QApplication::activeWindow());
    platform::writeToTerminal(notice.windowTitle(), Text);
    platform::ModalRun::exec(notice);
}

GlbWarning::GlbWarning(QWidget *parent)
    : QDialog(parent)
{
    openNotice() = this;
    Layout();
    CreateControls();
}

GlbWarning::~GlbWarning()
{
    openNotice() = nullptr;
}

void GlbWarning::Layout()
{
    setWindowTitle(QStringLiteral("Global Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(362, 115);
}

void GlbWarning::CreateControls()
{
    m_checkBox1 = new QCheckBox(QStringLiteral("Don't show this again "), this);
    m_checkBox1->setObjectName(QStringLiteral("CheckBox1"));
    m_checkBox1->setGeometry(27, 81, 161, 20);
    m_checkBox1->setChecked(false);

    m_pushButton1 = new QPushButton(QStringLiteral("OK"), this);
    m_pushButton1->setObjectName(QStringLiteral("PushButton1"));
    m_pushButton1->setGeometry(262, 80, 80, 22);
    m_pushButton1->setDefault(true);

    m_staticText1 = new QLabel(QString::fromUtf8(Text), this);
    m_staticText1->setObjectName(QStringLiteral("StaticText1"));
    m_staticText1->setGeometry(20, 14, 333, 67);
    m_staticText1->setWordWrap(true);
    m_staticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_staticText1->setTextInteractionFlags(Qt::NoTextInteraction);
    m_staticText1->setFont(rev_Module::systemFont(12));

    // toggled also fires when code changes the box, unlike clicked, so a setChecked(true) from
    // outside sets the flag as well.
    connect(m_checkBox1, &QCheckBox::toggled, this, [this] { CheckBox1_Action(); });
    connect(m_pushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

void GlbWarning::CheckBox1_Action()
{
    // Turning the box off again does not bring the notice back.
    if (m_checkBox1->isChecked())
        Declaration_Module::GlbNoShow = 1;
}

void GlbWarning::PushButton1_Action()
{
    // Only closes the dialog; the flag was set when the box was ticked, so closing from the title
    // bar keeps that choice too.
    accept();
}
