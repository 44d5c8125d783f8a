// A company created as the program registers the master data's steps holds
// its base rows and withholding types, table by table as the golden files
// list them, and nothing of another company; the statements keep their order.
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "masterdata/CompanyBaseRows.h"
#include "shell/core/CompanyCreation.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Reads a golden file and sorts its lines with the same std::sort that rows() applies, so neither
// the file's order nor the database's collation affects the comparison. ASSERT macros need a void
// function, hence EXPECT here: a missing file yields an empty list, and the caller stops on that.
QStringList newCompanyGolden(const QString &name)
{
    QFile f(qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/masterdata/golden/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    std::sort(lines.begin(), lines.end());
    return lines;
}

class NewCompanyTest : public test::DataConnectionTest<NewCompanyTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_new_company")); }
    // CompanyWindowSlots() gives access to state shared by the whole process. Its content is saved
    // and then emptied, so a test starts without steps registered earlier and has to register the
    // ones it needs.
    void SetUp() override
    {
        test::DataConnectionTest<NewCompanyTest>::SetUp();
        SessionConnection = m_conn.get();
        m_slots = CompanyWindowSlots();
        CompanyWindowSlots() = {};
    }
    // Undoes the set-up in reverse: the saved slots go back, the borrowed connection pointer is
    // cleared, and the base class comes last because it owns what that pointer refers to.
    void TearDown() override
    {
        CompanyWindowSlots() = m_slots;
        SessionConnection = nullptr;
        test::DataConnectionTest<NewCompanyTest>::TearDown();
    }
    // The rows of a statement, columns joined by tabs, NULL as <null>, sorted.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            out << cells.join(u'\t');
        }
        // Must stay the same ordering as in newCompanyGolden, since the two lists are compared
        // element by element.
        std::sort(out.begin(), out.end());
        return out;
    }

    // The slots as they were before the test, held here from SetUp until TearDown.
    TCompanyWindowSlots m_slots;
};

TEST_F(NewCompanyTest, EachTableHoldsItsRowsForTheNewCompanyOnly)
{
    // Registered twice, as a second start-up in one process would: no step runs twice.
    RegisterMasterDataCompanyData();
    RegisterMasterDataCompanyData();
    // Each entry names a table, the columns to read and the golden file to compare with. The
    // column order must match the cells of the golden lines. The ::text casts let the server write
    // the decimals, so their digits do not depend on how the driver converts numerics.
    const struct {
        const char *table;
        const char *columns;
        const char *golden;
    } cases[] = {
        {"Almacenes", "Codigo, Descripcion", "company/Almacenes.txt"},
        {"Tarifas", "Codigo, Descripcion", "company/Tarifas.txt"},
        {"Centros", "Codigo, Descripcion, Almacen, Serie", "company/Centros.txt"},
        {"PedidosPeriocidad", "Codigo, Descripcion", "company/PedidosPeriocidad.txt"},
        {"TiposIVA", "Nombre, IVA::text, RE::text, CtaSoportado, CtaRepercutido", "company/TiposIVA.txt"},
        {"GruposContablesNegocio", "Codigo, Descripcion", "company/GruposContablesNegocio.txt"},
        {"GruposContablesProductos", "Codigo, Descripcion", "company/GruposContablesProductos.txt"},
        {"GruposContablesCtas",
            "GrupoContableNegocio, GrupoContableProducto, CtaVentas, CtaCompras, CtaExistencias, CtaCostes",
            "company/GruposContablesCtas.txt"},
        {"TiposEfecto", "Codigo, Descripcion, TipoeFactura", "company/TiposEfecto.txt"},
        {"FormasPago",
            "Codigo, Descripcion, NumeroPlazos, PrimerPlazo, RestoPlazos, TipoEfecto, Financiacion::text, "
            "ImporteMinimo::text, SiMinimoCambiarPor, Contrapartida, GeneraEfecto, DescuentaAbonos, PorcIRPF::text, "
            "CalculoIRPF",
            "company/FormasPago.txt"},
        {"TiposIRPF", "Codigo, Descripcion, PorcIRPF::text, Grupo, CalculoIRPF, CtaVentas, CtaCompras",
            "TiposIRPF.txt"},
    };
    // The tables are cleared for every company, not just for 2 and 3, because the last check of
    // the loop below counts rows of any other company.
    for (const auto &c : cases)
        s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
    // Company 1 exists before the steps run, which makes it the one that could wrongly receive
    // rows.
    s_db->exec(QStringLiteral("DELETE FROM Empresa; INSERT INTO Empresa (ID, Nombre) VALUES (1, 'UNO')"));
    // Two companies are created one after the other, so a step that ignores the company code would
    // show as a key clash or as rows in the wrong company. A step run twice because of the double
    // registration would show the same way.
    CreateCompany(*m_conn, {.code = 2, .name = QStringLiteral("DOS"), .parameters = DefaultCompanyParameters()}, 2031);
    CreateCompany(*m_conn, {.code = 3, .name = QStringLiteral("TRES"), .parameters = DefaultCompanyParameters()}, 2031);

    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        const QString columns = QString::fromLatin1(c.columns);
        const QStringList golden = newCompanyGolden(QString::fromLatin1(c.golden));
        // Without this stop a missing golden file would compare as an empty list and match a table
        // that got no rows.
        ASSERT_FALSE(golden.isEmpty());
        for (int company : {2, 3}) {
            const QStringList stored
                = rows(QStringLiteral("SELECT %1 FROM %2 WHERE Empresa = %3").arg(columns, table).arg(company));
            // The sizes are compared first because a differing count is easier to read in the
            // output than two long lists.
            EXPECT_EQ(stored.size(), golden.size()) << "company " << company;
            EXPECT_EQ(stored, golden) << "company " << company;
        }
        // The company that was there gets nothing.
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM %1 WHERE Empresa NOT IN (2, 3)").arg(table)),
            QStringList {QStringLiteral("0")});
    }
}

TEST_F(NewCompanyTest, AFailingRowLeavesNoHalfCompany)
{
    RegisterMasterDataCompanyData();
    // Another user's payment method under the same key: the last base rows fail.
    s_db->exec(QStringLiteral("DELETE FROM Empresa; DELETE FROM Almacenes; DELETE FROM FormasPago;"
                              "DELETE FROM TiposIRPF;"
                              "INSERT INTO FormasPago (Empresa, Codigo) VALUES (5, 'Trans1x30')"));
    // Trans1x30 is the key in the last base statement (see InTheirOrder below), so the company and
    // the earlier base rows have already been written when the clash comes. That makes this the
    // hardest case to undo.
    EXPECT_ANY_THROW(CreateCompany(*m_conn, {.code = 5, .name = QStringLiteral("CINCO")}, 2031));
    // After the error the connection must be out of its transaction, or the next work on it would
    // continue inside the failed one.
    EXPECT_FALSE(m_conn->InTransaction());
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Empresa")), QStringList {QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Almacenes")), QStringList {QStringLiteral("0")});
    // The row that was there before the attempt survives, and the payment methods inserted during
    // the attempt, such as Contado, are gone.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM FormasPago")), QStringList {QStringLiteral("Trans1x30")});
    // The withholding types belong to the same unit of work as the company, so none may remain
    // either.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM TiposIRPF")), QStringList {QStringLiteral("0")});
}

// Looks at the statement list itself and needs no database. The order is part of the contract:
// AFailingRowLeavesNoHalfCompany depends on Trans1x30 being last.
TEST(CompanyBaseRowStatements, InTheirOrder)
{
    const QStringList &rows = CompanyBaseRowStatements();
    ASSERT_EQ(rows.size(), 29);
    // The company appears as the marker :@Empresa and not as a number, which lets one list serve
    // whichever company is being created.
    EXPECT_EQ(rows.first(),
        QStringLiteral("INSERT INTO ALMACENES (Empresa, Codigo, Descripcion) VALUES (:@Empresa, "
                       "'Central', 'Almacen Central')"));
    // Positions count from 0, so this is the sixteenth statement. The effect types come before the
    // payment methods, one of which names the type 'Transfer'.
    EXPECT_TRUE(rows.at(15).contains(QStringLiteral("TiposEfecto"))) << rows.at(15).toStdString();
    EXPECT_TRUE(
        rows.at(18).contains(QStringLiteral("'Contado', 'Contado', 1, 0, 0, NULL, 0, 0, NULL, NULL, 0, 0, 0, 0")));
    // Comparing the tail of the statement fixes the values and their order: 'Transfer' stands
    // where the Contado row has NULL, and 30 where that row has 0.
    EXPECT_TRUE(rows.last().endsWith(
        QStringLiteral("'Trans1x30', 'Transferencia a 30 Dias', 1, 30, 0, 'Transfer', 0, 0, NULL, NULL, 1, 0, 0, 0)")));
}

} // namespace
} // namespace talvo
