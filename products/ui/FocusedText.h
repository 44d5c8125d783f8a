#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QString>

// What the focused control shows, the key the translations window opens
// on: an edit's text or the grid's current cell; empty otherwise.
namespace talvo {

inline QString FocusedControlText()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *edit = qobject_cast<QLineEdit *>(focus))
        return edit->text();
    if (auto *view = qobject_cast<QAbstractItemView *>(focus))
        return view->currentIndex().data().toString();
    return {};
}

} // namespace talvo
