#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

namespace talvo {

namespace dataset {
class DataSet;
}

// How the sought text must sit in a field's display text.
enum TfwSearchMatchMode : quint8 { smBeginning = 0, smAnywhere = 1, smWhole = 2 };

// Whether `displayText` holds `searchText` in the given mode, compared as the
// program compares texts (Spanish order; accents always count, case only
// when not `caseInsensitive`).
bool SearchTextMatches(const QString &displayText, const QString &searchText, bool caseInsensitive, quint8 matchMode);

// The program-wide "not found" texts; "%s" stands for the text, then the column.
QString &DBSearchNotFoundFormat();
QString &DBSearchNotFoundInColumnFormat();

// Top-left corner of a dialog of `size` shown next to a window whose client
// area starts at `ownerOrigin` (screen coordinates), kept on a screen of
// `screen` size; without an owner (`hasOwner` false) it is centred.
QPoint DBSearchDialogPosition(bool hasOwner, const QPoint &ownerOrigin, const QSize &size, const QSize &screen);

// Finds the next row of an open data set whose shown texts hold a text, the
// way an editor finds a word. The "Buscar" window drives it; a grid's find
// command calls Execute.
class TfwDBSearch : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(TfwDBSearch &)>;

    explicit TfwDBSearch(QObject *owner = nullptr);
    ~TfwDBSearch() override;

    dataset::DataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(dataset::DataSet *dataSet) { m_dataSet = dataSet; }
    QObject *OwnerForm() const { return m_ownerForm; }
    void SetOwnerForm(QObject *form) { m_ownerForm = form; }

    // Empty or "-1": every visible field.
    QString ColumnName;
    QString SearchText;
    quint8 MatchMode = smAnywhere;
    bool CaseInsensitive = true;
    bool ReportNotFound = true;
    bool Found() const { return m_found; }
    bool Searching() const { return m_searching; }
    // Whether the last search started at the first row.
    bool FirstSearch() const { return m_firstSearch; }

    Handler OnBeforeSearch;
    Handler OnAfterSearch;

    // Shows the search window (nothing without a data set or a window library).
    void Execute();
    bool SearchFirst(const QString &columnName, const QString &searchText, bool caseInsensitive, quint8 matchMode);
    bool SearchNext(const QString &columnName, const QString &searchText, bool caseInsensitive, quint8 matchMode);
    bool SearchNextAgain();

    // The window side, installed by the window library: showing the dialog
    // and telling the user that nothing was found.
    static void SetWindowHook(Handler show);
    static void SetNotFoundHook(std::function<void(const QString &message)> report);

private:
    bool search(
        bool fromFirst, const QString &columnName, const QString &searchText, bool caseInsensitive, quint8 matchMode);
    bool walk(bool fromFirst);
    QString notFoundMessage() const;

    QPointer<dataset::DataSet> m_dataSet;
    QPointer<QObject> m_ownerForm;
    bool m_found = false;
    bool m_searching = false;
    bool m_firstSearch = false;
};

} // namespace talvo
