#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>

#include "framework/forms/core/fwErrors.h"
#include "framework/forms/ui/fwDataSheet.h"

namespace talvo::test {

// While it lives, errors the application's handler logs go to a throwaway folder.
class ScratchErrorLog {
public:
    ScratchErrorLog() { SetErrorLogPath(m_dir.filePath(QStringLiteral("TALVOsql.LOG"))); }
    ~ScratchErrorLog() { SetErrorLogPath(QString()); }
    ScratchErrorLog(const ScratchErrorLog &) = delete;
    ScratchErrorLog &operator=(const ScratchErrorLog &) = delete;

private:
    QTemporaryDir m_dir;
};

// One key press (and release) delivered to a widget, as the keyboard would.
inline bool pressKey(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
    return press.isAccepted();
}

// Types printable characters one by one.
inline void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text)
        pressKey(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// The sheet's in-place editor line.
inline QLineEdit *SheetEditor(TfwCustomDataSheet &sheet)
{
    return sheet.findChild<QLineEdit *>();
}

// Replaces the editor's text by typing over it.
inline void typeOver(TfwCustomDataSheet &sheet, const QString &text)
{
    QLineEdit *line = SheetEditor(sheet);
    line->selectAll();
    typeText(line, text);
}

} // namespace talvo::test
