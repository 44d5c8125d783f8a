// The journal-entry export of sales invoices on PostgreSQL: the files equal
// those the invoice posting writes for the same invoices, the A3 file is
// emptied first, and a repeated export writes the entries again while the
// invoices stay posted.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "accounting/LedgerExport.h"
#include "framework/util/fwTxtFil.h"
#include "interchange/SalesInvoiceExports.h"
#include "platform/core/MessageError.h"
#include "sales/kvAsientoVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::interchange {
namespace {

using kvAsientoVentas::TModoExportacion;
using kvAsientoVentas::TpuAsiento;

const TfwContext kExportCompany {.Company = 1};

// A file that cannot be opened gives the text "<missing>" instead of an empty array, so a file
// that was never written is told apart from one written empty.
QByteArray exportBytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The database is opened once for the suite and shared, so the rows are rebuilt before a test: a
// chart of accounts, fiscal year 2024, one customer and two invoices not yet posted.
class SalesInvoiceExportsTest : public test::LedgerTest<SalesInvoiceExportsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("edi_invoice_exports")); }

    void SetUp() override
    {
        test::LedgerTest<SalesInvoiceExportsTest>::SetUp();
        // Rows outlive a test, and the first test also calls SetUp from its own loop. Line and
        // detail tables are emptied before their header tables, the order a foreign key between
        // them would need.
        s_db->exec(QStringLiteral(
            "DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGCuentas; "
            "DELETE FROM LDGEjercicios; DELETE FROM Clientes; DELETE FROM TiposIVA; DELETE FROM GruposContablesCtas; "
            "DELETE FROM FormasPago; DELETE FROM FacturasVentasIVA; DELETE FROM FacturasVentasAlba; "
            "DELETE FROM FacturasVentas; DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab"));
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        // The entry counter is back at 0 whenever the data is rebuilt, so an earlier pass does not
        // shift the entry numbers.
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 0});
        test::writeCustomer(
            *s_db, {.name = QStringLiteral("Cliente de Pruebas"), .account = QStringLiteral("43000001")});
        s_db->exec(QStringLiteral(
            "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE, CtaRepercutido, CtaRepercutidoRE) VALUES "
            "(1, 'GENERAL', 21, 5.2, '47700001', '47700002'); "
            "INSERT INTO GruposContablesCtas (Empresa, GrupoContableNegocio, GrupoContableProducto, CtaVentas, "
            "CtaExistencias, CtaCostes) VALUES (1, 'NAC', 'MERC', '70000001', '30000001', '60000001'); "
            "INSERT INTO FormasPago (Empresa, Codigo, Descripcion, NumeroPlazos, Contrapartida) VALUES "
            "(1, 'CONTADO', 'Contado', 0, '57000001')"));
        // One invoice starts in state 1 and the other in state 2; the export has to take both to
        // 3, the posted state.
        for (const auto &[numero, estado] : {std::pair {"A000001", 1}, std::pair {"A000002", 2}}) {
            test::FxPostingInvoice invoice;
            invoice.numero = QString::fromLatin1(numero);
            invoice.estado = estado;
            invoice.notes = {{.numero = QStringLiteral("AL-") + invoice.numero}};
            test::writePostingInvoice(*s_db, invoice);
        }
    }
    void TearDown() override
    {
        // The confirm function is static and outlives the test; an empty one removes the constant
        // yes set by the export test.
        TfwCustomTextFile::SetConfirmFunction({});
        ClearCompanySettings();
        test::LedgerTest<SalesInvoiceExportsTest>::TearDown();
    }

    // Ordered by number, so the first value belongs to A000001 and the second to A000002.
    static QStringList states()
    {
        return testsupport::QueryRows(
            s_db->connection(), QStringLiteral("SELECT Estado FROM FacturasVentas ORDER BY Numero"));
    }

    const QStringList m_invoices {QStringLiteral("A000001"), QStringLiteral("A000002")};
};

// Each format writes the file the posting writes for the same invoices and
// leaves them posted; a repeated export writes the same entries again and
// leaves them posted, while the ledger still refuses them.
TEST_F(SalesInvoiceExportsTest, ExportsEqualThePostingsFilesAndRepeat)
{
    for (const int formato : {0, 1}) {
        SCOPED_TRACE(formato);
        // The previous pass leaves both invoices in state 3, where an export without the repeat
        // switch would refuse them, so the data is rebuilt for each format.
        SetUp();
        // The file name is fixed by the format, so the three runs need folders of their own to be
        // compared.
        QTemporaryDir exported;
        QTemporaryDir expected;
        QTemporaryDir repeated;
        // An A3 file left there by an earlier export is emptied first.
        TfwCustomTextFile::SetConfirmFunction([](const QString &) { return true; });
        QFile stale(QDir(exported.path()).filePath(QStringLiteral("SUENLACE.DAT")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("registro anterior\r\n");
        stale.close();

        // Company 7 and ten-digit accounts have to match EmpresaA3 and DigitosA3 of the direct
        // posting below for the two files to be comparable.
        TEntryExportOptions options {.Formato = formato,
            .EmpresaDestino = QStringLiteral("7"),
            .LongCuentaDestino = 10,
            .CarpetaDestino = exported.path()};
        QStringList status;
        TpuAsiento posting(nullptr, *m_conn, kExportCompany);
        const QString file
            = ExportInvoiceEntries(posting, options, m_invoices, [&status](const QString &text) { status << text; });
        EXPECT_EQ(status, (QStringList {QStringLiteral("Factura: A000001"), QStringLiteral("Factura: A000002")}));
        EXPECT_EQ(
            QFileInfo(file).fileName(), formato == 1 ? QStringLiteral("SUENLACE.DAT") : QStringLiteral("Asientos.txt"));
        EXPECT_EQ(states(), (QStringList {QStringLiteral("3"), QStringLiteral("3")}));

        // The same invoices posted straight to a file of that format.
        s_db->exec(QStringLiteral("UPDATE FacturasVentas SET Estado = 1"));
        // Setting the state back to 1 lets PostInvoice take the invoices again; in state 3 it
        // would raise the already-posted message.
        TpuAsiento direct(nullptr, *m_conn, kExportCompany);
        direct.ModoExportacion = formato == 1 ? TModoExportacion::FicheroA3 : TModoExportacion::FicheroLDG;
        direct.CarpetaExportacion = expected.path();
        direct.EmpresaA3 = options.EmpresaDestino;
        direct.DigitosA3 = options.LongCuentaDestino;
        for (const QString &numero : m_invoices)
            direct.PostInvoice(numero);
        const QByteArray bytes = exportBytesOf(file);
        EXPECT_FALSE(bytes.contains("registro anterior"));
        EXPECT_EQ(bytes, exportBytesOf(direct.FicheroExportacion));

        // The state is not reset this time: the repeat switch alone must let the posted invoices
        // through, with identical bytes.
        options.RepetirAsiento = true;
        options.CarpetaDestino = repeated.path();
        TpuAsiento again(nullptr, *m_conn, kExportCompany);
        EXPECT_EQ(exportBytesOf(ExportInvoiceEntries(again, options, m_invoices)), bytes);
        EXPECT_EQ(states(), (QStringList {QStringLiteral("3"), QStringLiteral("3")}));

        // ModoExportacion is left at its default here, so the entry is meant for the ledger; the
        // repeat switch does not lift the refusal there.
        TpuAsiento ledger(nullptr, *m_conn, kExportCompany);
        ledger.RepetirAsiento = true;
        EXPECT_EQ(test::RaisedText([&ledger] { ledger.PostInvoice(QStringLiteral("A000001")); }),
            QStringLiteral("A000001 Esta factura ya esta asentada"));
    }
}

// Without the repeat switch a posted invoice stops the export, and the
// invoices before it stay exported.
TEST_F(SalesInvoiceExportsTest, PostedInvoiceStopsAnExportWithoutRepeat)
{
    // A000001 keeps state 1 from SetUp, so the refusal comes at the second invoice, after the
    // first has been written.
    s_db->exec(QStringLiteral("UPDATE FacturasVentas SET Estado = 3 WHERE Numero = 'A000002'"));
    QTemporaryDir folder;
    TpuAsiento posting(nullptr, *m_conn, kExportCompany);
    // Formato and RepetirAsiento keep their defaults: the Asientos.txt file, and no repeat.
    const TEntryExportOptions options {.CarpetaDestino = folder.path()};
    EXPECT_EQ(test::RaisedText([&] { ExportInvoiceEntries(posting, options, m_invoices); }),
        QStringLiteral("A000002 Esta factura ya esta asentada"));
    // The first 3 comes from the export, the second from the update above; the error does not roll
    // A000001 back.
    EXPECT_EQ(states(), (QStringList {QStringLiteral("3"), QStringLiteral("3")}));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("Asientos.txt"))));
}

} // namespace
} // namespace talvo::interchange
