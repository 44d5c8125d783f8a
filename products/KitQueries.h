#pragma once

#include <QObject>
#include <QString>

// The reads of the kit windows: the kits a product is used in, at every
// level of nesting, and the simple search of the kit finder.
namespace talvo {

class TfwConnection;
class TfwMemoryDataComponent;

namespace dataset {
class DataSet;
} // namespace dataset

// Status filter of the where-used list.
enum class KitUsageStatus { Active = 0, Discontinued = 1 };

// The where-used statement: the element's tree in a temporary table, then
// the kits of level 1 and up with the given status, by level and code.
QString KitUsageStatementText();

// The batch holds several statements, which a data set refuses: it runs on
// the connection's session and its rows land in a memory data set.
class TKitUsageQuery : public QObject {
    Q_OBJECT
public:
    TKitUsageQuery(QObject *owner, TfwConnection *connection);
    // Columns Nivel, Conjunto, Nombre, Atributo1..Atributo4, Cant.
    dataset::DataSet *Open(int company, const QString &element, KitUsageStatus status);
    void Close();
    dataset::DataSet *DataSet() const;

private:
    TfwConnection *m_connection;
    TfwMemoryDataComponent *m_rows;
};

// A simple search over `columns` (table.column): the trimmed text with its
// blanks as "%", wrapped in "%", one quoted literal; empty for a blank text.
QString WordsSearchCondition(const QString &searchText, const QStringList &columns);
// The simple search of the variant templates: code and description.
QString TemplateSearchCondition(const QString &searchText);
// The simple search of the kit finder: the trimmed text with its blanks as
// "%", wrapped in "%", against the code, name, alias and reference; empty
// for a blank text.
QString KitFinderSearchCondition(const QString &searchText);

} // namespace talvo
