#include "platform/gui/QuestionBox.h"

#include "platform/gui/ModalRun.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

bool askQuestion(const std::string &text, bool defaultYes)
{
    QMessageBox box(QMessageBox::Question, QString(), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    ModalRun::exec(box);
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

} // namespace platform
