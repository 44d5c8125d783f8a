/*
 * Searches a data set for a text by moving through its rows and comparing what the fields display.
 * The public search methods end in one private search, which stores the criteria, calls the before
 * and after handlers, and lets walk move the data set while a guard holds the wait cursor and
 * disabled controls. The criteria stay in the members, so a search can be repeated from the
 * current row. The search window and the not-found report are replaceable services.
 */
#include "framework/data/fwDBSear.h"

#include <QCursor>
#include <QGuiApplication>

#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

using dataset::Field;

namespace {

bool sameText(QStringView a, QStringView b, bool caseInsensitive)
{
    return dataset::compareText(a.toString(), b.toString(), caseInsensitive) == 0;
}

// "%s" filled in order.
QString fillFormat(QString format, const QStringList &args)
{
    // The next "%s" is looked for after the inserted text, so one typed by the user is not filled.
    // With "a%s" put in at position 1 the search goes on from 4. Arguments without a placeholder
    // are dropped.
    qsizetype from = 0;
    for (const QString &a : args) {
        const qsizetype at = format.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        format.replace(at, 2, a);
        from = at + a.size();
    }
    return format;
}

// The hourglass and the data set's controls, given back on every exit.
class SearchGuard {
public:
    explicit SearchGuard(dataset::DataSet *dataSet)
        : m_dataSet(dataSet)
    {
        // Without a GUI application, as in a console program, there is no cursor to set; m_cursor
        // records whether one must be restored.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_cursor = true;
        }
        m_dataSet->DisableControls();
    }
    ~SearchGuard()
    {
        m_dataSet->EnableControls();
        if (m_cursor)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would enable the controls and restore the cursor a second time.
    SearchGuard(const SearchGuard &) = delete;
    SearchGuard &operator=(const SearchGuard &) = delete;

private:
    dataset::DataSet *m_dataSet;
    bool m_cursor = false;
};

} // namespace

bool SearchTextMatches(const QString &displayText, const QString &searchText, bool caseInsensitive, quint8 matchMode)
{
    // An empty search text matches every display text at the beginning or anywhere, but as a whole
    // only an empty one.
    const qsizetype length = searchText.size();
    if (length > displayText.size())
        return false;
    switch (matchMode) {
    case smBeginning:
        return sameText(QStringView(displayText).left(length), searchText, caseInsensitive);
    case smWhole:
        return sameText(displayText, searchText, caseInsensitive);
    default:
        // Any other mode looks at each position: "ana" in "Banana" is tried from 0 up to 3 and
        // found at 1.
        for (qsizetype i = 0; i + length <= displayText.size(); ++i)
            if (sameText(QStringView(displayText).mid(i, length), searchText, caseInsensitive))
                return true;
        return false;
    }
}

QString &DBSearchNotFoundFormat()
{
    // Returned by reference, so an assignment by the caller changes the message for the whole
    // program.
    static QString text = QStringLiteral("\"%s\": no hallado.");
    return text;
}

QString &DBSearchNotFoundInColumnFormat()
{
    static QString text = QStringLiteral("\"%s\": no hallado en columna %s.");
    return text;
}

QPoint DBSearchDialogPosition(bool hasOwner, const QPoint &ownerOrigin, const QSize &size, const QSize &screen)
{
    if (!hasOwner)
        return QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
    QPoint p(ownerOrigin.x() + 40, ownerOrigin.y() + 60);
    // Too far right, the dialog is set against the screen's right edge: owner at x 500, width 400,
    // screen 800 gives 940, so x becomes 400 instead of 540.
    if (ownerOrigin.x() + size.width() + 40 > screen.width())
        p.setX(screen.width() - size.width());
    if (ownerOrigin.y() + size.height() + 40 > screen.height())
        p.setY(screen.height() - size.height());
    return p;
}

TfwDBSearch::TfwDBSearch(QObject *owner)
    : QObject(owner)
{
}

TfwDBSearch::~TfwDBSearch() = default;

void TfwDBSearch::SetWindowHook(Handler show)
{
    ReplaceService(&TfwServices::searchWindow, std::move(show), "DBSearchWindow");
}

void TfwDBSearch::SetNotFoundHook(std::function<void(const QString &message)> report)
{
    ReplaceService(&TfwServices::searchNotFound, std::move(report), "DBSearchNotFound");
}

void TfwDBSearch::Execute()
{
    if (!m_dataSet)
        return;
    // With no window installed the call does nothing.
    if (const Handler show = Service(&TfwServices::searchWindow))
        show(*this);
}

bool TfwDBSearch::SearchFirst(
    const QString &columnName, const QString &searchText, bool caseInsensitive, quint8 matchMode)
{
    return search(true, columnName, searchText, caseInsensitive, matchMode);
}

bool TfwDBSearch::SearchNext(
    const QString &columnName, const QString &searchText, bool caseInsensitive, quint8 matchMode)
{
    return search(false, columnName, searchText, caseInsensitive, matchMode);
}

bool TfwDBSearch::SearchNextAgain()
{
    // Passes the members themselves by reference; search assigns each to itself, which changes
    // nothing.
    return SearchNext(ColumnName, SearchText, CaseInsensitive, MatchMode);
}

bool TfwDBSearch::search(
    bool fromFirst, const QString &columnName, const QString &searchText, bool caseInsensitive, quint8 matchMode)
{
    // Stored before the data set is checked, so SearchNextAgain repeats these criteria even if
    // this search could not run.
    ColumnName = columnName;
    SearchText = searchText;
    CaseInsensitive = caseInsensitive;
    MatchMode = matchMode;
    m_found = false;
    if (!m_dataSet || !m_dataSet->Active())
        return false;
    // walk reads the members and not the arguments, so criteria changed by this handler take
    // effect.
    if (OnBeforeSearch)
        OnBeforeSearch(*this);
    m_firstSearch = fromFirst;
    m_searching = true;
    try {
        // The guard ends with the try block, so controls and cursor are back before a catch block
        // or OnAfterSearch runs.
        SearchGuard guard(m_dataSet);
        m_found = walk(fromFirst);
    } catch (const dataset::DatabaseError &) {
        m_searching = false;
        // A value that cannot be shown ends the search without a word.
        if (fromFirst)
            throw dataset::Abort();
        throw;
    } catch (...) {
        m_searching = false;
        throw;
    }
    m_searching = false;
    // Reached only when the walk ended without an exception; a failed search calls neither this
    // handler nor the not-found report.
    if (OnAfterSearch)
        OnAfterSearch(*this);
    if (!m_found && ReportNotFound) {
        if (const auto report = Service(&TfwServices::searchNotFound))
            report(notFoundMessage());
    }
    return m_found;
}

bool TfwDBSearch::walk(bool fromFirst)
{
    dataset::DataSet *ds = m_dataSet;
    QList<Field *> fields;
    // An empty name or "-1" stands for all visible fields. A named column is searched even when it
    // is not visible.
    if (!ColumnName.isEmpty() && ColumnName != QLatin1String("-1")) {
        fields << ds->FieldByName(ColumnName);
    } else {
        for (Field *f : ds->Fields())
            if (f->Visible())
                fields << f;
    }
    // Moving on first keeps a repeated search from finding the current row again.
    if (fromFirst)
        ds->First();
    else
        ds->Next();
    // A match leaves the data set on its row, which is how the caller gets the result. Without one
    // it stays at the end; the starting row is not restored.
    for (; !ds->Eof(); ds->Next()) {
        for (const Field *f : std::as_const(fields))
            if (SearchTextMatches(f->DisplayText(), SearchText, CaseInsensitive, MatchMode))
                return true;
    }
    return false;
}

QString TfwDBSearch::notFoundMessage() const
{
    // Same test as in walk, so the message names a column exactly when one column was searched.
    // The field's label is preferred, with the raw name as fallback.
    if (!ColumnName.isEmpty() && ColumnName != QLatin1String("-1")) {
        QString label = ColumnName;
        if (m_dataSet)
            if (const Field *f = m_dataSet->FindField(ColumnName))
                label = f->DisplayLabel();
        return fillFormat(DBSearchNotFoundInColumnFormat(), {SearchText, label});
    }
    return fillFormat(DBSearchNotFoundFormat(), {SearchText});
}

} // namespace talvo
