// The workshop documents' components: hour fields, the class a header
// works in and its navigation, new-row defaults, line amounts and stock
// quantity, punch hours, and the task list of a document.
#include <gtest/gtest.h>

#include <QDateTime>
#include <optional>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {
namespace {

// Drives the workshop components against a database opened once for the suite, and checks their
// field rules, new-row defaults, navigation, calculations and task list. Before each test the
// workshop tables are emptied and the company settings reloaded, so a test sees only the documents
// it writes itself through the builders. Several tests open a component on a key without rows,
// call Append, set the input fields and read back what the component worked out. Rows that only
// serve such a check are cancelled, not posted, so nothing of them reaches the tables.
class WorkOrderModelTest : public test::DataConnectionTest<WorkOrderModelTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_model"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        // The navigation test writes a work order under this second company and expects never to
        // land on it.
        test::writeCompany(*s_db, test::FxMasterCompany {.id = 2, .name = QStringLiteral("Otra")});
    }
    void SetUp() override
    {
        test::DataConnectionTest<WorkOrderModelTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        // The database outlives a single test, so the previous test's documents are removed here.
        // A leftover work order could otherwise become the first or last record that the
        // navigation test lands on.
        test::clearWorkshop(*s_db);
    }
    void TearDown() override
    {
        test::DataConnectionTest<WorkOrderModelTest>::TearDown();
        // The settings are loaded and cleared through free functions, not held in a fixture
        // member, so they are dropped here to keep them from reaching the next test.
        ClearCompanySettings();
    }
    // Without a value SetClass is not called at all. That state differs from class 0: such a
    // header also works on class 0, but has no state texts and keeps the plain number label.
    TdcOTOrdenCab *headers(std::optional<int> clase)
    {
        auto *h = create<TdcOTOrdenCab>(QStringLiteral("Cab"));
        if (clase)
            h->SetClass(*clase);
        return h;
    }
    // Opens the lines on a document number that no test writes, which gives a set without rows
    // where Append can start a new line. The lines are not tied to any header, so CalculateAmounts
    // gets its header as an argument.
    TdcOTOrdenLin *emptyLines()
    {
        auto *l = create<TdcOTOrdenLin>(QStringLiteral("Lin"));
        l->SelectByPK(QVariantList {2, QStringLiteral("NINGUNA"), 0, 0});
        return l;
    }
};

// A time of day is hours x 100 + minutes: 0 and Null are accepted, a value
// past 23:59 stops the edit and the field keeps its value.
TEST_F(WorkOrderModelTest, HourFieldsAcceptOnlyTimesOfDay)
{
    struct Case {
        QVariant value;
        bool accepted;
    };
    // 2360 is below 2400 but has 60 minutes, so a plain upper limit of 2400 would let it through.
    // 2359 is the last value accepted and -5 covers the negative side.
    const Case cases[] = {
        {0, true},
        {QVariant(), true},
        {2359, true},
        {1405, true},
        {2360, false},
        {2400, false},
        {-5, false},
    };
    TdcOTOrdenCab *h = headers(2);
    h->SelectByPK(QVariantList {2, QStringLiteral("NINGUNA")});
    h->Append();
    for (TfwSmallintField *field : {h->Hora, h->HoraPrevista, h->HoraEntrega}) {
        for (const Case &c : cases) {
            // Every case starts again from 1200. A refused value must leave exactly that in the
            // field, and an accepted one must replace it.
            field->setAsInteger(1200);
            if (c.accepted) {
                EXPECT_NO_THROW(field->setValue(c.value)) << field->FieldName().toStdString();
                EXPECT_EQ(field->Value(), c.value.isNull() ? QVariant() : c.value);
            } else {
                try {
                    field->setValue(c.value);
                    ADD_FAILURE() << "accepted " << c.value.toInt() << " in " << field->FieldName().toStdString();
                } catch (const MessageError &e) {
                    EXPECT_TRUE(e.message().contains(QStringLiteral("Valor Incorrecto"))) << e.message().toStdString();
                }
                EXPECT_EQ(field->AsInteger(), 1200);
            }
        }
    }
    // 905 shows both texts padded to four digits: the display form has a colon, 09:05, while the
    // edit text is the bare 0905. A cleared field displays as empty and not as 00:00.
    h->Hora->setAsInteger(905);
    EXPECT_EQ(h->Hora->DisplayText(), QStringLiteral("09:05"));
    EXPECT_EQ(h->Hora->Text(), QStringLiteral("0905"));
    h->HoraPrevista->Clear();
    EXPECT_EQ(h->HoraPrevista->DisplayText(), QString());
    h->Cancel();
}

// New headers take the active class; one never given a class works as an
// appointment without state texts.
TEST_F(WorkOrderModelTest, NewHeadersTakeTheActiveClassAndTheirDefaults)
{
    struct Case {
        std::optional<int> clase;
        int expected;
        QStringList states;
        QString numberLabel;
    };
    // The first two rows both end in class 0 but differ in state texts and label, which separates
    // a header given class 0 from one never given a class.
    const Case cases[] = {
        {std::nullopt, 0, {}, QStringLiteral("Número OT")},
        {0, 0, {"Pendiente", "Procesada", "Anulada"}, QStringLiteral("Número Cita (OT)")},
        {1, 1, {"Edición", "Histórico"}, QStringLiteral("Número Presupuesto (OT)")},
        {2, 2, {"Abierta", "Cerrada", "Histórico"}, QStringLiteral("Número OT")},
    };
    for (const Case &c : cases) {
        TdcOTOrdenCab *h = headers(c.clase);
        h->SelectByPK(QVariantList {0, QStringLiteral("NINGUNA")});
        // One second of slack, so that a creation time whose fraction of a second was cut off
        // still counts as not earlier than the start.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        h->Append();
        EXPECT_EQ(h->Clase->AsInteger(), c.expected);
        EXPECT_EQ(FieldAnnexOf(h->Estado)->GetEnumItems(), c.states);
        EXPECT_EQ(h->Numero->DisplayLabel(), c.numberLabel);
        // Appointments and quotes show prospects (negative codes) in brackets
        // and look customers up among the prospects.
        const bool prospects = c.clase && *c.clase != 2;
        EXPECT_EQ(h->VenCliente->DisplayFormat(), prospects ? QStringLiteral("#;(#);") : QString());
        EXPECT_EQ(FieldAnnexOf(h->VenCliente)->EditModule,
            prospects ? QStringLiteral("TkvCRM010") : QStringLiteral("TkvVE010"));
        EXPECT_EQ(h->Estado->AsInteger(), 0);
        EXPECT_EQ(h->Entregado->AsInteger(), 0);
        EXPECT_EQ(h->Conforme->AsInteger(), 1);
        EXPECT_EQ(h->Cotizacion->AsFloat(), 1.0);
        EXPECT_EQ(h->MonedaDecimales->AsInteger(), 2);
        // The document date carries no time of day; that goes to Hora, checked below for being
        // well formed since its value depends on when the test runs.
        EXPECT_EQ(h->Fecha->AsDateTime().time(), QTime(0, 0));
        EXPECT_GE(h->FechaCreado->AsDateTime(), before);
        const int hora = h->Hora->AsInteger();
        EXPECT_TRUE(hora / 100 < 24 && hora % 100 < 60) << hora;
        h->Cancel();
    }
}

// Appointments and quotes accept prospects (negative customer codes);
// work orders keep to customers.
TEST_F(WorkOrderModelTest, TheCustomerRangeFollowsTheClass)
{
    struct Case {
        int clase;
        int customer;
        bool accepted;
    };
    // The last case posts the same fields as the refused one with customer 100 in place of -7, so
    // the refusal can only come from the customer code.
    const Case cases[] = {{0, -7, true}, {1, -7, true}, {2, -7, false}, {2, 100, true}};
    for (const Case &c : cases) {
        TdcOTOrdenCab *h = headers(c.clase);
        h->SelectByPK(QVariantList {c.clase, QStringLiteral("NINGUNA")});
        h->Append();
        // The customer is part of the number, so -7 gives "R--7" with two dashes. Classes 0 and 1
        // both store that number side by side, because the class belongs to the key.
        h->Numero->setAsString(QStringLiteral("R-%1").arg(c.customer));
        h->VenCliente->setAsInteger(c.customer);
        for (auto [field, value] : {std::pair {h->Serie, 0}, {h->Hora, 900}})
            field->setAsInteger(value);
        h->Centro->setAsString(QStringLiteral("C"));
        h->TipoOT->setAsString(QStringLiteral("T"));
        h->FormaPago->setAsString(QStringLiteral("CON"));
        h->GrupoContable->setAsString(QStringLiteral("G"));
        h->GrupoContableExpediente->setAsString(QStringLiteral("G"));
        h->Almacen->setAsString(QStringLiteral("Central"));
        if (c.accepted) {
            EXPECT_NO_THROW(h->Post()) << c.clase << " " << c.customer;
        } else {
            EXPECT_THROW(h->Post(), MessageError) << c.clase << " " << c.customer;
            // A refused Post leaves the new row pending, so it is cancelled before going on.
            h->Cancel();
        }
    }
    // Reads the tables themselves: the appointment was stored, and the refused work order left no
    // header behind.
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 0, QStringLiteral("R--7")), 1);
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("R--7")), 0);
}

// Navigation keeps to the active class and compares numbers as text: "10"
// comes before "9"; past the last it stays where it was.
TEST_F(WorkOrderModelTest, NavigationKeepsToTheClassInTextOrder)
{
    // As text the order is "10", "11", "9"; as numbers it would be 9, 10, 11. Both ends of the
    // list therefore tell the two orders apart.
    for (const char *n : {"9", "10", "11"})
        test::writeWorkOrder(*s_db, {.clase = 2, .number = QString::fromLatin1(n)});
    // These appointments sort just outside the work orders, "05" before "10" and "95" after "9".
    // If the class were ignored, going to the first or last record would land on them.
    for (const char *n : {"05", "95"})
        test::writeWorkOrder(*s_db, {.clase = 0, .number = QString::fromLatin1(n)});
    // "99" sorts after "9", so it would be the last record if the other company's orders were not
    // left out.
    test::writeWorkOrder(*s_db, {.company = 2, .clase = 2, .number = QStringLiteral("99")});

    TdcOTOrdenCab *h = headers(2);
    const auto at = [&] { return h->Numero->AsString(); };
    // The argument picks the move: 0 goes to the first record, 1 to the previous, 2 to the next
    // and 3 to the last. The result is false when there is no record that way, and the current one
    // then stays loaded.
    ASSERT_TRUE(h->NavigateRecord(0));
    EXPECT_EQ(at(), QStringLiteral("10"));
    ASSERT_TRUE(h->NavigateRecord(2));
    EXPECT_EQ(at(), QStringLiteral("11"));
    ASSERT_TRUE(h->NavigateRecord(2));
    EXPECT_EQ(at(), QStringLiteral("9"));
    EXPECT_FALSE(h->NavigateRecord(2));
    EXPECT_EQ(at(), QStringLiteral("9"));
    ASSERT_TRUE(h->NavigateRecord(1));
    EXPECT_EQ(at(), QStringLiteral("11"));
    ASSERT_TRUE(h->NavigateRecord(3));
    EXPECT_EQ(at(), QStringLiteral("9"));
    ASSERT_TRUE(h->NavigateRecord(0));
    EXPECT_FALSE(h->NavigateRecord(1));
    EXPECT_EQ(at(), QStringLiteral("10"));

    // Never given a class: the appointments.
    TdcOTOrdenCab *appointments = headers(std::nullopt);
    ASSERT_TRUE(appointments->NavigateRecord(3));
    EXPECT_EQ(appointments->Numero->AsString(), QStringLiteral("95"));
    EXPECT_EQ(appointments->Clase->AsInteger(), 0);
}

// The notice appears for the value 1 alone. A 2 gives no text either, so the field is compared
// with 1 and not just tested for being nonzero. The text is read after Post, once the changed flag
// has been stored.
TEST_F(WorkOrderModelTest, TheWarrantyNoticeShowsExactlyUnderWarranty)
{
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("G-1")});
    TdcOTOrdenCab *h = headers(2);
    ASSERT_TRUE(h->SelectByPK(QVariantList {2, QStringLiteral("G-1")}));
    for (auto [value, expected] : {std::pair {0, ""}, {1, "EN GARANTIA"}, {2, ""}}) {
        h->Edit();
        h->EnGarantia->setAsInteger(value);
        h->Post();
        EXPECT_EQ(h->CALMensajeAviso->AsString(), QString::fromLatin1(expected)) << value;
    }
}

// Sale on the quantity to invoice through the discount chain, cost on the
// quantity with both costs, each rounded to the document's decimals.
TEST_F(WorkOrderModelTest, LineAmountsFollowTheirOwnQuantities)
{
    struct Case {
        const char *quantity;
        const char *toInvoice;
        const char *price;
        QList<const char *> discounts; // line 1, line 2, quantity, customer
        const char *cost;
        const char *manualCost;
        int decimals;
        const char *amount;
        const char *costAmount;
    };
    // The second row gives 2 x 50 x 0.9 x 0.9 = 81, so the discounts are applied one after another
    // and not added up, which would give 80. Its cost is 2 x (20 + 5) = 50. The first row invoices
    // nothing and still costs 3 x 4 = 12.
    const Case cases[] = {
        {"3", "0", "10", {"0", "0", "0", "0"}, "4", "0", 2, "0.0000", "12.0000"},
        {"2", "2", "50", {"10", "10", "0", "0"}, "20", "5", 2, "81.0000", "50.0000"},
        // Halves round away from zero, as every amount of the program.
        {"1", "1", "33.335", {"0", "0", "0", "0"}, "1.005", "0", 2, "33.3400", "1.0100"},
        {"1", "3", "10.555", {"0", "0", "0", "10"}, "0.3333", "0", 0, "28.0000", "0.0000"},
        {"1.5", "1", "100", {"5", "0", "5", "0"}, "2.125", "0", 3, "90.2500", "3.1880"},
    };
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("A-1")});
    TdcOTOrdenCab *h = headers(2);
    ASSERT_TRUE(h->SelectByPK(QVariantList {2, QStringLiteral("A-1")}));
    TdcOTOrdenLin *l = emptyLines();
    for (const Case &c : cases) {
        h->Edit();
        // The number of decimals is taken from the header's pending edit, which is cancelled at
        // the end of each case and never posted.
        h->MonedaDecimales->setAsInteger(c.decimals);
        l->Append();
        l->Cantidad->setAsCurrency(Currency::parse(QString::fromLatin1(c.quantity)));
        l->CantAFacturar->setAsCurrency(Currency::parse(QString::fromLatin1(c.toInvoice)));
        l->PrecioVenta->setAsCurrency(Currency::parse(QString::fromLatin1(c.price)));
        TfwBCDField *discounts[] = {l->DtoLinea1, l->DtoLinea2, l->DtoCantidad, l->DtoCliente};
        for (int i = 0; i < 4; ++i)
            discounts[i]->setAsCurrency(Currency::parse(QString::fromLatin1(c.discounts[i])));
        l->PrecioCosteDL->setAsCurrency(Currency::parse(QString::fromLatin1(c.cost)));
        l->PrecioCosteManualDL->setAsCurrency(Currency::parse(QString::fromLatin1(c.manualCost)));
        l->CalculateAmounts(h);
        EXPECT_EQ(l->Importe->AsCurrency().toString(), QString::fromLatin1(c.amount)) << c.price;
        EXPECT_EQ(l->ImporteCoste->AsCurrency().toString(), QString::fromLatin1(c.costAmount)) << c.cost;
        // Without a header nothing changes.
        l->Importe->setAsCurrency(Currency::fromInt(7));
        l->CalculateAmounts(nullptr);
        EXPECT_EQ(l->Importe->AsCurrency(), Currency::fromInt(7));
        l->Cancel();
        h->Cancel();
    }
}

TEST_F(WorkOrderModelTest, StockQuantityIsInStockUnits)
{
    struct Case {
        const char *quantity;
        const char *unit;
        const char *factor;
        const char *units;
        const char *expected;
    };
    // A zero quantity gives 0 before anything else counts, even with Unidades at 5. Without a unit
    // the quantity stands as it is. With a unit it is multiplied by the factor, 3 x 12 = 36, and
    // when the factor is 0 the result is Unidades, 5.
    const Case cases[] = {
        {"0", "CAJ", "12", "5", "0.0000"},
        {"0", "", "0", "5", "0.0000"},
        {"3", "", "12", "5", "3.0000"},
        {"3", "CAJ", "12", "5", "36.0000"},
        {"3", "CAJ", "0", "5", "5.0000"},
        {"2.5", "CAJ", "0.5", "1", "1.2500"},
    };
    TdcOTOrdenLin *l = emptyLines();
    for (const Case &c : cases) {
        l->Append();
        l->Cantidad->setAsCurrency(Currency::parse(QString::fromLatin1(c.quantity)));
        // An empty unit is not assigned, so the field stays as Append left it.
        if (*c.unit)
            l->UnidadMedida->setAsString(QString::fromLatin1(c.unit));
        l->CantPorUnidadMedida->setAsCurrency(Currency::parse(QString::fromLatin1(c.factor)));
        l->Unidades->setAsCurrency(Currency::parse(QString::fromLatin1(c.units)));
        EXPECT_EQ(l->StockQuantity().toString(), QString::fromLatin1(c.expected)) << c.quantity << " " << c.unit;
        l->Cancel();
    }
    l->Append();
    EXPECT_EQ(l->CantPorEnvase->AsFloat(), 1.0);
    EXPECT_EQ(l->DimVariantes->AsInteger(), 0);
    l->Cancel();
}

// A punch's hours to four decimals from its period, never negative; the end
// from the hours, none for no hours.
TEST_F(WorkOrderModelTest, PunchHoursAndEnds)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0));
    struct Case {
        QDateTime end;
        const char *hours;
    };
    // 80 minutes are 1.3333 hours and 30 seconds are 0.0083. An end equal to the start, before it
    // or missing gives 0. All cases run on one row, so the second one also shows that a zero is
    // written over the earlier 1.3333.
    const Case cases[] = {
        {start.addSecs(80 * 60), "1.3333"},
        {start, "0.0000"},
        {start.addSecs(-3600), "0.0000"},
        {QDateTime(), "0.0000"},
        {start.addSecs(30), "0.0083"},
        // 0.00125 h ties to even: 0.0012.
        {start.addMSecs(4500), "0.0012"},
        {start.addDays(1), "24.0000"},
    };
    auto *p = create<TdcOTMarcajes>(QStringLiteral("Marcajes"));
    p->SelectByPK(QVariantList {0, start});
    p->Append();
    EXPECT_EQ(p->Modo->AsInteger(), 0);
    EXPECT_FALSE(p->Creado->IsNull());
    p->FechaInicio->setValue(start);
    for (const Case &c : cases) {
        if (c.end.isValid())
            p->FechaFin->setValue(c.end);
        else
            p->FechaFin->Clear();
        p->HoursFromPeriod();
        EXPECT_EQ(p->Horas->AsCurrency().toString(), QString::fromLatin1(c.hours)) << c.end.toString().toStdString();
    }
    // 1.5 hours from 08:00 end at 09:30. Only the hours and the start count here, as FechaFin
    // still holds the end left by the last case.
    p->Horas->setAsCurrency(Currency::parse(QStringLiteral("1.5")));
    p->EndFromHours();
    EXPECT_EQ(p->FechaFin->AsDateTime(), start.addSecs(90 * 60));
    p->Horas->setAsCurrency(Currency());
    p->EndFromHours();
    EXPECT_TRUE(p->FechaFin->IsNull());
    p->Horas->Clear();
    // The step before already left the end Null, so it is filled again first. Otherwise the check
    // would pass even if Null hours did nothing.
    p->FechaFin->setValue(start);
    p->EndFromHours();
    EXPECT_TRUE(p->FechaFin->IsNull());
    p->Cancel();
}

// The task list of a document: with three key values its class and number,
// with two a work order's.
TEST_F(WorkOrderModelTest, TheTaskListOffersTheOperationLinesOfOneDocument)
{
    // The tasks are written as 2, 1 and expected back as 1, 2, so the list sorts them. The third
    // line is of kind 1 and must stay out, or task 1 would appear twice.
    const QList<test::FxWorkOrderLine> lines = {
        {.kind = 0, .line = 1, .description = QStringLiteral("Revisar"), .task = 2},
        {.kind = 0, .line = 2, .description = QStringLiteral("Cambiar"), .task = 1},
        {.kind = 1, .line = 3, .code = QStringLiteral("P"), .task = 1},
    };
    test::writeWorkOrder(*s_db, {.clase = 2, .number = QStringLiteral("T-1"), .lines = lines});
    // The same number under class 1 has only the line with task 2, so mixing up the classes would
    // change the result of either document.
    test::writeWorkOrder(*s_db, {.clase = 1, .number = QStringLiteral("T-1"), .lines = {lines.at(0)}});
    struct Case {
        QVariantList key;
        QStringList tasks;
    };
    const Case cases[] = {
        {{2, QStringLiteral("T-1"), 0}, {"1", "2"}},
        {{QStringLiteral("T-1"), 0}, {"1", "2"}},
        {{1, QStringLiteral("T-1"), 0}, {"2"}},
        {{QStringLiteral("T-9"), 0}, {}},
    };
    for (const Case &c : cases) {
        // Each case gets a list of its own, so no filter carries over from the previous key. The
        // key is set after PrepareList and before OpenList, which reads the rows.
        TluOTOrdenLinTareas list(m_owner.get());
        list.SetCompany(1);
        list.PrepareList();
        list.SetFilterValue(c.key);
        list.OpenList();
        EXPECT_EQ(test::ColumnValues(list.GetListDataSet(), QStringLiteral("Tarea")), c.tasks);
    }
}

} // namespace
} // namespace talvo::workorders
