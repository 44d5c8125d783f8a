// Every table of a company goes through each company operation: the
// whole-company export and import carry it, a deletion empties it, the
// accounting copy and its folder carry every accounting table, and a reset
// clears every document table and keeps the master data. The rows are made
// from the server's catalogue, one a table, so a table an area adds is in
// the check the day it lands; a table an operation misses fails naming it.
#include "shell/admin/CompanyTables.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "shell/admin/CompanyData.h"
#include "shell/admin/CompanyReset.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/QueryRows.h"

namespace {

using namespace talvo;

constexpr int kSource = 2;

// A table's columns as the fixture rows need them.
struct ColumnInfo {
    QString name;
    QString type;
    bool required; // not null, no default, not an identity
};

class CompanyTablesTest : public test::DataConnectionTest<CompanyTablesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("company_tables")); }

    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // Every base table with an `Empresa` column, the summaries too, so
        // that they start empty with their sources.
        const QStringList all = testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                           "n.nspname = 'public' AND c.relkind = 'r' AND EXISTS (SELECT 1 FROM pg_attribute a WHERE "
                           "a.attrelid = c.oid AND a.attname = 'empresa' AND NOT a.attisdropped) ORDER BY 1"));
        const QStringList summaries
            = testsupport::QueryRows(s_db->connection(), QStringLiteral("SELECT lower(Name) FROM _SummaryTables"));
        QStringList emptied;
        m_tables.clear();
        for (const QString &table : all) {
            // The installation's own tables stay out of every operation.
            if (table.startsWith(u'_') || table == QLatin1String("usuariosgruposempresa"))
                continue;
            emptied << table;
            if (!summaries.contains(table))
                m_tables << table;
        }
        s_db->exec(QStringLiteral("TRUNCATE ") + emptied.join(QStringLiteral(", "))
            + QStringLiteral("; DELETE FROM Empresa WHERE ID > 1; INSERT INTO Empresa (ID, Nombre, NIF, Parametros) "
                             "VALUES (2, 'Origen', 'B11111111', 'A=1'), (3, 'Destino', 'B22222222', 'A=2')"));
        insertOneRowPerTable();
    }

    QString scalar(const QString &sql)
    {
        const QStringList rows = testsupport::QueryRows(s_db->connection(), sql);
        return rows.isEmpty() ? QString() : rows.first();
    }
    int rowsOf(const QString &table, int company)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Empresa = %2").arg(table).arg(company)).toInt();
    }
    QList<ColumnInfo> columnsOf(const QString &table)
    {
        QList<ColumnInfo> columns;
        for (const QString &row : testsupport::QueryRows(s_db->connection(),
                 QStringLiteral("SELECT column_name, data_type, is_nullable = 'NO' AND column_default IS NULL AND "
                                "is_identity = 'NO' FROM information_schema.columns WHERE table_schema = 'public' "
                                "AND table_name = '%1' ORDER BY ordinal_position")
                     .arg(table))) {
            const QStringList cells = row.split(u'|');
            columns.append({cells.at(0), cells.at(1), cells.at(2) == QLatin1String("true")});
        }
        return columns;
    }
    // One row of the source company in every table: its required columns
    // take one value a type, so that the lines find their headers and the
    // foreign keys their rows. A table whose parent is not there yet is
    // tried again after the others.
    void insertOneRowPerTable()
    {
        QStringList pending = m_tables;
        QStringList refusals;
        while (!pending.isEmpty()) {
            QStringList left;
            refusals.clear();
            for (const QString &table : std::as_const(pending)) {
                QStringList names {QStringLiteral("empresa")};
                QStringList values {QString::number(kSource)};
                for (const ColumnInfo &column : columnsOf(table)) {
                    if (!column.required || column.name == QLatin1String("empresa"))
                        continue;
                    names << column.name;
                    if (column.type.contains(QLatin1String("char")) || column.type == QLatin1String("text"))
                        values << QStringLiteral("'1'");
                    else if (column.type.startsWith(QLatin1String("timestamp")))
                        values << QStringLiteral("'2024-01-01'");
                    else if (column.type == QLatin1String("bytea"))
                        values << QStringLiteral("'\\x01'");
                    else
                        values << QStringLiteral("1");
                }
                QSqlQuery q(s_db->connection());
                // The lines' triggers may have made the row already.
                if (!q.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                                .arg(table, names.join(u','), values.join(u',')))) {
                    left << table;
                    refusals << table + QStringLiteral(": ") + q.lastError().databaseText();
                }
            }
            ASSERT_LT(left.size(), pending.size()) << refusals.join(u'\n').toStdString();
            pending = left;
        }
        for (const QString &table : std::as_const(m_tables))
            ASSERT_GE(rowsOf(table, kSource), 1) << table.toStdString();
    }
    // Keyed for the whole database (no `Empresa` in the primary key): its
    // numbers would clash in another company.
    bool keyedForTheDatabase(const QString &table)
    {
        return scalar(
                   QStringLiteral("SELECT count(*) FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                  "AND a.attnum = ANY(i.indkey) WHERE i.indisprimary AND i.indrelid = '%1'::regclass "
                                  "AND a.attname = 'empresa'")
                       .arg(table))
            == QLatin1String("0");
    }
    // The bills, remittances and banks, and the ledger's tables.
    static bool accounting(const QString &table)
    {
        static const QStringList named = {QStringLiteral("bancos"), QStringLiteral("efectos"),
            QStringLiteral("remesascobros"), QStringLiteral("remesaspagos"), QStringLiteral("bancosmovimientos"),
            QStringLiteral("bancosmovimientosconciliacion")};
        return table.startsWith(QLatin1String("ldg")) || named.contains(table);
    }
    // The tables of `tables` for which `holds` is false, for the message.
    static QStringList failing(const QStringList &tables, const std::function<bool(const QString &)> &holds)
    {
        QStringList out;
        for (const QString &table : tables) {
            if (!holds(table))
                out << table;
        }
        return out;
    }
    TCompanyRunReport report()
    {
        TCompanyRunReport r;
        r.warn = [this](const QString &text) { m_warnings << text; };
        return r;
    }

    QStringList m_tables; // lower case, summaries and installation tables left out
    QStringList m_warnings;
    QTemporaryDir m_dir;
};

TEST_F(CompanyTablesTest, WholeCompanyExportAndImportCarryEveryTable)
{
    // A stock journal line of 5 units: its movement and the stock figures
    // the movements' triggers keep.
    s_db->exec(QStringLiteral("UPDATE DiarioMovProductosLin SET Producto = '1', Almacen = '1', Unidades = 5, Precio "
                              "= 2, Importe = 10 WHERE Empresa = 2"));
    auto figures = [&](int company) {
        return scalar(QStringLiteral(
            "SELECT string_agg(Producto || '/' || Almacen || ': ' || StockActual || ' ' || "
            "CosteEntradasUnidades::numeric(19, 4) || ' ' || CosteMedio, '; ' ORDER BY Producto, Almacen) "
            "FROM ProductosStocks WHERE Empresa = %1")
                          .arg(company));
    };
    const QString exported = figures(kSource);
    ASSERT_TRUE(exported.contains(QLatin1String("1/1: "))) << exported.toStdString();
    TTALVOEmpresas().ExportCompany(kSource, m_dir.path(), report());
    TTALVOEmpresas().ImportCompany(3, m_dir.path(), report());
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join(u'\n').toStdString();
    // The stock movements come from the loaded lines' triggers, never from
    // the folder.
    EXPECT_EQ(failing(m_tables,
                  [&](const QString &table) {
                      return keyedForTheDatabase(table) || table == QLatin1String("movimientos")
                          || rowsOf(table, 3) == rowsOf(table, kSource);
                  }),
        QStringList());
    EXPECT_FALSE(QFile::exists(ExportFileOf(m_dir.path(), QStringLiteral("Movimientos"))));
    // The loaded line wrote its movement once, and the figures are those
    // exported, not the loaded ones with the movements added again.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Movimientos WHERE Empresa = 3 AND Unidades = 5")),
        QStringLiteral("1"));
    EXPECT_EQ(figures(3), exported);
    // The files are named as the program spells its tables.
    EXPECT_TRUE(QFile::exists(ExportFileOf(m_dir.path(), QStringLiteral("LDGCuentasPresupuesto"))));
}

TEST_F(CompanyTablesTest, DeletionEmptiesEveryTable)
{
    EXPECT_TRUE(TEmpresaBorrar().DeleteCompany(kSource, report()));
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join(u'\n').toStdString();
    EXPECT_EQ(failing(m_tables, [&](const QString &table) { return rowsOf(table, kSource) == 0; }), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Empresa WHERE ID = 2")), QStringLiteral("0"));
}

TEST_F(CompanyTablesTest, AccountingCopyFolderAndDeletionCarryEveryAccountingTable)
{
    TLDGEmpresas().CopyCompany(kSource, 4, QStringLiteral("Copia"), report());
    EXPECT_EQ(failing(m_tables,
                  [&](const QString &table) {
                      const bool copied = accounting(table) && !keyedForTheDatabase(table);
                      return rowsOf(table, 4) == (copied ? rowsOf(table, kSource) : 0);
                  }),
        QStringList());

    TLDGEmpresas().ExportCompany(kSource, m_dir.path(), report());
    TLDGEmpresas().ImportCompany(3, m_dir.path(), report());
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join(u'\n').toStdString();
    EXPECT_EQ(failing(m_tables,
                  [&](const QString &table) {
                      const bool copied = accounting(table) && !keyedForTheDatabase(table);
                      return rowsOf(table, 3) == (copied ? rowsOf(table, kSource) : 0);
                  }),
        QStringList());

    TLDGEmpresas().DeleteAccountingData(kSource, report());
    EXPECT_EQ(
        failing(m_tables, [&](const QString &table) { return (rowsOf(table, kSource) == 0) == accounting(table); }),
        QStringList());
}

// The documents and whatever carries their numbers (lines, VAT lines,
// packages, movements) go, and the fiscal years with them; the master data
// and the parameters stay.
TEST_F(CompanyTablesTest, ResetClearsEveryDocumentTableAndKeepsTheRest)
{
    auto document = [&](const QString &table) {
        return table == QLatin1String("ldgejercicios")
            || scalar(QStringLiteral("SELECT count(*) FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                     "AND a.attnum = ANY(i.indkey) WHERE i.indisprimary AND i.indrelid = "
                                     "'%1'::regclass AND a.attname LIKE '%numero'")
                          .arg(table))
            != QLatin1String("0");
    };
    auto reset = [&](int series) {
        QStringList errors;
        RunCompanyReset(*m_conn, CompanyResetStatements(*m_conn, kSource, series), {},
            [&errors](const QString &error) { errors << error; });
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    };
    // Every row is of series 1 (A): series B finds nothing to delete.
    reset(2);
    EXPECT_EQ(failing(m_tables, [&](const QString &table) { return rowsOf(table, kSource) == 1; }), QStringList());
    reset(0);
    EXPECT_EQ(failing(m_tables, [&](const QString &table) { return (rowsOf(table, kSource) == 0) == document(table); }),
        QStringList());
}

// A small catalogue: the order given first, the rest by name, and the keys
// over both.
TEST(CompanyTableOrder, GivenOrderThenNamesThenKeys)
{
    TCompanyCatalogue catalogue;
    for (const char *table : {"Cab", "Lin", "LinDetalle", "Zonas", "Almacenes", "A"})
        catalogue.AddTable(QString::fromLatin1(table), {QStringLiteral("Empresa")}, {QStringLiteral("Empresa")});
    catalogue.AddForeignKey({QStringLiteral("lin"), QStringLiteral("cab"), {}, {}});
    catalogue.AddForeignKey({QStringLiteral("LinDetalle"), QStringLiteral("Lin"), {}, {}});
    // A key to a table outside the catalogue orders nothing.
    catalogue.AddForeignKey({QStringLiteral("zonas"), QStringLiteral("fuera"), {}, {}});
    EXPECT_EQ(catalogue.ForeignKeys().size(), 2);
    const QStringList all = catalogue.Tables();
    struct Case {
        const char *name;
        QStringList given;
        TTableOrder order;
        QStringList expected;
    };
    const Case cases[] = {
        {"given, then by name; a child waits for its parent", {"LinDetalle", "Zonas", "NoExiste"},
            TTableOrder::ParentsFirst, {"Zonas", "A", "Almacenes", "Cab", "Lin", "LinDetalle"}},
        {"children first", {"Cab", "Zonas"}, TTableOrder::ChildrenFirst,
            {"Zonas", "A", "Almacenes", "LinDetalle", "Lin", "Cab"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(catalogue.Ordered(c.given, all, c.order), c.expected);
    }
    EXPECT_EQ(catalogue.Ordered({}, {QStringLiteral("lin"), QStringLiteral("fuera")}, TTableOrder::ParentsFirst),
        QStringList {QStringLiteral("Lin")});
    EXPECT_EQ(catalogue.Name(QStringLiteral("LINDETALLE")), QStringLiteral("LinDetalle"));

    // Tables in a cycle of keys come last, in the order given.
    catalogue.AddTable(QStringLiteral("B"), {QStringLiteral("Empresa")}, {QStringLiteral("Empresa")});
    catalogue.AddForeignKey({QStringLiteral("a"), QStringLiteral("b"), {}, {}});
    catalogue.AddForeignKey({QStringLiteral("b"), QStringLiteral("a"), {}, {}});
    EXPECT_EQ(catalogue.Ordered({QStringLiteral("B")},
                  {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Zonas")}, TTableOrder::ParentsFirst),
        (QStringList {QStringLiteral("Zonas"), QStringLiteral("B"), QStringLiteral("A")}));
}

} // namespace
