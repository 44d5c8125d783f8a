/*
 * Stands in for the synchronisation jobs with a job that records which operations were called and,
 * as its script asks, writes a row on both sides, logs a line or fails. FakeJobMaker wraps such a
 * job in a factory, and FakeWindowJobs fills a window's set of jobs with them, all sharing one
 * call list. FakeShopRows and FakeProgramRows then read the two databases back, so a test can
 * compare what each side kept.
 */
#include "tests/support/shop/FakeSyncJobs.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "ecommerce/YlosConnection.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwException.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/shop/ShopBuilders.h"

namespace talvo::test {

namespace {

using ecommerce::TylosSyncBase;
using ecommerce::TylosSyncSetup;

class TFakeJob final : public TylosSyncBase {
public:
    TFakeJob(const TylosSyncSetup &setup, QString name, QStringList *calls, TFakeJobScript script)
        : TylosSyncBase(nullptr, setup)
        , m_name(std::move(name))
        , m_calls(calls)
        , m_script(script)
    {
    }

    // The per-record steps do nothing; the four bulk operations, receiving or sending all or just
    // changes, lead to run().
    void CreateLocal(const QVariant &) override { }
    void UpdateLocal() override { }
    void CreateRemote(const QVariant &) override { }
    void UpdateRemote() override { }
    void WriteLngRow(const QString &) override { }
    void DeleteLngRow(const QString &) override { }
    void FillRemote(bool) override { }
    void FillLocal() override { }
    void ReceiveAll() override { run(QStringLiteral("ReceiveAll")); }
    void ReceiveChanges(int, const QDateTime &) override { run(QStringLiteral("ReceiveChanges")); }
    void ReceiveOne(const QVariant &) override { }
    void SendAll() override { run(QStringLiteral("SendAll")); }
    void SendChanges(int, const QDateTime &) override { run(QStringLiteral("SendChanges")); }
    void SendOne(const QVariant &) override { }
    void DeleteRemote(const QVariant &, bool) override { }

private:
    // The order is fixed: record the call, write, log, then fail. A job scripted to fail has
    // therefore already left its call, rows and log line, and what remains of them depends on the
    // transactions around it.
    void run(const QString &operation)
    {
        if (m_calls) {
            // The mark is added once per name, ahead of its first interactive operation:
            // "Familias:Interactive", "Familias:SendAll", and a later call adds just its
            // operation.
            if (Interactive && !m_calls->contains(m_name + QStringLiteral(":Interactive")))
                m_calls->append(m_name + QStringLiteral(":Interactive"));
            m_calls->append(m_name + u':' + operation);
        }
        // The job's name doubles as the row's code, cut to 10 characters. The names used in
        // FakeWindowJobs all fit, so their rows stay distinct.
        const QString row = m_name.left(10);
        if (m_script.write && !m_written) {
            // Set before the inserts, so one job object tries to write once, even if an insert
            // throws and the job is run again.
            m_written = true;
            QSqlQuery shop(Platform().Database());
            // IGNORE passes over a code that is already there; the program's side gets the same
            // effect from WHERE NOT EXISTS below. Both inserts can thus be repeated by another job
            // of the same name.
            shop.prepare(QStringLiteral("INSERT IGNORE INTO FAMILIA (CODFAM) VALUES (?)"));
            shop.addBindValue(row);
            if (!shop.exec())
                throw EfwException(shop.lastError().text());
            TfwQuery program;
            program.SetDBConnection(&Program());
            program.SetSQLText(
                QStringLiteral("INSERT INTO ProductosFabricantes (Empresa, Codigo) SELECT %1, '%2' WHERE NOT EXISTS"
                               " (SELECT 1 FROM ProductosFabricantes WHERE Empresa = %1 AND Codigo = '%2')")
                    .arg(Context().Company)
                    .arg(row));
            program.ExecSQL();
        }
        // A negative logKind logs nothing; 1 passes true to Log, and 0 or another positive value
        // passes false.
        if (m_script.logKind >= 0)
            Log(m_name, m_script.logKind == 1);
        if (m_script.fail)
            throw EfwException(QStringLiteral("Fallo ") + m_name);
    }

    QString m_name;
    QStringList *m_calls;
    TFakeJobScript m_script;
    bool m_written = false;
};

} // namespace

ecommerce::TylosJobMaker FakeJobMaker(const QString &name, QStringList *calls, TFakeJobScript script)
{
    // Name and script are copied into the maker, but `calls` is a plain pointer: the list must
    // outlive the maker and its jobs, or be null to record nothing. Each call builds a new job
    // that has not written yet.
    return [name, calls, script](const TylosSyncSetup &setup) -> std::unique_ptr<TylosSyncBase> {
        return std::make_unique<TFakeJob>(setup, name, calls, script);
    };
}

ecommerce::TylosWindowJobs FakeWindowJobs(QStringList *calls)
{
    ecommerce::TylosWindowJobs jobs;
    jobs.familias = FakeJobMaker(QStringLiteral("Familias"), calls);
    jobs.subfamilias = FakeJobMaker(QStringLiteral("SubFam"), calls);
    jobs.productos = FakeJobMaker(QStringLiteral("Productos"), calls);
    jobs.clientes = FakeJobMaker(QStringLiteral("Clientes"), calls);
    jobs.fabricantes = FakeJobMaker(QStringLiteral("Fabricante"), calls);
    jobs.formasPago = FakeJobMaker(QStringLiteral("FormasPago"), calls);
    jobs.paises = FakeJobMaker(QStringLiteral("Paises"), calls);
    jobs.stocks = FakeJobMaker(QStringLiteral("Stocks"), calls);
    jobs.importarStocks = FakeJobMaker(QStringLiteral("ImpStocks"), calls);
    jobs.tarifasEspeciales = FakeJobMaker(QStringLiteral("Tarifas"), calls);
    return jobs;
}

QStringList FakeShopRows(const QString &shopDatabase)
{
    QStringList rows;
    for (const QVariantMap &row : ShopRows(shopDatabase, QStringLiteral("FAMILIA")))
        rows << row.value(QStringLiteral("CODFAM")).toString();
    // Sorted here so that the result does not depend on the order in which ShopRows returns the
    // rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList FakeProgramRows(TestDatabase &db)
{
    QSqlQuery query(db.connection());
    QStringList rows;
    if (!query.exec(QStringLiteral("SELECT Codigo FROM ProductosFabricantes ORDER BY Codigo")))
        return {QStringLiteral("error: ") + query.lastError().text()};
    while (query.next())
        rows << query.value(0).toString();
    return rows;
}

} // namespace talvo::test
