// Customer discounts, category discounts and special prices: the validity
// period, the special-price rules and the name columns.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

#include "framework/data/fwExceptions.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmClientesPrecios.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace clientesprecios_test {

// The product area's queries stand on a small product table of this suite.
class FixtureProductQueries final : public ICustomerPriceProductQueries {
public:
    // Keeps the pointer without owning it; the suite's database has to outlive the object.
    explicit FixtureProductQueries(test::TestDatabase *db)
        : m_db(db)
    {
    }
    QString CategoryDescription(const QString &categoria) override
    {
        ++calls;
        QSqlQuery q(m_db->connection());
        q.prepare(QStringLiteral("SELECT Descripcion FROM fx_categorias_producto WHERE Codigo = ?"));
        q.addBindValue(categoria);
        q.exec();
        // An unknown category gives an empty text, not an error.
        return q.next() ? q.value(0).toString() : QString();
    }
    bool ProductName(const QString &producto, QString &nombre, QStringList &atributos) override
    {
        ++calls;
        QSqlQuery q(m_db->connection());
        q.prepare(QStringLiteral("SELECT Nombre, A1, A2, A3, A4 FROM fx_productos_precio WHERE Codigo = ?"));
        q.addBindValue(producto);
        q.exec();
        // For an unknown product the results are left untouched and false is the sole signal, so
        // the caller has to blank its own columns.
        if (!q.next())
            return false;
        nombre = q.value(0).toString();
        atributos.clear();
        // Empty attributes are added as well, because the position is the attribute's number:
        // TORN-8 gives Acero, M8, an empty text and x100, and x100 must stay the fourth.
        for (int i = 1; i <= 4; ++i)
            atributos << q.value(i).toString();
        return true;
    }
    // Shared by all instances, since the components get theirs from a factory and a test never
    // holds one. Nothing in the fixture resets it; a test that counts sets it to 0 first.
    static inline int calls = 0;

private:
    test::TestDatabase *m_db;
};

// The product tables are made once for the suite, while prices, discounts, customers and
// categories are emptied before each test. Company settings and the product queries are installed
// in SetUp and taken back in TearDown.
class ClientesPreciosTest : public test::DataConnectionTest<ClientesPreciosTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("md_clientesprecios"),
            QStringLiteral(
                "CREATE TABLE fx_productos_precio (Codigo varchar(30) PRIMARY KEY, Nombre varchar(60),"
                " A1 varchar(12), A2 varchar(12), A3 varchar(12), A4 varchar(12));"
                "INSERT INTO fx_productos_precio VALUES ('TORN-8', 'Tornillo 8 mm', 'Acero', 'M8', '', 'x100');"
                "CREATE TABLE fx_categorias_producto (Codigo varchar(20) PRIMARY KEY, Descripcion varchar(50));"
                "INSERT INTO fx_categorias_producto VALUES ('FERR', 'Ferretería');"));
    }
    void SetUp() override
    {
        test::DataConnectionTest<ClientesPreciosTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM ClientesPrecios; DELETE FROM ClientesDtos; DELETE FROM CategoriasDtos;"
                                  "DELETE FROM Clientes; DELETE FROM ClientesCategorias"));
        useCompany({});
        // The service is a factory: each call builds a new object over the suite's database and
        // ignores the owner and the connection it is given.
        MasterDataServices::Replace(
            &TMasterDataServices::customerPriceProductQueries,
            [](QObject *, TfwConnection *) { return std::make_unique<FixtureProductQueries>(s_db); },
            "customerPriceProductQueries");
    }
    void TearDown() override
    {
        // An empty factory goes back, so no later suite reaches this suite's database through it.
        MasterDataServices::Replace(
            &TMasterDataServices::customerPriceProductQueries, {}, "customerPriceProductQueries");
        ClearCompanySettings();
        test::DataConnectionTest<ClientesPreciosTest>::TearDown();
    }
    // Stores the company and then reloads the settings, in that order; a test can call it again
    // halfway to change parameters for the components it creates next.
    void useCompany(const QStringList &parameters)
    {
        test::FxMasterCompany company;
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }
    // Turns a refused post into its message, and gives an empty text when the post went through.
    // Other exceptions are not caught and fail the test.
    template<class Dc> QString postError(Dc *dc)
    {
        try {
            dc->Post();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
};

QDateTime day(int year, int month, int d)
{
    return QDateTime(QDate(year, month, d), QTime(0, 0));
}

// One period tried on three components. An invalid QDateTime means the date is left empty.
struct PeriodCase {
    const char *name;
    QDateTime start;
    QDateTime end;
    bool refused;
};

TEST_F(ClientesPreciosTest, ValidityPeriodOfTheThreeComponents)
{
    // The rule is not symmetric: a start needs an end, but an end may come without a start. Equal
    // dates pass, so just an end before the start, such as 28 February against 1 March, is
    // refused.
    const PeriodCase cases[] = {
        {"start after the end", day(2024, 3, 1), day(2024, 2, 28), true},
        {"a start without an end", day(2024, 3, 1), QDateTime(), true},
        {"an end without a start", QDateTime(), day(2024, 2, 28), false},
        {"no dates", QDateTime(), QDateTime(), false},
        {"equal dates", day(2024, 3, 1), day(2024, 3, 1), false},
        {"in order", day(2024, 3, 1), day(2024, 12, 31), false},
    };
    const QString message = QStringLiteral("\"Fecha Fin\" inferior a \"Fecha Inicio\" (Objeto:%1)");
    int n = 0;
    for (const PeriodCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted rows stay in the tables until the next test, so each case takes a code of its
        // own, C1, C2 and so on, and cannot clash with an earlier one.
        ++n;
        // An invalid date is written as a null value, which leaves the field empty instead of
        // holding an unusable date.
        const auto period = [&](TfwDateTimeField *start, TfwDateTimeField *end) {
            start->setValue(c.start.isValid() ? QVariant(c.start) : QVariant());
            end->setValue(c.end.isValid() ? QVariant(c.end) : QVariant());
        };
        auto *dtos = create<TdcClientesDtos>();
        dtos->SelectAll();
        dtos->Append();
        dtos->Cliente->setAsInteger(5);
        dtos->CategoriaProducto->setAsString(QStringLiteral("C%1").arg(n));
        period(dtos->FechaInicio, dtos->FechaFin);
        // The message ends with the component's class name, so the three checks differ in that
        // part alone.
        EXPECT_EQ(postError(dtos), c.refused ? message.arg(QStringLiteral("TdcClientesDtos")) : QString());

        auto *categories = create<TdcCategoriasDtos>();
        categories->SelectAll();
        categories->Append();
        categories->CategoriaCliente->setAsString(QStringLiteral("MAYOR"));
        categories->CategoriaProducto->setAsString(QStringLiteral("C%1").arg(n));
        period(categories->FechaInicio, categories->FechaFin);
        EXPECT_EQ(postError(categories), c.refused ? message.arg(QStringLiteral("TdcCategoriasDtos")) : QString());

        auto *prices = create<TdcClientesPrecios2>();
        prices->SelectAll();
        prices->Append();
        prices->Cliente->setAsInteger(5);
        prices->Producto->setAsString(QStringLiteral("P%1").arg(n));
        // A discount of 5, raw 50000, fills one condition of the special price. Without it the row
        // could be refused for being empty, whatever its period.
        prices->Dto1->setAsCurrency(Currency::fromRaw(50000));
        period(prices->FechaInicio, prices->FechaFin);
        EXPECT_EQ(postError(prices), c.refused ? message.arg(QStringLiteral("TdcClientesPrecios2")) : QString());
    }
}

// Amounts are raw with four decimals: 125000 is 12.5 and -10000 is -1. Zero means the field counts
// as not filled.
struct SpecialPriceCase {
    const char *name;
    QString tarifa;
    qint64 precio; // raw, four decimals
    qint64 dto2;
    QString referencia;
    int refusal; // 0 none, 1 both tariff and price, 2 nothing filled
};

TEST_F(ClientesPreciosTest, SpecialPriceNeedsOneConditionAndNotBothTariffAndPrice)
{
    const QString both = QStringLiteral("Llene el campo Tarifa o llene el campo Precio, pero no puede dejar llenos los "
                                        "dos campos.  (Objeto:TdcClientesPrecios)");
    const QString none = QStringLiteral("Como mínimo debe rellenar uno de estos campos: Tarifa, Precio, Descuentos o "
                                        "Referéncia Cliente (Objeto:TdcClientesPrecios)");
    // A price counts as filled when it differs from zero, negative ones included: -1 beside a
    // tariff is refused as both, and -1 alone is enough to be accepted. A single discount or the
    // customer's reference is enough too.
    const SpecialPriceCase cases[] = {
        {"tariff and price", QStringLiteral("PVP"), 125000, 0, QString(), 1},
        {"tariff and a negative price", QStringLiteral("PVP"), -10000, 0, QString(), 1},
        {"only the customer's reference", QString(), 0, 0, QStringLiteral("REF-9"), 0},
        {"nothing", QString(), 0, 0, QString(), 2},
        {"only a negative price", QString(), -10000, 0, QString(), 0},
        {"only the second discount", QString(), 0, 25000, QString(), 0},
        {"only a tariff", QStringLiteral("PVP"), 0, 0, QString(), 0},
    };
    int n = 0;
    for (const SpecialPriceCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto *dc = create<TdcClientesPrecios>();
        dc->SelectAll();
        dc->Append();
        dc->Cliente->setAsInteger(5);
        // A new product for each case keeps the accepted rows from clashing.
        dc->Producto->setAsString(QStringLiteral("P%1").arg(++n));
        dc->Tarifa->setAsString(c.tarifa);
        dc->Precio->setAsCurrency(Currency::fromRaw(c.precio));
        dc->Dto2->setAsCurrency(Currency::fromRaw(c.dto2));
        dc->ReferenciaCliente->setAsString(c.referencia);
        const QString expected = c.refusal == 1 ? both : c.refusal == 2 ? none : QString();
        EXPECT_EQ(postError(dc), expected);
    }
}

TEST_F(ClientesPreciosTest, AttributeTitlesOfTheCompanyElseNumbered)
{
    // Just the second title is set, so the first shows the numbered fallback next to it in the
    // same component.
    useCompany({QStringLiteral("ProAtributo2Titulo=Medida")});
    auto *dc = create<TdcClientesPrecios>();
    EXPECT_EQ(dc->CALAtributo1->DisplayLabel(), QStringLiteral("Atributo 1"));
    EXPECT_EQ(dc->CALAtributo2->DisplayLabel(), QStringLiteral("Medida"));
    useCompany({});
    // A new component is created after the reload, because the titles are checked as they stand on
    // creation.
    auto *plain = create<TdcClientesPrecios>();
    EXPECT_EQ(plain->CALAtributo2->DisplayLabel(), QStringLiteral("Atributo 2"));
}

TEST_F(ClientesPreciosTest, NameColumnsOnlyWhenSwitchedOn)
{
    test::FxMasterCustomer customer;
    customer.code = 5;
    customer.name = QStringLiteral("Ferretería Sol");
    test::writeCustomer(*s_db, customer);
    // The second row points at a customer and a product that do not exist, to show what the name
    // columns do when the lookup finds nothing.
    s_db->exec(QStringLiteral("INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, Precio) VALUES "
                              "(1, 5, 'TORN-8', 1.5), (1, 6, 'NADA', 2)"));
    // The counter still holds the calls of earlier tests.
    FixtureProductQueries::calls = 0;
    auto *off = create<TdcClientesPrecios>();
    ASSERT_TRUE(off->SelectAll(QStringLiteral("Cliente")));
    EXPECT_EQ(off->CALNombreProducto->AsString(), QString());
    EXPECT_EQ(off->CALNombreCliente->AsString(), QString());
    // With the switches off the product queries must not run at all; empty columns alone would not
    // prove that.
    EXPECT_EQ(FixtureProductQueries::calls, 0);

    // Ordered by customer, so the first row is customer 5 with TORN-8 and Next moves to customer 6
    // with NADA.
    auto *card = create<TdcClientesPrecios>();
    card->ShowProductName = true;
    ASSERT_TRUE(card->SelectAll(QStringLiteral("Cliente")));
    EXPECT_EQ(card->CALNombreProducto->AsString(), QStringLiteral("Tornillo 8 mm"));
    EXPECT_EQ(card->CALAtributo1->AsString(), QStringLiteral("Acero"));
    EXPECT_EQ(card->CALAtributo2->AsString(), QStringLiteral("M8"));
    EXPECT_EQ(card->CALAtributo4->AsString(), QStringLiteral("x100"));
    // The two switches are independent: customer 5 has a name, but just the product's was asked
    // for.
    EXPECT_EQ(card->CALNombreCliente->AsString(), QString());
    card->Next();
    EXPECT_EQ(card->CALNombreProducto->AsString(), QString()); // unknown product
    // The attributes must be blanked too, or the row would keep Acero from the one before.
    EXPECT_EQ(card->CALAtributo1->AsString(), QString());

    auto *product = create<TdcClientesPrecios2>();
    product->ShowCustomerName = true;
    // This component's key starts with the product, so SelectByPK takes its values in that order:
    // product, then customer.
    EXPECT_EQ(product->GetPrimaryKeyFields(), QStringLiteral("Producto;Cliente"));
    ASSERT_TRUE(product->SelectByPK(QVariantList {QStringLiteral("TORN-8"), 5}));
    EXPECT_EQ(product->CALNombreCliente->AsString(), QStringLiteral("Ferretería Sol"));
    EXPECT_EQ(product->CALNombreProducto->AsString(), QString());
    ASSERT_TRUE(product->SelectByPK(QVariantList {QStringLiteral("NADA"), 6}));
    EXPECT_EQ(product->CALNombreCliente->AsString(), QString()); // no such customer
}

TEST_F(ClientesPreciosTest, CategoryDescriptions)
{
    // The first pair of categories is known on both sides, the second on neither. The customer
    // category comes from its own table, the product category from the installed queries.
    s_db->exec(QStringLiteral("INSERT INTO ClientesCategorias (Empresa, Codigo, Descripcion) VALUES "
                              "(1, 'MAYOR', 'Mayoristas');"
                              "INSERT INTO CategoriasDtos (Empresa, CategoriaCliente, CategoriaProducto, Dto1) VALUES "
                              "(1, 'MAYOR', 'FERR', 5), (1, 'OTRA', 'NADA', 3);"
                              "INSERT INTO ClientesDtos (Empresa, Cliente, CategoriaProducto, Dto1) VALUES "
                              "(1, 5, 'FERR', 5)"));
    auto *categories = create<TdcCategoriasDtos>();
    ASSERT_TRUE(categories->SelectAll(QStringLiteral("CategoriaCliente")));
    EXPECT_EQ(categories->CALDescripcionCategoriaCliente->AsString(), QStringLiteral("Mayoristas"));
    EXPECT_EQ(categories->CALDescripcionCategoriaProducto->AsString(), QStringLiteral("Ferretería"));
    // On the second row both descriptions have to be empty again, not carried over from the first.
    categories->Next();
    EXPECT_EQ(categories->CALDescripcionCategoriaCliente->AsString(), QString());
    EXPECT_EQ(categories->CALDescripcionCategoriaProducto->AsString(), QString());

    auto *dtos = create<TdcClientesDtos>();
    ASSERT_TRUE(dtos->SelectAll());
    EXPECT_EQ(dtos->CALDescripcionCategoriaProducto->AsString(), QStringLiteral("Ferretería"));

    // Without the product area's queries the column stays empty.
    MasterDataServices::Replace(&TMasterDataServices::customerPriceProductQueries, {}, "customerPriceProductQueries");
    // Created after the service is taken away, since the earlier component may already have its
    // queries.
    auto *bare = create<TdcClientesDtos>();
    ASSERT_TRUE(bare->SelectAll());
    EXPECT_EQ(bare->CALDescripcionCategoriaProducto->AsString(), QString());
}

} // namespace clientesprecios_test
} // namespace talvo
