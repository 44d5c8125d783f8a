/*
 * Deletes, copies, exports and imports a company's rows table by table, with the table lists drawn
 * from a catalogue read from the database. Each worker class runs on a connection of its own.
 * Exports write one file per table; both imports read the whole folder first, then delete and load
 * inside one transaction, and only after its commit write the held audit entries, report the row
 * counts and reload the open company's settings. The copy and the imports share LoadRows, which
 * puts the target's number in place of the one the rows came with.
 */
#include "shell/admin/CompanyData.h"

#include <QDir>
#include <QFileInfo>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "platform/sql/DbScript.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/client/ClientDataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "shell/admin/CompanyTables.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

namespace {

// The caller owns the connection, so its transactions stay apart from work on other connections.
// If Open throws, the unique_ptr frees the object and the worker's constructor fails with that
// error.
std::unique_ptr<TfwConnection> OpenOwnConnection()
{
    auto connection = std::make_unique<TfwConnection>();
    connection->SetCommandTimeout(0);
    connection->Open();
    return connection;
}

// "Vaciar Tabla" (2) and "Importar Tabla" (0), when the session audits data
// changes: written at once, or held by an import until its one transaction
// has committed, so a refused import leaves no entry behind.
class TableAudit final {
public:
    enum class When { AtOnce, AfterCommit };
    explicit TableAudit(When when = When::AtOnce)
        : m_when(when)
    {
    }
    void Emptying(int company, const QString &table)
    {
        entry(company, table, QStringLiteral("Vaciar Tabla"), TAuditComponent::Delete);
    }
    void Import(int company, const QString &table)
    {
        entry(company, table, QStringLiteral("Importar Tabla"), TAuditComponent::Insert);
    }
    // The held entries, once the work they tell of is committed.
    void WriteHeld()
    {
        // Cleared after writing, so a second call adds nothing. When an import throws before this
        // call, the held entries go with the object, unwritten.
        for (const Entry &e : std::as_const(m_held))
            write(e);
        m_held.clear();
    }

private:
    struct Entry {
        int company;
        QString table;
        QString comment;
        qint16 action;
    };
    void entry(int company, const QString &table, const QString &comment, qint16 action)
    {
        if (m_when == When::AfterCommit)
            m_held.append({company, table, comment, action});
        else
            write({company, table, comment, action});
    }
    static void write(const Entry &e)
    {
        if (TAuditComponent *audit = Session().AuditWriter())
            audit->WriteEntry(qint16(e.company), qint16(Session().Values().CurrentUserId), false, e.comment, QString(),
                e.table, e.action);
    }

    When m_when;
    QList<Entry> m_held;
};

// This helper and the four after it accept a report without a progress window or warning handler,
// so the run code calls them without testing. With no handler a warning is simply dropped.
void Phase(const TCompanyRunReport &report, const QString &phase)
{
    if (report.progress)
        report.progress->SetPhase(phase);
}

void Task(const TCompanyRunReport &report, const QString &task)
{
    if (report.progress)
        report.progress->SetTask(task);
}

void Bar(const TCompanyRunReport &report, int total)
{
    if (report.progress)
        report.progress->BeginProgress(total);
}

void Step(const TCompanyRunReport &report)
{
    if (report.progress)
        report.progress->StepProgress();
}

void Warn(const TCompanyRunReport &report, const QString &text)
{
    if (report.warn)
        report.warn(text);
}

// The progress window for the life of a run, closed on every exit.
class CompanyRunScope final {
public:
    // The progress object is borrowed and must outlive the scope. Copying is deleted because two
    // scopes would each call End for a single Begin.
    explicit CompanyRunScope(const TCompanyRunReport &report)
        : m_progress(report.progress)
    {
        if (m_progress)
            m_progress->Begin();
    }
    ~CompanyRunScope()
    {
        if (m_progress)
            m_progress->End();
    }
    CompanyRunScope(const CompanyRunScope &) = delete;
    CompanyRunScope &operator=(const CompanyRunScope &) = delete;

private:
    TfwScriptProgress *m_progress;
};

// The statement joins whatever transaction is open on the given connection. Values can go in
// `params`; table and column names cannot be parameters, so the callers join them into the text.
int Execute(TfwConnection &connection, const QString &text, const sql::SqlParams &params = {})
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(text);
    return command.Execute(params);
}

void DeleteCompanyRows(TfwConnection &connection, const QString &table, int company)
{
    Execute(connection,
        QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE EMPRESA = ") + QString::number(company));
}

bool CompanyExists(TfwConnection &connection, int company)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetSQLText(QStringLiteral("SELECT ID FROM Empresa WHERE ID = ") + QString::number(company));
    q.Open();
    return !q.Eof();
}

// Called before the progress window opens, so an unknown number ends the run before anything is
// shown or changed.
void RequireCompany(TfwConnection &connection, int company)
{
    if (!CompanyExists(connection, company))
        throw MessageError(QStringLiteral("No existe la empresa %1.").arg(company));
}

// The accounting tables emptied for the company, each audited.
void DeleteAccountingRows(TfwConnection &connection, const TCompanyCatalogue &catalogue, int company,
    const TCompanyRunReport &report, TableAudit &audit)
{
    // An error is not caught in this loop: it reaches the caller, whose transaction, if one is
    // open, undoes the tables already emptied.
    const QStringList tables = AccountingTablesDeleted(catalogue);
    Bar(report, int(tables.size()));
    for (const QString &table : tables) {
        Step(report);
        Task(report, table);
        audit.Emptying(company, table);
        DeleteCompanyRows(connection, table, company);
    }
}

QString ImportRefusedText()
{
    return QStringLiteral("No se ha importado nada: la empresa conserva sus datos.");
}

// What a table that refuses to give up its rows does to a deletion: warned,
// the others are emptied all the same (the company deletion), or the whole
// run stops (an import, inside its transaction).
enum class OnRefusedTable { WarnAndGoOn, Stop };

// Every row of the company but its `Empresa` row deleted: its documents
// and stock, every other table that is not an accounting one, then its
// accounting; false when a table refused and was warned.
bool DeleteCompanyTables(TfwConnection &connection, const TCompanyCatalogue &catalogue, int company,
    const TCompanyRunReport &report, TableAudit &audit, OnRefusedTable onRefused)
{
    const QStringList tables = DocumentTablesOfDeletedCompany(catalogue);
    Bar(report, int(tables.size()));
    Phase(report, QStringLiteral("Fase 1 de 3: Borrando Documentos Gestón"));
    bool refused = false;
    for (const QString &table : tables) {
        Step(report);
        Task(report, table);
        // The catch sits inside the loop so that, in a deletion, one refusing table does not keep
        // the rest from being emptied. In an import the MessageError thrown from it leaves the
        // loop, and the caller's uncommitted transaction is undone on the way out.
        try {
            audit.Emptying(company, table);
            DeleteCompanyRows(connection, table, company);
        } catch (const std::exception &e) {
            const QString text = QStringLiteral("ERROR Borrando datos en Tabla: ") + table + QStringLiteral("\n\n")
                + ServerErrorText(e);
            if (onRefused == OnRefusedTable::Stop)
                throw MessageError(text + QStringLiteral("\n\n") + ImportRefusedText());
            Warn(report, text);
            refused = true;
        }
    }
    Phase(report, QStringLiteral("Fase 2 de 3: Borrando Datos Contables"));
    DeleteAccountingRows(connection, catalogue, company, report, audit);
    return !refused;
}

// The open company's settings read again after its rows changed.
void ReloadOpenCompany(TfwConnection &connection, int company)
{
    // Another company's settings do not concern the session, and a row that is gone cannot be
    // read; both cases do nothing.
    if (Session().Values().CurrentCompany == company && CompanyExists(connection, company))
        ReloadCompanySettings(&connection);
}

QString CompanyFile(const QString &folder)
{
    return ExportFileOf(folder, QStringLiteral("Empresa"));
}

// The company's row into its export file, without the certificate password:
// it is a secret of this installation, and the export leaves it.
void ExportCompanyRow(TfwConnection &connection, int company, const QString &folder)
{
    ExportTableRows(connection, QStringLiteral("SELECT * FROM EMPRESA WHERE Id = ") + QString::number(company),
        CompanyFile(folder), [](dataset::DataSet &rows) {
            // The edits go to the in-memory copy that ExportTableRows is about to save, so the
            // database keeps its text. Without a Parametros column the field is null and the loop
            // ends at its first test.
            dataset::Field *parameters = rows.FieldByName(QStringLiteral("Parametros"));
            for (rows.First(); parameters && !rows.Eof(); rows.Next()) {
                const QString text = parameters->AsString();
                const QString kept = WithoutCertificatePassword(text);
                if (kept == text)
                    continue;
                rows.Edit();
                parameters->setAsString(kept);
                rows.Post();
            }
        });
}

// An import folder read whole before anything is replaced: the company file
// and the file of every table of the list, each parsed through. A
// file that cannot be read, or a company file without its row, refuses the
// import (MessageError, nothing changed); a table without a file is warned,
// as it was always, and left out of the load. Returns the tables to load.
QStringList CheckImportFolder(
    const QString &folder, const QStringList &tables, const TCompanyRunReport &report, QStringList *missing = nullptr)
{
    Phase(report, QStringLiteral("Comprobando Ficheros"));
    Bar(report, int(tables.size()) + 1);
    // Refusals are collected, not thrown one by one, so the user sees every unreadable file in a
    // single message.
    QStringList refusals;
    // The file's rows, -1 when it cannot be read (and is refused).
    auto rowsIn = [&](const QString &file) {
        // The parsed rows are dropped when the call ends, so the check holds one file at a time;
        // the load parses each file again.
        try {
            dataset::ClientDataSet rows;
            rows.LoadFromFile(file);
            return int(rows.RecordCount());
        } catch (const std::exception &e) {
            refusals << QFileInfo(file).fileName() + QStringLiteral(": ") + ServerErrorText(e);
            return -1;
        }
    };
    const QString companyFile = CompanyFile(folder);
    Task(report, QFileInfo(companyFile).fileName());
    // An unreadable company file counts as -1, not 0, so it is listed once with its read error and
    // not also as empty.
    if (!QFileInfo(companyFile).isFile())
        refusals << QStringLiteral("No existe el fichero ") + QDir::toNativeSeparators(companyFile);
    else if (rowsIn(companyFile) == 0)
        refusals << QFileInfo(companyFile).fileName() + QStringLiteral(": no tiene los datos de la empresa.");
    Step(report);
    QStringList present;
    for (const QString &table : tables) {
        Step(report);
        const QString file = ExportFileOf(folder, table);
        Task(report, table);
        if (!QFileInfo(file).isFile()) {
            // A caller that passes `missing` gets the names and decides what to do; without it
            // each absent file is warned and the check goes on.
            if (missing) {
                *missing << table;
                continue;
            }
            Warn(report,
                QStringLiteral("Problema al Importar la Tabla ") + table + QStringLiteral(": No existe el fichero ")
                    + QDir::toNativeSeparators(file));
            continue;
        }
        // The count is ignored, so a table file without rows is accepted. An unreadable one still
        // joins `present`, but the throw below then keeps the list from being returned.
        rowsIn(file);
        present << table;
    }
    if (!refusals.isEmpty())
        throw MessageError(QStringLiteral("No se pueden leer estos ficheros de la carpeta %1:\n").arg(folder)
            + refusals.join(u'\n') + QStringLiteral("\n\n") + ImportRefusedText());
    return present;
}

// A table that fails while the checked folder is loaded stops the import,
// whose transaction then undoes everything.
[[noreturn]] void RefuseImport(const QString &table, const std::exception &error)
{
    // The text promises that the company keeps its data, so this may be used only while the
    // import's transaction is still uncommitted.
    throw MessageError(QStringLiteral("Problema al Importar la Tabla ") + table + QStringLiteral(": ")
        + ServerErrorText(error) + QStringLiteral("\n\n") + ImportRefusedText());
}

// Each table's rows, told as the one commit of the import that held them.
void ReportCommitted(const TCompanyRunReport &report, const QList<std::pair<QString, int>> &loaded)
{
    if (!report.committed)
        return;
    for (const auto &[table, rows] : loaded) {
        if (rows > 0)
            report.committed(table, rows);
    }
}

// Declared here because LoadFile calls it. The body stands in the unnamed namespace further down,
// which is the same namespace within this source file.
int LoadRows(TfwConnection &connection, const QString &table, dataset::DataSet &rows, int company,
    const TLoadOptions &options, const TCompanyRunReport &report, TableAudit &audit);

int LoadFile(TfwConnection &connection, const QString &table, const QString &file, int company,
    const TLoadOptions &options, const TCompanyRunReport &report, TableAudit &audit)
{
    // Tested here too, because LoadTableFile arrives without the folder check, and a file may
    // disappear between that check and the load.
    if (!QFileInfo(file).isFile())
        throw MessageError(QStringLiteral("No existe el fichero ") + QDir::toNativeSeparators(file));
    dataset::ClientDataSet rows;
    rows.LoadFromFile(file);
    return LoadRows(connection, table, rows, company, options, report, audit);
}

} // namespace

// For a database error the server's own words come first, then the error's message when the server
// gave none; any other exception gives its what() text, read as UTF-8.
QString ServerErrorText(const std::exception &error)
{
    if (const auto *sqlError = dynamic_cast<const sql::SqlError *>(&error))
        return sqlError->serverMessage().isEmpty() ? sqlError->message() : sqlError->serverMessage();
    return QString::fromUtf8(error.what());
}

// Leaves one entry per target field, in target order: the index of the source field with the same
// name, letter case ignored; -1 when there is none or the target field cannot be written; -2 for a
// lookup field. With target EMPRESA, Codigo, Nombre and source codigo, EMPRESA the map is 1, 0,
// -1. Both users of the map test only for a negative value, so either code means skip.
void TfwCopiarRegistro::MapFields(const dataset::DataSet &source, const dataset::DataSet &target)
{
    m_map.clear();
    for (const dataset::Field *field : target.Fields()) {
        if (field->Kind() == dataset::FieldKind::Lookup) {
            m_map << -2;
            continue;
        }
        int index = -1;
        if ((field->Kind() == dataset::FieldKind::Data || field->Kind() == dataset::FieldKind::InternalCalc)
            && !field->ReadOnly()) {
            const QList<dataset::Field *> &sourceFields = source.Fields();
            for (int i = 0; i < sourceFields.size(); ++i) {
                if (sourceFields.at(i)->FieldName().compare(field->FieldName(), Qt::CaseInsensitive) == 0) {
                    index = i;
                    break;
                }
            }
        }
        m_map << index;
    }
}

// Needs the map made by MapFields for datasets with the same fields in the same order. A field
// with a negative entry keeps what it holds, while a null source value clears the target. It
// neither starts an edit nor posts, so the caller must do both.
void TfwCopiarRegistro::CopyRecord(const dataset::DataSet &source, dataset::DataSet &target) const
{
    const QList<dataset::Field *> &targetFields = target.Fields();
    for (int i = 0; i < m_map.size() && i < targetFields.size(); ++i) {
        if (m_map.at(i) < 0)
            continue;
        const QVariant value = source.Fields().at(m_map.at(i))->Value();
        if (value.isValid())
            targetFields.at(i)->setValue(value);
        else
            targetFields.at(i)->Clear();
    }
}

// Empresa gives TALVO_Empresa.xml. Exports and imports both take their names from here; a changed
// pattern would stop folders exported earlier from being found.
QString ExportFileOf(const QString &folder, const QString &table)
{
    return QDir(folder).filePath(QStringLiteral("TALVO_") + table + QStringLiteral(".xml"));
}

bool ReadExportedCompanyName(const QString &folder, QString &name)
{
    // True means that the file exists, even when it has no row or no Nombre column and `name`
    // stays empty. A file that cannot be parsed throws and does not answer false.
    name.clear();
    const QString file = CompanyFile(folder);
    if (!QFileInfo(file).isFile())
        return false;
    dataset::ClientDataSet rows;
    rows.LoadFromFile(file);
    rows.First();
    if (dataset::Field *field = rows.FieldByName(QStringLiteral("Nombre")); field && !rows.Eof())
        name = field->AsString();
    return true;
}

void ExportTableRows(TfwConnection &connection, const QString &select, const QString &file,
    const std::function<void(dataset::DataSet &rows)> &adjust)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetCommandTimeout(0);
    q.SetSQLText(select);
    q.Open();
    dataset::ClientDataSet rows;
    // Copied into memory so that `adjust` can change the rows before they are saved without
    // touching the table.
    rows.LoadFromDataSet(&q);
    if (adjust)
        adjust(rows);
    rows.SaveToFile(file);
}

namespace {

int LoadRows(TfwConnection &connection, const QString &table, dataset::DataSet &rows, int company,
    const TLoadOptions &options, const TCompanyRunReport &report, TableAudit &audit)
{
    // The target's columns come from the database, never from the file.
    TfwQuery target;
    // Only this query's field list is used, so the filter just keeps it from fetching the table's
    // rows.
    target.SetDBConnection(&connection);
    target.SetSQLText(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + options.companyColumn
        + QStringLiteral(" = -99"));
    target.Open();
    TfwCopiarRegistro map;
    map.MapFields(rows, target);
    // The server computes these itself and refuses a value for them.
    const QStringList computed = sql::generatedColumns(connection.Database(), table);
    // Three lists built in step: column i, marker :Pi and the file's field index. For a target
    // with EMPRESA, Codigo, Nombre and a file with the same fields, `sources` is 1, 2 and the
    // statement reads INSERT INTO T ([Codigo],[Nombre],EMPRESA) VALUES (:P0,:P1,:PCOMPANY). A file
    // row of company 1 loaded into company 5 is therefore stored under 5.
    QStringList columns;
    QStringList markers;
    QList<int> sources;
    const QList<dataset::Field *> &targetFields = target.Fields();
    for (int i = 0; i < targetFields.size(); ++i) {
        const QString name = targetFields.at(i)->FieldName();
        // The company column is skipped here and added once at the end with the target's number. A
        // column with no matching field in the file is left out too, so the server gives it its
        // default or null.
        if (name.compare(options.companyColumn, Qt::CaseInsensitive) == 0 || map.Map().at(i) < 0
            || computed.contains(name, Qt::CaseInsensitive))
            continue;
        // Brackets allow reserved words and spaces in a column name; a ] inside must be doubled,
        // so a]b becomes [a]]b].
        QString bracketed = name;
        bracketed.replace(u']', QStringLiteral("]]"));
        columns << u'[' + bracketed + u']';
        // Numbered by the size before the append below, which is what ties :P0 to the first
        // source; the marker has to be added first.
        markers << QStringLiteral(":P%1").arg(sources.size());
        sources << map.Map().at(i);
    }
    target.Close();
    columns << options.companyColumn;
    markers << QStringLiteral(":PCOMPANY");
    const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(u',')
        + QStringLiteral(") VALUES (") + markers.join(u',') + u')';

    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(insert);
    // Covers the optional emptying and all the inserts, so a failing row brings the deleted rows
    // back. The copy and the imports call this with their own transaction already open, and there
    // the load becomes final only with that outer commit.
    TfwTransaction transaction(connection);
    if (options.emptyFirst) {
        audit.Emptying(company, table);
        Execute(connection,
            QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + options.companyColumn
                + QStringLiteral(" = ") + QString::number(company));
    }
    const QList<dataset::Field *> &sourceFields = rows.Fields();
    int loaded = 0;
    // One slot per source column and a last one for the company. Names and company are set once;
    // the row loop changes only the values.
    sql::SqlParams params(size_t(sources.size()) + 1);
    for (int i = 0; i < sources.size(); ++i)
        params[size_t(i)].first = QStringLiteral("P%1").arg(i);
    params.back() = {QStringLiteral("PCOMPANY"), company};
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Receives the 1-based number of the row about to be inserted; if it throws, the commit is
        // not reached.
        if (report.beforeRow)
            report.beforeRow(table, loaded + 1);
        for (int i = 0; i < sources.size(); ++i)
            params[size_t(i)].second = sourceFields.at(sources.at(i))->Value();
        command.Execute(params);
        ++loaded;
    }
    // The rows came with their identity values: new rows go on after them.
    if (loaded > 0)
        sql::advanceIdentitySequences(connection.Database(), table);
    transaction.Commit();
    return loaded;
}

} // namespace

// Adds two things to LoadRows: audit entries written at once, and the row count told to
// `committed` after the load has returned. A load of no rows is not reported.
int LoadTableRows(TfwConnection &connection, const QString &table, dataset::DataSet &rows, int company,
    const TLoadOptions &options, const TCompanyRunReport &report)
{
    TableAudit audit;
    const int loaded = LoadRows(connection, table, rows, company, options, report, audit);
    if (report.committed && loaded > 0)
        report.committed(table, loaded);
    return loaded;
}

int LoadTableFile(TfwConnection &connection, const QString &table, const QString &file, int company,
    const TLoadOptions &options, const TCompanyRunReport &report)
{
    TableAudit audit;
    const int loaded = LoadFile(connection, table, file, company, options, report, audit);
    if (report.committed && loaded > 0)
        report.committed(table, loaded);
    return loaded;
}

QString CompanyNotDeletedText()
{
    return QStringLiteral("No se ha borrado la empresa: las tablas indicadas conservan datos.");
}

TEmpresaBorrar::TEmpresaBorrar()
    : m_connection(OpenOwnConnection())
{
}

TEmpresaBorrar::~TEmpresaBorrar() = default;

bool TEmpresaBorrar::DeleteCompany(int company, const TCompanyRunReport &report)
{
    RequireCompany(*m_connection, company);
    CompanyRunScope scope(report);
    TableAudit audit;
    // No transaction spans the deletion, so tables emptied before a refusal stay empty. The
    // Empresa row is then kept, and a later run finds the company again and can go on with the
    // tables that still hold rows.
    const bool refused = !DeleteCompanyTables(
        *m_connection, TCompanyCatalogue::Read(*m_connection), company, report, audit, OnRefusedTable::WarnAndGoOn);
    Bar(report, 0);
    Task(report, QStringLiteral("Espere..."));
    Phase(report, QStringLiteral("Fase 3 de 3: Borrando Empresa"));
    // Rows left behind would belong to the next company given this number.
    if (refused) {
        Warn(report, CompanyNotDeletedText());
        return false;
    }
    Execute(*m_connection, QStringLiteral("DELETE FROM Empresa WHERE ID = ") + QString::number(company));
    return true;
}

TLDGEmpresas::TLDGEmpresas()
    : m_connection(OpenOwnConnection())
{
}

TLDGEmpresas::~TLDGEmpresas() = default;

void TLDGEmpresas::DeleteAccountingData(int company, const TCompanyRunReport &report)
{
    TableAudit audit;
    DeleteAccountingRows(*m_connection, TCompanyCatalogue::Read(*m_connection), company, report, audit);
}

void TLDGEmpresas::CopyCompany(int source, int target, const QString &targetName, const TCompanyRunReport &report)
{
    // Without this test the first phase would delete the very rows the second one is to copy.
    if (source == target)
        throw EStop(QStringLiteral("La Empresa Destino no puede ser igual a la empresa Origen"));
    RequireCompany(*m_connection, source);
    CompanyRunScope scope(report);
    // Both phases are one unit: a table failing half-way leaves the
    // destination, its company row included, as it was.
    TfwTransaction whole(*m_connection);
    const sql::SqlParams ids {
        {QStringLiteral("SOURCE"), source}, {QStringLiteral("TARGET"), target}, {QStringLiteral("NAME"), targetName}};
    // An existing destination keeps its Nombre and takes only NIF and Parametros from the source;
    // `targetName` is used only when the row is new.
    if (CompanyExists(*m_connection, target)) {
        Execute(*m_connection,
            QStringLiteral("UPDATE Empresa SET NIF = (SELECT NIF FROM Empresa WHERE ID = :SOURCE), Parametros = "
                           "(SELECT Parametros FROM Empresa WHERE ID = :SOURCE) WHERE ID = :TARGET"),
            ids);
    } else {
        Execute(*m_connection,
            QStringLiteral("INSERT INTO Empresa (ID, Nombre, NIF, Parametros) SELECT :TARGET, :NAME, NIF, Parametros "
                           "FROM Empresa WHERE ID = :SOURCE"),
            ids);
    }
    const TCompanyCatalogue catalogue = TCompanyCatalogue::Read(*m_connection);
    Phase(report, QStringLiteral("Fase 1 de 2 - Borrando datos empresa Destino"));
    TableAudit audit;
    {
        TfwTransaction transaction(*m_connection);
        DeleteAccountingRows(*m_connection, catalogue, target, report, audit);
        transaction.Commit();
    }
    Phase(report, QStringLiteral("Fase 2 de 2 - Copiando Tablas de Empresa Origen a Destino"));
    const QStringList tables = AccountingTablesCopied(catalogue);
    Bar(report, int(tables.size()));
    for (const QString &table : tables) {
        Step(report);
        Task(report, table);
        // These rows still carry the source's number in EMPRESA. The load leaves that column out
        // and writes `target`, so copying 1 to 5 turns each row of 1 into a new row of 5.
        TfwQuery rows;
        rows.SetDBConnection(m_connection.get());
        rows.SetCommandTimeout(0);
        rows.SetSQLText(
            QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE EMPRESA = ") + QString::number(source));
        rows.Open();
        audit.Import(target, table);
        LoadTableRows(*m_connection, table, rows, target, {}, report);
    }
    whole.Commit();
    // After the commit, so the session does not take over settings that a rollback would undo.
    ReloadOpenCompany(*m_connection, target);
}

void TLDGEmpresas::ExportCompany(int company, const QString &folder, const TCompanyRunReport &report)
{
    CompanyRunScope scope(report);
    Phase(report, QStringLiteral("Exportando Datos"));
    const QStringList tables = AccountingTablesCopied(TCompanyCatalogue::Read(*m_connection));
    Bar(report, int(tables.size()));
    // An error here or in a table's export is not caught, so it ends the run with the files
    // written so far left in the folder.
    ExportCompanyRow(*m_connection, company, folder);
    for (const QString &table : tables) {
        Step(report);
        Task(report, table);
        ExportTableRows(*m_connection,
            QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE Empresa = ") + QString::number(company),
            ExportFileOf(folder, table));
    }
}

bool TLDGEmpresas::ImportCompany(int target, const QString &folder, const TCompanyRunReport &report)
{
    RequireCompany(*m_connection, target);
    CompanyRunScope scope(report);
    // Every file read before the company's rows go; then one transaction.
    const TCompanyCatalogue catalogue = TCompanyCatalogue::Read(*m_connection);
    const QStringList copied = AccountingTablesCopied(catalogue);
    QStringList missing;
    const QStringList tables = CheckImportFolder(folder, copied, report, &missing);
    // A table without a file would be left empty: only once the user,
    // told which, says so.
    if (!missing.isEmpty() && !AskYes(report.ask, MissingImportFilesText(folder, missing), 2))
        return false;
    // The folder check has already refused a file without rows, so First lands on the company's
    // row. It is read before the transaction starts, so a failure here has nothing to undo.
    dataset::ClientDataSet company;
    company.LoadFromFile(CompanyFile(folder));
    company.First();
    TableAudit audit(TableAudit::When::AfterCommit);
    QList<std::pair<QString, int>> loaded;
    TfwTransaction transaction(*m_connection);
    Phase(report, QStringLiteral("Fase 1 de 2 - Borrando Datos Actuales"));
    DeleteAccountingRows(*m_connection, catalogue, target, report, audit);
    // A column absent from the file gives a null field, and a null is then stored. Nombre is not
    // touched: the destination keeps its own name.
    dataset::Field *nif = company.FieldByName(QStringLiteral("NIF"));
    dataset::Field *parameters = company.FieldByName(QStringLiteral("Parametros"));
    Execute(*m_connection, QStringLiteral("UPDATE Empresa SET NIF = :NIF, Parametros = :PARAMETROS WHERE ID = :ID"),
        {{QStringLiteral("NIF"), nif ? nif->Value() : QVariant()},
            {QStringLiteral("PARAMETROS"), parameters ? parameters->Value() : QVariant()},
            {QStringLiteral("ID"), target}});
    Phase(report, QStringLiteral("Fase 2 de 2 - Importando Datos"));
    Bar(report, int(copied.size()));
    // Runs over the full list, not just the tables with a file, so that the steps add up to the
    // total given to the bar.
    for (const QString &table : copied) {
        Step(report);
        if (!tables.contains(table))
            continue;
        Task(report, table);
        try {
            audit.Import(target, table);
            loaded.append(
                {table, LoadFile(*m_connection, table, ExportFileOf(folder, table), target, {}, report, audit)});
            // Imported headers without an issue date take the invoice date: Fecha 2020-05-04 with
            // a null FechaEmision gives 2020-05-04 in both. It stands inside the try, so a failure
            // here refuses the import like a failed load.
            if (table.compare(QLatin1String("LDGFacturasCab"), Qt::CaseInsensitive) == 0)
                Execute(*m_connection,
                    QStringLiteral(
                        "UPDATE LDGFacturasCab SET FechaEmision = Fecha WHERE FechaEmision IS NULL and Empresa = ")
                        + QString::number(target));
        } catch (const std::exception &e) {
            RefuseImport(table, e);
        }
    }
    // The order matters: the audit entries, the row counts and the session's settings tell of
    // committed work, so nothing of them may come before the commit. If the commit throws, all
    // three are skipped.
    transaction.Commit();
    audit.WriteHeld();
    ReportCommitted(report, loaded);
    ReloadOpenCompany(*m_connection, target);
    return true;
}

bool TLDGEmpresas::FindCompanyInFolder(int company, const QString &folder, QString &name)
{
    // The export's file name carries no company number, so the answer depends on the folder alone.
    Q_UNUSED(company);
    return ReadExportedCompanyName(folder, name);
}

QString MissingImportFilesText(const QString &folder, const QStringList &tables)
{
    return QStringLiteral("En la carpeta ") + folder + QStringLiteral(" no están los ficheros de estas tablas:\r\n")
        + tables.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\n\r\nSi continúa, estas tablas quedarán vacías en la empresa. ¿Desea continuar con la "
                         "importación?");
}

QString NoCompanyToImportText(const QString &folder)
{
    return QStringLiteral("No se ha encontrado ninguna empresa para importar en la carpeta: ") + folder;
}

TTALVOEmpresas::TTALVOEmpresas()
    : m_connection(OpenOwnConnection())
{
}

TTALVOEmpresas::~TTALVOEmpresas() = default;

void TTALVOEmpresas::ExportCompany(int company, const QString &folder, const TCompanyRunReport &report)
{
    CompanyRunScope scope(report);
    Phase(report, QStringLiteral("Exportando Datos"));
    const QStringList tables = WholeCompanyTables(TCompanyCatalogue::Read(*m_connection));
    Bar(report, int(tables.size()));
    ExportCompanyRow(*m_connection, company, folder);
    for (const QString &table : tables) {
        Task(report, table);
        QString select
            = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE Empresa = ") + QString::number(company);
        // Movements with Origen 2 stay out of the file, so an import does not bring them back.
        if (table.compare(QLatin1String("ALMovimientos"), Qt::CaseInsensitive) == 0)
            select += QStringLiteral(" AND Origen <> 2");
        // A failing table is warned and the others are still exported, unlike the accounting
        // export above, which stops. The folder may then lack that table's file, which the
        // import's check warns about.
        try {
            ExportTableRows(*m_connection, select, ExportFileOf(folder, table));
        } catch (const std::exception &e) {
            Warn(report, QStringLiteral("ERROR Exportando Tabla ") + table + QStringLiteral(": ") + ServerErrorText(e));
        }
        Step(report);
    }
}

void TTALVOEmpresas::ImportCompany(int target, const QString &folder, const TCompanyRunReport &report)
{
    // Nothing is deleted unless the folder holds a company to load.
    if (!QFileInfo(CompanyFile(folder)).isFile())
        throw EStop(NoCompanyToImportText(folder));
    CompanyRunScope scope(report);
    // Every file read before the company's rows go; then the deletion and
    // the load in one transaction, which a failing table undoes whole.
    const TCompanyCatalogue catalogue = TCompanyCatalogue::Read(*m_connection);
    const QStringList whole = WholeCompanyTables(catalogue);
    const QStringList tables = CheckImportFolder(folder, whole, report);
    TableAudit audit(TableAudit::When::AfterCommit);
    QList<std::pair<QString, int>> loaded;
    TfwTransaction transaction(*m_connection);
    // The destination need not exist: a new number skips the deletion and goes straight to the
    // load. With Stop a refusing table throws, so the function cannot return false here and its
    // result is not tested.
    if (CompanyExists(*m_connection, target)) {
        DeleteCompanyTables(*m_connection, catalogue, target, report, audit, OnRefusedTable::Stop);
        Bar(report, 0);
        Task(report, QStringLiteral("Espere..."));
        Phase(report, QStringLiteral("Fase 3 de 3: Borrando Empresa"));
        Execute(*m_connection, QStringLiteral("DELETE FROM Empresa WHERE ID = ") + QString::number(target));
    }
    try {
        // The Empresa table holds its company number in ID, so that is the column replaced: a file
        // exported from company 1 and imported into 7 inserts the row with ID 7 and the file's
        // name. Nothing is emptied, because a row with that ID was deleted just above.
        LoadFile(*m_connection, QStringLiteral("Empresa"), CompanyFile(folder), target,
            {.emptyFirst = false, .companyColumn = QStringLiteral("ID")}, report, audit);
    } catch (const std::exception &e) {
        RefuseImport(QStringLiteral("Empresa"), e);
    }
    Phase(report, QStringLiteral("Importando Datos"));
    Bar(report, int(whole.size()));
    // Loading starts after the Empresa row is in place. When no such row existed, the deletion
    // above did not run, and emptying each table first still clears rows bearing that number. A
    // table without a file is skipped, but the bar moves on all the same.
    for (const QString &table : whole) {
        if (tables.contains(table)) {
            Task(report, table);
            try {
                audit.Import(target, table);
                // Emptied first, so the import replaces what the company held.
                loaded.append({table,
                    LoadFile(*m_connection, table, ExportFileOf(folder, table), target, {.emptyFirst = true}, report,
                        audit)});
            } catch (const std::exception &e) {
                RefuseImport(table, e);
            }
        }
        Step(report);
    }
    transaction.Commit();
    audit.WriteHeld();
    ReportCommitted(report, loaded);
    ReloadOpenCompany(*m_connection, target);
}

} // namespace talvo
