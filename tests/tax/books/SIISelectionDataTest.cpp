// The SII selection components and the communication base on PostgreSQL:
// what the selections leave out, the invoice type and class of each kind,
// the error with key, the company checks, the titular and the countries.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwFields.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tax/dmLDGSII.h"
#include "tax/kvLDGBaseComunicacionSII.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TaxBookBuilders.h"

namespace talvo {
namespace {

// Every test starts with a company that has a NIF but no parameters, so it is not enrolled in SII
// until useCompany says otherwise.
class SIISelectionDataTest : public test::LedgerTest<SIISelectionDataTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_sii_selection")); }
    void SetUp() override
    {
        test::LedgerTest<SIISelectionDataTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM Paises"));
        useCompany({}, QStringLiteral("B12345678"));
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::LedgerTest<SIISelectionDataTest>::TearDown();
    }
    // Rewrites company 1 and reloads the settings from it. Tests call it in the middle of a run,
    // so components that read the settings should be created or called after it.
    void useCompany(const QStringList &parameters, const QString &nif)
    {
        test::FxMasterCompany company;
        company.id = 1;
        company.nif = nif;
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }
};

TEST_F(SIISelectionDataTest, IssuedAcquisitionsAreNeverSelected)
{
    // The tuples are book, kind and number. Kinds 2 and 6 occur in both books, which shows that
    // the exclusion depends on book and kind together.
    for (const auto &[book, kind, number] : {std::tuple {1, 2, 1}, {1, 6, 2}, {1, 0, 3}, {0, 2, 4}, {0, 6, 5}}) {
        test::FxVatInvoice i;
        i.book = book;
        i.kind = kind;
        i.number = number;
        test::writeVatInvoice(*s_db, i);
    }
    auto *headers = create<TdcLDGFacturasCabSII>();
    // The range, with a null start and an end in 9999, shuts out none of these invoices. What is
    // missing, 1 and 2, was left out for its kind, and the received invoices 4 and 5 come before
    // the issued 3.
    headers->SelectPending(0, 0, 0, QDate(), QDate(9999, 12, 31));
    EXPECT_EQ(test::ColumnValues(headers->DataSet(), QStringLiteral("Numero")),
        (QStringList {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("3")}));
    auto *lines = create<TdcLDGFacturasIVASII>();
    // With 2 as first argument the lines are those of issued invoices, again without numbers 1 and
    // 2. The call with 0 further down still finds received invoice 5.
    lines->SelectPeriod(2, QDate(), QDate(9999, 12, 31));
    EXPECT_EQ(test::ColumnValues(lines->DataSet(), QStringLiteral("Numero")), QStringList {QStringLiteral("3")});
    // One invoice's lines of the opened selection.
    lines->SelectPeriod(0, QDate(), QDate(9999, 12, 31));
    // The key is year, book and number. It narrows the selection that is already open, so a
    // SelectPeriod has to come first.
    lines->FilterInvoice(2026, 0, 5);
    EXPECT_EQ(test::ColumnValues(lines->DataSet(), QStringLiteral("Numero")), QStringList {QStringLiteral("5")});
}

TEST_F(SIISelectionDataTest, TypeAndClassOfEveryKind)
{
    // Type and class are derived separately. An issued invoice of kind 0 without a tax number is
    // F2, and F4 once it has a last document, yet both are class 1. For received kind 3 the
    // country decides: "es", in lower case too, gives F5 with class 2, and "FR" gives F6 with
    // class 5.
    const struct {
        int book, kind, taxIdKind;
        const char *taxId, *country, *lastDocument;
        int rectifying;
        const char *type;
        int klass; // -1: refused
    } cases[] = {
        {1, 0, 1, "B1", "ES", "", 0, "F1", 1},
        {1, 0, 0, "", "ES", "", 0, "F2", 1},
        {1, 0, 0, "", "ES", "T-99", 0, "F4", 1},
        {1, 1, 1, "B1", "ES", "", 1, "R1", 6},
        {1, 3, 1, "B1", "ES", "", 0, "F1", 2},
        {1, 4, 2, "FR1", "FR", "", 0, "F1", 3},
        {1, 5, 1, "B1", "ES", "", 0, "F1", 4},
        {1, 7, 1, "B1", "ES", "", 0, "F1", 7},
        {1, 8, 1, "B1", "ES", "", 0, "F1", 5},
        {1, 2, 1, "B1", "ES", "", 0, "F1", -1},
        {0, 0, 1, "B1", "ES", "", 0, "F1", 1},
        {0, 4, 1, "B1", "ES", "", 0, "F1", 1},
        {0, 9, 1, "B1", "ES", "", 0, "F1", 3},
        {0, 3, 1, "B1", "es", "", 0, "F5", 2},
        {0, 3, 2, "FR1", "FR", "", 0, "F6", 5},
        {0, 10, 2, "FR1", "FR", "", 0, "F1", 5},
        {0, 6, 1, "B1", "ES", "", 0, "F1", 4},
        {0, 7, 1, "B1", "ES", "", 0, "F1", 7},
        {0, 8, 1, "B1", "ES", "", 0, "F1", 6},
        {0, 5, 1, "B1", "ES", "", 0, "F1", -1},
    };
    auto *headers = create<TdcLDGFacturasCabSII>();
    int number = 0;
    for (const auto &c : cases) {
        test::FxVatInvoice i;
        i.book = c.book;
        i.kind = c.kind;
        // The running number is also the row's position in the table, so a failure traced with it
        // points to its case.
        i.number = ++number;
        i.taxIdKind = c.taxIdKind;
        i.taxId = QLatin1String(c.taxId);
        i.country = QLatin1String(c.country);
        i.lastDocument = QLatin1String(c.lastDocument);
        i.rectifying = c.rectifying;
        i.document = QStringLiteral("D-") + QString::number(number);
        i.name = QStringLiteral("Nombre");
        test::writeVatInvoice(*s_db, i);
        SCOPED_TRACE(number);
        // The getters work on the current record, so the invoice just written has to be selected
        // first. An ASSERT, because the checks below mean nothing without it.
        ASSERT_TRUE(headers->SelectByPK(QVariantList {2026, c.book, number}));
        EXPECT_EQ(headers->GetTipoFactura(), QLatin1String(c.type));
        // The class getter has to match the book, since each one refuses invoices of the other.
        const auto klass
            = [&] { return c.book == 1 ? headers->GetClaseFacturaEmitida() : headers->GetClaseFacturaRecibida(); };
        if (c.klass >= 0) {
            EXPECT_EQ(klass(), c.klass);
        } else {
            // The text names the document and its key. The tenth case, issued kind 2, gives "D-10
            // - Nombre {Clave:2026|1|10}"; the number stands in two places and one arg call fills
            // both.
            EXPECT_EQ(test::RaisedText([&] { klass(); }),
                QStringLiteral("Tipo de Factura no habilitado para enviar al sistema SII\r\n Documento: D-%1 - Nombre "
                               "{Clave:2026|%2|%1}")
                    .arg(number)
                    .arg(c.book));
        }
        // The other book's class is refused.
        EXPECT_EQ(test::RaisedText([&] {
            // Just the part before the first line break is compared, so the expected text can be
            // the same for every case of a book.
            c.book == 1 ? headers->GetClaseFacturaRecibida() : headers->GetClaseFacturaEmitida();
        }).section(QStringLiteral("\r\n"), 0, 0),
            c.book == 1 ? QStringLiteral("El Libro debe ser de Compra") : QStringLiteral("El Libro debe ser de Venta"));
    }
}

TEST_F(SIISelectionDataTest, CompanyNotInSII)
{
    // The company of SetUp has no parameters, so the first check, on the active flag, already
    // refuses it.
    EXPECT_EQ(test::RaisedText([] { CheckSIIActive(kvRegistroEmpresaActiva()); }),
        QStringLiteral("Empresa no Inscrita en el sistema SII. Para activar esta opción vaya a los parámetros de la "
                       "empresa en el apartado de Contabilidad"));
    // With the flag set the next check is reached, and it asks for the start date.
    useCompany({QStringLiteral("SII_Activo=1")}, QStringLiteral("B12345678"));
    EXPECT_EQ(test::RaisedText([] { CheckSIIActive(kvRegistroEmpresaActiva()); }),
        QStringLiteral("Debe Indicar la Fecha de Inicio de la inscripción en el Sistema SII. Para activar esta opción "
                       "vaya a los parámetros de la empresa en el apartado de Contabilidad"));
    // Flag and date together are enough; an empty text means that nothing was raised.
    useCompany({QStringLiteral("SII_Activo=1"), QStringLiteral("SII_FechaInicio=01-07-2017")}, QStringLiteral("B1"));
    EXPECT_EQ(test::RaisedText([] { CheckSIIActive(kvRegistroEmpresaActiva()); }), QString());
}

TEST_F(SIISelectionDataTest, TitularNameAndTestMode)
{
    // For TipoFiscal 1 the personal names win over NombreFiscal when they are filled in, and
    // NombreFiscal serves when they are not. With TipoFiscal 0 a personal name is ignored. With
    // neither available, the name of the company itself is used.
    const struct {
        QStringList parameters;
        const char *name;
    } cases[] = {
        {{QStringLiteral("TipoFiscal=1"), QStringLiteral("PersonaFisicaApellido1=GARCIA"),
             QStringLiteral("PersonaFisicaApellido2=LOPEZ"), QStringLiteral("PersonaFisicaNombre=ANA"),
             QStringLiteral("NombreFiscal=OTRO")},
            "LOPEZ GARCIA ANA"},
        {{QStringLiteral("TipoFiscal=1"), QStringLiteral("NombreFiscal=FISCAL SL")}, "FISCAL SL"},
        {{QStringLiteral("TipoFiscal=0"), QStringLiteral("PersonaFisicaNombre=ANA"),
             QStringLiteral("NombreFiscal=FISCAL SL")},
            "FISCAL SL"},
        {{QStringLiteral("TipoFiscal=1")}, "Empresa de Pruebas"},
    };
    for (const auto &c : cases) {
        // The spaces around the NIF are there on purpose: LoadTitular has to give it back trimmed.
        useCompany(c.parameters, QStringLiteral(" B12345678 "));
        TkvLDGBaseComunicacionSII base(nullptr, m_conn.get(), TfwContext {.Company = 1});
        base.LoadTitular();
        EXPECT_EQ(base.TitularNombre, QLatin1String(c.name));
        EXPECT_EQ(base.TitularNIF, QStringLiteral("B12345678"));
        // None of the cases sets SIIModoPruebas, and without it the test mode is off.
        EXPECT_FALSE(base.IsTestMode());
    }
    useCompany({QStringLiteral("SIIModoPruebas=1")}, QStringLiteral("B1"));
    EXPECT_TRUE(TkvLDGBaseComunicacionSII(nullptr, m_conn.get(), TfwContext {.Company = 1}).IsTestMode());
    // Without a NIF there is no titular to declare, so LoadTitular raises instead of leaving the
    // field empty.
    useCompany({}, QString());
    TkvLDGBaseComunicacionSII base(nullptr, m_conn.get(), TfwContext {.Company = 1});
    EXPECT_EQ(test::RaisedText([&] { base.LoadTitular(); }),
        QStringLiteral("Es necesario rellenar el campo NIF en los parámetros de la empresa"));
}

TEST_F(SIISelectionDataTest, CountryCodes)
{
    // One country whose fiscal code differs from its own, stored in lower case, and one whose
    // fiscal code is blank. PT is left out of the table on purpose.
    s_db->exec(QStringLiteral("INSERT INTO Paises (Codigo, Descripcion, CodigoFiscal) VALUES ('GR', 'Grecia', 'el'), "
                              "('FR', 'Francia', ' ')"));
    TkvLDGBaseComunicacionSII base(nullptr, m_conn.get(), TfwContext {.Company = 1});
    // Loads the countries that GetCountryCode looks up, so it comes before the first lookup.
    base.SelectCountries();
    // Spain gives an empty code whatever its case or spaces, and so does an empty country. "gr"
    // finds Grecia and returns its fiscal code as EL. FR has a blank fiscal code and PT has no
    // row, so both fall back to the code itself.
    const struct {
        const char *code, *sii;
    } cases[] = {{"es", ""}, {" ES ", ""}, {"", ""}, {"FR", "FR"}, {"gr", "EL"}, {"PT", "PT"}};
    for (const auto &c : cases)
        EXPECT_EQ(base.GetCountryCode(QLatin1String(c.code)), QLatin1String(c.sii)) << c.code;
}

} // namespace
} // namespace talvo
