// The production order tables: the row checks of the consumption and output
// lines in their order, the header's hooks and time of day, new rows'
// defaults and stamps, the restricted fields, the suggestion lists and the
// line amounts.
#include <QDate>
#include <QDateTime>
#include <functional>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "manufacturing/ProductionTimes.h"
#include "manufacturing/dmProduccion.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Each test drives the production order data components against a test database shared by the
// suite, then compares the raised message, the field values or the stored rows read back with
// plain SQL. Every test starts with the single order OP0001 freshly written. newConsumption and
// newOutput hand back a row still in insert state, which the test then either posts or cancels;
// postRefusal does this for the tables of checks and turns a refusal into text. The check tables
// break several rules in one row, so the message that arrives shows which check runs first.
const QDateTime kDay(QDate(2026, 3, 2), QTime(0, 0));

Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// The refusal a post raises; empty when the row was written.
template<class T> QString postRefusal(T &dc)
{
    // Only the data component's own refusal is caught, so any other exception still fails the test
    // instead of passing as a message.
    try {
        dc.Post();
    } catch (const EfwDCError &e) {
        // A refused post leaves the row in edit state. Cancelling drops it, so the component holds
        // no half-written line when the caller goes on.
        dc.Cancel();
        return e.message();
    }
    return QString();
}

class ProductionOrderTablesTest : public test::DataConnectionTest<ProductionOrderTablesTest> {
protected:
    // The master data is written once because no test changes it; the orders, which tests do
    // change, are rewritten in SetUp.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_order_tables"));
        test::writeCompany(*s_db, {});
        test::FxMasterCompany two;
        two.id = 2;
        // The second company differs by a title and a mask for the first attribute. The header
        // test creates a component for company 2 and expects both on the field.
        two.parameters
            = {QStringLiteral("ProAtributo1Titulo=Color"), QStringLiteral("ProAtributo1Mascara=999-999-999")};
        test::writeCompany(*s_db, two);
        test::writeWarehouse(*s_db, {});
        test::writeProductionKit(*s_db, {.components = {{.element = QStringLiteral("P1"), .quantity = "2"}}});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // Settings are cleared before and after each test, so that values loaded under one test
        // cannot decide the result of another.
        ClearCompanySettings();
        // Posts stamp this user, which is why the stored rows are expected with Operador 7.
        CurrentUserId = 7;
        // The database outlives the test, so orders left by the previous one go first. Otherwise
        // OP0001 could already exist and extra orders would show up in navigation and lists.
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }

    // A new consumption line 10000 of P1 in the order, not yet posted.
    TdcOrdenesProduccionCon *newConsumption()
    {
        auto *con = create<TdcOrdenesProduccionCon>();
        // The append gives the row its defaults. The key and the product come afterwards, and the
        // product is what the refusals quote as "Cod. Producto: P1".
        con->OpenAndAppend();
        con->Numero->setAsString(QStringLiteral("OP0001"));
        con->Linea->setAsInteger(10000);
        con->Producto->setAsString(QStringLiteral("P1"));
        return con;
    }
    // A new output line 100000 of the kit in Central, not yet posted.
    TdcOrdenesProduccionEnt *newOutput()
    {
        auto *ent = create<TdcOrdenesProduccionEnt>();
        // The quantities are left alone here, so a line straight from this helper counts as
        // nothing produced and can be posted without a date.
        ent->OpenAndAppend();
        ent->Numero->setAsString(QStringLiteral("OP0001"));
        ent->Linea->setAsInteger(100000);
        ent->Almacen->setAsString(QStringLiteral("Central"));
        ent->Producto->setAsString(QStringLiteral("KIT"));
        return ent;
    }
};

// The order proved here is price, then quantity, then date. Each case starts from a valid line and
// breaks one rule or more; the expected text is that of the first check to fail.
TEST_F(ProductionOrderTablesTest, ConsumptionLineChecksInTheirOrder)
{
    using Con = TdcOrdenesProduccionCon;
    const struct {
        const char *name;
        // Receives the fresh line before the post and sets only the fields the case is about. An
        // empty refusal means the row must be written.
        std::function<void(Con &)> fill;
        QString refusal;
    } cases[] = {
        {"nothing consumed, no date", [](Con &) {}, {}},
        {"consumed without a date", [](Con &c) { c.CantConsumida->setAsCurrency(money("0.0001")); },
            "Fecha Consumo: No puede quedarse sin rellenar. (Cod. Producto: P1)"},
        {"a negative price comes before a negative quantity",
            [](Con &c) {
                // Three rules are broken together: price -1, quantity -1, and a consumed quantity
                // with no date. Only the price is reported.
                c.Precio->setAsCurrency(money("-1"));
                c.CantConsumida->setAsCurrency(money("-1"));
            },
            "Precio: No puede ser Negativo (Cod. Producto: P1)"},
        {"a negative quantity comes before the missing date",
            [](Con &c) { c.CantConsumida->setAsCurrency(money("-1")); },
            "Cant. Consumida: No puede ser Negativo (Cod. Producto: P1)"},
        {"expiry on the date itself",
            [](Con &c) {
                // Both dates are 2 March, which shows that an equal expiry is refused too. Nothing
                // is consumed here, so this check does not depend on a quantity.
                c.Fecha->setAsDateTime(kDay);
                c.FechaCaducidad->setAsDateTime(kDay);
            },
            "Fecha Caducidad: El valor de este campo no puede ser inferior o igual al campo Fecha Consumo"
            " (Cod. Producto: P1)"},
        {"expiry a day later",
            [](Con &c) {
                // Expiry 3 March against consumption on 2 March is the smallest gap in whole days
                // that passes. The quantity of 3 is accepted because the date is filled.
                c.Fecha->setAsDateTime(kDay);
                c.FechaCaducidad->setAsDateTime(kDay.addDays(1));
                c.CantConsumida->setAsCurrency(money("3"));
            },
            {}},
        {"no expiry", [](Con &c) { c.Fecha->setAsDateTime(kDay); }, {}},
    };
    for (const auto &c : cases) {
        s_db->exec(QStringLiteral("DELETE FROM OrdenesProduccionCon"));
        Con *con = newConsumption();
        c.fill(*con);
        EXPECT_EQ(postRefusal(*con), c.refusal) << c.name;
    }
}

TEST_F(ProductionOrderTablesTest, OutputLineChecksInTheirOrder)
{
    using Ent = TdcOrdenesProduccionEnt;
    // Fills the date as well as both amounts, so the missing date cannot be what refuses the line
    // and only the relation of units to quantity is left to decide.
    const auto produced = [](Ent &e, const char *cantidad, const char *unidades) {
        e.Fecha->setAsDateTime(kDay);
        e.Cantidad->setAsCurrency(money(cantidad));
        e.Unidades->setAsCurrency(money(unidades));
    };
    // A unit of measure and its factor together make the expected units quantity times 12, so 10
    // boxes need 120 units.
    const auto inBoxesOf12 = [](Ent &e) {
        e.UnidadMedida->setAsString(QStringLiteral("CAJA"));
        e.CantPorUnidadMedida->setAsCurrency(money("12"));
    };
    // One message serves every mismatch, whether one of the two amounts is zero or both are filled
    // but do not agree.
    const QString wrongUnits = QStringLiteral("Unidades Producidas: Valor Incorrecto (Producto: KIT)");
    const struct {
        const char *name;
        std::function<void(Ent &)> fill;
        QString refusal;
    } cases[] = {
        {"nothing produced", [](Ent &) {}, {}},
        {"a negative price first",
            [](Ent &e) {
                // The price is judged before any quantity, as on the consumption lines.
                e.Precio->setAsCurrency(money("-1"));
                e.Cantidad->setAsCurrency(money("-1"));
            },
            "Precio: No puede ser Negativo (Producto: KIT)"},
        {"a negative quantity before negative units",
            [](Ent &e) {
                // On the produced side the quantity is checked before the units.
                e.Cantidad->setAsCurrency(money("-1"));
                e.Unidades->setAsCurrency(money("-1"));
            },
            "Cantidad Producida: No puede ser Negativo (Producto: KIT)"},
        {"negative units", [](Ent &e) { e.Unidades->setAsCurrency(money("-1")); },
            "Unidades Producidas: No puede ser Negativo (Producto: KIT)"},
        {"produced without a date",
            [](Ent &e) {
                // Units equal the quantity, as a line without a unit of measure requires, so the
                // missing date is the only rule broken.
                e.Cantidad->setAsCurrency(money("10"));
                e.Unidades->setAsCurrency(money("10"));
            },
            "Fecha Entrada: No puede quedarse sin rellenar. (Producto: KIT)"},
        {"negative rejected units before the rejected quantity",
            [](Ent &e) {
                // On the rejected side the order is the reverse of the produced side: units first,
                // then quantity.
                e.UnidadesRechazo->setAsCurrency(money("-1"));
                e.CantidadRechazo->setAsCurrency(money("-1"));
            },
            "Unidades Rechazo: No puede ser Negativo (Producto: KIT)"},
        {"a negative rejected quantity", [](Ent &e) { e.CantidadRechazo->setAsCurrency(money("-1")); },
            "Cantidad Rechazo: No puede ser Negativo (Producto: KIT)"},
        {"no units per unit of measure, nothing produced",
            [](Ent &e) { e.CantPorUnidadMedida->setAsCurrency(Currency()); },
            "Cant. por Und. Medida: es 0 (Producto: KIT)"},
        {"expiry on the date itself",
            [](Ent &e) {
                // As with consumption, the expiry must lie after the entry date; the same day is
                // refused, with nothing produced.
                e.Fecha->setAsDateTime(kDay);
                e.FechaCaducidad->setAsDateTime(kDay);
            },
            "Fecha Caducidad: El valor de este campo no puede ser inferior o igual al campo Fecha Entrada"
            " (Producto: KIT)"},
        {"expiry a day later",
            [&](Ent &e) {
                produced(e, "10", "10");
                e.FechaCaducidad->setAsDateTime(kDay.addDays(1));
            },
            {}},
        {"a quantity without units", [&](Ent &e) { produced(e, "10", "0"); }, wrongUnits},
        {"units without a quantity", [&](Ent &e) { produced(e, "0", "10"); }, wrongUnits},
        {"boxes of 12: 120 units for 10",
            [&](Ent &e) {
                // 10 boxes of 12 give 10 x 12 = 120 units, which matches what was entered.
                inBoxesOf12(e);
                produced(e, "10", "120");
            },
            {}},
        {"boxes of 12: 10 units for 10",
            [&](Ent &e) {
                // With a factor of 12 the expected units are 120, so entering 10, which would be
                // right without a unit of measure, is refused.
                inBoxesOf12(e);
                produced(e, "10", "10");
            },
            wrongUnits},
        {"no unit of measure: units equal the quantity", [&](Ent &e) { produced(e, "10", "10"); }, {}},
        {"no unit of measure: other units", [&](Ent &e) { produced(e, "10", "12"); }, wrongUnits},
    };
    for (const auto &c : cases) {
        // Each case posts under the same order and line number, so the row stored by an accepted
        // case must go before the next one.
        s_db->exec(QStringLiteral("DELETE FROM OrdenesProduccionEnt"));
        Ent *ent = newOutput();
        c.fill(*ent);
        EXPECT_EQ(postRefusal(*ent), c.refusal) << c.name;
    }
}

TEST_F(ProductionOrderTablesTest, ExpectedUnitsFollowTheUnitOfMeasure)
{
    // The typed units are 5 throughout, a value no other branch yields: the others give 0, 10 or
    // 120. The result therefore tells which rule was applied.
    const struct {
        const char *unit;
        const char *unidades, *cantidad, *factor;
        // The pack size matters only when a unit is set but has no factor. There 0 keeps the typed
        // units and 2 gives the quantity.
        double perPack;
        const char *expected;
    } cases[] = {
        {"CAJA", "5", "0", "12", 1, "0"}, // nothing produced
        {"CAJA", "5", "10", "12", 1, "120"}, // the unit's factor
        {"CAJA", "5", "10", "0", 0, "5"}, // no factor and no pack: the units typed
        {"CAJA", "5", "10", "0", 2, "10"}, // no factor, a pack: the quantity
        {"", "5", "10", "12", 1, "10"}, // no unit: the quantity
    };
    // One unposted row serves all cases. Each pass sets all five inputs again, so nothing carries
    // over from the case before.
    TdcOrdenesProduccionEnt *ent = newOutput();
    for (const auto &c : cases) {
        ent->UnidadMedida->setAsString(QString::fromLatin1(c.unit));
        ent->Unidades->setAsCurrency(money(c.unidades));
        ent->Cantidad->setAsCurrency(money(c.cantidad));
        ent->CantPorUnidadMedida->setAsCurrency(money(c.factor));
        // In the last case the factor of 12 is still set while the unit is empty. The result is 10
        // and not 120, so a factor without a unit is ignored.
        ent->CantPorEnvase->setAsFloat(c.perPack);
        EXPECT_EQ(ent->ExpectedUnidades(), money(c.expected)) << c.unit << " " << c.cantidad << " " << c.factor;
    }
    ent->Cancel();
}

TEST_F(ProductionOrderTablesTest, LineAmountsAreRoundedToFourDecimals)
{
    TdcOrdenesProduccionEnt *ent = newOutput();
    ent->Cantidad->setAsCurrency(money("3"));
    ent->CantidadRechazo->setAsCurrency(money("1"));
    ent->Precio->setAsCurrency(money("2.5"));
    ent->CalcImporte();
    // The rejected quantity is paid for too: (3 + 1) x 2.5 = 10. The produced quantity alone would
    // give 7.5.
    EXPECT_EQ(ent->Importe->AsCurrency(), money("10"));
    ent->Cancel();

    TdcOrdenesProduccionCon *con = newConsumption();
    con->CantConsumida->setAsCurrency(money("0.3333"));
    con->Precio->setAsCurrency(money("0.3333"));
    con->CalcImporte();
    // The exact product is 0.11108889. Rounding gives 0.1111, while cutting after four decimals
    // would give 0.1110.
    EXPECT_EQ(con->Importe->AsCurrency(), money("0.1111"));
    con->Cancel();

    auto *cab = create<TdcOrdenesProduccionCab>();
    cab->OpenAndAppend();
    cab->Precio->setAsCurrency(money("1.25"));
    // A missing quantity must give an amount of zero, not an error or an empty amount.
    cab->CalcImporte(); // no quantity yet
    EXPECT_EQ(cab->Importe->AsCurrency(), Currency());
    cab->Cantidad->setAsCurrency(money("4"));
    cab->CalcImporte();
    // The amount follows once the quantity is there: 4 x 1.25 = 5.
    EXPECT_EQ(cab->Importe->AsCurrency(), money("5"));
    cab->Cancel();
}

TEST_F(ProductionOrderTablesTest, HeaderDefaultsStampsAndPostingHooks)
{
    auto *cab = create<TdcOrdenesProduccionCab>();
    // The second of slack keeps the comparison true if the creation stamp is held without its
    // milliseconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    cab->OpenAndAppend();
    EXPECT_EQ(cab->Serie->AsInteger(), 1);
    EXPECT_EQ(cab->Serie->DisplayText(), "A");
    // The order's date carries no time of day, whereas the creation stamp below it does.
    EXPECT_EQ(cab->Fecha->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_GE(cab->FechaCreado->AsDateTime(), before);
    EXPECT_EQ(cab->Tipo->DisplayText(), "Normal");
    EXPECT_EQ(cab->Estado->DisplayText(), "Planificada");
    EXPECT_EQ(cab->TipoTareaMarcaje->AsString(), "P");

    cab->Numero->setAsString(QStringLiteral("OP0002"));
    // Replaces today's date by a fixed one, so the text expected after the post does not depend on
    // the day the test runs.
    cab->Fecha->setAsDateTime(kDay);
    cab->AlmacenProduccion->setAsString(QStringLiteral("Central"));
    cab->Post();
    // The planned end was never set, so the post filled it with the order's own date, 2 March. The
    // user and the change stamp are written by the same post.
    EXPECT_EQ(rows(QStringLiteral("SELECT to_char(FechaFinalizacionPrevista, 'YYYY-MM-DD'), Operador,"
                                  " FechaActualizado IS NOT NULL FROM OrdenesProduccionCab WHERE Numero = 'OP0002'")),
        QStringList {"2026-03-02|7|true"});

    // A date of its own is kept.
    cab->Edit();
    // Five days after 2 March is 7 March. The post fills the planned end only when it is empty, so
    // this value must survive.
    cab->FechaFinalizacionPrevista->setAsDateTime(kDay.addDays(5));
    cab->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT to_char(FechaFinalizacionPrevista, 'YYYY-MM-DD') FROM OrdenesProduccionCab"
                                  " WHERE Numero = 'OP0002'")),
        QStringList {"2026-03-07"});

    // An order without a task type gets "P" as soon as it is edited.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET TipoTareaMarcaje = NULL WHERE Numero = 'OP0001'"));
    ASSERT_TRUE(cab->SelectByPK(QStringLiteral("OP0001")));
    // Loading alone leaves the field empty; the default comes with Edit. A reader that only
    // selects the order therefore still sees null.
    EXPECT_TRUE(cab->TipoTareaMarcaje->IsNull());
    cab->Edit();
    EXPECT_EQ(cab->TipoTareaMarcaje->AsString(), "P");
    cab->Cancel();

    // The attributes take their company's title and mask.
    auto *other = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        m_owner.get(), QString(), m_conn.get(), TfwContext {.Company = 2});
    EXPECT_EQ(other->Atributo1->DisplayLabel(), "Color");
    EXPECT_EQ(other->Atributo1->EditMask(), "999-999-999");
}

TEST_F(ProductionOrderTablesTest, LinesPalletsAndComponentsStartWithTheirDefaults)
{
    // The defaults are read between append and post, so they are those of the new row and not
    // values the post filled in.
    TdcOrdenesProduccionCon *con = newConsumption();
    EXPECT_EQ(con->CantPorEnvase->AsFloat(), 1);
    EXPECT_EQ(con->Imprimir->AsInteger(), 1);
    EXPECT_EQ(con->Explosionar->AsInteger(), 1);
    EXPECT_EQ(con->AccesoRestringido->AsInteger(), 0);
    EXPECT_EQ(con->DimVariantes->AsInteger(), 0);
    // Both lines can be posted without a date because nothing was consumed or produced.
    con->Post();

    TdcOrdenesProduccionEnt *ent = newOutput();
    EXPECT_EQ(ent->CantPorUnidadMedida->AsCurrency(), money("1"));
    EXPECT_EQ(ent->CantPorEnvase->AsFloat(), 1);
    ent->Post();
    // UNION ALL matters here: both rows read "7|true", and a plain UNION would merge them into one
    // and hide a line that was not stamped.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Operador, FechaActualizado IS NOT NULL FROM OrdenesProduccionCon"
                            " UNION ALL SELECT Operador, FechaActualizado IS NOT NULL FROM OrdenesProduccionEnt")),
        (QStringList {"7|true", "7|true"}));

    auto *kit = create<TdcOrdenesProduccionCabComponentes>();
    kit->OpenAndAppend();
    EXPECT_EQ(kit->Imprimir->AsInteger(), 1);
    // A component of the order starts with 0 here, whereas a consumption line starts with 1.
    EXPECT_EQ(kit->Explosionar->AsInteger(), 0);
    EXPECT_EQ(kit->AccesoRestringido->AsInteger(), 0);
    kit->Cancel();

    // A pallet's creation is its first post; later posts move only the change.
    auto *pallet = create<TdcOrdenesProduccionPalets>();
    pallet->OpenAndAppend();
    EXPECT_EQ(pallet->Estado->AsInteger(), 0);
    pallet->Numero->setAsString(QStringLiteral("OP0001"));
    pallet->Linea->setAsInteger(100000);
    pallet->NumeroOrden->setAsInteger(1);
    pallet->CantPorPalet->setAsInteger(40);
    // The field is read-only in normal use, so it is opened just for this assignment and closed
    // again before the post.
    pallet->SSCC->setReadOnly(false);
    pallet->SSCC->setAsString(QStringLiteral("084123000000000017"));
    pallet->SSCC->setReadOnly(true);
    pallet->Post();
    // Equal stamps show that the first post writes one and the same moment to both fields.
    EXPECT_EQ(rows(QStringLiteral("SELECT FechaCreado = FechaModificado, Operador FROM OrdenesProduccionPalets")),
        QStringList {"true|7"});
    // The creation is moved into the past, so that a second post overwriting it could not go
    // unnoticed.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionPalets SET FechaCreado = '2026-01-01'"));
    // The row changed behind the component's back and has to be loaded again. The key has three
    // parts: order, line and pallet number.
    ASSERT_TRUE(pallet->SelectByPK(QVariantList {QStringLiteral("OP0001"), 100000, 1}));
    pallet->Edit();
    pallet->Ubicacion->setAsString(QStringLiteral("P-3"));
    pallet->Post();
    // The creation keeps the date set by SQL while the change stamp has moved on, so the edit
    // touched only the latter.
    EXPECT_EQ(rows(QStringLiteral("SELECT to_char(FechaCreado, 'YYYY-MM-DD'), FechaModificado > FechaCreado"
                                  " FROM OrdenesProduccionPalets")),
        QStringList {"2026-01-01|true"});
}

// The field holds an integer of hours times 100 plus minutes and shows it as HH:MM. Typed text is
// checked on entry, while setAsInteger takes the stored form directly.
TEST_F(ProductionOrderTablesTest, HoraIsATimeOfDay)
{
    auto *cab = create<TdcOrdenesProduccionCab>();
    ASSERT_TRUE(cab->SelectByPK(QStringLiteral("OP0001")));
    EXPECT_EQ(cab->Hora->DisplayText(), "");
    EXPECT_EQ(cab->Hora->EditMask(), "99:99;0;");
    cab->Edit();
    const struct {
        const char *typed;
        bool refused;
        // A refused entry must leave the earlier value in place. That is why 2360 (minute 60) and
        // 2400 (hour 24) both still show 09:30.
        const char *shown; // after the entry
    } entries[] = {
        {"0930", false, "09:30"},
        {"2360", true, "09:30"},
        {"2400", true, "09:30"},
        {"0000", false, "00:00"},
        {"2359", false, "23:59"},
        {"", false, ""},
    };
    // All entries go into the same row in this order, so the text expected after a refusal depends
    // on the accepted entry before it.
    for (const auto &e : entries) {
        bool refused = false;
        try {
            cab->Hora->setText(QString::fromLatin1(e.typed));
        } catch (const EStop &stop) {
            refused = true;
            EXPECT_EQ(stop.message(), "Valor Incorrecto");
        }
        EXPECT_EQ(refused, e.refused) << e.typed;
        EXPECT_EQ(cab->Hora->DisplayText(), e.shown) << e.typed;
    }
    // 17:45 is stored as the plain number 1745, with no colon and no conversion to minutes.
    cab->Hora->setAsInteger(1745);
    cab->Post();
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Hora FROM OrdenesProduccionCab WHERE Numero = 'OP0001'")), QStringList {"1745"});

    // The hours worked show no time as midnight.
    MakeWorkedTimeField(*cab->Hora);
    cab->Edit();
    cab->Hora->Clear();
    EXPECT_EQ(cab->Hora->DisplayText(), "00:00");
    cab->Cancel();
}

TEST_F(ProductionOrderTablesTest, RestrictedConsumptionFieldsNeedTheRight)
{
    // Lists each field with its edit restriction as a number. CantConsumida is included as the
    // control: it has to stay at 0 with and without the right.
    const auto restrictionOf = [](TdcOrdenesProduccionCon &con) {
        QStringList out;
        const QList<dataset::Field *> fields {
            con.CantNecesaria, con.EnvasesNecesarios, con.AccesoRestringido, con.Imprimir, con.CantConsumida};
        for (dataset::Field *f : fields)
            out << f->FieldName() + u'=' + QString::number(int(FieldAnnexOf(f)->EditRestriction));
        return out;
    };
    // Created without any rights, so four of the fields are restricted. The restriction is set on
    // creation; no row is opened.
    auto *without = create<TdcOrdenesProduccionCon>();
    EXPECT_EQ(restrictionOf(*without),
        (QStringList {
            "CantNecesaria=1", "EnvasesNecesarios=1", "AccesoRestringido=1", "Imprimir=1", "CantConsumida=0"}));
    // The same component made with the right has no restriction on any of the five fields.
    auto *with = TdcOrdenesProduccionCon::CreateWithRights(
        m_owner.get(), QString(), m_conn.get(), SessionContext(), {.AccesoAreasRestingidas = true});
    EXPECT_EQ(restrictionOf(*with),
        (QStringList {
            "CantNecesaria=0", "EnvasesNecesarios=0", "AccesoRestringido=0", "Imprimir=0", "CantConsumida=0"}));
}

TEST_F(ProductionOrderTablesTest, BlockedOrderStopsWithItsReason)
{
    auto *cab = create<TdcOrdenesProduccionCab>();
    ASSERT_TRUE(cab->SelectByPK(QStringLiteral("OP0001")));
    EXPECT_NO_THROW(cab->CheckNotBlocked());
    s_db->exec(QStringLiteral(
        "UPDATE OrdenesProduccionCab SET Bloqueada = 1, MotivoBloqueada = 'Simulación' WHERE Numero = 'OP0001'"));
    // The component still holds the row as it was before the update, so the order must be selected
    // again for the block to be seen.
    ASSERT_TRUE(cab->SelectByPK(QStringLiteral("OP0001")));
    try {
        cab->CheckNotBlocked();
        // Without this the test would pass when nothing is thrown, since the message is only
        // compared inside the handler.
        ADD_FAILURE() << "a blocked order went on";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), "O.P. Bloqueda. Motivo: Simulación");
    }
}

TEST_F(ProductionOrderTablesTest, HeadersNavigateInNumberOrder)
{
    // The numbers are ordered as text, so OP10 comes before OP9. Company 2's OP5 would fall
    // between them and shows up at once if the company filter is lost.
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP10")});
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP9")});
    test::writeProductionOrder(*s_db, {.company = 2, .number = QStringLiteral("OP5")});
    auto *cab = create<TdcOrdenesProduccionCab>();
    QStringList seen;
    // Navigate(0) goes to the first order and Navigate(2) to the next; false at the end stops the
    // loop.
    for (bool found = cab->Navigate(0); found; found = cab->Navigate(2))
        seen << cab->Numero->AsString();
    EXPECT_EQ(seen, (QStringList {"OP0001", "OP10", "OP9"}));
    // The failed step past the end leaves the component on OP9, so one step back lands on OP10.
    ASSERT_TRUE(cab->Navigate(1));
    EXPECT_EQ(cab->Numero->AsString(), "OP10");
}

TEST_F(ProductionOrderTablesTest, SuggestionListsShowTheCompanysDistinctValues)
{
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP2")});
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP3")});
    test::writeProductionOrder(*s_db, {.company = 2, .number = QStringLiteral("OP1")});
    // OP0001 and OP3 both get 'Alfa' through the ELSE, so three orders give two descriptions. The
    // incidence of company 1 is likewise written for two orders and must be listed once.
    s_db->exec(QStringLiteral(
        "UPDATE OrdenesProduccionCab SET Descripcion = CASE Numero WHEN 'OP2' THEN 'Beta' ELSE 'Alfa' END"
        " WHERE Empresa = 1;"
        " UPDATE OrdenesProduccionCab SET Descripcion = 'Gamma' WHERE Empresa = 2;"
        " INSERT INTO OrdenesProduccionIncidencias (Empresa, Numero, Fecha, Incidencia) VALUES"
        " (1, 'OP2', '2026-03-02 10:00', 'Falta material'), (1, 'OP3', '2026-03-02 11:00', 'Falta material'),"
        " (2, 'OP1', '2026-03-02 10:00', 'Avería')"));
    // The lists are made on the session, as the program's are.
    SessionConnection = m_conn.get();
    TluDescripcionCab descriptions;
    descriptions.SetCompany(1);
    descriptions.ShowList();
    EXPECT_EQ(test::ColumnValues(descriptions.GetListDataSet(), "Descripcion"), (QStringList {"Alfa", "Beta"}));
    // The list reads through the thread's read connection, not through a query of its own on some
    // other session.
    EXPECT_EQ(descriptions.Query()->Session(), &TfwLookUpList::ThreadReadConnection()->ADOConnection());
    // The same list object is switched to the other company; showing it again must replace the
    // first company's values.
    descriptions.SetCompany(2);
    descriptions.ShowList();
    EXPECT_EQ(test::ColumnValues(descriptions.GetListDataSet(), "Descripcion"), QStringList {"Gamma"});
    descriptions.CloseList();

    TluIncidencias incidences;
    incidences.SetCompany(1);
    incidences.ShowList();
    EXPECT_EQ(test::ColumnValues(incidences.GetListDataSet(), "Incidencia"), QStringList {"Falta material"});
    EXPECT_EQ(incidences.GetListDataSet()->FieldByName(QStringLiteral("Incidencia"))->DisplayWidth(), 50);
    incidences.CloseList();
    // The pointer is global while the connection belongs to the fixture, so it is reset before the
    // test ends and the connection goes away.
    SessionConnection = nullptr;
}

} // namespace
} // namespace talvo
