// The commercial masters: banks, payment methods and bill types, agents and
// commissions, warehouses with their inspections and report choices,
// administrative centres and projects, each over two companies.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmCentrosAdministrativos.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVendedores.h"
#include "platform/dataset/core/DatabaseError.h"
#include "masterdata/CompanyBaseRows.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// One call to the window opener, kept by value so that a test can look at it after the call has
// returned.
struct OpenedWindow {
    QString className;
    QVariant key;
    bool modal = false;
};

// Tests seed and check rows with plain SQL through s_db, while the data modules and lists do the
// work under test. SetUp points the global session state at this fixture and TearDown takes it
// away again, so a test can start from company 1 with empty master tables.
class CommercialTest : public test::DataConnectionTest<CommercialTest> {
protected:
    // WarehouseChoicesTest inherits this, so googletest calls it again, with the same name, when
    // that suite starts.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_commercial")); }

    void SetUp() override
    {
        // The base goes first, because the lines below already use its m_conn and s_db.
        test::DataConnectionTest<CommercialTest>::SetUp();
        // A plain global pointer that owns nothing; TearDown resets it before the base is torn
        // down.
        SessionConnection = m_conn.get();
        // The database is opened per suite, so rows would outlive the test that wrote them.
        // Several tests read a table without a WHERE clause, such as SELECT CodigoTienda FROM
        // Almacenes, and need their own row to be the only one.
        s_db->exec(QStringLiteral("DELETE FROM Bancos; DELETE FROM FormasPago; DELETE FROM TiposEfecto; "
                                  "DELETE FROM Vendedores; DELETE FROM Comisiones; DELETE FROM Almacenes; "
                                  "DELETE FROM AlmacenesInspecciones; DELETE FROM CentrosAdministrativos; "
                                  "DELETE FROM Proyectos"));
        // Writes the company again without parameters, so that a setting such as SEPA_Sufijo=002
        // from an earlier test does not carry over.
        useCompany({});
        test::FxMasterCompany second;
        second.id = 2;
        test::writeCompany(*s_db, second);
        // Windows are recorded instead of opened, and the caller gets an empty result. The lambda
        // holds this, so it must not stay installed after the test; TearDown replaces it with an
        // empty one.
        SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool modal) {
            m_opened.append({className, key, modal});
            return QVariant();
        });
    }
    // Undoes SetUp in reverse: the globals that point into this object or its connection are
    // cleared while both still exist, and the base comes last.
    void TearDown() override
    {
        SetModuleWindowOpener({});
        ClearCompanySettings();
        SessionConnection = nullptr;
        test::DataConnectionTest<CommercialTest>::TearDown();
    }

    // The row is written before the reload, because the reload is what brings the new parameters
    // into the active settings. A test that depends on a setting calls this before it creates its
    // data module.
    void useCompany(const QStringList &parameters)
    {
        test::FxMasterCompany company;
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }

    // Returns the key column of a list in the order the list gives it, so the expected values also
    // check the sorting. Filter and company are set before PrepareList, and the filter defaults to
    // an invalid QVariant, meaning none. CurrentCompany is put back to 1, not to its earlier
    // value.
    template<class List> QStringList listed(int company, const QVariant &filter = QVariant())
    {
        CurrentCompany = company;
        List list;
        list.SetFilterValue(filter);
        list.SetCompany(CurrentCompany);
        list.PrepareList();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(list.OpenList());
        const QStringList codes = test::ColumnValues(list.Component()->DataSet(), list.KeyField());
        CurrentCompany = 1;
        return codes;
    }

    // Gives the first column of the first row. No row gives an invalid QVariant, which reads as 0
    // through toInt and as null through isNull, just like an SQL NULL.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

    // Starts empty in each test, since googletest builds a new fixture object per test, and grows
    // by one entry per window asked for.
    QList<OpenedWindow> m_opened;
};

// ---- Banks

TEST_F(CommercialTest, NewBankTakesTheCompanySuffixOrThreeZeros)
{
    const struct {
        const char *name;
        QStringList parameters;
        QString suffix;
    } cases[] = {
        {"no setting", {}, QStringLiteral("000")},
        {"company's own suffix", {QStringLiteral("SEPA_Sufijo=002")}, QStringLiteral("002")},
    };
    // The company is rewritten before the module is created, so Append sees the setting of this
    // case. The defaults are read from the unposted row, and Cancel drops it, so no bank is
    // stored.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useCompany(c.parameters);
        auto *dc = create<TdcBancos>();
        dc->SelectAll();
        dc->Append();
        EXPECT_EQ(dc->RemesaSufijo->AsString(), c.suffix);
        EXPECT_EQ(dc->Estatus->AsInteger(), 0);
        EXPECT_FALSE(dc->FechaAlta->IsNull());
        dc->Cancel();
    }
}

TEST_F(CommercialTest, BankPostStampsUserAndCodeIsTypedOnNewRowsOnly)
{
    // Post should take the operator from this global; 9 is read back from the table and not from
    // the dataset, which proves that it was stored.
    CurrentUserId = 9;
    auto *dc = create<TdcBancos>();
    dc->SelectAll();
    dc->Append();
    dc->Codigo->setAsString(QStringLiteral("BBVA"));
    dc->Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Operador FROM Bancos WHERE Codigo = 'BBVA'")).toInt(), 9);
    EXPECT_EQ(dc->Codigo->GetAnnex()->EditRestriction, TfwEditRestriction::WhileInserting);
}

TEST_F(CommercialTest, BankListOffersActiveBanksOfTheCompanyOnly)
{
    // B goes in before A, so the expected A, B shows sorting by code. Cerrado has Estatus 1 and is
    // left out, and Otra shows up for company 2 alone.
    s_db->exec(QStringLiteral("INSERT INTO Bancos (Empresa, Codigo, Estatus) VALUES (1, 'B', 0), (1, 'A', 0), "
                              "(1, 'Cerrado', 1), (2, 'Otra', 0)"));
    EXPECT_EQ(listed<TluBancos>(1), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(listed<TluBancos>(2), QStringList({QStringLiteral("Otra")}));
}

// ---- Payment methods and bill types

TEST_F(CommercialTest, NewPaymentMethodHasOneReceiptOnTheTaxBase)
{
    auto *dc = create<TdcFormasPago>();
    dc->SelectAll();
    dc->Append();
    EXPECT_EQ(dc->NumeroPlazos->AsInteger(), 1);
    EXPECT_EQ(dc->CalculoIRPF->AsInteger(), 0);
    EXPECT_EQ(dc->PrimerPlazo->DisplayFormat(), QStringLiteral("#,###;;"));
    dc->Codigo->setAsString(QStringLiteral("Giro"));
    // A code made of blanks must reach the table as NULL and not as two spaces.
    dc->TipoEfecto->setAsString(QStringLiteral("  "));
    dc->Post();
    EXPECT_TRUE(scalar(QStringLiteral("SELECT TipoEfecto FROM FormasPago WHERE Codigo = 'Giro'")).isNull());
}

TEST_F(CommercialTest, CompanyBaseRowsFitThePaymentAndWarehouseTables)
{
    // The rows are made for company 2, so the lists are opened for that company too. The transfer,
    // cheque and bill codes are compared by name, the payment methods just by their number, 11.
    InsertCompanyBaseRows(*m_conn, 2);
    EXPECT_EQ(listed<TluFormasPago>(2).size(), 11);
    EXPECT_EQ(listed<TluTiposEfecto>(2),
        QStringList({QStringLiteral("Efecto"), QStringLiteral("Talon"), QStringLiteral("Transfer")}));
    EXPECT_EQ(listed<TluAlmacenes>(2), QStringList({QStringLiteral("Central")}));
    // SetUp does not clear these tables, so the test empties them itself and later tests do not
    // meet the base rows.
    s_db->exec(QStringLiteral("DELETE FROM Centros; DELETE FROM Tarifas; DELETE FROM PedidosPeriocidad; "
                              "DELETE FROM TiposIVA; DELETE FROM GruposContablesNegocio; "
                              "DELETE FROM GruposContablesProductos; DELETE FROM GruposContablesCtas"));
}

// ---- Agents and commissions

TEST_F(CommercialTest, AgentListKeepsWithdrawnAgents)
{
    // V2 has Estatus 1 and is still expected, unlike a closed bank in the bank list. It is
    // inserted first, so V1, V2 also shows the order.
    s_db->exec(QStringLiteral("INSERT INTO Vendedores (Empresa, Codigo, Nombre, Estatus) VALUES "
                              "(1, 'V2', 'Baja', 1), (1, 'V1', 'Activo', 0), (2, 'V9', 'Otra', 0)"));
    EXPECT_EQ(listed<TluVendedores>(1), QStringList({QStringLiteral("V1"), QStringLiteral("V2")}));
}

TEST_F(CommercialTest, NewCommissionRowHasBothFactorsOne)
{
    auto *dc = create<TdcComisiones>();
    dc->SelectAll();
    dc->Append();
    EXPECT_EQ(dc->FactorDirecto->AsCurrency(), Currency::fromInt(1));
    EXPECT_EQ(dc->FactorIndirecto->AsCurrency(), Currency::fromInt(1));
}

// ---- Warehouses

TEST_F(CommercialTest, WarehouseStampsKeepTheCreationMoment)
{
    CurrentUserId = 4;
    auto *dc = create<TdcAlmacenes>();
    dc->SelectAll();
    dc->Append();
    EXPECT_EQ(dc->Activo->AsInteger(), 1);
    EXPECT_EQ(dc->CALInspeccion->AsString(), QStringLiteral("..."));
    dc->Codigo->setAsString(QStringLiteral("Norte"));
    dc->CodigoTienda->setAsInteger(3);
    dc->Post();
    // No WHERE is needed: SetUp emptied the table, so Norte is its single row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodigoTienda FROM Almacenes")).toInt(), 3);
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("Norte")));
    const QDateTime created = dc->FechaCreado->AsDateTime();
    EXPECT_EQ(dc->Operador->AsInteger(), 4);
    // Both stamps are moved to 2020 because creation and edit happen on the same day here, and
    // comparing dates would otherwise show no difference. After the edit, FechaCreado must still
    // be 2020-01-01 and FechaModificado must be later.
    s_db->exec(QStringLiteral("UPDATE Almacenes SET FechaModificado = '2020-01-01', FechaCreado = '2020-01-01'"));
    // Reads the row again so that the edit starts from the backdated stamps and not from the
    // values held since the first Post.
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("Norte")));
    dc->Edit();
    dc->Descripcion->setAsString(QStringLiteral("Nave norte"));
    dc->Post();
    ASSERT_TRUE(created.isValid());
    EXPECT_EQ(scalar(QStringLiteral("SELECT FechaCreado FROM Almacenes")).toDateTime().date(), QDate(2020, 1, 1));
    EXPECT_GT(scalar(QStringLiteral("SELECT FechaModificado FROM Almacenes")).toDateTime().date(), QDate(2020, 1, 1));
}

TEST_F(CommercialTest, InspectionsSaveTheWarehouseFirstAndOpenModally)
{
    auto *dc = create<TdcAlmacenes>();
    // Opens the dataset on a code that no row has, which leaves it empty but ready for the Append
    // below.
    dc->SelectWhere(QStringLiteral("Codigo"), 0, QString(), QStringLiteral("-"), QStringLiteral("="));
    dc->ShowInspections(); // no row, no code: nothing opens
    EXPECT_TRUE(m_opened.isEmpty());
    dc->Append();
    dc->Codigo->setAsString(QStringLiteral("Silo"));
    // The new row is still unposted at this point. The count that follows goes through SQL, so it
    // finds 1 only if ShowInspections has saved the warehouse.
    dc->ShowInspections();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Almacenes WHERE Codigo = 'Silo'")).toInt(), 1);
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.first().className, QStringLiteral("TkvGN014I"));
    EXPECT_EQ(m_opened.first().key, QVariant(QStringLiteral("Silo")));
    EXPECT_TRUE(m_opened.first().modal);

    auto *inspections = create<TdcAlmacenesInspecciones>();
    inspections->SelectAll();
    inspections->Append();
    EXPECT_EQ(inspections->Fecha->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(inspections->CALAnalisis->AsString(), QStringLiteral("..."));
    inspections->Almacen->setAsString(QStringLiteral("Silo"));
    inspections->ShowAnalyses();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AlmacenesInspecciones")).toInt(), 1);
    // Two, because the window recorded for the warehouse is still in the list; the new one is
    // last.
    ASSERT_EQ(m_opened.size(), 2);
    EXPECT_EQ(m_opened.last().className, QStringLiteral("TkvGN014A"));
    EXPECT_TRUE(m_opened.last().modal);
}

// Adds warehouses whose group names hold characters with a meaning in SQL, to show that a group is
// compared as plain text.
class WarehouseChoicesTest : public CommercialTest {
protected:
    void SetUp() override
    {
        CommercialTest::SetUp();
        // W1 and W2 share a group, W3 has none, W4 is inactive and X1 belongs to company 2. W5
        // holds a quote, W6 a comment mark and W7 a percent sign. W8 is the control for W7: 100x
        // would match 100% if the sign worked as a wildcard.
        const test::FxWarehouse rows[] = {
            {1, QStringLiteral("W1"), QStringLiteral("Uno"), QStringLiteral("Sur"), true},
            {1, QStringLiteral("W2"), QStringLiteral("Dos"), QStringLiteral("Sur"), true},
            {1, QStringLiteral("W3"), QStringLiteral("Tres"), QString(), true},
            {1, QStringLiteral("W4"), QStringLiteral("Cuatro"), QStringLiteral("Sur"), false},
            {1, QStringLiteral("W5"), QStringLiteral("Cinco"), QStringLiteral("O'Donnell"), true},
            {1, QStringLiteral("W6"), QStringLiteral("Seis"), QStringLiteral("a--b"), true},
            {1, QStringLiteral("W7"), QStringLiteral("Siete"), QStringLiteral("100%"), true},
            {1, QStringLiteral("W8"), QStringLiteral("Ocho"), QStringLiteral("100x"), true},
            {2, QStringLiteral("X1"), QStringLiteral("Otra"), QStringLiteral("Sur"), true},
        };
        for (const auto &w : rows)
            test::writeWarehouse(*s_db, w);
    }
};

TEST_F(WarehouseChoicesTest, ChoicesListGroupsOnceThenActiveCodes)
{
    // The old entry must be gone afterwards: the fill replaces the list and does not add to it.
    QStringList choices {QStringLiteral("viejo")};
    FillWarehouseChoices(1, choices);
    // Sur appears once though W1 and W2 share it, and W3 adds no group. The order ignores case,
    // since a--b comes before O'Donnell, which a comparison by character code would turn round. W4
    // is missing because it is inactive.
    EXPECT_EQ(choices,
        QStringList({QStringLiteral("Grupo: 100%"), QStringLiteral("Grupo: 100x"), QStringLiteral("Grupo: a--b"),
            QStringLiteral("Grupo: O'Donnell"), QStringLiteral("Grupo: Sur"), QStringLiteral("W1"),
            QStringLiteral("W2"), QStringLiteral("W3"), QStringLiteral("W5"), QStringLiteral("W6"),
            QStringLiteral("W7"), QStringLiteral("W8")}));
    QStringList codes {QStringLiteral("viejo")};
    FillActiveWarehouseCodes(1, codes);
    EXPECT_EQ(codes,
        QStringList({QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3"), QStringLiteral("W5"),
            QStringLiteral("W6"), QStringLiteral("W7"), QStringLiteral("W8")}));
    EXPECT_EQ(listed<TluAlmacenes>(1), codes);
}

TEST_F(WarehouseChoicesTest, GroupChoiceExpandsToItsActiveWarehousesLiterally)
{
    // The codes of a group are joined with a bar, and prefix and group match in any case. Sur
    // gives W1|W2, without inactive W4 or X1 of company 2. Grupo: 1% gives nothing, where a
    // wildcard would find W7 and W8. An unknown group gives an empty string, while text without
    // the prefix and its space, such as W3 or Grupo:Sur, comes back unchanged as a code.
    const struct {
        const char *choice;
        const char *expected;
    } cases[] = {
        {"Grupo: Sur", "W1|W2"},
        {"grupo: Sur", "W1|W2"},
        {"GRUPO: sur", "W1|W2"},
        {"Grupo: O'Donnell", "W5"},
        {"Grupo: a--b", "W6"},
        {"Grupo: 100%", "W7"},
        {"Grupo: 1%", ""},
        {"Grupo: x' OR '1'='1", ""},
        {"Grupo: Nadie", ""},
        {"W3", "W3"},
        {"Grupo:Sur", "Grupo:Sur"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(ExpandWarehouseChoice(1, QString::fromUtf8(c.choice)), QString::fromUtf8(c.expected));
    }
    // Eight rows of company 1 and one of company 2 are still there, so no choice text changed the
    // table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Almacenes")).toInt(), 9);
}

// ---- Administrative centres

TEST_F(CommercialTest, CentreIsSharedByEveryCompanyAndNeedsEveryField)
{
    auto *dc = create<TdcCentrosAdministrativos>();
    dc->SelectAll();
    dc->Append();
    EXPECT_EQ(dc->Pais->AsString(), QStringLiteral("ESP"));
    dc->Codigo->setAsString(QStringLiteral("L01"));
    dc->Nombre->setAsString(QStringLiteral("Ayuntamiento"));
    dc->Direccion->setAsString(QStringLiteral("Plaza Mayor 1"));
    dc->Poblacion->setAsString(QStringLiteral("Soria"));
    dc->CPostal->setAsString(QStringLiteral("42001"));
    // The failed Post must leave the row in insert state with its values, because the same row is
    // completed and posted next.
    EXPECT_ANY_THROW(dc->Post()); // Estado empty
    dc->Estado->setAsString(QStringLiteral("Soria"));
    dc->Post();
    // The centre was entered with company 1 current and is listed for company 2, so the list does
    // not split centres by company.
    EXPECT_EQ(listed<TluCentrosAdministrativos>(2), QStringList({QStringLiteral("L01")}));
}

// Checks the ESP that a new centre gets against the country codes in the invoice schema. It uses
// no database, hence TEST without a fixture, but needs xmllint on the path and TALVO_SOURCE_DIR
// set to the source tree.
TEST(CentreCountry, DefaultCountryIsAnElectronicInvoiceCountryCode)
{
    QProcess p;
    // The query counts the enumeration entries equal to ESP inside CountryType. Matching on
    // local-name avoids having to register the schema's namespace prefix, and the expected output
    // is 1.
    p.start(QStringLiteral("xmllint"),
        {QStringLiteral("--xpath"),
            QStringLiteral("count(//*[local-name()='simpleType'][@name='CountryType']//*[local-name()='enumeration']"
                           "[@value='ESP'])"),
            qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/standards/facturae/Facturaev3_2_1.xsd")});
    // False if xmllint cannot start or takes more than 30 seconds, so the output is not read in
    // that case.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("1"));
}

// ---- Projects

TEST_F(CommercialTest, NewProjectIsAnOfferWithNormalInvoicing)
{
    CurrentUserId = 3;
    auto *dc = create<TdcProyectos>();
    dc->SelectAll();
    dc->Append();
    EXPECT_EQ(dc->Estado->AsInteger(), 0);
    EXPECT_EQ(dc->MetodoFacturacion->AsInteger(), 0);
    EXPECT_EQ(dc->FechaAlta->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    dc->Codigo->setAsString(QStringLiteral("00001"));
    dc->Descripcion->setAsString(QStringLiteral("Reforma"));
    dc->Cliente->setAsInteger(5);
    dc->Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Operador FROM Proyectos")).toInt(), 3);

    auto *purchase = create<TdcProyectosCompra>();
    purchase->SelectAll();
    purchase->Append();
    EXPECT_EQ(purchase->Estado->AsInteger(), 0);
    EXPECT_TRUE(purchase->Codigo->GetAnnex()->EditModule.isEmpty());
    purchase->Cancel();
}

TEST_F(CommercialTest, PlannedProductUnitsAreTheRowsProducts)
{
    // The title is set before the module is created. Attribute 3 is index 2 in CALAtributo, which
    // counts from zero.
    useCompany({QStringLiteral("ProAtributo3Titulo=Color")});
    auto *dc = create<TdcProyectosProductos>();
    dc->SelectAll();
    dc->Append();
    EXPECT_EQ(dc->Unidades->AsCurrency(), Currency());
    EXPECT_EQ(dc->Cantidad->AsFloat(), 0.0);
    EXPECT_EQ(dc->CALAtributo[2]->DisplayLabel(), QStringLiteral("Color"));
    dc->Producto->setAsString(QStringLiteral("TORNILLO"));
    TluBancos list; // any list: only the filter value it is given matters
    // Calls the drop-down handler by hand; it must hand the product of the current row to the list
    // as its filter.
    dc->UnidadMedida->GetAnnex()->ListDropDown(&list);
    EXPECT_EQ(list.GetFilterValue(), QVariant(QStringLiteral("TORNILLO")));
    dc->Cancel();
}

TEST_F(CommercialTest, FinishedProjectTakesNoMoreDocuments)
{
    const struct {
        int state;
        bool stops;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        // The same project P is deleted and written again with the next state, so a pass does not
        // meet the row of the one before.
        s_db->exec(QStringLiteral("DELETE FROM Proyectos; INSERT INTO Proyectos (Empresa, Codigo, Descripcion, "
                                  "Cliente, Estado) VALUES (1, 'P', 'x', 1, %1)")
                       .arg(c.state));
        auto *dc = create<TdcProyectos>();
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P")));
        QString stopped;
        // The text stays empty when nothing is thrown, so one comparison covers both outcomes:
        // states 0 and 1 leave it empty, and state 2 must give the exact message. An exception of
        // another type is not caught and fails the test.
        try {
            dc->CheckNotFinished();
        } catch (const EStop &e) {
            stopped = e.message();
        }
        EXPECT_EQ(stopped, c.stops ? QStringLiteral("Este proyecto esta Terminado.") : QString());
    }
}

TEST_F(CommercialTest, ProjectListOffersUnfinishedProjectsOfTheCustomer)
{
    // P3 is finished (state 2) and P5 belongs to company 2, so neither is ever expected. P4 has
    // another customer, which tells a working filter from none.
    s_db->exec(QStringLiteral("INSERT INTO Proyectos (Empresa, Codigo, Descripcion, Cliente, Estado) VALUES "
                              "(1, 'P1', 'a', 5, 0), (1, 'P2', 'b', 5, 1), (1, 'P3', 'c', 5, 2), (1, 'P4', 'd', 7, 1), "
                              "(2, 'P5', 'e', 5, 0)"));
    const QStringList all {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P4")};
    // The customer is the first element of the list, and what follows it, such as x, is ignored. A
    // value that is not a positive customer number means no filter and not an empty result: 0, -5,
    // abc, an empty list and a bare 5 outside a list all give the three projects.
    const struct {
        const char *name;
        QVariant filter;
        QStringList expected;
    } cases[] = {
        {"no filter", QVariant(), all},
        {"customer 5", QVariantList {5, QStringLiteral("x")}, {QStringLiteral("P1"), QStringLiteral("P2")}},
        {"customer 7", QVariantList {7}, {QStringLiteral("P4")}},
        {"customer 0", QVariantList {0}, all},
        {"negative customer", QVariantList {-5}, all},
        {"empty list", QVariantList {}, all},
        {"not a list", QVariant(5), all},
        {"not a number", QVariantList {QStringLiteral("abc")}, all},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listed<TluProyectos>(1, c.filter), c.expected);
    }
}

TEST_F(CommercialTest, NextProjectFromTheLastFindsNothingAndStays)
{
    s_db->exec(QStringLiteral("INSERT INTO Proyectos (Empresa, Codigo, Descripcion, Cliente) VALUES "
                              "(1, 'A', 'a', 1), (1, 'B', 'b', 1), (2, 'C', 'c', 1)"));
    auto *dc = create<TdcProyectos>();
    // The argument picks the move: 3 goes to the last project, which is B because C belongs to
    // company 2. From there 2 finds nothing, returns false and must leave B loaded, and 1 goes to
    // A.
    ASSERT_TRUE(dc->NavigateRecord(3));
    EXPECT_EQ(dc->Codigo->AsString(), QStringLiteral("B"));
    EXPECT_FALSE(dc->NavigateRecord(2));
    EXPECT_EQ(dc->Codigo->AsString(), QStringLiteral("B"));
    ASSERT_TRUE(dc->NavigateRecord(1));
    EXPECT_EQ(dc->Codigo->AsString(), QStringLiteral("A"));
}

} // namespace
} // namespace talvo
