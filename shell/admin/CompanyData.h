#pragma once

#include <QList>
#include <exception>
#include <QString>
#include <functional>
#include <memory>

#include "framework/data/fwRuleNotes.h"

// Whole groups of a company's rows moved or removed table by table (every
// row of a table is the company's by its `Empresa` column): the accounting
// copy, export and import, the whole-company export and import, and the
// deletion of a company. Each run takes its tables from the database's
// catalogue (CompanyTables.h), so the tables of every area are in it.
namespace talvo {

class TfwConnection;
class TfwScriptProgress;

namespace dataset {
class DataSet;
}

// The server's own message of a failed statement, else the error's text.
QString ServerErrorText(const std::exception &error);

// What a long run tells its window; every member may be left out.
struct TCompanyRunReport {
    TfwScriptProgress *progress = nullptr;
    // A table that failed and was skipped, or has no file in an import folder.
    std::function<void(const QString &text)> warn = {};
    // The rows of each table a load committed: told once the commit is done.
    std::function<void(const QString &table, int rows)> committed = {};
    // Called before each loaded row is written (tests make one fail).
    std::function<void(const QString &table, int row)> beforeRow = {};
    // A question in the middle of the run (tables of an accounting import
    // without a file); none given: the question is answered No.
    TfwAsk ask = {};
};

// The fields of a target row set matched by name with a source's: per target
// field the source field's index, -1 for no value (read-only, unmatched),
// -2 for a lookup field.
class TfwCopiarRegistro final {
public:
    void MapFields(const dataset::DataSet &source, const dataset::DataSet &target);
    // The mapped values of the source's current row into the target's.
    void CopyRecord(const dataset::DataSet &source, dataset::DataSet &target) const;
    const QList<int> &Map() const { return m_map; }

private:
    QList<int> m_map;
};

// The file of a table in an export folder: "TALVO_" + table + ".xml".
QString ExportFileOf(const QString &folder, const QString &table);
// The company's name in the folder's "TALVO_Empresa.xml"; false when missing.
bool ReadExportedCompanyName(const QString &folder, QString &name);

// Deletes a company: its document and stock tables, every other table but
// the accounting ones, then its accounting data and its `Empresa` row, on a
// connection of its own.
class TEmpresaBorrar final {
public:
    TEmpresaBorrar();
    ~TEmpresaBorrar();
    // False when a table refused its rows: the failure was warned and the
    // `Empresa` row stays, so a later company with that number does not
    // inherit what is left. Throws when the company does not exist.
    bool DeleteCompany(int company, const TCompanyRunReport &report = {});
    TfwConnection &Connection() { return *m_connection; }

private:
    std::unique_ptr<TfwConnection> m_connection;
};
QString CompanyNotDeletedText();

// Copies, exports and imports a company's accounting data.
class TLDGEmpresas final {
public:
    TLDGEmpresas();
    ~TLDGEmpresas();
    // Both phases in one transaction: a failure leaves the target as it was.
    void CopyCompany(int source, int target, const QString &targetName, const TCompanyRunReport &report = {});
    // Empties the accounting tables for the company (no transaction of its own).
    void DeleteAccountingData(int company, const TCompanyRunReport &report = {});
    void ExportCompany(int company, const QString &folder, const TCompanyRunReport &report = {});
    // Reads and checks every file of the folder first, then replaces the
    // company's accounting data in one transaction: a file that cannot be
    // read, a missing company file or a table that fails to load refuses it
    // (MessageError) and changes nothing. Tables without a file are named in
    // a question (report.ask, default No) before anything changes: No
    // returns false; Yes leaves those tables empty.
    bool ImportCompany(int target, const QString &folder, const TCompanyRunReport &report = {});
    // True, with the name in the folder's company file, when it has one.
    bool FindCompanyInFolder(int company, const QString &folder, QString &name);
    TfwConnection &Connection() { return *m_connection; }

private:
    std::unique_ptr<TfwConnection> m_connection;
};

// Saves every table of a company to a folder and loads such a folder into a
// company, replacing its rows.
class TTALVOEmpresas final {
public:
    TTALVOEmpresas();
    ~TTALVOEmpresas();
    void ExportCompany(int company, const QString &folder, const TCompanyRunReport &report = {});
    // Refused (EStop) before anything is deleted when the folder holds no
    // company file. Reads and checks every file first, then deletes the
    // company and loads the folder in one transaction: a file that cannot be
    // read or a table that fails to load refuses the import (MessageError)
    // and changes nothing. A table without a file is warned and not loaded.
    void ImportCompany(int target, const QString &folder, const TCompanyRunReport &report = {});
    TfwConnection &Connection() { return *m_connection; }

private:
    std::unique_ptr<TfwConnection> m_connection;
};
QString NoCompanyToImportText(const QString &folder);
// The question of an accounting import whose folder lacks some tables' files.
QString MissingImportFilesText(const QString &folder, const QStringList &tables);

// One table's rows of the company into its export file; `adjust`, when
// given, changes the rows read before they are written.
void ExportTableRows(TfwConnection &connection, const QString &select, const QString &file,
    const std::function<void(dataset::DataSet &rows)> &adjust = {});

struct TLoadOptions {
    // The table's rows of the company are deleted in the first transaction.
    bool emptyFirst = true;
    // The column that names the company (`ID` for the `Empresa` table).
    QString companyColumn = QStringLiteral("Empresa");
};
// Loads `rows` into `table` for `company`: the columns the table and the rows
// share by name, in one transaction (a savepoint inside the caller's). Returns
// the rows loaded. A failure rolls the table's load back and goes on to the
// caller.
int LoadTableRows(TfwConnection &connection, const QString &table, dataset::DataSet &rows, int company,
    const TLoadOptions &options, const TCompanyRunReport &report = {});
// The same from an export file.
int LoadTableFile(TfwConnection &connection, const QString &table, const QString &file, int company,
    const TLoadOptions &options, const TCompanyRunReport &report = {});

} // namespace talvo
