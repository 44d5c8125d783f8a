// Another company's sales delivery notes copied as purchase delivery notes on
// PostgreSQL: the header and line mapping, numbering from the chosen
// series' counter, products brought over, and one transaction for the run.
#include <gtest/gtest.h>

#include "conversions/CopiarAlbaran.h"
#include "framework/data/fwFields.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::purchases {
namespace {

// Company 2 sells to company 1: its notes V-1 (series 2, project OBRA-7,
// lines P001 and a text line) and V-2 (a line of P002, which company 1
// lacks, dated 2026-02-20). Company 1 buys from supplier 1 and has a series
// B purchase counter at B000041.
const char *const kCopyFixture
    = "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 0), (2, 'GENERAL', 21, 0);"
      "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central'), (2, 'Central',"
      " 'Central');"
      "INSERT INTO Productos (Empresa, Codigo, Nombre, GrupoContable, TipoIVA, DimVariantes) VALUES"
      " (1, 'P001', 'Tornillo', 'MERC', 'GENERAL', 0), (2, 'P001', 'Tornillo', 'MERC', 'GENERAL', 0),"
      " (2, 'P002', 'Tuerca', 'MERC', 'GENERAL', 0);"
      "INSERT INTO Proveedores (Empresa, Codigo, Nombre, RegimenIVA, Dto, Serie, GrupoContable, FormaPago,"
      " Comprador) VALUES (1, 1, 'Hermana SL', 0, 3, 1, 'PROV', 'TRANSF', 'ANA')";

// The companies and master data are loaded once for the suite, while SetUp() rewrites the sales
// notes, the counter and the few master rows it knows the tests change. copy() runs the process
// and leaves it in m_process, where the tests then read the outcome, next to m_status and
// m_created, which its callbacks fill.
class PurchaseSalesNoteCopyTest : public test::DataConnectionTest<PurchaseSalesNoteCopyTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("purchase_sales_note_copy"), QString::fromLatin1(kCopyFixture));
        test::writeCompany(*s_db, {.id = 1, .name = QStringLiteral("Compradora")});
        test::writeCompany(*s_db, {.id = 2, .name = QStringLiteral("Vendedora")});
    }

    // The failure test also calls this by hand between its cases, so it has to work on a database
    // that an earlier run has already changed.
    void SetUp() override
    {
        test::DataConnectionTest<PurchaseSalesNoteCopyTest>::SetUp();
        // The counters go too, so that numbering starts from the same point in each test. Only
        // series 2 gets a counter back below; a run into series 1 starts without one.
        s_db->clearTables({QStringLiteral("AlbaranesComprasLin"), QStringLiteral("AlbaranesComprasCab"),
            QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Contadores"),
            QStringLiteral("Movimientos"), QStringLiteral("ProductosStocks")});
        // The first two statements undo what a test may leave behind: a product P002 brought into
        // company 1, which would make the check that it gets copied meaningless, and a protected
        // period that would refuse the notes.
        s_db->exec(QStringLiteral(
            "DELETE FROM Productos WHERE Empresa = 1 AND Codigo = 'P002';"
            "UPDATE Empresa SET PeriodoProtegido = NULL;"
            "INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, FechaUltUsado, Incremento,"
            " Activo) VALUES (1, 5, 2, '2000-01-01', 'B000041', '2026-01-01', 1, 1);"
            "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Serie, Fecha, Estado, VenCliente, Almacen, Centro,"
            " GrupoContable, Vendedor, SuReferencia, Comentario, DtoCliente, FormaPago, Proyecto, Cotizacion,"
            " MonedaDecimales) VALUES"
            " (2, 'V-1', 2, '2026-03-05', 0, 1, 'Central', 'TIENDA', 'NAC', 'LUIS', 'PED-9', 'Urgente', 2,"
            " 'CONTADO', 'OBRA-7', 1, 2),"
            " (2, 'V-2', 1, '2026-02-20', 0, 1, 'Central', 'TIENDA', 'NAC', NULL, NULL, NULL, 0, 'CONTADO', NULL,"
            " 1, 2);"
            "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Descripcion, Almacen, Unidades,"
            " Cantidad, CantAFacturar, PrecioVenta, TipoIVA, IVA, RE, DtoLinea1, DtoCliente, GrupoContable,"
            " LibreTexto1) VALUES"
            " (2, 'V-1', 5, 'P001', 'Tornillo', 'Central', 4, 4, 4, 2.5, 'GENERAL', 21, 0, 10, 2, 'MERC', 'X'),"
            " (2, 'V-1', 8, NULL, 'Montaje', NULL, 1, 1, 1, 30, 'GENERAL', 21, 0, 0, 2, 'SERV', NULL),"
            " (2, 'V-2', 1, 'P002', 'Tuerca', 'Central', 10, 10, 10, 1, 'GENERAL', 21, 0, 0, 0, 'MERC', NULL)"));
        // The protected period was just changed with plain SQL, so the settings are read again
        // before a run relies on them.
        ReloadCompanySettings(m_conn.get());
    }

    // The run over `numbers` of company 2 into series `serie`; true when committed.
    bool copy(const QStringList &numbers, int serie = 2)
    {
        // The process is built on m_owner and not deleted here, because the tests read its
        // incidences after copy() has returned. A further call points m_process at a new one.
        m_process = new TpuCopiarAlbaran(m_owner.get());
        m_process->ShowIncidencesAtEnd = false;
        m_process->EmpresaOrigen = 2;
        m_process->Empresa = 1;
        m_process->SerieDestino = serie;
        m_process->ProveedorDestino = 1;
        // Each text replaces the one before, so after a failed run m_status holds the last step
        // that was announced.
        m_process->OnStatus = [this](const QString &text) { m_status = text; };
        qsizetype next = 0;
        // With two notes, the first two calls hand out V-1 and V-2 and the third finds next at 2
        // and sets done, leaving NumeroVenta alone. The callback refers to locals of copy(), so it
        // is good only for the Execute() below.
        m_process->OnNextItem = [&](TfwProcessUnit *, bool &done) {
            done = next >= numbers.size();
            if (!done)
                m_process->NumeroVenta = numbers.at(next++);
        };
        // The numbers pile up in the order of the run; copy() does not clear the list, so a test
        // that copies more than once sees them all.
        m_process->OnItemProcessed = [this](TfwProcessUnit *) { m_created << m_process->NumeroCompra; };
        return m_process->Execute(false);
    }

    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    QStringList incidences() const
    {
        QStringList out;
        for (int i = 0; i < m_process->Incidences()->Count(); ++i)
            out << m_process->Incidences()->Items(i)->Text;
        return out;
    }

    // Null until the first copy(), so incidences() may only be called after it.
    TpuCopiarAlbaran *m_process = nullptr;
    QString m_status;
    QStringList m_created;
};

TEST_F(PurchaseSalesNoteCopyTest, NotesAreCopiedWithTheMappingIntoTheChosenSeries)
{
    // The two sales notes are of series 2 and 1, yet both go into series 2, the one chosen for the
    // run. Its counter stands at B000041, hence the numbers 42 and 43.
    ASSERT_TRUE(copy({QStringLiteral("V-1"), QStringLiteral("V-2")})) << incidences().join(u'\n').toStdString();

    EXPECT_EQ(m_created, (QStringList {QStringLiteral("B000042"), QStringLiteral("B000043")}));
    // The sales values win over the supplier's group, buyer, discount and
    // payment; the supplier gives its name and invoicing party.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT Numero || '|' || Serie || '|' || to_char(Fecha, 'YYYY-MM-DD') || '|' || Centro || '|' ||"
                  " ComProveedor || '|' || ComNombre || '|' || GrupoContable || '|' || Almacen || '|' ||"
                  " COALESCE(Comprador, '') || '|' || COALESCE(NReferencia, '') || '|' || COALESCE(Comentario, '')"
                  " || '|' || DtoProveedor::numeric(9,2) || '|' || FormaPago || '|' || ProvAlbaran FROM"
                  " AlbaranesComprasCab WHERE Empresa = 1 ORDER BY Numero")),
        (QStringList {
            QStringLiteral("B000042|2|2026-03-05|TIENDA|1|Hermana SL|NAC|Central|LUIS|PED-9|Urgente|2.00|CONTADO|V-1"),
            QStringLiteral("B000043|2|2026-02-20|TIENDA|1|Hermana SL|NAC|Central||||0.00|CONTADO|V-2")}));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT Numero || '|' || Linea || '|' || COALESCE(Producto, '') || '|' || Descripcion || '|' ||"
                  " Cantidad::numeric(9,2) || '|' || PrecioCompra::numeric(9,2) || '|' || DtoLinea1::numeric(9,2) ||"
                  " '|' || DtoProveedor::numeric(9,2) || '|' || GrupoContable || '|' || COALESCE(Proyecto, '') || '|'"
                  " || COALESCE(LibreTexto1, '') || '|' || Importe::numeric(9,2) FROM AlbaranesComprasLin WHERE"
                  " Empresa = 1 ORDER BY Numero, Linea")),
        (QStringList {QStringLiteral("B000042|10000|P001|Tornillo|4.00|2.50|10.00|2.00|MERC|OBRA-7|X|8.82"),
            QStringLiteral("B000042|20000||Montaje|1.00|30.00|0.00|2.00|SERV|OBRA-7||29.40"),
            QStringLiteral("B000043|10000|P002|Tuerca|10.00|1.00|0.00|0.00|MERC|||10.00")}));
    // The product company 1 lacked was brought over; the counter moved on.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nombre FROM Productos WHERE Empresa = 1 AND Codigo = 'P002'")),
        QStringList {QStringLiteral("Tuerca")});
    // The counter keeps the last number given out, not the next one free.
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 5 AND Serie = 2")),
        QStringList {QStringLiteral("B000043")});
}

TEST_F(PurchaseSalesNoteCopyTest, TheSameSalesNoteCopiedTwiceGivesTwoNotes)
{
    // Copying does not mark or refuse a sales note already copied. Series 1 has no counter row,
    // and its numbers are expected to start at A000001.
    ASSERT_TRUE(copy({QStringLiteral("V-2"), QStringLiteral("V-2")}, 1));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || '|' || ProvAlbaran FROM AlbaranesComprasCab ORDER BY Numero")),
        (QStringList {QStringLiteral("A000001|V-2"), QStringLiteral("A000002|V-2")}));
}

// One failure rolls the whole run back; the status the incidences quote
// names the note and the step it failed at.
TEST_F(PurchaseSalesNoteCopyTest, AFailureRollsTheWholeRunBack)
{
    // In the first case V-1, dated 5 March, passes and V-2, dated 20 February, falls within the
    // period up to the 28th, so the run breaks off with a note already copied. In the second no
    // step of V-2 is announced, so the status is still that of V-1's last line, whose product is
    // empty; that is why the text ends in a bare dash. In the third V-1 itself fails.
    const struct {
        const char *what;
        const char *setUp;
        const char *status;
    } cases[] = {
        {"date in the protected period", "UPDATE Empresa SET PeriodoProtegido = '2026-02-28' WHERE ID = 1",
            "Creando Documento: V-2"},
        {"sales note missing", "DELETE FROM AlbaranesVentasCab WHERE Numero = 'V-2'",
            "Copiado Linea con Producto: V-1 - "},
        {"no supplier", "DELETE FROM Proveedores WHERE Codigo = 1", "Creando Documento: V-1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Brings back what the case before took away, such as the deleted V-2. The supplier is not
        // among the rows it restores, so the case that deletes it has to stay last.
        SetUp();
        s_db->exec(QString::fromLatin1(c.setUp));
        // The case's SQL may have set the protected period, which the run would otherwise not see.
        ReloadCompanySettings(m_conn.get());
        // Without this, the text left by the case before could pass for this one's.
        m_status.clear();
        EXPECT_FALSE(copy({QStringLiteral("V-1"), QStringLiteral("V-2")}));
        // The three counts are added up, so 0 means no headers, no lines and no stock movements of
        // the delivery notes, also where V-1 had gone through before the failure.
        EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT count(*) FROM AlbaranesComprasCab) + (SELECT count(*) FROM"
                                      " AlbaranesComprasLin) + (SELECT count(*) FROM Movimientos WHERE Origen = 4)")),
            QStringList {QStringLiteral("0")})
            << incidences().join(u'\n').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Productos WHERE Empresa = 1 AND Codigo = 'P002'")),
            QStringList {QStringLiteral("0")});
        EXPECT_GE(m_process->Incidences()->ErrorCount(), 1);
        EXPECT_EQ(m_status, QString::fromLatin1(c.status));
    }
    // SetUp() does not write suppliers, and the suite shares one database, so the supplier deleted
    // by the last case is put back for whichever test runs next. The checks in the loop are
    // EXPECTs, which do not leave the test early, so a failed one still gets here.
    s_db->exec(QStringLiteral("INSERT INTO Proveedores (Empresa, Codigo, Nombre, RegimenIVA, Dto, Serie,"
                              " GrupoContable, FormaPago, Comprador) VALUES (1, 1, 'Hermana SL', 0, 3, 1, 'PROV',"
                              " 'TRANSF', 'ANA')"));
}

} // namespace
} // namespace talvo::purchases
