// Whole-company import: one table of 100 000 rows loaded from its export
// file (XML data packet, one transaction as the import loads it) against a
// prepared INSERT loop of the same rows in one transaction, measured in the
// same run.
// Run: build/bench/bench_company_import (starts a private cluster in /tmp).
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchServer.h"
#include "framework/data/fwDB.h"
#include "platform/core/ProcessTimeZone.h"
#include "platform/dataset/client/ClientDataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/admin/CompanyData.h"

namespace {

constexpr int kRows = 100000;
const talvo::bench::BenchDatabase *g_db = nullptr;
QString g_file;

void BM_ImportTableFromExportFile(benchmark::State &state)
{
    talvo::TfwConnection connection;
    connection.SetCommandTimeout(0);
    connection.Open();
    for (auto _ : state) {
        const int rows = talvo::LoadTableFile(connection, QStringLiteral("Zonas"), g_file, 3, {.emptyFirst = true});
        if (rows != kRows)
            state.SkipWithError("rows lost");
    }
}
BENCHMARK(BM_ImportTableFromExportFile)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same rows, read from the same file, through one prepared INSERT.
void BM_PreparedInsertLoop(benchmark::State &state)
{
    for (auto _ : state) {
        talvo::dataset::ClientDataSet rows;
        rows.LoadFromFile(g_file);
        QSqlDatabase db = g_db->db();
        db.transaction();
        QSqlQuery clear(db);
        clear.exec(QStringLiteral("DELETE FROM Zonas WHERE Empresa = 4"));
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO Zonas (Empresa, Codigo, Descripcion) VALUES (4, ?, ?)"));
        talvo::dataset::Field *code = rows.FieldByName(QStringLiteral("Codigo"));
        talvo::dataset::Field *text = rows.FieldByName(QStringLiteral("Descripcion"));
        for (rows.First(); !rows.Eof(); rows.Next()) {
            insert.bindValue(0, code->Value());
            insert.bindValue(1, text->Value());
            if (!insert.exec())
                qFatal("%s", qPrintable(insert.lastError().text()));
        }
        db.commit();
    }
}
BENCHMARK(BM_PreparedInsertLoop)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    talvo::bench::BenchServer server;
    const talvo::bench::BenchDatabase db(
        server, QStringLiteral("talvo_bench_company_import"), QStringLiteral("bcompany"));
    g_db = &db;
    talvo::bench::UseForTheSession(server, db.name());
    db.exec({"INSERT INTO Zonas (Empresa, Codigo, Descripcion) SELECT 2, 'Z' || g, 'Zona número ' || g"
             " FROM generate_series(1, 100000) g"});
    QTemporaryDir folder;
    g_file = talvo::ExportFileOf(folder.path(), QStringLiteral("Zonas"));
    {
        talvo::TfwConnection connection;
        connection.Open();
        talvo::ExportTableRows(connection, QStringLiteral("SELECT * FROM Zonas WHERE Empresa = 2"), g_file);
    }
    return talvo::bench::runBenchmarks(argc, argv);
}
