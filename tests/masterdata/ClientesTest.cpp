// Customer components: new-row defaults with and without the e-commerce
// link, the validation texts, prospect codes, the account from the code, the
// checks before use in a document, address blocks, the companions' rules and
// lookups, and the secret password in the change audit.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QProcess>
#include <QSqlQuery>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/dmClientes.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/AreaServiceScope.h"
#include "tests/support/MasterDataBuilders.h"
#include "shell/core/ShellServices.h"

namespace talvo {
namespace clientes_test {

// The e-commerce job as the tests see it: what was pushed, in order.
class RecordingLink final : public ICustomerECommerceLink {
public:
    // Two separate conditions: a configured link decides about defaults for new rows, while an
    // online one decides whether changes are pushed.
    bool configured = true;
    bool online = true;
    QString failWith; // non-empty: every push throws this
    QStringList calls;

    bool Configured() const override { return configured; }
    bool OnLine() const override { return online; }
    void SaveCustomer(TfwConnection *, int codigo) override
    {
        // Written down before the throw, so a push that fails is still seen as attempted.
        calls << QStringLiteral("save %1").arg(codigo);
        if (!failWith.isEmpty())
            throw MessageError(failWith);
    }
    void DeleteCustomer(TfwConnection *, int codigo, bool ask) override
    {
        // Keeps whether the user was to be asked, so the expected text tells a confirmed delete
        // from a silent one.
        calls << QStringLiteral("delete %1 %2").arg(codigo).arg(ask ? "ask" : "silent");
        if (!failWith.isEmpty())
            throw MessageError(failWith);
    }
};

// SetUp empties the tables, fixes the date and installs the question boxes; tests add the services
// they need. The helpers create a customer through the component's own rules or straight in the
// table, and turn a refused post into its text.
class ClientesTest : public test::DataConnectionTest<ClientesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_clientes")); }

    void SetUp() override
    {
        test::DataConnectionTest<ClientesTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Clientes; DELETE FROM ClientesDirEnvio; DELETE FROM ClientesCtaPago;"
                                  "DELETE FROM ClientesContactos; DELETE FROM ClientesCategorias; DELETE FROM _Audit"));
        // A fixed day in a leap year: the entry date can be compared exactly, and 29 February is a
        // valid holiday unless a case changes the date.
        MasterDataServices::Replace(
            &TMasterDataServices::customerToday, [] { return QDate(2024, 6, 10); }, "customerToday");
        // The customer's questions and warnings go through the program's
        // boxes, as the master data's windows give them.
        MasterDataServices::Replace(&TMasterDataServices::ask, WindowAsk(), "ask");
        useCompany({});
    }
    void TearDown() override
    {
        // Takes back what SetUp installed and also what single tests install, whether or not the
        // test just run did so. A test may therefore stop at a failed ASSERT without leaving a
        // service behind for the next one.
        MasterDataServices::Replace(&TMasterDataServices::customerToday, {}, "customerToday");
        MasterDataServices::Replace(&TMasterDataServices::ask, {}, "ask");
        MasterDataServices::Replace(&TMasterDataServices::customerECommerceLink, nullptr, "customerECommerceLink");
        MasterDataServices::Replace(&TMasterDataServices::clientesPaisZonaPorDefecto, {}, "clientesPaisZonaPorDefecto");
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        SetModuleWindowOpener({});
        // The audit test points this at an object on its own stack, which no longer exists here,
        // so the pointer has to be cleared.
        AuditComponent = nullptr;
        AuditDataChanges = false;
        ClearCompanySettings();
        test::DataConnectionTest<ClientesTest>::TearDown();
    }

    // Writes the company first and reloads the settings afterwards. The id lets a test add a
    // second company.
    void useCompany(const QStringList &parameters, int id = 1)
    {
        test::FxMasterCompany company;
        company.id = id;
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }

    // The test and the registered service share the returned object, so a test can switch online
    // or failWith after installing it and read calls at the end.
    std::shared_ptr<RecordingLink> installLink(bool configured = true, bool online = true)
    {
        auto link = std::make_shared<RecordingLink>();
        link->configured = configured;
        link->online = online;
        MasterDataServices::Replace(&TMasterDataServices::customerECommerceLink, link, "customerECommerceLink");
        return link;
    }

    // A new customer row in edit, not posted.
    TdcClientes *newCustomer(int code = 5, bool prospect = false)
    {
        // The mode is set before the row is appended, and the caller gets the row still unposted
        // so that it can change fields before Post or drop them with Cancel.
        auto *dc = create<TdcClientes>();
        dc->SetProspectMode(prospect);
        // No test stores the code -1000000, so the data set opens without rows and Append starts
        // from an empty one.
        dc->SelectWhere(QStringLiteral("Codigo"), 0, QString(), -1000000, QStringLiteral("="));
        dc->Append();
        dc->Codigo->setAsInteger(code);
        // The address tests rely on this name, which is the first line of each block.
        dc->Nombre->setAsString(QStringLiteral("Comercial Levante"));
        dc->FormaPago->setAsString(QStringLiteral("CONTADO"));
        return dc;
    }

    // The row goes straight into the table, past the component's rules, and is then read back, so
    // a test can start from states such as blocked or withdrawn.
    TdcClientes *storedCustomer(const test::FxMasterCustomer &customer)
    {
        test::writeCustomer(*s_db, customer);
        auto *dc = create<TdcClientes>();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns one.
        EXPECT_TRUE(dc->SelectByPK(customer.code));
        return dc;
    }

    // The message a post is refused with; empty when it went through.
    template<class Dc> QString postError(Dc *dc)
    {
        // Just MessageError counts as a refusal; an abort or a database error goes on up and fails
        // the test.
        try {
            dc->Post();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }

    // The first column of the first row, or an invalid value when there is no row, which converts
    // to 0 or an empty text. A statement that fails is reported together with its SQL.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
};

// An unset countryZoneSwitch means that no switch is installed, which is not the same as one that
// answers false.
struct DefaultsCase {
    const char *name;
    bool link;
    bool configured;
    std::optional<bool> countryZoneSwitch;
    QString pais;
    QString zona;
};

TEST_F(ClientesTest, NewRowDefaults)
{
    // Country and zone are filled when two things hold together: a configured link and a switch
    // that says yes. The second case has the switch on and still gets neither, because the link is
    // not configured.
    const DefaultsCase cases[] = {
        {"no e-commerce link", false, false, std::nullopt, QString(), QString()},
        {"link registered, not configured", true, false, true, QString(), QString()},
        {"link configured, switch on", true, true, true, QStringLiteral("724"), QStringLiteral("ESP")},
        {"link configured, switch off", true, true, false, QString(), QString()},
    };
    for (const DefaultsCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The registry outlives a round of the loop, so the previous case's link has to go before
        // this case decides on its own.
        MasterDataServices::Replace(&TMasterDataServices::customerECommerceLink, nullptr, "customerECommerceLink");
        if (c.link)
            installLink(c.configured);
        std::function<bool()> countryZone;
        // Without a switch the function stays empty, and an empty function is what gets installed.
        if (c.countryZoneSwitch)
            countryZone = [on = *c.countryZoneSwitch] { return on; };
        MasterDataServices::Replace(&TMasterDataServices::clientesPaisZonaPorDefecto, countryZone, "countryZone");
        auto *dc = newCustomer();
        EXPECT_EQ(dc->Pais->AsString(), c.pais);
        EXPECT_EQ(dc->Zona->AsString(), c.zona);
        EXPECT_EQ(dc->TTelefono3->AsInteger(), 6);
        // These five permissions start switched on in a new row, whatever the link.
        for (TfwSmallintField *f :
            {dc->PermiteDtoCant, dc->PermiteDtoCategoria, dc->PermiteComision, dc->ValorarAlbaran, dc->EnviarATPV})
            EXPECT_EQ(f->AsInteger(), 1) << f->FieldName().toStdString();
        EXPECT_EQ(dc->FechaAlta->AsDateTime(), QDateTime(QDate(2024, 6, 10), QTime(0, 0)));
        EXPECT_EQ(dc->TipoNIF->AsInteger(), 1);
        EXPECT_EQ(dc->TipoResidenciaFiscal->AsInteger(), 0);
        // The field must really hold 0; a field left empty would not be a default.
        EXPECT_FALSE(dc->TipoResidenciaFiscal->IsNull());
        EXPECT_EQ(dc->AplicarIPV->AsInteger(), 0);
        EXPECT_EQ(dc->GetCompanyField()->AsInteger(), 1);
        // The row was never posted, so it is dropped before the next case starts.
        dc->Cancel();
    }
}

// The fill step runs on a new row with its defaults already set and just before the post, so each
// case changes no more than what it is about.
struct ValidationCase {
    const char *name;
    QDate today;
    bool prospect;
    int code;
    std::function<void(TdcClientes &)> fill;
    QString error; // empty: the post goes through
};

TEST_F(ClientesTest, ValidationInOrderWithItsTexts)
{
    const QDate leap(2024, 6, 10);
    const QDate plain(2025, 6, 10);
    // The text is two day-and-month pairs: "01081508" is 01/08 to 15/08, and "15080108" is the
    // same pair reversed, which is refused because it ends before it starts.
    const auto holidays = [](const char *text) {
        return [text](TdcClientes &dc) { dc.Vacaciones->setAsString(QString::fromLatin1(text)); };
    };
    const QString badHolidays = QStringLiteral("Vacaciones: Valor Incorrecto (Código Cliente: 5)");
    const QString naturalPerson = QStringLiteral("Debe rellenar el Nombre y el primer Apellido para los clientes para "
                                                 "clientes con tipo Fiscal \"Fisico\"");
    // Sets the answer to 1 and empties its date. The lambda copies the pointers and not the texts,
    // which is sound because the names are string literals and last as long as the program.
    const auto consentAnswerOnly = [](const char *answer, const char *date) {
        return [=](TdcClientes &dc) {
            dc.DataSet()->FieldByName(QString::fromLatin1(answer))->setAsInteger(1);
            dc.DataSet()->FieldByName(QString::fromLatin1(date))->setValue(QVariant());
        };
    };
    // The opposite half: a date with no answer, since a new row's answer is left as the defaults
    // leave it.
    const auto consentDateOnly = [](const char *date) {
        return [=](TdcClientes &dc) {
            dc.DataSet()->FieldByName(QString::fromLatin1(date))->setValue(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
        };
    };
    // The two consent messages differ: this one names the field once at the start, while noDate
    // repeats the label inside the sentence as well.
    const auto noAnswer = [](const QString &label) -> QString {
        return label
            + QStringLiteral(": Debe indicar Si o No en este campo si ha escrito una fecha o dejarlos en "
                             "blanco en el caso de no disponer del consentimiento (Código Cliente: 5)");
    };
    const auto noDate = [](const QString &label) -> QString {
        return label + QStringLiteral(": Debe escribir una fecha si ha indicado Si o No en ") + label
            + QStringLiteral(" o dejarlos en blanco en el caso de no disponer del consentimiento (Código Cliente: 5)");
    };
    // The holiday pairs carry no year, so the current date supplies it: "29020103" passes in 2024
    // and is refused in 2025. Each refused case expects the whole message, whose ending names the
    // code as customer or prospect according to the mode.
    const ValidationCase cases[] = {
        {"no holidays", leap, false, 5, holidays(""), QString()},
        {"1 to 15 August", leap, false, 5, holidays("01081508"), QString()},
        {"15 August to 1 August", leap, false, 5, holidays("15080108"), badHolidays},
        {"31 February", leap, false, 5, holidays("31020103"), badHolidays},
        {"29 February in a leap year", leap, false, 5, holidays("29020103"), QString()},
        {"29 February in a plain year", plain, false, 5, holidays("29020103"), badHolidays},
        {"prospect mode, new code 5", leap, true, 5, {},
            QStringLiteral(
                "Código Prospecto: El código de un prospecto ha de ser ún número negativo  (Código Prospecto: 5)")},
        // The prospects' format shows no zero.
        {"prospect mode, new code 0", leap, true, 0, {},
            QStringLiteral(
                "Código Prospecto: El código de un prospecto ha de ser ún número negativo  (Código Prospecto: )")},
        {"prospect mode, new code -5", leap, true, -5, {}, QString()},
        {"holidays are checked before the prospect code", leap, true, 5, holidays("15080108"),
            QStringLiteral("Vacaciones: Valor Incorrecto (Código Prospecto: 5)")},
        {"natural person without a surname", leap, false, 5,
            [](TdcClientes &dc) {
                // Type 1 asks for both the name and the first surname; type 2 in a later case asks
                // for neither.
                dc.TipoFiscal->setAsInteger(1);
                dc.PersonaFisicaNombre->setAsString(QStringLiteral("Ana"));
            },
            naturalPerson},
        {"natural person with name and surname", leap, false, 5,
            [](TdcClientes &dc) {
                dc.TipoFiscal->setAsInteger(1);
                dc.PersonaFisicaNombre->setAsString(QStringLiteral("Ana"));
                dc.PersonaFisicaApellido1->setAsString(QStringLiteral("Ruiz"));
            },
            QString()},
        {"a legal person needs no name", leap, false, 5, [](TdcClientes &dc) { dc.TipoFiscal->setAsInteger(2); },
            QString()},
        {"consent Si without a date", leap, false, 5,
            consentAnswerOnly("RGPD_RD_AutorizaTratamiento", "RGPD_RD_AutorizaTratamientoFecha"),
            noDate(QStringLiteral("Autoriza Tratamiento (RGPD - RD)"))},
        {"consent date without an answer", leap, false, 5, consentDateOnly("RGPD_RD_EnvioPublicidadFecha"),
            noAnswer(QStringLiteral("Autoriza Envío Publicidad (RGPD - RD)"))},
        {"data transfer Si without a date", leap, false, 5,
            consentAnswerOnly("RGPD_RD_CesionDatos", "RGPD_RD_CesionDatosFecha"),
            noDate(QStringLiteral("Autoriza Cesión Datos (RGPD - RD)"))},
        {"international transfers: date only", leap, false, 5,
            consentDateOnly("RGPD_RD_TransferenciasInternacionalesFecha"),
            noAnswer(QStringLiteral("Acepta Transfer. Internal. (RGPD - RD)"))},
        {"consent No with its date", leap, false, 5,
            [](TdcClientes &dc) {
                // No is stored as 0 and is an answer like Yes, so "not answered" has to be a null
                // field and must not be confused with 0.
                dc.RGPD_RD_AutorizaTratamiento->setAsInteger(0);
                dc.RGPD_RD_AutorizaTratamientoFecha->setValue(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
            },
            QString()},
        {"the first pair is reported first", leap, false, 5,
            [&](TdcClientes &dc) {
                // The later pair is filled first on purpose. The message is still about
                // AutorizaTratamiento, so the order comes from the checks and not from the
                // filling.
                consentDateOnly("RGPD_RD_CesionDatosFecha")(dc);
                consentAnswerOnly("RGPD_RD_AutorizaTratamiento", "RGPD_RD_AutorizaTratamientoFecha")(dc);
            },
            noDate(QStringLiteral("Autoriza Tratamiento (RGPD - RD)"))},
    };
    for (const ValidationCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Most cases use code 5, and an accepted one leaves its row behind, which would clash with
        // the next.
        s_db->exec(QStringLiteral("DELETE FROM Clientes"));
        std::function<QDate()> today;
        if (c.today.isValid())
            today = [day = c.today] { return day; };
        // Installed before the row is created, because both the defaults and the holiday check may
        // ask for the date.
        MasterDataServices::Replace(&TMasterDataServices::customerToday, today, "customerToday");
        auto *dc = newCustomer(c.code, c.prospect);
        if (c.fill)
            c.fill(*dc);
        EXPECT_EQ(postError(dc), c.error);
        if (c.error.isEmpty()) {
            // An accepted row must really be in the table and be found by its code, negative ones
            // included.
            EXPECT_TRUE(dc->SelectByPK(c.code));
        } else {
            // After a refusal the row stays open, so the user can correct it and post again
            // without typing it anew; here it is cancelled instead.
            EXPECT_NE(dc->State(), dataset::DataSetState::Browse);
            dc->Cancel();
        }
    }
}

TEST_F(ClientesTest, ProspectModeEditsExistingCustomersAndSwitchesItsPresentation)
{
    // Code 5 is refused for a new row in prospect mode, as the validation cases show, but an
    // existing customer with that code can be edited there. The sign is checked on new rows alone.
    test::FxMasterCustomer customer;
    customer.code = 5;
    test::writeCustomer(*s_db, customer);
    auto *dc = create<TdcClientes>();
    EXPECT_EQ(dc->GetCaption(), QStringLiteral("Clientes"));
    dc->SetProspectMode(true);
    EXPECT_EQ(dc->GetCaption(), QStringLiteral("Prospectos / Clientes"));
    EXPECT_EQ(dc->Codigo->DisplayLabel(), QStringLiteral("Código Prospecto"));
    EXPECT_EQ(dc->Codigo->DisplayFormat(), QStringLiteral("#;(#);"));
    EXPECT_EQ(dc->Codigo->GetAnnex()->EditModule, QStringLiteral("TkvCRM010"));
    // Prospects have negative codes, so the upper bound is 0; in customer mode it is 2147483647,
    // the largest 32-bit integer.
    EXPECT_EQ(dc->CodigoMaxValue, 0);
    ASSERT_TRUE(dc->SelectByPK(5));
    dc->Edit();
    dc->Alias->setAsString(QStringLiteral("Editado"));
    EXPECT_EQ(postError(dc), QString());
    // Switching back must restore the label, the format, the window and the bound together, since
    // the same component serves both modes.
    dc->SetProspectMode(false);
    EXPECT_EQ(dc->Codigo->DisplayLabel(), QStringLiteral("Código Cliente"));
    EXPECT_EQ(dc->Codigo->DisplayFormat(), QString());
    EXPECT_EQ(dc->Codigo->GetAnnex()->EditModule, QStringLiteral("TkvVE010"));
    EXPECT_EQ(dc->CodigoMaxValue, 2147483647);
}

TEST_F(ClientesTest, PostStampsAndInvoicesToItselfUnlessNamed)
{
    // The post writes this id in Operador, which is checked on customer 6 below.
    CurrentUserId = 7;
    auto *dc = newCustomer(5);
    dc->Post();
    auto *other = newCustomer(6);
    // Customer 6 names 5 as the one to invoice and keeps it; customer 5 names nobody and so gets
    // its own code.
    other->FacturarA->setAsInteger(5);
    other->Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT FacturarA FROM Clientes WHERE Codigo = 5")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FacturarA FROM Clientes WHERE Codigo = 6")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Operador FROM Clientes WHERE Codigo = 6")).toInt(), 7);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Actualizado FROM Clientes WHERE Codigo = 6")).isNull());

    // The e-commerce job keeps the platform's stamp.
    auto *job = create<TdcClientes>();
    // Without this flag a post writes its own time in Actualizado. With it the value given by the
    // caller, 1 January 2020 at 08:00, has to survive.
    job->KeepUpdateStamp = true;
    ASSERT_TRUE(job->SelectByPK(5));
    job->Edit();
    job->Actualizado->setValue(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    job->Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Actualizado FROM Clientes WHERE Codigo = 5")).toDateTime(),
        QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
}

struct AccountCase {
    const char *name;
    QStringList parameters;
    int code;
    QString expected;
};

TEST_F(ClientesTest, DeriveAccountFromCode)
{
    // The group is followed by the code, filled with zeros to eight digits: 43 and 25 give
    // 43000025, 44 and 7 give 44000007. A code that already has eight digits takes no group. In
    // ";44" the first entry is empty and the second is not used in its place.
    const AccountCase cases[] = {
        {"group 43 and code 25 in eight digits", {}, 25, QStringLiteral("43000025")},
        {"the first group of the list", {QStringLiteral("ContableGruposClientes=44;43")}, 7,
            QStringLiteral("44000007")},
        {"an eight-digit code is copied", {}, 12345678, QStringLiteral("12345678")},
        {"no first group leaves the account", {QStringLiteral("ContableGruposClientes=;44")}, 25,
            QStringLiteral("PREVIA")},
    };
    for (const AccountCase &c : cases) {
        SCOPED_TRACE(c.name);
        useCompany(c.parameters);
        auto *dc = newCustomer(c.code);
        // A known earlier value, so that an account left alone can be told from one that was
        // emptied.
        dc->CuentaContable->setAsString(QStringLiteral("PREVIA"));
        dc->DeriveAccountFromCode();
        EXPECT_EQ(dc->CuentaContable->AsString(), c.expected);
        dc->Cancel();
    }
}

TEST_F(ClientesTest, PhoneTypeNames)
{
    // The names run from 0 to 12; one past the end and one below the start both give the text with
    // the question mark instead of failing.
    const std::pair<int, const char *> cases[] = {{0, "Teléfono Principal"}, {6, "Móvil"}, {7, "Localizador (Pager)"},
        {12, "Video"}, {13, "Teléfono ?"}, {-1, "Teléfono ?"}};
    // The literals hold accented letters, so they are read as UTF-8 and not as Latin-1.
    for (const auto &[index, text] : cases)
        EXPECT_EQ(PhoneTypeName(index), QString::fromUtf8(text)) << index;
}

// The same fields feed two blocks, and the cases show where they part: a postal address changes
// the postal block and leaves the fiscal one as it was.
struct AddressCase {
    const char *name;
    QString fiscalName, postal, dir1, dir2, cp, town, province, country;
    QString postalText;
    QString fiscalText;
};

TEST_F(ClientesTest, AddressBlocks)
{
    // Empty parts leave no blank line, the province appears in parentheses just when there is one,
    // and the postal code is trimmed, so " 46024 " becomes 46024. The fiscal name is dropped when
    // it equals the name apart from case and outer blanks. The country closes the block as its
    // stored code, 724.
    const AddressCase cases[] = {
        {"full fiscal address", QStringLiteral("Levante Comercial S.A."), QString(),
            QStringLiteral("Av. del Puerto, 8"), QStringLiteral("Nave 2"), QStringLiteral(" 46024 "),
            QStringLiteral("Valencia"), QStringLiteral("Valencia"), QStringLiteral("724"),
            QStringLiteral("Comercial Levante\r\nLevante Comercial S.A.\r\nAv. del Puerto, 8\r\nNave 2\r\n46024 "
                           "Valencia (Valencia)\r\n724"),
            QStringLiteral("Comercial Levante\r\nLevante Comercial S.A.\r\nAv. del Puerto, 8\r\nNave 2\r\n46024 "
                           "Valencia (Valencia)\r\n724")},
        {"fiscal name equal but for case and blanks", QStringLiteral(" comercial LEVANTE "), QString(),
            QStringLiteral("Av. del Puerto, 8"), QString(), QStringLiteral("46024"), QStringLiteral("Valencia"),
            QString(), QString(), QStringLiteral("Comercial Levante\r\nAv. del Puerto, 8\r\n46024 Valencia"),
            QStringLiteral("Comercial Levante\r\nAv. del Puerto, 8\r\n46024 Valencia")},
        {"the postal address ends the postal block", QString(), QStringLiteral("Apartado 77"),
            QStringLiteral("Av. del Puerto, 8"), QString(), QStringLiteral("46024"), QStringLiteral("Valencia"),
            QStringLiteral("Valencia"), QString(), QStringLiteral("Comercial Levante\r\nApartado 77"),
            QStringLiteral("Comercial Levante\r\nAv. del Puerto, 8\r\n46024 Valencia (Valencia)")},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto *dc = newCustomer();
        dc->NombreFiscal->setAsString(c.fiscalName);
        dc->DireccionPostal->setAsString(c.postal);
        dc->DirFiscal1->setAsString(c.dir1);
        dc->DirFiscal2->setAsString(c.dir2);
        dc->CPostal->setAsString(c.cp);
        dc->Poblacion->setAsString(c.town);
        dc->Estado->setAsString(c.province);
        dc->Pais->setAsString(c.country);
        QString text;
        // The same variable serves both calls, so each method has to replace its content;
        // appending would show in the second comparison.
        dc->GetPostalAddressText(text);
        EXPECT_EQ(text, c.postalText);
        dc->GetFiscalAddressText(text);
        EXPECT_EQ(text, c.fiscalText);
        dc->Cancel();
    }
}

enum class Outcome { GoesOn, Aborted };

// The answers are used up in the order the questions come. What was asked is compared apart from
// how it ended, because the same outcome can be reached by different questions.
struct UseCase {
    const char *name;
    bool blocked;
    int status;
    QString warning;
    bool right;
    QList<TfwScriptedMessages::Answer> answers;
    Outcome outcome;
    QStringList optionLists; // each options dialog's options joined by "|"
    QStringList boxes; // the message boxes' texts
    bool notesOpened;
};

TEST_F(ClientesTest, CheckUseInDocument)
{
    using M = TfwScriptedMessages;
    const QString withdrawn = QStringLiteral("Este Cliente esta de Baja.\r\n\r\n¿Desea Continuar?");
    const QString warning = QStringLiteral("Cobrar siempre al contado");
    const QString blockedWithRight = QStringLiteral("Cancelar|Continuar");
    // The "!" before an option is how a disabled one is written in the list. The customer stays
    // blocked even when the scripted answer picks it.
    const QString blockedWithout = QStringLiteral("Cancelar|!Continuar");
    const QString warningOptions = QStringLiteral("&Cancelar|&Continuar|&Ver Notas");
    // The questions come in a fixed order: blocked, withdrawn, warning. The last case passes
    // through the three, which its answers show: an option, then a yes, then an option. Ver Notas
    // lets the customer through as Continuar does and opens the notes as well. Closing an options
    // dialog counts as cancelling.
    const UseCase cases[] = {
        {"an ordinary customer", false, 0, QString(), false, {}, Outcome::GoesOn, {}, {}, false},
        {"blocked, with the right, Continuar", true, 0, QString(), true, {M::option(1)}, Outcome::GoesOn,
            {blockedWithRight}, {}, false},
        {"blocked, with the right, Cancelar", true, 0, QString(), true, {M::option(0)}, Outcome::Aborted,
            {blockedWithRight}, {}, false},
        {"blocked, with the right, closed", true, 0, QString(), true, {M::cancel()}, Outcome::Aborted,
            {blockedWithRight}, {}, false},
        {"blocked, without the right, Cancelar", true, 0, QString(), false, {M::option(0)}, Outcome::Aborted,
            {blockedWithout}, {}, false},
        // A disabled option cannot carry the customer through.
        {"blocked, without the right, the disabled option", true, 0, QString(), false, {M::option(1)}, Outcome::Aborted,
            {blockedWithout}, {}, false},
        {"withdrawn, No", false, 1, QString(), false, {M::result(mrNo)}, Outcome::Aborted, {}, {withdrawn}, false},
        {"withdrawn, Yes", false, 1, QString(), false, {M::result(mrYes)}, Outcome::GoesOn, {}, {withdrawn}, false},
        {"warning, Cancelar", false, 0, warning, false, {M::option(0)}, Outcome::Aborted, {warningOptions}, {}, false},
        {"warning, closed", false, 0, warning, false, {M::cancel()}, Outcome::Aborted, {warningOptions}, {}, false},
        {"warning, Continuar", false, 0, warning, false, {M::option(1)}, Outcome::GoesOn, {warningOptions}, {}, false},
        {"warning, Ver Notas", false, 0, warning, false, {M::option(2)}, Outcome::GoesOn, {warningOptions}, {}, true},
        {"a blank warning asks nothing", false, 0, QStringLiteral("  "), false, {}, Outcome::GoesOn, {}, {}, false},
        {"blocked and withdrawn, both passed", true, 1, warning, true, {M::option(1), M::result(mrYes), M::option(1)},
            Outcome::GoesOn, {blockedWithRight, warningOptions}, {withdrawn}, false},
    };
    for (const UseCase &c : cases) {
        SCOPED_TRACE(c.name);
        test::FxMasterCustomer customer;
        customer.code = 21;
        customer.name = QStringLiteral("Hostal Marina");
        customer.blocked = c.blocked;
        customer.status = c.status;
        customer.warning = c.warning;
        auto *dc = storedCustomer(customer);
        // The value is copied into the lambda, so the installed reader does not refer to the case
        // being looped over.
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [right = c.right] { return right; },
            "restrictedAreaRightReader");
        QList<QPair<QString, QVariant>> opened;
        // Records which window would be opened and with which key, instead of opening one.
        SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) {
            opened.append({className, key});
            return QVariant();
        });
        // Nobody hands this object to the component: while it exists, the program's boxes take
        // their answers from it and leave their requests in it. It has to be created before the
        // check runs.
        M messages;
        for (const M::Answer &a : c.answers)
            messages.answer(a);
        Outcome outcome = Outcome::GoesOn;
        try {
            // Reports a refusal by throwing EAbort and returns normally when the customer may be
            // used; other exceptions are not expected and would fail the test.
            dc->CheckUseInDocument();
        } catch (const EAbort &) {
            outcome = Outcome::Aborted;
        }
        EXPECT_EQ(outcome, c.outcome);
        QStringList optionLists;
        for (const TfwOptionsRequest &r : messages.optionRequests) {
            optionLists << r.options.join(u'|');
            // Cancelling is the preselected option in both dialogs, so a hurried Enter does not
            // let the customer through.
            EXPECT_EQ(r.optionIndex, 0);
            // The first option tells the two dialogs apart: the blocked one says "Cancelar", the
            // warning "&Cancelar" with its shortcut mark.
            if (r.options.first() == QLatin1String("Cancelar")) {
                EXPECT_EQ(r.caption, QStringLiteral("Cliente Bloqueado"));
                EXPECT_EQ(r.message, QStringLiteral("Cliente Bloqueado: Hostal Marina"));
                EXPECT_EQ(r.type, mtError);
            } else {
                EXPECT_EQ(r.caption, QStringLiteral("Aviso para Hostal Marina"));
                EXPECT_EQ(r.message, c.warning);
                EXPECT_EQ(r.type, mtWarning);
            }
        }
        EXPECT_EQ(optionLists, c.optionLists);
        EXPECT_EQ(messages.texts(), c.boxes);
        for (const TfwMessageRequest &box : messages.messages) {
            EXPECT_EQ(box.caption, QStringLiteral("Hostal Marina"));
            EXPECT_EQ(box.defaultButton, 2);
            EXPECT_EQ(box.type, mtWarning);
        }
        // An answer left over would mean that an expected question was never asked, even if the
        // outcome happened to match.
        EXPECT_EQ(messages.pendingAnswers(), 0);
        // Fatal on a wrong size, because first() below must not be called on an empty list.
        ASSERT_EQ(opened.size(), c.notesOpened ? 1 : 0);
        if (c.notesOpened) {
            EXPECT_EQ(opened.first().first, QStringLiteral("TkvVE003"));
            EXPECT_EQ(opened.first().second.toInt(), 21);
        }
    }
}

TEST_F(ClientesTest, NothingIsAskedInsideATransaction)
{
    // This customer would raise the three questions, being blocked, withdrawn and with a warning,
    // so silence can come from the transaction alone.
    test::FxMasterCustomer customer;
    customer.blocked = true;
    customer.status = 1;
    customer.warning = QStringLiteral("Aviso");
    auto *dc = storedCustomer(customer);
    // Inside a transaction the check lets the customer through without a box, so no locks are held
    // while a dialog waits for somebody to answer.
    m_conn->BeginTrans();
    TfwScriptedMessages messages;
    EXPECT_NO_THROW(dc->CheckUseInDocument());
    EXPECT_TRUE(messages.optionRequests.isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
    m_conn->RollbackTrans();
    // With the transaction gone the same component asks again. No answer was scripted, so the
    // first dialog ends the check and the other two questions are never reached: one request in
    // total.
    EXPECT_THROW(dc->CheckUseInDocument(), EAbort);
    EXPECT_EQ(messages.optionRequests.size(), 1);
}

TEST_F(ClientesTest, CustomerChangesReachThePlatformOnlyWhenAsked)
{
    auto link = installLink();
    auto *dc = newCustomer(5);
    dc->Post();
    EXPECT_TRUE(link->calls.isEmpty()); // the component was not told to sync

    auto *card = create<TdcClientes>();
    // The switch belongs to the component and not to the link: the post above pushed nothing
    // although the link was installed and online.
    card->SyncToECommerce = true;
    ASSERT_TRUE(card->SelectByPK(5));
    card->Edit();
    card->Alias->setAsString(QStringLiteral("Nuevo"));
    card->Post();
    // A delete made from the component passes on that the user is to be asked, which gives "delete
    // 5 ask" after the save.
    card->Delete();
    EXPECT_EQ(link->calls, QStringList({QStringLiteral("save 5"), QStringLiteral("delete 5 ask")}));

    // The link object is shared, so this takes effect at once. The post still stores customer 6,
    // but the list stays at two calls.
    link->online = false;
    auto *again = newCustomer(6);
    again->SyncToECommerce = true;
    again->Post();
    EXPECT_EQ(link->calls.size(), 2);
}

TEST_F(ClientesTest, AFailedPushIsAWarningAndKeepsTheChange)
{
    auto link = installLink();
    // From here on each push throws, so both the save and the delete below go through the failing
    // path.
    link->failWith = QStringLiteral("sin conexión");
    QStringList status;
    // Put back before `status` goes, whatever way the test ends.
    const test::AreaServiceScope sink(
        &TMasterDataServices::eCommerceStatus, [&status](const QString &text) { status << text; });
    TfwScriptedMessages messages;
    auto *dc = newCustomer(5);
    dc->SyncToECommerce = true;
    // The row is already stored when the push fails, and a failure on the platform's side must not
    // undo it or reach the caller as an exception.
    EXPECT_NO_THROW(dc->Post());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = 5")).toInt(), 1);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("Error Guardando cliente en ylos: sin conexión"));
    EXPECT_EQ(messages.messages.first().type, mtWarning);
    // Deleting behaves the same way: a second warning, and the row is gone from the table all the
    // same.
    dc->Delete();
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages.last().text, QStringLiteral("Error Borrando cliente en ylos: sin conexión"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = 5")).toInt(), 0);
    // Each push sets a status text and ends with an empty one. The empty text has to come after a
    // failure too, or the status line would keep saying that a push is running.
    EXPECT_EQ(status,
        QStringList({QStringLiteral("Guardando cambios cliente en ylos..."), QString(),
            QStringLiteral("Borrando cliente en ylos..."), QString()}))
        << "the status text while each push runs";
}

TEST_F(ClientesTest, AChangedPasswordIsAuditedWithoutItsValue)
{
    TAuditComponent audit;
    audit.SetConnection(&m_conn->ADOConnection());
    // Auditing needs both the component and the switch; TearDown resets the two.
    AuditComponent = &audit;
    AuditDataChanges = true;
    auto *dc = newCustomer(5);
    dc->Contrasenya->setAsString(QStringLiteral("Primera#1"));
    dc->Post();
    dc->Edit();
    // Password and alias change in the same post, so the audit entry has one field it may mention
    // and one it must leave out.
    dc->Contrasenya->setAsString(QStringLiteral("Segunda#2"));
    dc->Alias->setAsString(QStringLiteral("Nuevo"));
    dc->Post();
    // Action 1 is the change; the insert has its own row. The entry shows "Alias=" with nothing
    // behind it although the new alias is Nuevo, so it is not the new value that gets written
    // down.
    const QString comment
        = scalar(QStringLiteral("SELECT Comment FROM _Audit WHERE TableName = 'Clientes' AND Action = 1")).toString();
    // The password's change leaves no trace of the value (nor of its label).
    EXPECT_EQ(comment, QStringLiteral("Alias="));
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Comment FROM _Audit")));
    int rows = 0;
    // Both rows are searched for both passwords, since the first value could also escape through
    // the insert.
    while (q.next()) {
        ++rows;
        EXPECT_FALSE(q.value(0).toString().contains(QLatin1String("Primera")));
        EXPECT_FALSE(q.value(0).toString().contains(QLatin1String("Segunda")));
    }
    EXPECT_EQ(rows, 2); // the insert and the change
    EXPECT_FALSE(dc->Contrasenya->Visible());
}

// ---- Companions

struct AddressPushCase {
    const char *name;
    QString code;
    bool online;
    bool sync;
    // Also expected after the delete, because posting and deleting an address follow the same
    // rule.
    QStringList afterPost;
};

TEST_F(ClientesTest, ShipToAddressOneResendsTheCustomer)
{
    // Three things have to hold for the customer to be sent: the code is 1 once trimmed, the link
    // is online and the component was told to sync. The last three cases each break one of them.
    const AddressPushCase cases[] = {
        {"address 1", QStringLiteral("1"), true, true, {QStringLiteral("save 5")}},
        {"address \" 1 \" counts as 1", QStringLiteral(" 1 "), true, true, {QStringLiteral("save 5")}},
        {"address 2", QStringLiteral("2"), true, true, {}},
        {"link not online", QStringLiteral("1"), false, true, {}},
        {"window did not ask", QStringLiteral("1"), true, false, {}},
    };
    for (const AddressPushCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases store the same customer's address, some under the same code, so the table
        // starts empty each time.
        s_db->exec(QStringLiteral("DELETE FROM ClientesDirEnvio"));
        auto link = installLink(true, c.online);
        auto *dc = create<TdcClientesDirEnvio>();
        dc->SyncToECommerce = c.sync;
        dc->SelectAll();
        dc->Append();
        // Filled in the offline case too: the default depends on the link being configured, not on
        // its being online.
        EXPECT_EQ(dc->Pais->AsString(), QStringLiteral("724"));
        EXPECT_EQ(dc->TTelefono3->AsInteger(), 6);
        dc->Cliente->setAsInteger(5);
        // The code field trims on entry; the stored row keeps what the
        // rule sees, so give the untrimmed text straight to the data set.
        dc->DataSet()->FieldByName(QStringLiteral("Codigo"))->setValue(c.code);
        dc->Nombre->setAsString(QStringLiteral("Almacén"));
        dc->Post();
        EXPECT_EQ(link->calls, c.afterPost);
        // Cleared so that the push caused by the delete is compared on its own.
        link->calls.clear();
        dc->Delete();
        // A delete re-sends the customer, never deletes it on the platform.
        EXPECT_EQ(link->calls, c.afterPost);
    }
}

TEST_F(ClientesTest, ShipToAddressWithoutTheLinkHasNoCountry)
{
    // No link is installed here, so the country stays empty, unlike the 724 seen above.
    auto *dc = create<TdcClientesDirEnvio>();
    dc->SelectAll();
    dc->Append();
    EXPECT_EQ(dc->Pais->AsString(), QString());
}

TEST_F(ClientesTest, BankAccountDefaultsAndStoredIban)
{
    CurrentUserId = 3;
    // The suffix comes from the company's parameter, and without one it is "000".
    const std::pair<QStringList, QString> suffixes[]
        = {{{}, QStringLiteral("000")}, {{QStringLiteral("SEPA_Sufijo=001")}, QStringLiteral("001")}};
    int n = 0;
    for (const auto &[parameters, suffix] : suffixes) {
        useCompany(parameters);
        auto *dc = create<TdcClientesCtaPago>();
        dc->SelectAll();
        dc->Append();
        EXPECT_EQ(dc->SEPA_Sufijo->AsString(), suffix);
        EXPECT_EQ(dc->SEPA_TipoMandato->AsInteger(), 0);
        EXPECT_EQ(dc->SEPA_TipoPago->AsInteger(), 0);
        EXPECT_EQ(dc->ContadorUsada->AsInteger(), 0);
        EXPECT_EQ(dc->Cancelada->AsInteger(), 0);
        dc->Cliente->setAsInteger(5);
        // Rows are C1 and C2, one for each company setting, and the query below reads them back in
        // that order.
        dc->Codigo->setAsString(QStringLiteral("C%1").arg(++n));
        // As the mask leaves it: the groups' blanks must not be stored.
        dc->NumeroCuenta->setAsString(QStringLiteral("es91 2100 0418 4502 0005 1332"));
        dc->Post();
    }
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT NumeroCuenta, Operador FROM ClientesCtaPago ORDER BY Codigo")));
    QStringList stored;
    while (q.next()) {
        stored << q.value(0).toString();
        EXPECT_EQ(q.value(1).toInt(), 3);
    }
    ASSERT_EQ(stored.size(), 2);
    for (const QString &iban : stored) {
        // The blanks are removed and the country letters turned to capitals: "es91 2100 ..." is
        // stored as "ES912100...".
        EXPECT_EQ(iban, QStringLiteral("ES9121000418450200051332"));
        EXPECT_TRUE(TdcClientesCtaPago::CheckIBAN(iban));
        // A second opinion from an independent library, so a mistake shared by CheckIBAN and the
        // storing code would not go unnoticed. validate raises on a bad number, which ends the
        // script with a non-zero exit code.
        QProcess python;
        // Debian's interpreter, where python3-stdnum is installed.
        python.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
                QStringLiteral("import sys; from stdnum import iban; iban.validate(sys.argv[1]); "
                               "print(iban.compact(sys.argv[1]))"),
                iban});
        // Waits up to 30 seconds and stops the test if the interpreter cannot be started or does
        // not finish, since the exit code would mean nothing then.
        ASSERT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromLatin1(python.readAllStandardOutput()).trimmed(), iban); // nothing left to compact
    }
}

TEST_F(ClientesTest, LookupsListTheCustomersRowsOfTheCurrentCompany)
{
    // Company 2 has to exist for its rows to be a real temptation: each lookup is given rows of
    // another company that it must leave out.
    useCompany({}, 2);
    s_db->exec(
        QStringLiteral("INSERT INTO ClientesCtaPago (Empresa, Cliente, Codigo, NumeroCuenta, Cancelada) VALUES "
                       "(1, 5, 'B', 'ES2', 0), (1, 5, 'A', 'ES1', NULL), (1, 5, 'X', 'ES9', 1), (1, 6, 'C', 'ES3', 0),"
                       "(2, 5, 'D', 'ES4', 0);"
                       "INSERT INTO ClientesDirEnvio (Empresa, Cliente, Codigo, Nombre) VALUES "
                       "(1, 5, '2', 'Nave'), (1, 5, '1', 'Tienda'), (1, 6, '1', 'Otra'), (2, 5, '1', 'Otra empresa');"
                       "INSERT INTO ClientesCategorias (Empresa, Codigo, Descripcion) VALUES "
                       "(1, 'MAYOR', 'Mayoristas'), (1, 'DETALLE', 'Detallistas'), (2, 'OTRA', 'Otra');"
                       "INSERT INTO ClientesContactos (Empresa, Cliente, Contador, Nombre, Departamento, EMail) VALUES "
                       "(1, 5, 1, 'Rosa', 'Compras', 'rosa@a.es'), (1, 5, 2, 'Ana', 'Pagos', 'ana@a.es'),"
                       "(1, 6, 1, 'Berta', 'Compras', 'berta@b.es');"));
    // Set back by hand after working with company 2, and handed to each lookup through SetCompany.
    CurrentCompany = 1;

    // Of the five accounts one is left: A has a null Cancelada, X is cancelled, C belongs to
    // customer 6 and D to company 2. The calls keep a fixed order for each lookup: filter and
    // company, then PrepareList, then OpenList.
    TluClientesCtaPago accounts;
    accounts.SetFilterValue(QVariantList {5, QStringLiteral("B")}); // customer code and the field's value
    accounts.SetCompany(CurrentCompany);
    accounts.PrepareList();
    ASSERT_TRUE(accounts.OpenList());
    // The cancelled account is hidden; NULL is not "not cancelled" either.
    EXPECT_EQ(test::ColumnValues(accounts.Component()->DataSet(), QStringLiteral("Codigo")),
        QStringList({QStringLiteral("B")}));
    EXPECT_EQ(accounts.ListField(), QStringLiteral("Codigo;NumeroCuenta"));

    // Stored as 2 and then 1 but listed by code, so Tienda comes before Nave.
    TluClientesDirEnvio addresses;
    addresses.SetFilterValue(5);
    addresses.SetCompany(CurrentCompany);
    addresses.PrepareList();
    ASSERT_TRUE(addresses.OpenList());
    EXPECT_EQ(test::ColumnValues(addresses.Component()->DataSet(), QStringLiteral("Nombre")),
        QStringList({QStringLiteral("Tienda"), QStringLiteral("Nave")}));
    EXPECT_EQ(addresses.ListField(), QStringLiteral("Codigo;Nombre;Poblacion"));

    // Categories belong to the company and not to a customer, so no filter value is given.
    TluClientesCategorias categories;
    categories.SetCompany(CurrentCompany);
    categories.PrepareList();
    ASSERT_TRUE(categories.OpenList());
    EXPECT_EQ(test::ColumnValues(categories.Component()->DataSet(), QStringLiteral("Codigo")),
        QStringList({QStringLiteral("DETALLE"), QStringLiteral("MAYOR")}));

    TluEmailClientesContactos contacts;
    contacts.SetFilterValue(5);
    contacts.SetCompany(CurrentCompany);
    contacts.PrepareList();
    ASSERT_TRUE(contacts.OpenList());
    EXPECT_EQ(test::ColumnValues(contacts.Component()->DataSet(), QStringLiteral("EMail")),
        QStringList({QStringLiteral("ana@a.es"), QStringLiteral("rosa@a.es")}));
    EXPECT_EQ(contacts.KeyField(), QStringLiteral("email"));

    TluClientesDirEnvio none;
    // Without a customer there is nothing to list, and OpenList says so by returning false instead
    // of showing the addresses of all customers.
    none.SetFilterValue(QVariant());
    none.SetCompany(CurrentCompany);
    none.PrepareList();
    EXPECT_FALSE(none.OpenList());
}

TEST_F(ClientesTest, ContactsAreNumberedPerCustomerByTheDatabase)
{
    auto *dc = create<TdcClientesContactos>();
    dc->SelectAll();
    QList<int> shown;
    // Customer 6 comes in between on purpose: its contact gets 1, and customer 5 then goes on with
    // 3, so the numbers 1, 2, 1, 3 prove one count for each customer.
    for (int customer : {5, 5, 6, 5}) {
        dc->Append();
        dc->Cliente->setAsInteger(customer);
        dc->Nombre->setAsString(QStringLiteral("Contacto"));
        dc->Post();
        // Read straight after the post, so the number given by the database must already be back
        // in the component.
        shown << dc->Contador->AsInteger();
    }
    EXPECT_EQ(shown, (QList<int> {1, 2, 1, 3}));
    // Reads the table itself rather than the component, as "customer/number=name".
    const auto rows = [this] {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(
            QStringLiteral("SELECT Cliente, Contador, Nombre FROM ClientesContactos ORDER BY Cliente, Contador")));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u'/' + q.value(1).toString() + u'=' + q.value(2).toString();
        return out;
    };
    EXPECT_EQ(rows(),
        QStringList({QStringLiteral("5/1=Contacto"), QStringLiteral("5/2=Contacto"), QStringLiteral("5/3=Contacto"),
            QStringLiteral("6/1=Contacto")}));
    // The contact just added is found by its number: edited, posted again
    // and deleted without reading it again.
    dc->Edit();
    dc->Nombre->setAsString(QStringLiteral("Rosa"));
    EXPECT_NO_THROW(dc->Post());
    // A second edit after a post: the row must still be found by the same number once it has been
    // updated.
    dc->Edit();
    dc->Departamento->setAsString(QStringLiteral("Compras"));
    EXPECT_NO_THROW(dc->Post());
    // The third row in customer and number order, which is the contact added last; its neighbours
    // must not have been renamed.
    EXPECT_EQ(rows().value(2), QStringLiteral("5/3=Rosa"));
    EXPECT_NO_THROW(dc->Delete());
    EXPECT_EQ(rows(),
        QStringList({QStringLiteral("5/1=Contacto"), QStringLiteral("5/2=Contacto"), QStringLiteral("6/1=Contacto")}));
}

TEST_F(ClientesTest, NavigationInCodeOrder)
{
    // Stored out of order and with a negative code, so neither the order of entry nor an order by
    // absolute value would pass.
    for (int code : {30, -4, 100}) {
        test::FxMasterCustomer c;
        c.code = code;
        test::writeCustomer(*s_db, c);
    }
    auto *dc = create<TdcClientes>();
    // The argument picks the move: 0 goes to the first row, 2 to the next, 3 to the last and 1 to
    // the previous one. From -4 the next is 30, and from 100 the previous is 30 again.
    ASSERT_TRUE(dc->NavigateRecord(0));
    EXPECT_EQ(dc->Codigo->AsInteger(), -4);
    ASSERT_TRUE(dc->NavigateRecord(2));
    EXPECT_EQ(dc->Codigo->AsInteger(), 30);
    ASSERT_TRUE(dc->NavigateRecord(3));
    EXPECT_EQ(dc->Codigo->AsInteger(), 100);
    ASSERT_TRUE(dc->NavigateRecord(1));
    EXPECT_EQ(dc->Codigo->AsInteger(), 30);
}

} // namespace clientes_test
} // namespace talvo
