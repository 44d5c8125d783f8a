#pragma once

// What the document-finder suites share: the numbers a find window lists, a
// search by typed text, and the windows opened by class name recorded
// instead of opened.
#include <QList>
#include <QLineEdit>
#include <QStringList>
#include <QVariant>
#include <tuple>

#include "framework/forms/queries/fwFindForm.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo::test {

// The field "Numero" of every row of the window's result, sorted.
inline QStringList ResultNumbers(TfwModuleFind *w)
{
    QStringList out;
    if (dataset::DataSet *ds = w->Result())
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("Numero"))->AsString();
    out.sort();
    return out;
}

// Types the text in the simple search, searches and gives ResultNumbers.
inline QStringList FoundNumbers(TfwModuleFind *w, const QString &text)
{
    w->SearchEdit()->setText(text);
    w->Search();
    return ResultNumbers(w);
}

// While it lives, windows opened by class name are only recorded: class,
// key and whether modal.
class RecordedWindowOpener final {
public:
    RecordedWindowOpener()
        : m_previous(SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool modal) {
            opened << std::tuple {className, key, modal};
            return QVariant();
        }))
    {
    }
    ~RecordedWindowOpener() { SetModuleWindowOpener(m_previous); }
    Q_DISABLE_COPY_MOVE(RecordedWindowOpener)

    // The opener in force before.
    const TfwModuleWindowOpener &Previous() const { return m_previous; }

    QList<std::tuple<QString, QVariant, bool>> opened;

private:
    TfwModuleWindowOpener m_previous;
};

} // namespace talvo::test
