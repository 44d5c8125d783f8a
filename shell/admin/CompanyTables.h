#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A company's tables as the database's own catalogue lists them, and the
// tables each company operation works through: the deletion of a company,
// the accounting copy, export and import, and the whole-company export and
// import (the reset takes its headers and their lines from the catalogue
// too, CompanyReset.h). Each list is the operation's own order first, then
// the tables it does not name (those of areas added later) by name, moved
// where the foreign keys ask: parents before children for a load, children
// before parents for a deletion.
namespace talvo {

class TfwConnection;

// `columns` of `table` refer to `parentColumns` of `parent`, pairwise; every
// name in lower case.
struct TCompanyForeignKey {
    QString table;
    QString parent;
    QStringList columns;
    QStringList parentColumns;
};

enum class TTableOrder { ParentsFirst, ChildrenFirst };

// Every base table of the program's schema with an `Empresa` column, but
// the summary tables the triggers keep (what SQL Server holds as indexed
// views) and the installation's own tables: names starting with "_" and
// the companies barred to each group (`UsuariosGruposEmpresa`).
class TCompanyCatalogue final {
public:
    // From the database's INFORMATION_SCHEMA; the names as the database
    // script spells them (the server keeps them in lower case).
    static TCompanyCatalogue Read(TfwConnection &connection);

    // Builds one by hand; columns and keys in any case.
    void AddTable(const QString &name, const QStringList &columns, const QStringList &primaryKey);
    void AddForeignKey(const TCompanyForeignKey &key);

    // The tables' names, in order of name.
    QStringList Tables() const;
    bool Contains(const QString &table) const;
    // The name of a table of the catalogue given in any case; empty when the
    // catalogue does not hold it.
    QString Name(const QString &table) const;
    // In lower case, in the table's order.
    QStringList Columns(const QString &table) const;
    QStringList PrimaryKey(const QString &table) const;
    // Between tables of the catalogue only.
    const QList<TCompanyForeignKey> &ForeignKeys() const { return m_keys; }

    // The catalogue's tables among `tables`: those of `given` in its order,
    // then the rest by name, each then moved after (or, children first,
    // before) the tables its foreign keys refer to. Tables in a cycle of
    // keys come after the others, in that order.
    QStringList Ordered(const QStringList &given, const QStringList &tables, TTableOrder order) const;

private:
    struct Table {
        QString name;
        QStringList columns;
        QStringList primaryKey;
    };
    QHash<QString, Table> m_tables; // by lower-case name
    QList<TCompanyForeignKey> m_keys;
};

// Rows the database writes itself and no operation loads: the stock
// movements, which the document lines' triggers write as the lines are
// loaded (loading them too would count every movement twice). They are
// deleted with their company.
bool WrittenByTriggers(const QString &table);

// Whether the rows of a table move between companies: not those the
// triggers write, nor those of a table keyed for the whole database (its
// primary key holds no `Empresa`, such as the bank statement lines and their
// reconciliation: their numbers would clash in another company). Those are
// deleted with their company only.
bool MovesBetweenCompanies(const TCompanyCatalogue &catalogue, const QString &table);

// The accounting tables: those the accounting copy lists below name, the
// ledger's (named "LDG...") and, as the ledger grows, its new tables.
bool IsAccountingTable(const QString &table);

// The accounting tables emptied for a company, children first: the fifteen
// of the accounting copy (fiscal years to the chart of accounts), then the
// other accounting tables.
QStringList AccountingTablesDeleted(const TCompanyCatalogue &catalogue);
// The accounting tables copied, exported and imported, parents first: the
// seventeen of the accounting copy, then the other accounting tables that
// move between companies.
QStringList AccountingTablesCopied(const TCompanyCatalogue &catalogue);
// What a company's deletion empties before its accounting, children first:
// the documents and stock (movements first), then every other table that is
// not an accounting one.
QStringList DocumentTablesOfDeletedCompany(const TCompanyCatalogue &catalogue);
// Every table the whole-company export writes and its import loads, parents
// first, in the order of the whole-company list, then the rest. The stock
// figures (`ProductosStocks`) come last: the loaded lines' movements make
// their rows, which the loaded ones then replace as they were exported.
QStringList WholeCompanyTables(const TCompanyCatalogue &catalogue);

} // namespace talvo
