#include "platform/gui/QuestionBox.h"

#include "platform/gui/ModalRun.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <iostream>

namespace platform {

namespace {

QWidget *openerOf(const QDialog &box)
{
    for (QWidget *candidate : {QApplication::activeWindow(), QApplication::activeModalWidget()}) {
        if (candidate && candidate != &box && !box.isAncestorOf(candidate) &&
            candidate->isVisible())
            return candidate->window();
    }
    return nullptr;
}

} // namespace

bool askQuestion(const std::string &text, bool defaultYes)
{
    // The opener owns the box: should it go while the question waits, the box goes with it and
    // the answer is No.
    const QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Question, QString(), QString::fromStdString(text),
                        QMessageBox::Yes | QMessageBox::No);
    box->setObjectName(QStringLiteral("QuestionBox"));
    box->setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    box->setTextFormat(Qt::PlainText);
    frameAboveOpener(*box);
    ModalRun::exec(*box);
    const bool yes = box && box->clickedButton() == box->button(QMessageBox::Yes);
    delete box.data();
    return yes;
}

void writeToTerminal(const QString &title, const std::string &text)
{
    // Later lines are indented under the first; an empty one stays empty.
    std::string line = title.toStdString() + ": ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        line += text[i];
        if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] != '\n')
            line += "  ";
    }
    std::cerr << line << std::endl;
}

void frameAboveOpener(QDialog &box)
{
    // A dialog window with its title bar: never frameless, never a tool or pop-up window.
    const Qt::WindowFlags flags =
        (box.windowFlags() & ~(Qt::WindowType_Mask | Qt::FramelessWindowHint)) | Qt::Dialog |
        Qt::WindowTitleHint;
    QWidget *opener = openerOf(box);
    if (opener && opener != box.parentWidget())
        box.setParent(opener, flags);
    else if (box.windowFlags() != flags)
        box.setWindowFlags(flags);
}

} // namespace platform
