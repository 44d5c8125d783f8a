// The built-in rows of the reference tables against golden files, the
// withholding types of a company, and a fill that meets a row already there.
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

#include "framework/data/fwDB.h"
#include "masterdata/ReferenceRows.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Fills the reference tables from their built-in rows and compares the result with golden text
// files, one line per row and tabs between columns. The fill goes through a data component or a
// fill function on m_conn, while the check reads the table with plain SQL through s_db in the same
// tabbed form, so both sides compare as string lists. SetUp points the global SessionConnection at
// m_conn, which the fill without a connection needs. Tables are not emptied there: each test
// deletes the rows of the table it fills.
QStringList goldenLines(const QString &name)
{
    QFile f(qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/masterdata/golden/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    // Skipping empty parts drops the piece after the final newline. The split is at LF alone, so a
    // golden file saved with CR LF would keep a CR in its last column and match nothing.
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Works on its own copy. Sorting both sides here keeps the comparison free of the database's
// collation, which may order text differently from QString.
QStringList sorted(QStringList lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

class ReferenceRowsTest : public test::DataConnectionTest<ReferenceRowsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_reference_rows")); }
    void SetUp() override
    {
        test::DataConnectionTest<ReferenceRowsTest>::SetUp();
        SessionConnection = m_conn.get();
    }
    void TearDown() override
    {
        SessionConnection = nullptr;
        test::DataConnectionTest<ReferenceRowsTest>::TearDown();
    }
    // Every row of a statement, its columns joined by tabs.
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql, u'\t'); }
};

// One table of the loop below: its name, which also names the golden file, the columns in the
// order of that file, the factory of its component and the function that returns its built-in
// rows.
struct SharedTableCase {
    const char *table;
    const char *columns;
    TAuxComponentFactory factory;
    const TReferenceRows &(*rows)();
};

TEST_F(ReferenceRowsTest, SharedTablesGetTheirRowsVerbatim)
{
    const SharedTableCase cases[] = {
        {"Incoterms", "Codigo, DescripcionIngles, Descripcion", &CreateAuxiliary<TdcIncoterms>, &DefaultIncoterms},
        {"IntrastatModoTransporte", "Codigo, Descripcion", &CreateAuxiliary<TdcIntrastatModoTransporte>,
            &DefaultTransportModes},
        {"IntrastatNaturalezaTransaccion", "Codigo, Descripcion", &CreateAuxiliary<TdcIntrastatNaturalezaTransaccion>,
            &DefaultTransactionNatures},
        {"ClasificacionFitosanitarios", "Codigo, Descripcion", &CreateAuxiliary<TdcClasificacionFitosanitarios>,
            &DefaultPhytosanitaryClasses},
    };
    for (const SharedTableCase &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        const QStringList golden = goldenLines(table + QStringLiteral(".txt"));
        s_db->exec(QStringLiteral("DELETE FROM %1").arg(table));
        TfwDataComponent *dc = c.factory(m_owner.get(), m_conn.get(), SessionContext());
        AppendReferenceRows(*dc, c.rows());
        // The fill must leave the controls enabled, or whatever shows this dataset would stop
        // following it.
        EXPECT_FALSE(dc->DataSet()->ControlsDisabled());
        // The rows stored, and appended in the listed order.
        EXPECT_EQ(sorted(rows(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(c.columns), table))),
            sorted(golden));
        // The comparison above sorts both sides and so says nothing about order. Here the
        // dataset's own sequence is held against the first field of each golden line, unsorted.
        EXPECT_EQ(test::ColumnValues(dc->DataSet(), QStringLiteral("Codigo")), [&] {
            QStringList codes;
            for (const QString &line : golden)
                codes << line.section(u'\t', 0, 0);
            return codes;
        }());
        // A second company sees the same rows: these tables are shared.
        CurrentCompany = 2;
        EXPECT_TRUE(dc->SelectAll());
        EXPECT_EQ(dc->DataSet()->RecordCount(), golden.size());
        // CurrentCompany is global, so it goes back to 1 before the next table is filled.
        CurrentCompany = 1;
    }
}

TEST_F(ReferenceRowsTest, WithholdingTypesGoToTheGivenCompanyOnly)
{
    s_db->exec(QStringLiteral("DELETE FROM TiposIRPF"));
    // The session stays in company 1 while the rows are asked for company 2, so the check fails if
    // the fill takes the company from the session and not from its argument.
    CurrentCompany = 1;
    AddDefaultIRPFTypes(2, m_conn.get());
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Codigo, Descripcion, PorcIRPF::text, Grupo, CalculoIRPF, CtaVentas, CtaCompras"
                            " FROM TiposIRPF WHERE Empresa = 2 ORDER BY Codigo")),
        sorted(goldenLines(QStringLiteral("TiposIRPF.txt"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM TiposIRPF WHERE Empresa <> 2")), QStringList {"0"});
    // Without a connection the session's is used.
    AddDefaultIRPFTypes(3, nullptr);
    // The null connection falls back on SessionConnection, set in SetUp. Company 3 gets its four
    // rows although company 2 already has the same codes.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM TiposIRPF WHERE Empresa = 3")), QStringList {"4"});
}

TEST_F(ReferenceRowsTest, AFillThatMeetsAnExistingRowStopsAndKeepsTheRowsBefore)
{
    // CIP comes third in the built-in list, so the fill stores CFR and CIF and then meets this
    // row.
    s_db->exec(
        QStringLiteral("DELETE FROM Incoterms; INSERT INTO Incoterms (Codigo, Descripcion) VALUES ('CIP', 'x')"));
    auto *dc = create<TdcIncoterms>();
    try {
        AppendReferenceRows(*dc, DefaultIncoterms());
        ADD_FAILURE() << "the duplicate went unnoticed";
    } catch (const sql::SqlError &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
    }
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Codigo FROM Incoterms ORDER BY Codigo")), (QStringList {"CFR", "CIF", "CIP"}));
    EXPECT_FALSE(dc->DataSet()->ControlsDisabled());
    // The refused row must not stay pending: a component left in Insert could post it again later.
    EXPECT_NE(dc->State(), dataset::DataSetState::Insert);
}

TEST(EmptyTableQuestion, NamesTheTable)
{
    EXPECT_EQ(EmptyTableQuestion(QStringLiteral("Incoterms")),
        QStringLiteral("La tabla \"Incoterms\" esta vacia. ¿Desea cargarla con datos de ejemplo?"));
}

} // namespace
} // namespace talvo
