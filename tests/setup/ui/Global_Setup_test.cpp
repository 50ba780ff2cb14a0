#include "setup/ui/Global_Setup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The note is editable but takes no tab characters: Tab and Shift+Tab leave its text as it was,
// where typed letters, also outside ASCII, go in.
TEST(GlobalSettingsNote, TabTypedIntoTheNoteInsertsNothingWhileLettersGoIn)
{
    Global_Setup &window = Global_Setup::instance();
    window.show();
    QPlainTextEdit &note = *window.EditField1();
    note.setFocus();
    const QString before = note.toPlainText();
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Backtab, Qt::ShiftModifier}}) {
        SCOPED_TRACE(key);
        QTest::keyClick(&note, key, modifiers);
        EXPECT_EQ(note.toPlainText().toStdString(), before.toStdString());
    }
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
    QApplication::sendEvent(&note, &typed);
    EXPECT_EQ(note.toPlainText().toStdString(), "é" + before.toStdString());
    delete &window;
}

} // namespace
