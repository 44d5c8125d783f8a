// A purchase delivery note turned into a sales delivery note, a stock
// transfer and an entries journal of another company, on PostgreSQL: the
// documents' fields and line numbers, the note's link, and all or nothing
// when a step part-way fails.
#include <gtest/gtest.h>

#include "conversions/PurchaseNoteConversions.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "sales/SalesEditor.h"
#include "shell/core/CompanyParameters.h"
#include "tests/purchases/PurchaseNoteSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/StockMirror.h"

namespace talvo::purchases {
namespace {

using notetest::NoteEnvironment;

// Later than the 2026-04-02 written on the notes, so a document dated 2026-04-10 took its date
// from the parameters. It also falls before the 2026-04-30 used as the protected period further
// down.
const QDate kDay(2026, 4, 10);

// Companies 1 "Compras Uno" and 2 "Hermana"; warehouses Central and Norte in
// 1, Central in 2; P001 "Tornillo" (sold at 7) in both, P002 "Tuerca" only in
// 1; customer 1 and the blocked customer 2 in company 1.
const char *const kMasters
    = "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2), (2, 'GENERAL', 21, 5.2);"
      "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central'), (1, 'Norte', 'Norte'),"
      " (2, 'Central', 'Central');"
      "INSERT INTO Productos (Empresa, Codigo, Nombre, GrupoContable, TipoIVA, TVTarifaVenta, UnidadMedidaBase,"
      " LibreClave1, DimVariantes) VALUES (1, 'P001', 'Tornillo', 'MERC', 'GENERAL', 7, 'UD', 'CLAVE', 0),"
      " (1, 'P002', 'Tuerca', 'MERC', 'GENERAL', 1, NULL, NULL, 0),"
      " (2, 'P001', 'Tornillo', 'MERC', 'GENERAL', 7, NULL, NULL, 0)";

// A note of company 1: line 10000 of P001 named otherwise, 5 units at 2;
// line 20000 of `second` (empty: a text line "Portes" of 1 at 3).
void writeNote(test::TestDatabase &db, const QString &numero, const QString &second = QString())
{
    // The header is deleted first so that the same number can be written again, as the failure
    // test does for A000009 in each case. One arg() call fills every '%1'. The lines are stored as
    // 10 and 25, so the 10000 and 20000 expected in the new documents show numbering by position:
    // scaling 25 would give 25000.
    db.exec(QStringLiteral(
        "DELETE FROM AlbaranesComprasCab WHERE Numero = '%1';"
        "INSERT INTO AlbaranesComprasCab (Empresa, Numero, Serie, Fecha, Estado, ComProveedor,"
        " FrarProveedor, FormaPago, Almacen, Centro, GrupoContable, Moneda, Cotizacion, MonedaDecimales) VALUES (1,"
        " '%1', 1,"
        " '2026-04-02', 1, 1, 1, 'CONTADO', 'Central', 'CENTRAL', 'NAC', 'EUR', 1, 2);"
        "INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, Producto, Descripcion, Almacen,"
        " Unidades, Cantidad, CantAFacturar, CantPorEnvase, Envases, PrecioCompra, Importe,"
        " PrecioNetoDL, GrupoContable, NumeroSerie) VALUES (1, '%1', 10, 'P001', 'Otro nombre',"
        " 'Central', 5, 5, 5, 1, 5, 2, 10, 2, 'MERC', 'L1')")
                .arg(numero));
    const bool text = second.isEmpty();
    // The quotes travel with the value because NULL has to reach SQL unquoted. A text line has no
    // product and the description 'Portes'; a product line has the code and a NULL description.
    // The code isn't checked here, so 'NOPE' is stored and left for the conversion to meet.
    db.exec(QStringLiteral("INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, Producto, Descripcion, Almacen,"
                           " Unidades, Cantidad, CantAFacturar, PrecioCompra, Importe, PrecioNetoDL, GrupoContable)"
                           " VALUES (1, '%1', 25, %2, %3, 'Central', 1, 1, 1, 3, 3, 3, 'SERV')")
                .arg(numero, text ? QStringLiteral("NULL") : QStringLiteral("'") + second + QStringLiteral("'"),
                    text ? QStringLiteral("'Portes'") : QStringLiteral("NULL")));
}

// Fixture for all the conversions: rows are seeded and checked with plain SQL through s_db, while
// the functions under test receive m_conn.
class PurchaseNoteConversionsTest : public test::DataConnectionTest<PurchaseNoteConversionsTest> {
protected:
    // Runs once for the suite. The companies, customers, products and warehouses written here
    // outlive every test, since SetUp doesn't clear their tables; a test that changes one of them
    // has to be undone there.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("purchase_note_conversions"), QString::fromLatin1(kMasters));
        // The name is part of an expected result: the entries journal gets the reason "Compra de
        // Compras Uno".
        test::writeCompany(*s_db, {.id = 1, .name = QStringLiteral("Compras Uno")});
        test::writeCompany(*s_db, {.id = 2, .name = QStringLiteral("Hermana")});
        test::writeCustomer(*s_db, {.code = 1, .name = QStringLiteral("Cliente Uno")});
        // The failure test looks for this name in the error message, so the two texts must stay
        // the same.
        test::writeCustomer(*s_db, {.code = 2, .name = QStringLiteral("Cliente Bloqueado"), .blocked = true});
    }

    void SetUp() override
    {
        // gtest calls just this override, so the base's own set-up has to be called by hand,
        // before m_conn is used below.
        test::DataConnectionTest<PurchaseNoteConversionsTest>::SetUp();
        // Emptying Contadores makes numbering start again, which is why two tests can both expect
        // 1000001 whatever order they run in. With Movimientos emptied too, the failure test can
        // count on starting from zero movements.
        s_db->clearTables({QStringLiteral("AlbaranesComprasCab"), QStringLiteral("AlbaranesVentasLin"),
            QStringLiteral("AlbaranesVentasCab"), QStringLiteral("TraspasosProductosLin"),
            QStringLiteral("TraspasosProductosCab"), QStringLiteral("DiarioMovProductosLin"),
            QStringLiteral("DiarioMovProductosCab"), QStringLiteral("Contadores"), QStringLiteral("Movimientos"),
            QStringLiteral("ProductosStocks")});
        // The failure test protects a period in this table, which isn't cleared above. The update
        // comes before the reload so that the settings are read again with the period already
        // lifted.
        s_db->exec(QStringLiteral("UPDATE Empresa SET PeriodoProtegido = NULL"));
        ReloadCompanySettings(m_conn.get());
        writeNote(*s_db, QStringLiteral("A000001"));
    }

    static sales::TSalesDocumentEnvironment salesEnvironment()
    {
        sales::TSalesDocumentEnvironment env;
        env.Company = 1;
        env.CentroUsuario = QStringLiteral("CENTRAL");
        env.Settings.Decimales = 2;
        env.Settings.TipoIVA = QStringLiteral("GENERAL");
        env.Settings.GrupoContableNego = QStringLiteral("NAC");
        env.Settings.GrupoContableProd = QStringLiteral("MERC");
        env.Settings.AlmacenCentral = QStringLiteral("Central");
        return env;
    }

    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Reads the note's link as company|document type|number|state. COALESCE is needed because ||
    // with a NULL makes the whole string NULL in PostgreSQL. An unlinked note in state 1 therefore
    // reads "|||1", and a note that doesn't exist gives an empty string through value(0).
    QString link(const QString &numero)
    {
        return rows(QStringLiteral("SELECT COALESCE(DestinoEmpresa::text, '') || '|' || COALESCE(DestinoTipoDoc::text,"
                                   " '') || '|' || COALESCE(DestinoNumDoc, '') || '|' || Estado FROM"
                                   " AlbaranesComprasCab WHERE Numero = '%1'")
                        .arg(numero))
            .value(0);
    }
    // Movements of anything but the purchase notes themselves.
    int otherMovements()
    {
        // Origin 4 is the purchase note, the same code the new documents carry in OrigenTipoDoc.
        // The conversions write under 5 for the sales note, 2 for the transfer and 0 for the
        // journal, so all three are counted.
        return rows(QStringLiteral("SELECT count(*) FROM Movimientos WHERE Origen <> 4")).value(0).toInt();
    }
};

// The note says 'Otro nombre' at 2 and the product master says 'Tornillo' at 7, so name and price
// can't be mistaken for values copied from the note.
TEST_F(PurchaseNoteConversionsTest, SalesNoteTakesTheCustomersPricesAndTheProductsName)
{
    // Norte differs from the note's Central on purpose of the check: the header must show the
    // warehouse asked for, while the lines are expected to stay in Central.
    const QString numero = CreateSalesNoteFromPurchaseNote(m_conn.get(), QStringLiteral("A000001"),
        {.Cliente = 1, .Fecha = kDay, .Serie = 1, .Almacen = QStringLiteral("Norte")}, salesEnvironment());

    // A single-element list also checks that just one header was written. The note's number is
    // expected in LibreTexto2, and the date is the one passed in.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || '|' || VenCliente || '|' || Almacen || '|' || Centro || '|' ||"
                                  " GrupoContable || '|' || LibreClave2 || '|' || LibreTexto2 || '|' ||"
                                  " to_char(Fecha, 'YYYY-MM-DD') FROM AlbaranesVentasCab")),
        QStringList {numero + QStringLiteral("|1|Norte|CENTRAL|NAC|#AC#|A000001|2026-04-10")});
    // The product line is priced by the customer's tariff and named by the
    // product; the text line keeps its text and its purchase price.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea || '|' || COALESCE(Producto, '') || '|' || Descripcion || '|' ||"
                                  " Almacen || '|' || Cantidad::numeric(19,2) || '|' || PrecioVenta::numeric(19,2) ||"
                                  " '|' || GrupoContable FROM AlbaranesVentasLin ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P001|Tornillo|Central|5.00|7.00|MERC"),
            QStringLiteral("20000||Portes|Central|1.00|3.00|SERV")}));
    // The note stays in state 1 after the conversion; the link alone records where it went.
    EXPECT_EQ(link(QStringLiteral("A000001")), QStringLiteral("1|5|") + numero + QStringLiteral("|1"));
    EXPECT_EQ(test::StockMirrorDifferences(s_db->connection(), QStringLiteral("5"), test::DeliveryNoteMovementMirror()),
        QStringList());
}

TEST_F(PurchaseNoteConversionsTest, TransferMovesTheGoodsAtTheirNetPurchasePrice)
{
    // No environment for sales is needed here: a transfer has no customer or tariff, and the goods
    // keep their cost.
    const int numero = CreateTransferFromPurchaseNote(m_conn.get(), QStringLiteral("A000001"),
        {.Fecha = kDay, .Serie = 1, .AlmacenDestino = QStringLiteral("Norte")}, NoteEnvironment());

    EXPECT_EQ(numero, 1000001);
    // The note appears twice, as the text A000001 in DocumentoExterno and in numeric form as
    // 1000001 in OrigenNumDoc. The latter equals the transfer's own number here by coincidence,
    // both being the first of series 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || '|' || Serie || '|' || AlmacenOrigen || '|' || AlmacenDestino ||"
                                  " '|' || Centro || '|' || DocumentoExterno || '|' || OrigenEmpresa || '|' ||"
                                  " OrigenTipoDoc || '|' || OrigenNumDoc FROM TraspasosProductosCab")),
        QStringList {QStringLiteral("1000001|1|Central|Norte|CENTRAL|A000001|1|4|1000001")});
    // Name, unit and LibreClave1 come from the product master, not from the note. Amounts are
    // units by price: 5 x 2 = 10 and 1 x 3 = 3.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea || '|' || COALESCE(Producto, '') || '|' || Descripcion || '|' ||"
                                  " COALESCE(UnidadMedida, '') || '|' || COALESCE(LibreClave1, '') || '|' ||"
                                  " AlmacenOrigen || '>' || AlmacenDestino || '|' || Unidades::numeric(19,2) || '|' ||"
                                  " Precio::numeric(19,2) || '|' || Importe::numeric(19,2) FROM TraspasosProductosLin"
                                  " ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P001|Tornillo|UD|CLAVE|Central>Norte|5.00|2.00|10.00"),
            QStringLiteral("20000||Portes|||Central>Norte|1.00|3.00|3.00")}));
    EXPECT_EQ(link(QStringLiteral("A000001")), QStringLiteral("1|2|1000001|1"));
    // The product line leaves Central and enters Norte; the text line moves nothing.
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo || '|' || Almacen || '|' || Unidades::numeric(19,2) FROM Movimientos"
                                  " WHERE Origen = 2 ORDER BY Tipo")),
        (QStringList {QStringLiteral("0|Norte|5.00"), QStringLiteral("1|Central|5.00")}));
}

// Unlike the other two conversions, this one takes no date or series from the caller, so the
// journal is expected to carry the note's own date, 2026-04-02.
TEST_F(PurchaseNoteConversionsTest, EntryInAnotherCompanyCarriesTheCostAndLinksTheNote)
{
    const TPurchaseNoteEntry entry
        = ExportPurchaseNoteToCompany(m_conn.get(), QStringLiteral("A000001"), 2, NoteEnvironment());

    EXPECT_EQ(entry.Empresa, 2);
    EXPECT_EQ(entry.Numero, 1000001);
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa || '|' || CodDiario || '|' || Numero || '|' || Serie || '|' ||"
                                  " to_char(Fecha, 'YYYY-MM-DD') || '|' || Centro || '|' || DocumentoExterno || '|' ||"
                                  " Motivo || '|' || OrigenEmpresa || '|' || OrigenTipoDoc || '|' || OrigenNumDoc"
                                  " FROM DiarioMovProductosCab")),
        QStringList {QStringLiteral("2|0|1000001|1|2026-04-02|CENTRAL|A000001|Compra de Compras Uno|1|4|1000001")});
    // The description stays 'Otro nombre' although company 2 has P001 as 'Tornillo', and the
    // serial number L1 is kept. Both lines carry the note's number in LibreTexto1.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa || '|' || Linea || '|' || Tipo || '|' || COALESCE(Producto, '') ||"
                                  " '|' || Descripcion || '|' || Almacen || '|' || Unidades::numeric(19,2) || '|' ||"
                                  " COALESCE(NumeroSerie, '') || '|' || Precio::numeric(19,2) || '|' ||"
                                  " Importe::numeric(19,2) || '|' || LibreTexto1 FROM DiarioMovProductosLin ORDER BY"
                                  " Linea")),
        (QStringList {QStringLiteral("2|10000|0|P001|Otro nombre|Central|5.00|L1|2.00|10.00|A000001"),
            QStringLiteral("2|20000|0||Portes|Central|1.00||3.00|3.00|A000001")}));
    EXPECT_EQ(link(QStringLiteral("A000001")), QStringLiteral("2|0|1000001|1"));
    // One row is expected for two journal lines: the text line moves no stock, and nothing is
    // moved in company 1 under this origin.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa || '|' || Almacen || '|' || Unidades::numeric(19,2) FROM Movimientos"
                                  " WHERE Origen = 0")),
        QStringList {QStringLiteral("2|Central|5.00")});
}

TEST_F(PurchaseNoteConversionsTest, EntryInTheOpenCompanySkipsTheChecksAndANoteWithoutLinesWritesNothing)
{
    // P002 exists in company 1 but not in company 2, so this note can be exported to its own
    // company, while the failure test expects the same kind of note to be refused by company 2.
    writeNote(*s_db, QStringLiteral("A000002"), QStringLiteral("P002"));
    const TPurchaseNoteEntry own
        = ExportPurchaseNoteToCompany(m_conn.get(), QStringLiteral("A000002"), 1, NoteEnvironment());
    EXPECT_EQ(own.Empresa, 1);
    EXPECT_EQ(
        link(QStringLiteral("A000002")), QStringLiteral("1|0|") + QString::number(own.Numero) + QStringLiteral("|1"));

    // The header stays, so the export finds a note that exists but has nothing to carry over.
    s_db->exec(QStringLiteral("DELETE FROM AlbaranesComprasLin WHERE Numero = 'A000001'"));
    const TPurchaseNoteEntry none
        = ExportPurchaseNoteToCompany(m_conn.get(), QStringLiteral("A000001"), 2, NoteEnvironment());
    // Number 0 is how the caller learns that nothing was written; no exception is thrown.
    EXPECT_EQ(none.Numero, 0);
    EXPECT_EQ(link(QStringLiteral("A000001")), QStringLiteral("|||1"));
    // Filtered by company because the first half of this test left a journal header in company 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM DiarioMovProductosCab WHERE Empresa = 2")),
        QStringList {QStringLiteral("0")});
}

// A failure part-way leaves no row of the new document, no movement and the
// note unlinked.
TEST_F(PurchaseNoteConversionsTest, AFailurePartWayLeavesNothingWritten)
{
    // One failing conversion: how to prepare the note and the period, what to call, and a fragment
    // the error message must contain.
    struct Case {
        const char *what;
        const char *secondProduct; // of the note's second line
        bool protectedPeriod;
        std::function<void(TfwConnection *)> convert;
        const char *message;
    };
    const QString numero = QStringLiteral("A000009");
    // The note's first line is valid in every case. The bad product, where there is one, sits on
    // the second line, so the good line before it must not survive either.
    const QList<Case> cases {
        {"sales, unknown product", "NOPE", false,
            [&](TfwConnection *c) {
                CreateSalesNoteFromPurchaseNote(c, numero,
                    {.Cliente = 1, .Fecha = kDay, .Serie = 1, .Almacen = QStringLiteral("Central")},
                    salesEnvironment());
            },
            "NOPE"},
        {"sales, blocked customer", "P002", false,
            [&](TfwConnection *c) {
                // P002 is a valid product of company 1, which leaves the blocked customer as the
                // reason for the failure.
                CreateSalesNoteFromPurchaseNote(c, numero,
                    {.Cliente = 2, .Fecha = kDay, .Serie = 1, .Almacen = QStringLiteral("Central")},
                    salesEnvironment());
            },
            "Cliente Bloqueado"},
        {"transfer, unknown product", "NOPE", false,
            [&](TfwConnection *c) {
                CreateTransferFromPurchaseNote(c, numero,
                    {.Fecha = kDay, .Serie = 1, .AlmacenDestino = QStringLiteral("Norte")}, NoteEnvironment());
            },
            "NOPE"},
        {"transfer, protected period", "P002", true,
            [&](TfwConnection *c) {
                // The transfer's date, 2026-04-10, lies inside the period protected up to
                // 2026-04-30.
                CreateTransferFromPurchaseNote(c, numero,
                    {.Fecha = kDay, .Serie = 1, .AlmacenDestino = QStringLiteral("Norte")}, NoteEnvironment());
            },
            ""},
        {"entry, product missing in the destination", "P002", false,
            [&](TfwConnection *c) { ExportPurchaseNoteToCompany(c, numero, 2, NoteEnvironment()); },
            "No Exiete el Producto: P002 en la empresa 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeNote(*s_db, numero, QString::fromLatin1(c.secondProduct));
        // Both branches write, so the protection set for one case doesn't leak into the next; the
        // entry case runs right after the protected one.
        s_db->exec(c.protectedPeriod ? QStringLiteral("UPDATE Empresa SET PeriodoProtegido = '2026-04-30'")
                                     : QStringLiteral("UPDATE Empresa SET PeriodoProtegido = NULL"));
        ReloadCompanySettings(m_conn.get());
        const int before = otherMovements();
        // ADD_FAILURE doesn't stop the test, so the checks below still show what a conversion that
        // went through has written. An exception of another type isn't caught here and fails the
        // whole test.
        try {
            c.convert(m_conn.get());
            ADD_FAILURE() << "the conversion went through";
        } catch (const MessageError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
        // The six counts are added up; as none can be negative, a sum of 0 means that all six
        // tables are empty, headers and lines alike.
        EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT count(*) FROM AlbaranesVentasCab) + (SELECT count(*) FROM"
                                      " AlbaranesVentasLin) + (SELECT count(*) FROM TraspasosProductosCab) + (SELECT"
                                      " count(*) FROM TraspasosProductosLin) + (SELECT count(*) FROM"
                                      " DiarioMovProductosCab) + (SELECT count(*) FROM DiarioMovProductosLin)")),
            QStringList {QStringLiteral("0")});
        EXPECT_EQ(otherMovements(), before);
        EXPECT_EQ(before, 0);
        EXPECT_EQ(link(numero), QStringLiteral("|||1"));
        // Nothing of the failed run keeps the connection's transaction open.
        EXPECT_FALSE(m_conn->InTransaction());
    }
}

} // namespace
} // namespace talvo::purchases
