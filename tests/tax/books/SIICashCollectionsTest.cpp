// The yearly cash collections per customer against what the agency holds,
// and their send, on PostgreSQL through the real libTributor.so and the fake
// agency.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/PasswordScrambler.h"
#include "tax/TributorDLL.h"
#include "tax/kvLDGCobrosMetalicoSII.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/taxlib/sii/SIITestSupport.h"

namespace talvo {
namespace {

using testing::FakeAgency;
using testing::TestPki;

// Each test gets a company enrolled in SII with a client certificate, and then starts an agency
// with a list of prepared replies. The certificates belong to the suite, while the agency, the
// directories and the scripted messages belong to the single test.
class SIICashCollectionsTest : public test::LedgerTest<SIICashCollectionsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("tax_sii_cash"));
        s_pkiDir = new QTemporaryDir;
        // The certificates are written into the directory created just before, so that directory
        // has to exist first and outlive s_pki.
        s_pki = new TestPki(s_pkiDir->path());
        s_pki->Create();
    }
    static void TearDownTestSuite()
    {
        // Released in reverse order of creation, since s_pki works on files in the directory.
        delete s_pki;
        delete s_pkiDir;
        s_pki = nullptr;
        s_pkiDir = nullptr;
        // This function hides the one of the base class, so the base has to be called by name or
        // its own clean-up would be skipped.
        test::LedgerTest<SIICashCollectionsTest>::TearDownTestSuite();
    }
    void SetUp() override
    {
        test::LedgerTest<SIICashCollectionsTest>::SetUp();
        s_db->exec(QStringLiteral(
            "DELETE FROM LDGFacturasSIILog; DELETE FROM CajasMovimientosFormasPago; "
            "DELETE FROM CajasMovimientosDocumentos; DELETE FROM CajasMovimientos; DELETE FROM CajasFormasPago; "
            "DELETE FROM FacturasVentas; DELETE FROM LDGCuentas; DELETE FROM Paises"));
        test::FxMasterCompany company;
        company.nif = QStringLiteral("B12345678");
        // Enrolment needs both the active flag and a start date. The certificate password goes
        // through ScrambleText with the certificate key, because the parameter holds it in
        // scrambled form.
        company.parameters = {QStringLiteral("SII_Activo=1"), QStringLiteral("SII_FechaInicio=01-01-2017"),
            QStringLiteral("NombreFiscal=EMPRESA PRUEBAS SL"),
            QStringLiteral("CertificadoDigital=") + s_pki->Path(QStringLiteral("client.p12")),
            QStringLiteral("CertificadoContrasenya=")
                + ScrambleText(QString::fromLatin1(TestPki::Password), CertificatePasswordKey())};
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
        // TMPDIR belongs to the whole process, so the old value is kept for TearDown while
        // temporary files go to a directory of this test.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        // A library loaded by an earlier test is released before the new file name is set, so that
        // the next load happens under this test's TMPDIR and name.
        FreeTributorLibrary();
        SetTributorLibraryFileName(QString::fromLocal8Bit(TRIBUTOR_LIBRARY_FILE));
        // CajasFormasPago was emptied above, so the payment method is written again before a test
        // adds cash movements.
        test::writeCashMethod(*s_db, QStringLiteral("EFECTIVO"), 0);
    }
    void TearDown() override
    {
        // The library is released while TMPDIR still points to this test's directory, and before
        // that directory is removed along with the fixture.
        FreeTributorLibrary();
        qputenv("TMPDIR", m_oldTmp);
        ClearCompanySettings();
        test::LedgerTest<SIICashCollectionsTest>::TearDown();
    }

    // Starts the agency and points the library's configuration at it. The replies are listed in
    // the order of the requests expected, so a test has to know how many calls its engine makes.
    // Call it before the engine contacts the agency.
    FakeAgency &agency(const QList<QJsonObject> &replies)
    {
        m_agency = std::make_unique<FakeAgency>(
            *s_pki, m_dir.filePath(QStringLiteral("agency")), replies, FakeAgency::Options {});
        // No port means that the agency did not start, which would otherwise show up later as a
        // connection error.
        EXPECT_GT(m_agency->Port(), 0);
        const QString store = s_pki->MakeStore(QStringLiteral("store"));
        // Written after the start because the host is taken from the running agency. The
        // certificate authority file and the store come from the same s_pki as the client
        // certificate.
        testing::WriteTributorIni(
            m_dir.filePath(QStringLiteral("config")), m_agency->Host(), s_pki->Path(QStringLiteral("ca.crt")), store);
        return *m_agency;
    }

    // Country and identifier kind are set by an UPDATE after the builder has inserted the account.
    // With the defaults, "ES" and 1, the list shows both columns empty; "PT" and 7 appear as they
    // are.
    static void account(
        const char *code, const char *nif, const char *title, const char *country = "ES", int tipoNif = 1)
    {
        test::writeAccounts(
            *s_db, {{.code = QLatin1String(code), .title = QString::fromUtf8(title), .nif = QLatin1String(nif)}});
        s_db->exec(QStringLiteral("UPDATE LDGCuentas SET Pais = '%1', TipoNIF = %2 WHERE Cuenta = '%3'")
                       .arg(QLatin1String(country))
                       .arg(tipoNif)
                       .arg(QLatin1String(code)));
    }
    // A posted cash collection of 2026; an empty document is NULL.
    void cash(const char *amount, const char *accountCode, const QString &document = QString())
    {
        // The counter gives each movement of a test its own key, M1, M2 and so on, so one customer
        // can have several collections.
        const QString numero = QStringLiteral("M%1").arg(++m_movements);
        test::writeCashMovement(*s_db,
            {.numero = numero,
                .kind = 0,
                .at = QDateTime(QDate(2026, 5, 1), QTime(10, 0)),
                .lines = {{.amount = QLatin1String(amount)}}});
        s_db->exec(QStringLiteral("INSERT INTO CajasMovimientosDocumentos (Empresa, Numero, Linea, Documento, Cuenta) "
                                  "VALUES (1, '%1', 1, %2, '%3')")
                       .arg(numero, document.isEmpty() ? QStringLiteral("NULL") : u'\'' + document + u'\'',
                           QLatin1String(accountCode)));
    }
    static void salesInvoice(const char *numero, const char *nif)
    {
        // The NIF is written as given, punctuation included, so a test can check how differently
        // written numbers are brought together.
        test::writeSalesInvoice(*s_db, {.numero = QLatin1String(numero)});
        s_db->exec(QStringLiteral("UPDATE FacturasVentas SET NIF = '%1' WHERE Numero = '%2'")
                       .arg(QLatin1String(nif), QLatin1String(numero)));
    }

    // An agency record of the year's cash of one NIF.
    static QString held(const char *nif, const char *name, const char *amount)
    {
        // A fragment, not a document: the prefixes c and sii are declared by heldPage on the outer
        // element. The NIF fills two places, the counterparty and the end of the CSV, so records
        // of different customers get different CSVs.
        return QStringLiteral(
            "<c:RegistroRespuestaConsultaLRCobrosMetalico><c:DatosCobroMetalico><c:Contraparte>"
            "<sii:NombreRazon>%1</sii:NombreRazon><sii:NIF>%2</sii:NIF></c:Contraparte>"
            "<c:ImporteTotal>%3</c:ImporteTotal></c:DatosCobroMetalico><c:DatosPresentacion>"
            "<sii:NIFPresentador>B12345678</sii:NIFPresentador><sii:TimestampPresentacion>"
            "02-02-2027 10:00:00</sii:TimestampPresentacion><sii:CSV>CSV%2</sii:CSV>"
            "</c:DatosPresentacion><c:EstadoCobroMetalico><c:TimestampUltimaModificacion>"
            "03-02-2027 11:12:13</c:TimestampUltimaModificacion><c:EstadoRegistro>Correcta"
            "</c:EstadoRegistro></c:EstadoCobroMetalico></c:RegistroRespuestaConsultaLRCobrosMetalico>")
            .arg(QLatin1String(name), QLatin1String(nif), QLatin1String(amount));
    }
    static QJsonObject heldPage(const QStringList &records)
    {
        // Declared once on the root element, which also covers the records joined into it.
        const QString ns
            = QStringLiteral(" xmlns:c=\"%1\" xmlns:sii=\"%2\"")
                  .arg(testing::SiiNs("RespuestaConsultaLR.xsd"), testing::SiiNs("SuministroInformacion.xsd"));
        // The result indicator follows the list, SinDatos when it is empty and ConDatos otherwise.
        // IndicadorPaginacion is N, so the engine has no reason to ask for a further page and one
        // reply serves the whole query.
        return testing::Reply(testing::Envelope(QStringLiteral("<c:RespuestaConsultaLRCobrosMetalico") + ns
            + QStringLiteral("><sii:Cabecera><sii:IDVersionSii>1.1</sii:IDVersionSii><sii:Titular><sii:NombreRazon>"
                             "EMPRESA</sii:NombreRazon><sii:NIF>B12345678</sii:NIF></sii:Titular></sii:Cabecera>"
                             "<c:PeriodoLiquidacion><c:Ejercicio>2026</c:Ejercicio><c:Periodo>0A</c:Periodo>"
                             "</c:PeriodoLiquidacion><c:IndicadorPaginacion>N</c:IndicadorPaginacion>"
                             "<c:ResultadoConsulta>")
            + (records.isEmpty() ? QStringLiteral("SinDatos") : QStringLiteral("ConDatos"))
            + QStringLiteral("</c:ResultadoConsulta>") + records.join(QString())
            + QStringLiteral("</c:RespuestaConsultaLRCobrosMetalico>")));
    }

    // "NIF|Nombre|TipoID|Pais|ImporteTotal|Estado|SII_EstadoHacienda|SII_ImporteTotal|Incidencia" in list order.
    static QStringList rows(TkvLDGCobrosMetalicoSII &engine)
    {
        // Walks the list from first row to last and leaves the cursor at the end. A test that
        // checks which row the engine stopped on has to do so before calling this.
        QStringList out;
        dataset::DataSet *set = engine.List()->DataSet();
        for (set->First(); !set->Eof(); set->Next()) {
            QStringList cells;
            for (const char *name : {"NIF", "Nombre", "TipoID", "Pais", "ImporteTotal", "Estado", "SII_EstadoHacienda",
                     "SII_ImporteTotal", "Incidencia"}) {
                const dataset::Field *f = set->FieldByName(QLatin1String(name));
                // A null field becomes an empty cell, which keeps "no amount" apart from a zero,
                // shown as 0.00. BCD amounts are given two decimals, so 7000 reads 7000.00.
                cells << (f->IsNull()                              ? QString()
                        : f->DataType() == dataset::FieldType::BCD ? f->AsCurrency().toString(2)
                                                                   : f->AsString());
            }
            out << cells.join(u'|');
        }
        return out;
    }

    // Raw pointers, because their lifetime is that of the suite: made in SetUpTestSuite and
    // deleted in TearDownTestSuite.
    static inline QTemporaryDir *s_pkiDir = nullptr;
    static inline TestPki *s_pki = nullptr;
    QTemporaryDir m_dir;
    QTemporaryDir m_tmp;
    QByteArray m_oldTmp;
    // Declared after m_dir so that it is destroyed first, while the directory it was given still
    // exists.
    std::unique_ptr<FakeAgency> m_agency;
    TfwScriptedMessages m_messages;
    int m_movements = 0;
};

TEST_F(SIICashCollectionsTest, TheYearsTotalsAgainstTheAgencyAndTheirSend)
{
    account("43000001", "11111111H", "Cliente Pequeño");
    // 6000.50 is not enough for a row, while the 6001 of the next customer is. 11111111H is
    // therefore missing from the list expected below.
    cash("6000.50", "43000001");
    account("43000002", "22222222J", "Cliente Alta");
    cash("6001", "43000002");
    account("43000003", "B76543214", "Cliente Igual");
    cash("7000", "43000003");
    account("43000004", "33333333P", "Cliente Cambio");
    cash("8000", "43000004");
    // One customer through an invoice written b-1234567.4 and its account.
    account("43000005", "B12345674", "Cliente Mixto");
    salesInvoice("F1", "b-1234567.4");
    // This amount reaches the customer through the NIF of invoice F1, which is reduced to
    // B12345674. Together with the 3000 booked on the account it makes 6001.00; neither amount
    // alone would put the customer in the list.
    cash("3001", "43000005", QStringLiteral("F1"));
    cash("3000", "43000005");
    // A customer without an account.
    salesInvoice("F2", "55555555K");
    // The invoice decides, not the account: the 6100 counts for 55555555K and not for 11111111H,
    // who owns account 43000001. No account has that NIF, so the row has no name and carries an
    // incidence about it.
    cash("6100", "43000001", QStringLiteral("F2"));
    // "No Censado" in Portugal.
    account("43000006", "X1234567L", "Cliente Portugués", "PT", 7);
    cash("6500", "43000006");

    // The first reply answers the query of Calculate. It holds one customer with our total, one
    // with a different total and one unknown to our books. The other two answer the two messages
    // of SendAll.
    FakeAgency &fake
        = agency({heldPage({held("B76543214", "CLIENTE IGUAL", "7000.00"),
                      held("33333333P", "CLIENTE CAMBIO", "7500.00"), held("44444444A", "SOLO AGENCIA", "9000.00")}),
            testing::Respuesta({}), testing::Respuesta({})});
    TkvLDGCobrosMetalicoSII engine(nullptr, m_conn.get(), TfwContext {.Company = 1});
    engine.Ask = WindowAsk();
    engine.Year = 2026;
    // Merges our totals with those held. Estado is 0 when the agency has nothing, 1 when the
    // amounts differ (8000.00 against 7500.00) and 3 when they agree (7000.00 on both sides); it
    // stays empty for 44444444A, which has no total of ours. Where the agency holds a record, its
    // spelling of the name is shown. The current row is read before rows() moves the cursor.
    engine.Calculate();
    // Left on the first row with an incidence.
    EXPECT_EQ(engine.List()->DataSet()->FieldByName(QStringLiteral("NIF"))->AsString(), QStringLiteral("22222222J"));
    // Sorted by country, identifier kind (none before 0) and NIF.
    EXPECT_EQ(rows(engine),
        (QStringList {QStringLiteral("22222222J|Cliente Alta|||6001.00|0|||Pendiente de Enviar al SII"),
            QStringLiteral(
                "55555555K||||6100.00|0|||No existe ningúna cuenta con este NIF; Pendiente de Enviar al SII"),
            QStringLiteral("B12345674|Cliente Mixto|||6001.00|0|||Pendiente de Enviar al SII"),
            QStringLiteral("33333333P|CLIENTE CAMBIO|0||8000.00|1|1|7500.00|Pendiente de Enviar al SII"),
            QStringLiteral("44444444A|SOLO AGENCIA|0||||1|9000.00|No existe en TALVO sql"),
            QStringLiteral("B76543214|CLIENTE IGUAL|0||7000.00|3|1|7000.00|"),
            QStringLiteral("X1234567L|Cliente Portugués|7|PT|6500.00|0|||Pendiente de Enviar al SII")}))
        << rows(engine).join(u'\n').toStdString();

    engine.SendAll();
    const QList<testing::TRecordedRequest> requests = fake.Requests();
    // One query and two sends, as new and changed records travel in separate messages. The ASSERT
    // protects the indexing below.
    ASSERT_EQ(requests.size(), 3);
    // Starts at 1 because request 0 is the query, which is not a supply message for this schema.
    for (int i = 1; i < 3; ++i) {
        QByteArray detail;
        EXPECT_TRUE(testing::ValidatesAgainst(
            requests[i].bodyFile, testing::StandardsDir() + QStringLiteral("/sii/SuministroLR.xsd"), &detail))
            << detail.toStdString() << requests[i].raw.toStdString();
    }
    const QByteArray alta = requests[1].raw;
    // A foreign customer is identified by country, kind and number instead of a NIF. Kind 7 is
    // sent with two digits, as 07.
    EXPECT_TRUE(alta.contains("<sii:CodigoPais>PT</sii:CodigoPais><sii:IDType>07</sii:IDType><sii:ID>X1234567L"))
        << alta.toStdString();
    EXPECT_TRUE(alta.contains("6001.00")) << alta.toStdString();
    // The agency already holds 33333333P with 7500.00, so it must not go out among the new
    // records. It follows in the second message with our 8000.00.
    EXPECT_FALSE(alta.contains("33333333P")) << alta.toStdString();
    EXPECT_TRUE(requests[2].raw.contains("33333333P")) << requests[2].raw.toStdString();
    EXPECT_TRUE(requests[2].raw.contains("8000.00")) << requests[2].raw.toStdString();
    // Of all the rows, the one known to the agency alone still has an incidence after the send, so
    // the cursor stops there. Again read before rows() is called.
    EXPECT_EQ(engine.List()->DataSet()->FieldByName(QStringLiteral("NIF"))->AsString(), QStringLiteral("44444444A"));
    const QStringList sent = rows(engine);
    // The sent amount is taken over as the agency's and the incidence is cleared. This needs no
    // second query, as the three requests counted above show.
    EXPECT_EQ(sent.value(0), QStringLiteral("22222222J|Cliente Alta|||6001.00|3|1|6001.00|"))
        << sent.join(u'\n').toStdString();
    // The row keeps its place in the order; the agency's amount has moved from 7500.00 to 8000.00.
    EXPECT_EQ(sent.value(3), QStringLiteral("33333333P|CLIENTE CAMBIO|0||8000.00|3|1|8000.00|"))
        << sent.join(u'\n').toStdString();
    // SetUp empties this log, so a count of 0 shows that sending cash collections adds nothing to
    // it.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasSIILog")).toInt(), 0);
}

} // namespace
} // namespace talvo
