// The Factura-e export on PostgreSQL: the files of a fixture set byte for
// byte against their golden files (also under a comma-decimal locale), each
// valid against the Facturae 3.2.1 schema; signed files that verify against
// the test certificate; and the refusals, each with its text and no export
// date left behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatSettings.h"
#include "sales/kvFacturaE.h"
#include "sales/kvVE415.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/PasswordScrambler.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo {
namespace {

using sales::TkvVE415_E;
using test::RaisedText;

// The fixture rows written by SQL carry Empresa 1 and the queries filter on it, so the exporter
// has to run in this context to see the data.
const TfwContext kCompany1 {.Company = 1};
const QString kCompanyName = QStringLiteral("Empresa de Pruebas S.L.");
// As the file names carry it: without its final point.
const QString kFileCompany = QStringLiteral("Empresa de Pruebas S.L");
// The ñ makes the password non-ASCII on purpose of coverage: the signed export succeeds only if
// the letter survives scrambling, storage in the company parameters and opening of the
// certificate.
const QString kPassword = QStringLiteral("clave de pruebas ñ");

// Golden files and schemas are read from the source tree, whose root comes from the environment.
// With the variable unset the result starts at "/", and the golden file check then stops on an
// empty read.
QString sourcePath(const QString &relative)
{
    return qEnvironmentVariable("TALVO_SOURCE_DIR") + u'/' + relative;
}

// A file that cannot be opened gives an empty array, the same as an empty file. A caller that
// compares two reads must first check that one of them is not empty, or two missing files would
// count as equal.
QByteArray readBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// xmllint against a schema; the tool's complaints in `output`.
bool schemaValid(const QString &schema, const QString &file, QString *output)
{
    QProcess p;
    // The option --nonet keeps xmllint from fetching imported schemas over the network, so every
    // import has to resolve from local files or a local catalogue.
    p.start(QStringLiteral("xmllint"),
        {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), schema, file});
    // The wait is needed before the output and the exit code are read, and it ends after two
    // minutes at the latest. Validity then takes both a normal exit and code 0, so a crash of the
    // tool does not pass as valid.
    p.waitForFinished(120000);
    *output = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The company, the customer, the master rows the fixture invoices name and
// three invoices:
// - F-001: a legal entity with the four centres, a 100-character address,
//   a contract reference, a discounted line, a credit line (-2 x 10), a text
//   line, financing of +2 % and two bills, by direct debit ("02") and by
//   transfer ("04");
// - F-002: a natural person with a withholding of 15 %, financing of -2 %
//   and one bill of no bill type;
// - F-003: an invoice with outlays.
class FacturaeExportTest : public test::LedgerTest<FacturaeExportTest> {
protected:
    // The database is opened once for the whole suite, so rows outlive a single test. That is why
    // writeFixture starts by deleting instead of assuming empty tables.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sa_facturae")); }

    void SetUp() override
    {
        test::LedgerTest<FacturaeExportTest>::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no export runs against
        // a folder that could not be created.
        ASSERT_TRUE(m_folder.isValid());
        writeFixture();
    }

    void writeFixture()
    {
        // Clearing first makes the method repeatable: SetUp calls it for each test, and the
        // refusal test calls it again before each case. Without it a case would inherit the extra
        // VAT rows, bills or blanked accounts of the one before.
        s_db->exec(QStringLiteral(
            "DELETE FROM Efectos; DELETE FROM Clientes; DELETE FROM FormasPago; DELETE FROM TiposEfecto; "
            "DELETE FROM CentrosAdministrativos; DELETE FROM FacturasVentasIVA; DELETE FROM FacturasVentasAlba; "
            "DELETE FROM FacturasVentas; DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab"));
        writeCompanyWith({});
        test::writeCustomer(*s_db, {});
        // TipoeFactura decides how a bill is paid: 2 is the direct debit, 4 the transfer, and
        // PAGARE keeps 0 so that a refusal can be provoked with it. Only TRANSF30 has an account,
        // the one a transfer needs. Centre L02 lacks a name and a country, so the golden file also
        // covers those nulls.
        s_db->exec(QStringLiteral(
            "INSERT INTO TiposEfecto (Empresa, Codigo, Descripcion, TipoeFactura) VALUES "
            "(1, 'RECIBO', 'Recibo domiciliado', 2), (1, 'TRANSF', 'Transferencia', 4), (1, 'PAGARE', 'Pagaré', 0); "
            "INSERT INTO FormasPago (Empresa, Codigo, Descripcion, Cuenta) VALUES "
            "(1, 'TRANSF30', 'Transferencia 30 días', 'ES9121000418450200051332'), "
            "(1, 'RECIBO', 'Recibo', NULL); "
            "INSERT INTO CentrosAdministrativos (Codigo, Nombre, Direccion, Poblacion, CPostal, Estado, Pais) VALUES "
            "('L01', 'Oficina Contable Municipal', 'Plaza del Ayuntamiento 1', 'Valencia', '46002', 'Valencia', "
            "'ESP'), ('L02', NULL, 'Calle de la Paz 2', 'Valencia', '46003', 'Valencia', NULL), "
            "('L03', 'Unidad Tramitadora de Compras y Contratación Pública', 'Calle Colón 3', 'Valencia', '46004', "
            "'Valencia', 'ESP'), ('L04', 'Órgano Proponente', 'Avenida del Puerto 4', 'Valencia', '46023', "
            "'Valencia', 'ESP')"));
        writeInvoiceOne();
        writeInvoiceTwo();
        writeInvoiceThree();
    }

public:
    // The company with its parameters; `extra` lines replace those of the
    // same name.
    void writeCompanyWith(const QStringList &extra)
    {
        // This method is public because the refusal cases call it from lambdas through a
        // FacturaeExportTest reference. Code inside a TEST_F belongs to a derived class, and C++
        // does not let that class reach protected members through a reference to the base.
        QStringList parameters = {QStringLiteral("TipoFiscal=2"), QStringLiteral("NombreFiscal="),
            QStringLiteral("DomicilioFiscal=Calle Mayor 1"), QStringLiteral("CPostal=46001"),
            QStringLiteral("Poblacion=Valencia"), QStringLiteral("Estado=Valencia"),
            QStringLiteral("Web=https://www.pruebas.es")};
        for (const QString &line : extra) {
            // The name keeps its "=" so that only the whole parameter name matches: "Estado="
            // removes "Estado=Valencia" but would leave a parameter that merely begins with
            // Estado. Cutting at the first "=" leaves later ones in the value alone, as a
            // scrambled password may contain them.
            const QString name = line.section(u'=', 0, 0) + u'=';
            parameters.erase(std::remove_if(parameters.begin(), parameters.end(),
                                 [&name](const QString &p) { return p.startsWith(name); }),
                parameters.end());
            // The new line goes in after the old one is removed, so each name stays unique. If
            // `extra` holds a name twice, the later line wins.
            parameters << line;
        }
        test::writeCompany(*s_db, {.name = kCompanyName, .nif = QStringLiteral("B12345674"), .parameters = parameters});
    }

protected:
    void writeNote(const QString &numero, const QDate &fecha, const QList<test::FxSalesLine> &lines)
    {
        // The notes of the three invoices come through here and share one state; only number, date
        // and lines differ.
        test::writeSalesDocument(*s_db, {.numero = numero, .fecha = fecha, .estado = 2}, lines);
    }

    void writeInvoiceOne()
    {
        // The amount is the net after two discounts that are applied in turn: 20 x 10 = 200, less
        // 10 % is 180, less 5 % is 171. With 21 % VAT that gives 206.91. The percentages
        // themselves are set further down, once the line exists.
        test::FxSalesLine screws {.linea = 10000,
            .producto = QStringLiteral("P001"),
            .unidades = QStringLiteral("20"),
            .precio = QStringLiteral("10"),
            .importe = QStringLiteral("171"),
            .importeConIVA = QStringLiteral("206.91")};
        // A negative quantity with a positive price gives the negative amount: -2 x 10 = -20, or
        // -24.20 with VAT. Together with the 171 of the first line this makes the invoice's net of
        // 151.
        test::FxSalesLine credit {.linea = 20000,
            .producto = QStringLiteral("P002"),
            .unidades = QStringLiteral("-2"),
            .precio = QStringLiteral("10"),
            .importe = QStringLiteral("-20"),
            .importeConIVA = QStringLiteral("-24.2")};
        // A text line has neither product nor VAT type and zero in its figures, so it adds nothing
        // to the totals. Its description is its only content.
        test::FxSalesLine text {.linea = 30000,
            .producto = QString(),
            .unidades = QStringLiteral("0"),
            .precio = QStringLiteral("0"),
            .tipoIVA = QString(),
            .iva = QStringLiteral("0"),
            .importe = QStringLiteral("0"),
            .importeConIVA = QStringLiteral("0")};
        writeNote(QStringLiteral("AL-001"), QDate(2024, 3, 8), {screws, credit, text});
        const auto note = test::FxSalesKind::DeliveryNote;
        test::setSalesDocumentColumns(*s_db, note, QStringLiteral("AL-001"), 0,
            {{QStringLiteral("SuReferencia"), QStringLiteral("EXPEDIENTE-2024/000123-LOTE-7")}});
        // The ampersand and the angle brackets are markup in XML and have to be escaped to keep
        // the file well formed. The trailing blanks are deliberate too, since the golden file
        // fixes byte for byte what becomes of them.
        test::setSalesDocumentColumns(*s_db, note, QStringLiteral("AL-001"), 10000,
            {{QStringLiteral("Descripcion"), QStringLiteral("Tornillos & tuercas <M8>   ")},
                {QStringLiteral("UnidadMedida"), QStringLiteral("kg")}, {QStringLiteral("DtoLinea2"), 10},
                {QStringLiteral("DtoCliente"), 5}});
        // The two product lines use different units, "kg" and "UD", and the second invoice adds
        // "HORAS", so the golden files cover several unit texts.
        test::setSalesDocumentColumns(*s_db, note, QStringLiteral("AL-001"), 20000,
            {{QStringLiteral("Descripcion"), QStringLiteral("Devolución de arandelas")},
                {QStringLiteral("UnidadMedida"), QStringLiteral("UD")}});
        // An invalid QVariant stores NULL. The line was written with zeros, and this turns the
        // quantity to invoice and the VAT rate into nulls, which the export has to accept on a
        // text line.
        test::setSalesDocumentColumns(*s_db, note, QStringLiteral("AL-001"), 30000,
            {{QStringLiteral("Descripcion"), QStringLiteral("Según el pedido del 1 de marzo")},
                {QStringLiteral("CantAFacturar"), QVariant()}, {QStringLiteral("IVA"), QVariant()}});

        // The row has to exist before its columns can be set below. A positive financing amount is
        // subtracted: 2 % of 151 is 3.02, which leaves a base of 147.98; 21 % of that is 31.0758,
        // rounded to 31.08, and the sum is 179.06.
        test::writeSalesInvoice(*s_db,
            {.numero = QStringLiteral("F-001"),
                .fecha = QDate(2024, 3, 10),
                .importeNeto = QStringLiteral("151"),
                .importeIVA = QStringLiteral("31.08"),
                .importeFinan = QStringLiteral("3.02")});
        // 60 + 1 + 39 characters.
        const QString direc1 = QStringLiteral("Avenida de las Cortes Valencianas número 123, bloque B, esc.");
        const QString direc2 = QStringLiteral("piso 5, puerta 6, junto al anexo nº 7 A");
        // The blanks around the NIF and after the postal code are intended, as is the ampersand in
        // the fiscal name. The four eFacturaCA columns name four different centres, so a mix-up of
        // their roles would show in the golden file.
        test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-001"),
            {{QStringLiteral("Nombre"), QStringLiteral("Ayuntamiento de Pruebas")},
                {QStringLiteral("NombreFiscal"), QStringLiteral("Ayuntamiento de Pruebas & Servicios")},
                {QStringLiteral("TipoFiscal"), 2}, {QStringLiteral("TipoResidenciaFiscal"), 0},
                {QStringLiteral("NIF"), QStringLiteral(" P4600000A ")}, {QStringLiteral("Direc1"), direc1},
                {QStringLiteral("Direc2"), direc2}, {QStringLiteral("CPostal"), QStringLiteral("46002 ")},
                {QStringLiteral("Poblacion"), QStringLiteral("Valencia")},
                {QStringLiteral("ClienteEstado"), QStringLiteral("Valencia")},
                {QStringLiteral("FormaPago"), QStringLiteral("TRANSF30")}, {QStringLiteral("PorcFinan"), 2},
                {QStringLiteral("eFacturaCAFiscal"), QStringLiteral("L01")},
                {QStringLiteral("eFacturaCAReceptor"), QStringLiteral("L02")},
                {QStringLiteral("eFacturaCAPagador"), QStringLiteral("L03")},
                {QStringLiteral("eFacturaCAComprador"), QStringLiteral("L04")}});
        // The base is the net after financing, 151 - 3.02 = 147.98, not the sum of the lines.
        test::writeSalesInvoiceVat(*s_db, QStringLiteral("F-001"),
            {.base = QStringLiteral("147.98"), .porcIVA = QStringLiteral("21"), .cuotaIVA = QStringLiteral("31.08")});
        // The link gives the invoice its lines: they were written on the delivery note, and the
        // invoice itself has only totals.
        test::linkSalesInvoiceNote(*s_db, QStringLiteral("F-001"), QStringLiteral("AL-001"));
        // The transfer bill's own account is not the one written.
        test::writeBill(*s_db,
            {.number = 1,
                .invoice = QStringLiteral("F-001"),
                .amount = QStringLiteral("89.53"),
                .dueDate = QDate(2024, 5, 10),
                .billType = QStringLiteral("TRANSF"),
                .ccc = QStringLiteral("ES0000000000000000000000")});
        // This bill has the higher number but the earlier due date, so the order by number differs
        // from the order by date and the golden file fixes which one is used. The two halves of
        // 89.53 add up to the total of 179.06.
        test::writeBill(*s_db,
            {.number = 2,
                .invoice = QStringLiteral("F-001"),
                .amount = QStringLiteral("89.53"),
                .dueDate = QDate(2024, 4, 10),
                .billType = QStringLiteral("RECIBO"),
                .ccc = QStringLiteral("ES7620770024003102575766")});
    }

    void writeInvoiceTwo()
    {
        // One line without discount keeps the sums plain, so that this invoice is about the
        // withholding and the negative financing: 1 x 500 = 500, and 605 with VAT.
        writeNote(QStringLiteral("AL-002"), QDate(2024, 3, 9),
            {{.linea = 10000,
                .producto = QStringLiteral("S001"),
                .unidades = QStringLiteral("1"),
                .precio = QStringLiteral("500"),
                .importe = QStringLiteral("500"),
                .importeConIVA = QStringLiteral("605")}});
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL-002"), 10000,
            {{QStringLiteral("Descripcion"), QStringLiteral("Asesoría fiscal trimestral")},
                {QStringLiteral("UnidadMedida"), QStringLiteral("HORAS")}});
        // The negative financing amount is added to what is due. The parts are 500 net, plus 105
        // VAT, less 75 withheld (15 % of 500), plus 10 financing, which makes the 540 of its only
        // bill.
        test::writeSalesInvoice(*s_db,
            {.numero = QStringLiteral("F-002"),
                .fecha = QDate(2024, 3, 11),
                .importeNeto = QStringLiteral("500"),
                .importeIVA = QStringLiteral("105"),
                .importeIRPF = QStringLiteral("75"),
                .importeFinan = QStringLiteral("-10")});
        // TipoFiscal 1 is the natural person, whose name goes in three separate columns. The
        // export refuses such an invoice when the first surname is empty, as one of the refusal
        // cases shows.
        test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-002"),
            {{QStringLiteral("Nombre"), QStringLiteral("María García López")}, {QStringLiteral("TipoFiscal"), 1},
                {QStringLiteral("TipoResidenciaFiscal"), 1},
                {QStringLiteral("PersonaFisicaNombre"), QStringLiteral("María")},
                {QStringLiteral("PersonaFisicaApellido1"), QStringLiteral("García")},
                {QStringLiteral("PersonaFisicaApellido2"), QStringLiteral("López")},
                {QStringLiteral("NIF"), QStringLiteral("12345678Z")},
                {QStringLiteral("Direc1"), QStringLiteral("Calle Sol 5")},
                {QStringLiteral("CPostal"), QStringLiteral("46010")},
                {QStringLiteral("Poblacion"), QStringLiteral("Valencia")},
                {QStringLiteral("ClienteEstado"), QStringLiteral("Valencia")},
                {QStringLiteral("FormaPago"), QStringLiteral("RECIBO")}, {QStringLiteral("PorcFinan"), -2},
                {QStringLiteral("PorcIRPF"), 15}});
        // The financing of -2 % is a base of its own without VAT.
        test::writeSalesInvoiceVat(*s_db, QStringLiteral("F-002"),
            {.tipo = QStringLiteral(""),
                .base = QStringLiteral("10"),
                .porcIVA = QStringLiteral("0"),
                .cuotaIVA = QStringLiteral("0")});
        // The services keep their full base of 500 here, because the financing has its own row. In
        // the first invoice the financing lowers the base instead.
        test::writeSalesInvoiceVat(*s_db, QStringLiteral("F-002"),
            {.base = QStringLiteral("500"), .porcIVA = QStringLiteral("21"), .cuotaIVA = QStringLiteral("105")});
        test::linkSalesInvoiceNote(*s_db, QStringLiteral("F-002"), QStringLiteral("AL-002"));
        // No bill type: paid in cash ("01"), and the bill's account is not written.
        test::writeBill(*s_db,
            {.number = 3,
                .invoice = QStringLiteral("F-002"),
                .amount = QStringLiteral("540"),
                .dueDate = QDate(2024, 4, 11),
                .ccc = QStringLiteral("ES7620770024003102575766")});
    }

    void writeInvoiceThree()
    {
        writeNote(QStringLiteral("AL-003"), QDate(2024, 3, 12),
            {{.linea = 10000,
                .producto = QStringLiteral("P004"),
                .unidades = QStringLiteral("4"),
                .precio = QStringLiteral("25"),
                .importe = QStringLiteral("100"),
                .importeConIVA = QStringLiteral("121")}});
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL-003"), 10000,
            {{QStringLiteral("Descripcion"), QStringLiteral("Cajas de cartón")}});
        // The net of 100 and VAT of 21 make 121, and the outlays of 30 raise the amount to collect
        // to 151, which is the amount of the bill. The outlays carry no VAT.
        test::writeSalesInvoice(*s_db,
            {.numero = QStringLiteral("F-003"),
                .fecha = QDate(2024, 3, 12),
                .importeNeto = QStringLiteral("100"),
                .importeIVA = QStringLiteral("21"),
                .importeSuplidos = QStringLiteral("30")});
        // The second address line is filled although the first is short, and the postal town
        // differs from the other customers' Valencia. No fiscal name is given here, only the plain
        // one.
        test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-003"),
            {{QStringLiteral("Nombre"), QStringLiteral("Comercial Norte")}, {QStringLiteral("TipoFiscal"), 2},
                {QStringLiteral("NIF"), QStringLiteral("B98765432")},
                {QStringLiteral("Direc1"), QStringLiteral("Polígono Industrial Norte")},
                {QStringLiteral("Direc2"), QStringLiteral("Nave 12")},
                {QStringLiteral("CPostal"), QStringLiteral("46980")},
                {QStringLiteral("Poblacion"), QStringLiteral("Paterna")},
                {QStringLiteral("ClienteEstado"), QStringLiteral("Valencia")},
                {QStringLiteral("FormaPago"), QStringLiteral("RECIBO")}});
        test::writeSalesInvoiceVat(*s_db, QStringLiteral("F-003"), {});
        test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-003"), {{QStringLiteral("ImporteIVA"), 21}});
        test::linkSalesInvoiceNote(*s_db, QStringLiteral("F-003"), QStringLiteral("AL-003"));
        test::writeBill(*s_db,
            {.number = 4,
                .invoice = QStringLiteral("F-003"),
                .amount = QStringLiteral("151"),
                .dueDate = QDate(2024, 4, 12),
                .billType = QStringLiteral("RECIBO"),
                .ccc = QStringLiteral("ES7620770024003102575766")});
    }

    void TearDown() override
    {
        // The locale is global to the process, and the golden file test ends with the Spanish one
        // in force. Resetting it here rather than in the test also covers a test that an ASSERT
        // ends early.
        QLocale::setDefault(QLocale::c());
        // The company settings are cleared so that a following test, which may write other
        // parameters such as a certificate, does not work with those of this one.
        ClearCompanySettings();
        test::LedgerTest<FacturaeExportTest>::TearDown();
    }

    QString folder() const { return m_folder.path(); }
    QString pathOf(const QString &numero, const QString &extension = QStringLiteral(".xml")) const
    {
        // The expected name is built here on its own and not asked of the exporter, so a change in
        // the naming shows up as a missing file. For F-001 it is "Factura F-001 - Empresa de
        // Pruebas S.L.xml". Numbers with path characters are not converted.
        return m_folder.filePath(
            QStringLiteral("Factura ") + numero + QStringLiteral(" - ") + kFileCompany + extension);
    }
    // Hidden files are listed as well, so a leftover temporary file would fail the comparisons.
    // Sorting by name lets callers compare with a fixed list.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Runs the export of `invoices`; its refusal's text, empty on success.
    QString exportInvoices(const QStringList &invoices, bool sign = false)
    {
        // Each call makes a new exporter, so nothing carries over from one run to the next except
        // the database and the folder. Execute returning false without raising is also a failure,
        // since the empty text would otherwise look like success.
        return RaisedText([&] {
            TkvVE415_E exporter(*m_conn, kCompany1);
            exporter.Invoices = invoices;
            exporter.Folder = folder();
            exporter.SetSign(sign);
            EXPECT_TRUE(exporter.Execute());
        });
    }

    // "Numero|date or -" of every invoice.
    static QStringList exportDates()
    {
        // NULL becomes "-" so that an invoice never exported is visible in the list instead of
        // giving an empty field, and the ordering by number makes the rows comparable with a fixed
        // list.
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT Numero, coalesce(to_char(EDIFechaEnvio, 'YYYY-MM-DD'), '-') FROM FacturasVentas "
                           "WHERE Empresa = 1 ORDER BY Numero"));
    }
    static QStringList noExportDates()
    {
        return {QStringLiteral("F-001|-"), QStringLiteral("F-002|-"), QStringLiteral("F-003|-")};
    }

    // GoogleTest makes a new fixture object for each test, so each one gets its own empty folder,
    // which is removed with the object.
    QTemporaryDir m_folder;
};

// The order matters to the refusal case that breaks the third invoice: the first two have to come
// before it.
const QStringList kAllInvoices = {QStringLiteral("F-001"), QStringLiteral("F-002"), QStringLiteral("F-003")};

// The three files byte for byte as their golden files, the same under a
// comma-decimal locale, each valid against the schema; every invoice gets
// today's export date.
TEST_F(FacturaeExportTest, FilesMatchTheirGoldenFilesAndTheSchema)
{
    // The date goes only into the expected database rows. The files are compared with fixed bytes,
    // so nothing in an unsigned file may depend on the day of the export.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Both passes write to the same folder and the same invoices. The second one therefore also
    // shows that an invoice with an export date can be exported again and that its file is
    // replaced.
    for (const bool commaLocale : {false, true}) {
        SCOPED_TRACE(commaLocale ? "comma locale" : "point locale");
        if (commaLocale) {
            // There are two sources of a decimal comma, the default locale of Qt and the program's
            // own format settings. Both are switched, so a number formatted through either one
            // would differ from the golden file.
            QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
            setFormatSettings(FormatSettings::spanish());
        } else {
            QLocale::setDefault(QLocale::c());
        }
        ASSERT_EQ(exportInvoices(kAllInvoices), QString());
        for (const QString &numero : kAllInvoices) {
            SCOPED_TRACE(numero.toStdString());
            const QByteArray written = readBytes(pathOf(numero));
            const QByteArray golden = readBytes(
                sourcePath(QStringLiteral("tests/sales/golden/Factura ") + numero + QStringLiteral(".xml")));
            // An empty read means the golden file is missing or the source directory is not set.
            // Stopping here keeps two failed reads from comparing as equal.
            ASSERT_FALSE(golden.isEmpty());
            EXPECT_EQ(written, golden);
            QString output;
            EXPECT_TRUE(schemaValid(
                sourcePath(QStringLiteral("standards/facturae/Facturaev3_2_1.xsd")), pathOf(numero), &output))
                << output.toStdString();
        }
        EXPECT_EQ(exportDates(),
            QStringList({QStringLiteral("F-001|") + today, QStringLiteral("F-002|") + today,
                QStringLiteral("F-003|") + today}));
        // Three files after the second pass too: the repeated run has overwritten its files and
        // added none under other names.
        EXPECT_EQ(files().size(), 3);
    }
}

// The outlays stay out of InvoiceTotal and travel as
// TotalReimbursableExpenses; the amount to pay includes them, so every
// written total adds up.
TEST_F(FacturaeExportTest, OutlaysAreReimbursableExpensesOutsideTheInvoiceTotal)
{
    ASSERT_EQ(exportInvoices({QStringLiteral("F-003")}), QString());
    // The bytes are decoded as UTF-8, the encoding the files declare, before the text is searched.
    const QString text = QString::fromUtf8(readBytes(pathOf(QStringLiteral("F-003"))));
    // The parts are long runs of adjacent elements, so their order and the absence of anything
    // between them are checked along with the figures: 100 + 21 = 121 for the invoice total, and
    // 121 + 30 = 151 for the amount to pay and the instalment.
    for (const char *part : {"<TotalInvoicesAmount><TotalAmount>121.00</TotalAmount></TotalInvoicesAmount>",
             "<TotalOutstandingAmount><TotalAmount>121.00</TotalAmount></TotalOutstandingAmount>",
             "<TotalExecutableAmount><TotalAmount>151.00</TotalAmount></TotalExecutableAmount>",
             "<TotalGrossAmountBeforeTaxes>100.00</TotalGrossAmountBeforeTaxes><TotalTaxOutputs>21.00</TotalTaxOutputs>"
             "<TotalTaxesWithheld>0.00</TotalTaxesWithheld><InvoiceTotal>121.00</InvoiceTotal>"
             "<TotalOutstandingAmount>121.00</TotalOutstandingAmount><TotalExecutableAmount>151.00"
             "</TotalExecutableAmount><TotalReimbursableExpenses>30.00</TotalReimbursableExpenses></InvoiceTotals>",
             "<InstallmentAmount>151.00</InstallmentAmount>"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
}

// Signed: one ".xsig" per invoice that verifies against the test certificate
// and validates against Facturae and XAdES; the ".xml" is gone.
TEST_F(FacturaeExportTest, SignedFilesVerifyAndValidate)
{
    // The certificate gets a folder of its own, because the test compares the complete list of
    // files in the export folder.
    QTemporaryDir certificates;
    const QString pfx = testsupport::MakeTestCertificate(certificates, kPassword);
    ASSERT_FALSE(pfx.isEmpty());
    // The parameters have to be in place before the export. The password is stored scrambled under
    // the same key the program uses for certificates, not as plain text.
    writeCompanyWith({QStringLiteral("CertificadoDigital=") + pfx,
        QStringLiteral("CertificadoContrasenya=") + ScrambleText(kPassword, CertificatePasswordKey())});

    ASSERT_EQ(exportInvoices({QStringLiteral("F-001"), QStringLiteral("F-002")}, true), QString());
    EXPECT_EQ(files(),
        QStringList({QStringLiteral("Factura F-001 - ") + kFileCompany + QStringLiteral(".xsig"),
            QStringLiteral("Factura F-002 - ") + kFileCompany + QStringLiteral(".xsig")}));

    // The tool takes one schema per run, but a signed file mixes two vocabularies, so this small
    // schema imports both. It is created in the export folder only after the file list has been
    // checked, otherwise it would appear in that list.
    const QString wrapper = m_folder.filePath(QStringLiteral("wrapper.xsd.txt"));
    {
        // The inner block closes the file when it ends, which flushes the text to disk before
        // xmllint reads it. Without it the tool could find an empty or partial schema.
        QFile f(wrapper);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                               "targetNamespace=\"urn:talvo:test\"><xs:import "
                               "namespace=\"http://www.facturae.es/Facturae/2014/v3.2.1/Facturae\" "
                               "schemaLocation=\"%1Facturaev3_2_1.xsd\"/><xs:import "
                               "namespace=\"http://uri.etsi.org/01903/v1.3.2#\" schemaLocation=\"%1XAdES.xsd\"/>"
                               "</xs:schema>")
                    .arg(sourcePath(QStringLiteral("standards/facturae/")))
                    .toUtf8());
    }
    for (const QString &numero : {QStringLiteral("F-001"), QStringLiteral("F-002")}) {
        SCOPED_TRACE(numero.toStdString());
        const QString signedFile = pathOf(numero, QStringLiteral(".xsig"));
        // The start value is a failure, so the check below cannot pass unless the tool's exit code
        // has been stored.
        int code = -1;
        // Without a DTD the tool does not know which attributes are identifiers. The two --id-attr
        // options declare Id on SignedProperties and KeyInfo, so that the signature's references
        // to them by "#" can be resolved. The certificate written beside the key file serves as
        // the trusted root.
        const QString verify = testsupport::runTool(QStringLiteral("xmlsec1"),
            {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                certificates.filePath(QStringLiteral("cert.pem")), QStringLiteral("--id-attr:Id"),
                QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), QStringLiteral("--id-attr:Id"),
                QStringLiteral("http://www.w3.org/2000/09/xmldsig#:KeyInfo"), signedFile},
            &code);
        EXPECT_EQ(code, 0) << verify.toStdString();
        QString output;
        EXPECT_TRUE(schemaValid(wrapper, signedFile, &output)) << output.toStdString();
        // The signature also has to name the Facturae signature policy. Neither the verification
        // nor the schemas would insist on that particular document, hence the search for its name.
        EXPECT_TRUE(readBytes(signedFile).contains("politica_de_firma_formato_facturae_v3_1.pdf"));
    }
}

// A wrong password stops with the signer's text; the ".xml" of that invoice
// stays, and no export date is kept.
TEST_F(FacturaeExportTest, WrongCertificatePasswordKeepsTheXmlAndRaisesTheSignersText)
{
    QTemporaryDir certificates;
    const QString pfx = testsupport::MakeTestCertificate(certificates, kPassword);
    ASSERT_FALSE(pfx.isEmpty());
    // The certificate is valid and only the stored password is another one, so the failure comes
    // from opening the certificate and not from a missing file.
    writeCompanyWith({QStringLiteral("CertificadoDigital=") + pfx,
        QStringLiteral("CertificadoContrasenya=") + ScrambleText(QStringLiteral("otra"), CertificatePasswordKey())});

    // The message names the ".xml" path, which shows that the file is written first and signed
    // afterwards. That order is also why the file is still there when signing fails.
    EXPECT_EQ(exportInvoices({QStringLiteral("F-001")}, true),
        QStringLiteral("Digital Signer. Error al intentar firmar digitalmente el archivo: ")
            + pathOf(QStringLiteral("F-001")) + QStringLiteral("\r\n\r\nDetalles: Error Leyendo Certificado"));
    EXPECT_EQ(files(), QStringList {QStringLiteral("Factura F-001 - ") + kFileCompany + QStringLiteral(".xml")});
    EXPECT_EQ(exportDates(), noExportDates());
}

// Each refusal with its exact text; no file and no export date stay.
TEST_F(FacturaeExportTest, RefusalsWriteNothingAndKeepNoExportDate)
{
    // Each case changes a complete fixture in one respect and names the invoices to export, so the
    // expected message can only come from that change. Cases that need the company rewritten use
    // the fixture passed in; the others work on the static database.
    const struct {
        const char *name;
        std::function<void(FacturaeExportTest &)> arrange;
        QStringList invoices;
        QString message;
    } cases[] = {
        {"company without fiscal kind",
            [](FacturaeExportTest &t) { t.writeCompanyWith({QStringLiteral("TipoFiscal=0")}); },
            {QStringLiteral("F-001")},
            QStringLiteral("No ha rellenado el tipo Fiscal en los parametros de la empresa: ") + kCompanyName},
        {"company natural person without names",
            [](FacturaeExportTest &t) {
                // The fiscal kind is switched to natural person with a first name but no surname,
                // which shows that a partly filled name is refused as well.
                t.writeCompanyWith({QStringLiteral("TipoFiscal=1"), QStringLiteral("PersonaFisicaNombre=Ana")});
            },
            {QStringLiteral("F-001")},
            QStringLiteral("En los Parametros de la empresa ") + kCompanyName
                + QStringLiteral(" no ha rellanados los campos Nombre y Apellidos de la Persona Física ")},
        {"invoice without fiscal kind",
            [](FacturaeExportTest &) {
                test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-001"), {{QStringLiteral("TipoFiscal"), 0}});
            },
            {QStringLiteral("F-001")},
            QStringLiteral("No ha rellenado el tipo Fiscal para la factura: F-001 - Ayuntamiento de Pruebas")},
        {"invoice natural person without surname",
            [](FacturaeExportTest &) {
                // An empty string is stored here, and it counts as a missing surname in the same
                // way as a field never filled. The first name stays in place.
                test::setSalesInvoiceColumns(
                    *s_db, QStringLiteral("F-002"), {{QStringLiteral("PersonaFisicaApellido1"), QString()}});
            },
            {QStringLiteral("F-002")},
            QStringLiteral("No ha rellanados los campos Nombre y Apellidos de la Persona Física en factura: F-002 - "
                           "María García López")},
        {"bill type without Factura-e kind",
            [](FacturaeExportTest &) {
                // Bill 2 of F-001 is moved to the bill type whose TipoeFactura is 0. The refusal
                // quotes the code of the type, not the number of the bill.
                s_db->exec(QStringLiteral("UPDATE Efectos SET TipoEfecto = 'PAGARE' WHERE Numero = 2"));
            },
            {QStringLiteral("F-001")},
            QStringLiteral("No ha rellenado el \"tipo de efecto Factura-e\": PAGARE. Tiene que rellenarlos en la Tabla "
                           "Tipos de efecto, que esta en Sistema - Tablas. Si es necesario añada la columna \"Tipo "
                           "Factura e\"")},
        {"direct debit without account",
            [](FacturaeExportTest &) { s_db->exec(QStringLiteral("UPDATE Efectos SET CCC = NULL WHERE Numero = 2")); },
            {QStringLiteral("F-001")},
            QStringLiteral("No ha indicado el IBAN para la domiciliación de la factura: F-001")},
        {"transfer without the payment method's account",
            [](FacturaeExportTest &) {
                // A single blank counts as no account. The transfer bill has an account of its
                // own, but that does not help, because for transfers the account of the payment
                // method is the one required.
                s_db->exec(QStringLiteral("UPDATE FormasPago SET Cuenta = ' ' WHERE Codigo = 'TRANSF30'"));
            },
            {QStringLiteral("F-001")},
            QStringLiteral("No ha indicado el IBAN para hacer la transferencia en la Forma de Pago: Transferencia 30 "
                           "días")},
        {"third of three invoices failing",
            [](FacturaeExportTest &) {
                // A kind of 3 is refused just like 0, so only the known values pass. The first two
                // invoices are good, and the empty folder and missing dates checked below mean
                // that their work is undone too: a run is all or nothing up to this point.
                test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-003"), {{QStringLiteral("TipoFiscal"), 3}});
            },
            kAllInvoices, QStringLiteral("No ha rellenado el tipo Fiscal para la factura: F-003 - Comercial Norte")},
        {"six VAT rows",
            [](FacturaeExportTest &) {
                // F-001 already has one VAT row, so five more make six, one above the limit of
                // five.
                for (const char *tipo : {"T1", "T2", "T3", "T4", "T5"})
                    test::writeSalesInvoiceVat(*s_db, QStringLiteral("F-001"), {.tipo = QLatin1String(tipo)});
            },
            {QStringLiteral("F-001")},
            QStringLiteral("La factura F-001 tiene más de 5 tipos de IVA: una Factura-e admite 5 como máximo.")},
        {"seven bills",
            [](FacturaeExportTest &) {
                // F-002 starts with bill 3. Numbers 10 to 14 bring it to six, which is still
                // allowed, and the loop variable doubles as the day of the due date, 10 to 14
                // June.
                for (int n = 10; n < 15; ++n)
                    test::writeBill(*s_db,
                        {.number = n,
                            .invoice = QStringLiteral("F-002"),
                            .amount = QStringLiteral("1"),
                            .dueDate = QDate(2024, 6, n)});
                // This one is the seventh bill and crosses the limit. It names no due date.
                test::writeBill(
                    *s_db, {.number = 15, .invoice = QStringLiteral("F-002"), .amount = QStringLiteral("1")});
            },
            {QStringLiteral("F-002")},
            QStringLiteral(
                "La factura F-002 tiene más de 6 efectos: una Factura-e admite 6 vencimientos como máximo.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt before each case, but the folder is shared by them. Each case
        // therefore has to leave it empty, or the next one fails as well.
        writeFixture();
        c.arrange(*this);
        EXPECT_EQ(exportInvoices(c.invoices), c.message);
        EXPECT_EQ(files(), QStringList());
        EXPECT_EQ(exportDates(), noExportDates());
    }
}

// The one-invoice entry: the dialog's folder and flag, the file written, the
// question answered Yes opens the folder; a cancelled dialog does nothing.
class RecordingFolderDesktop final : public TfwDesktop {
public:
    // Nothing is really opened: the path is recorded and success reported, so the test runs
    // without a desktop and can check afterwards which folder was asked for.
    bool OpenUrl(const QUrl &url) override
    {
        opened << url.toLocalFile();
        return true;
    }
    QStringList opened;
};

TEST_F(FacturaeExportTest, ExportInvoiceFacturaeAsksTheDialogAndOffersTheFolder)
{
    // The function under test works on global state, namely the session's connection, the current
    // company, the desktop and the window opener. Each old value is kept for the end. The checks
    // in between are EXPECT and not ASSERT, because an ASSERT would return before the values are
    // put back.
    TfwConnection *previousConnection = Session().Connection();
    Session().SetConnection(m_conn.get());
    const int previousCompany = CurrentCompany;
    CurrentCompany = 1;
    RecordingFolderDesktop desktop;
    TfwDesktop *previousDesktop = SetDesktop(&desktop);
    QStringList opened;
    QVariant answer;
    // This stands in for the dialog. It captures `answer` by reference, so each block below
    // chooses the reply by setting it: an invalid QVariant is a cancelled dialog, and a list holds
    // the folder and the signing flag.
    const TfwModuleWindowOpener previousOpener
        = SetModuleWindowOpener([&](const QString &className, const QVariant &, bool modal) {
              opened << className + (modal ? QStringLiteral(" modal") : QString());
              return answer;
          });

    {
        // No reply is scripted for this run, as a cancelled dialog must return false before a
        // question is asked or a file is written.
        TfwScriptedMessages messages;
        EXPECT_FALSE(sales::ExportInvoiceFacturae(QStringLiteral("F-002"), WindowAsk()));
        EXPECT_EQ(messages.texts(), QStringList());
        EXPECT_EQ(files(), QStringList());
    }
    {
        answer = QVariantList {folder(), false};
        TfwScriptedMessages messages;
        // The Yes has to be queued before the call, since the question comes up inside it, after
        // the file has been written.
        messages.answer(TfwScriptedMessages::result(mrYes));
        EXPECT_TRUE(sales::ExportInvoiceFacturae(QStringLiteral("F-002"), WindowAsk()));
        EXPECT_EQ(messages.texts(),
            QStringList {QStringLiteral("La Factura-e: F-002 se han generado en ") + folder()
                + QStringLiteral("\r\n¿Desea ver la carpeta con el archivo generado?")});
        EXPECT_EQ(files(), QStringList {QStringLiteral("Factura F-002 - ") + kFileCompany + QStringLiteral(".xml")});
    }
    // Both runs opened the dialog, the cancelled one included, and both times as a modal window.
    EXPECT_EQ(opened, QStringList({QStringLiteral("TkvVE415O modal"), QStringLiteral("TkvVE415O modal")}));
    // Two runs but one opened folder: only the run answered Yes gets that far.
    EXPECT_EQ(desktop.opened.size(), 1);
    // Comparing as QDir ignores differences in how the path is spelled, such as a final slash. The
    // call value(0) gives an empty string when nothing was recorded, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(QDir(desktop.opened.value(0)), QDir(folder()));

    // The desktop is a local object, so the global pointer has to be put back before the function
    // ends and the object is gone.
    SetModuleWindowOpener(previousOpener);
    SetDesktop(previousDesktop);
    CurrentCompany = previousCompany;
    Session().SetConnection(previousConnection);
}

// ---- the writer alone

sales::TFacturaECab writerInvoice()
{
    // A minimal invoice built by hand, without a database. The slash in its number is there for
    // the file name test. There are no bills and no contact data, which lets a test check that
    // those blocks are left out.
    sales::TFacturaECab cab;
    cab.InvoiceNumber = QStringLiteral("A/1");
    cab.IssueDate = QDate(2024, 1, 2);
    cab.Buyer.PersonTypeCode = QStringLiteral("J");
    // The third of the four places is filled, index 2, which the writer turns into role "03". The
    // other places stay empty.
    cab.Centres[2].CentreCode = QStringLiteral("GE0001");
    sales::TFacturaELin &line = cab.Lines.emplace_back();
    line.Quantity = 3;
    line.UnitPriceWithoutTax = Currency::parse(QStringLiteral("1234.5"));
    // The figures are independent samples: 3 x 1234.5 is not the tax base of 100, and the tests
    // look only at what is written from each field.
    line.Taxes[0] = {QStringLiteral("01"), Currency::fromInt(21), Currency::fromInt(100), Currency::fromInt(21)};
    // The second tax has no code of its own and holds the surcharge: 5.2 % of 100 is 5.20. The
    // writer puts it inside the element of the first tax instead of writing another one.
    line.Taxes[1] = {QString(), Currency::parse(QStringLiteral("5.2")), Currency::fromInt(100),
        Currency::parse(QStringLiteral("5.2"))};
    return cab;
}

TEST(FacturaeWriterTest, FormatsAmountsWithAPointWhateverTheLocale)
{
    // With this locale Qt's own formatting would put a comma in the number, so the test would
    // notice any use of it.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const Currency value = Currency::parse(QStringLiteral("1234.5"));
    EXPECT_EQ(sales::FormatFacturaeAmount(QStringLiteral("0.00"), value), QStringLiteral("1234.50"));
    // The pattern sets the number of decimals, and shorter values are filled up with zeros. No
    // thousands separator appears, and the minus sign comes first.
    EXPECT_EQ(sales::FormatFacturaeAmount(QStringLiteral("0.0000"), -value), QStringLiteral("-1234.5000"));
    EXPECT_EQ(sales::FormatFacturaeAmount(QStringLiteral("0.000000"), value), QStringLiteral("1234.500000"));
    EXPECT_EQ(sales::FormatFacturaeDate(QDate(2024, 2, 9)), QStringLiteral("2024-02-09"));
    // This test has no fixture to clean up after it, so it restores the global locale itself.
    QLocale::setDefault(QLocale::c());
}

// Only the payer's centre: one centre with role "03". A line with surcharge
// writes it beside its VAT.
TEST(FacturaeWriterTest, OneCentreAndTheLineSurcharge)
{
    sales::TFacturasE model;
    const QString text = model.DocumentText(writerInvoice());
    EXPECT_TRUE(text.contains(QLatin1String("<AdministrativeCentres><AdministrativeCentre><CentreCode>GE0001"
                                            "</CentreCode><RoleTypeCode>03</RoleTypeCode><AddressInSpain>")));
    // The count shows that empty places produce no element at all, not even one without content.
    EXPECT_EQ(text.count(QLatin1String("<AdministrativeCentre>")), 1);
    EXPECT_TRUE(text.contains(QLatin1String("<TaxAmount><TotalAmount>21.00</TotalAmount></TaxAmount>"
                                            "<EquivalenceSurcharge>5.20</EquivalenceSurcharge>"
                                            "<EquivalenceSurchargeAmount><TotalAmount>5.20</TotalAmount>"
                                            "</EquivalenceSurchargeAmount></Tax>")));
    // Optional blocks disappear when there is nothing to put in them: the sample invoice has
    // neither contact data nor bills.
    EXPECT_FALSE(text.contains(QLatin1String("ContactDetails")));
    EXPECT_FALSE(text.contains(QLatin1String("PaymentDetails")));
}

// A name with path characters stays in the folder; no invoices or no
// folder stop before anything is written.
TEST(FacturaeWriterTest, FileNamesStayInTheFolderAndEmptyRunsStop)
{
    QTemporaryDir dir;
    sales::TFacturasE model;
    // The slashes would lead out of the folder if the name were used as it is. The final point is
    // there to be dropped, as in the company name of the export tests.
    model.CompanyName = QStringLiteral("../Otra/Empresa S.A.");
    QString out;
    // The folder is good here, so the refusal can only come from the empty list of invoices.
    EXPECT_EQ(RaisedText([&] { model.WriteFiles(dir.path(), out); }),
        QStringLiteral("TFacturasE: No Hay Facturas para Enviar"));
    model.AddInvoice() = writerInvoice();
    // Now there is an invoice and the folder is the missing part. A folder name made of a blank
    // counts as none.
    EXPECT_EQ(RaisedText([&] { model.WriteFiles(QStringLiteral(" "), out); }),
        QStringLiteral("TFacturasE: No se ha indicado el la carpeta destino."));
    // Each slash becomes a space, "A/1" to "A 1" and "../Otra/" to ".. Otra ". The last point of
    // "S.A." goes, and ".xml" supplies the next one. The two leading points that remain are
    // harmless to the path once no separator follows them.
    EXPECT_EQ(model.FileNameOf(model.Cabeceras.first()), QStringLiteral("Factura A 1 - .. Otra Empresa S.A.xml"));
    EXPECT_EQ(RaisedText([&] { model.WriteFiles(dir.path(), out); }), QString());
    EXPECT_EQ(out, dir.path());
    // Directories are listed along with files, so a subfolder created from a part of the name
    // would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("Factura A 1 - .. Otra Empresa S.A.xml")});
    const QByteArray bytes = readBytes(dir.filePath(QStringLiteral("Factura A 1 - .. Otra Empresa S.A.xml")));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><fe:Facturae "));
    EXPECT_TRUE(bytes.endsWith("</fe:Facturae>\r\n"));
    // The only line feed is the one that ends the file, after a carriage return: the whole
    // document is written as a single line. Indenting it would break this check and the golden
    // files.
    EXPECT_EQ(bytes.count('\n'), 1);
}

} // namespace
} // namespace talvo
