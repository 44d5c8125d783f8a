#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::test {

// Lets queued events and deferred deletions of windows run.
// The text line of a grid's in-place editor: the editor itself, or the line
// the framework's editor holds.
inline QLineEdit *InplaceLine(QWidget *inplace)
{
    auto *line = qobject_cast<QLineEdit *>(inplace);
    if (!line && inplace)
        line = inplace->findChild<QLineEdit *>();
    return line;
}

inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A shown main window whose MDI area module windows open in.
inline QMainWindow *ShowTestMainWindow(QSize size)
{
    auto *main = new QMainWindow;
    auto *area = new QMdiArea(main);
    main->setCentralWidget(area);
    main->resize(size);
    main->show();
    main->activateWindow();
    SetMainMdiArea(area);
    return main;
}

inline QMdiArea *TestMdiArea(QMainWindow *main)
{
    return static_cast<QMdiArea *>(main->centralWidget());
}

// Frees the module windows still open in it, then the window itself.
inline void CloseTestMainWindow(QMainWindow *main)
{
    for (QMdiSubWindow *s : TestMdiArea(main)->subWindowList())
        if (auto *f = qobject_cast<TfwModuleForm *>(s->widget()))
            f->Free();
    settle();
    SetMainMdiArea(nullptr);
    delete main;
}

// The module window of the class, shown and its rows loaded; `key` goes
// into its link first.
template<class W> W *OpenTestModule(const QString &className, const QVariant &key = {}, QObject *master = nullptr)
{
    auto *w = static_cast<W *>(CreateModule(className, master));
    if (key.isValid())
        w->Link()->KeyValue = key;
    w->ShowModule();
    settle();
    return w;
}

} // namespace talvo::test
