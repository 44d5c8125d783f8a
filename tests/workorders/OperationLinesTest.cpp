// The operation lines of a work order: the price from the workshop's
// tariffs in its order, line and task numbers of new lines, the hours from a
// period, the checks before a line is saved with the margin rule, and the
// products that hang on a task.
#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "tests/support/WorkshopOperationBuilders.h"
#include "workorders/OperationLines.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"

namespace talvo::workorders {
namespace {

using dataset::DataSetState;

constexpr int kCustomer = 100;
constexpr int kWarranty = 200;
constexpr int kInternal = 300;

QString money(const dataset::Field *f)
{
    return f->AsCurrency().toString(2);
}

// The card's window as its controller sees it: the operation grid only.
class FxOperationsHost : public IWorkOrderCardHost {
public:
    IWorkOrderOperationLines *operations = nullptr;
    void ShowMessageBar(const QString &) override { }
    bool IsActiveField(const dataset::Field *) const override { return false; }
    void FocusField(dataset::Field *) override { }
    void SavePendingEdits() override { }
    QList<IWorkOrderProductLines *> ProductLines() override { return {}; }
    QList<IWorkOrderOperationLines *> OperationLines() override { return {operations}; }
};

class OperationLinesTest : public test::DataConnectionTest<OperationLinesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_operations"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeVatTypes(
            *s_db, {{.name = QStringLiteral("G"), .iva = QStringLiteral("21"), .re = QStringLiteral("5.2")}});
        // AGAR sorts first but bills the warranty: the default task type of
        // a new line is the first that bills the customer.
        test::writeOperationCatalogue(*s_db,
            {.types = {QStringLiteral("MEC"), QStringLiteral("CHA"), QStringLiteral("SIN")},
                .operations = {{.code = QStringLiteral("REV"),
                    .type = QStringLiteral("MEC"),
                    .description = QStringLiteral("Revisión"),
                    .hours = QStringLiteral("1.5"),
                    .group = QStringLiteral("TALLER")}},
                .taskTypes = {{.code = QStringLiteral("AGAR"), .billing = 1},
                    {.code = QStringLiteral("CLI"), .billing = 0}, {.code = QStringLiteral("INT"), .billing = 2}},
                .tariffs = {{.centre = QStringLiteral("C1"),
                                .type = QStringLiteral("MEC"),
                                .price = QStringLiteral("40"),
                                .cost = QStringLiteral("25")},
                    {.centre = QStringLiteral("C1"),
                        .type = QStringLiteral("CHA"),
                        .price = QStringLiteral("50"),
                        .cost = QStringLiteral("20")}},
                .customerTariffs = {{.customer = kCustomer,
                                        .type = QStringLiteral("CHA"),
                                        .price = QStringLiteral("45"),
                                        .dto1 = QStringLiteral("10")},
                    {.customer = kWarranty,
                        .type = QStringLiteral("CHA"),
                        .price = QStringLiteral("35"),
                        .cost = QStringLiteral("22")}}});
    }
    void SetUp() override
    {
        test::DataConnectionTest<OperationLinesTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        test::clearWorkshop(*s_db);
    }
    void TearDown() override
    {
        m_rules.reset();
        test::DataConnectionTest<OperationLinesTest>::TearDown();
        ClearCompanySettings();
    }

    // Work order OT-1 of 2 March 2026 in centre C1, with `lines` stored.
    void writeOrder(const QList<test::FxWorkOrderLine> &lines = {}, int regime = 0)
    {
        test::FxWorkOrder order;
        order.lines = lines;
        test::writeWorkOrder(*s_db, order);
        test::setWorkOrderColumns(*s_db, 2, QStringLiteral("OT-1"),
            {{QStringLiteral("Centro"), QStringLiteral("C1")}, {QStringLiteral("FraCliente"), kCustomer},
                {QStringLiteral("ClienteGarantia"), kWarranty}, {QStringLiteral("CodigoClienteInterno"), kInternal},
                {QStringLiteral("PrecioManodeObraGarantia"), 30}, {QStringLiteral("DtoCliente"), 5},
                {QStringLiteral("RegimenIVA"), regime},
                {QStringLiteral("GrupoContableExpediente"), QStringLiteral("EXP")}});
    }
    // The rules over the order's header and its operation lines.
    TOTOperationLines &open(const TOTOperationSettings &settings = {.TipoIVA = QStringLiteral("G")})
    {
        m_header = create<TdcOTOrdenCab>(QStringLiteral("OTOrdenCab"));
        m_header->SetClass(2);
        m_header->SelectByPKOrRaise(QVariantList {2, QStringLiteral("OT-1")});
        m_lines = create<TdcOTOrdenLin>(QStringLiteral("OTOrdenLin"));
        m_rules = std::make_unique<TOTOperationLines>(nullptr, m_header, m_lines, *m_conn, SessionContext(), settings);
        m_rules->Ask = [this](const TfwRuleNote &note) {
            m_asked << note.Text;
            return m_answer;
        };
        m_rules->SelectLines();
        return *m_rules;
    }
    // A priced line ready to save: task type CLI, operation REV of type MEC
    // (40 less the order's 5 % over a cost of 25).
    void pricedLine()
    {
        m_lines->Append();
        m_lines->Codigo->setAsString(QStringLiteral("REV"));
        m_lines->Cantidad->setAsCurrency(Currency::fromInt(2));
    }
    QString postError()
    {
        try {
            m_lines->Post();
        } catch (const EAbort &) {
            return QStringLiteral("(abort)");
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }

    TdcOTOrdenCab *m_header = nullptr;
    TdcOTOrdenLin *m_lines = nullptr;
    std::unique_ptr<TOTOperationLines> m_rules;
    QStringList m_asked;
    int m_answer = 1;
};

// The price: the centre's tariff, then the warranty labour price or the
// cost for an internal line, the order's discount for its own customer, and
// the invoiced customer's tariff last, winning over all of them.
TEST_F(OperationLinesTest, PriceFollowsTheTariffsInOrder)
{
    struct Case {
        const char *name;
        const char *taskType;
        const char *operationType;
        int customer;
        const char *price;
        const char *cost;
        const char *dtoCliente;
        const char *dto1;
    };
    const Case cases[] = {
        {"centre tariff, the order's discount", "CLI", "MEC", kCustomer, "40.00", "25.00", "5.00", "0.00"},
        {"warranty labour price", "AGAR", "MEC", kWarranty, "30.00", "25.00", "0.00", "0.00"},
        {"internal at cost", "INT", "MEC", kInternal, "25.00", "25.00", "0.00", "0.00"},
        {"customer tariff over the centre's", "CLI", "CHA", kCustomer, "45.00", "20.00", "5.00", "10.00"},
        {"customer tariff over the warranty price, with its cost", "AGAR", "CHA", kWarranty, "35.00", "22.00", "0.00",
            "0.00"},
    };
    writeOrder();
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_lines->Append();
        m_lines->TipoTarea->setAsString(QLatin1String(c.taskType));
        m_lines->TipoOperacion->setAsString(QLatin1String(c.operationType));
        m_lines->Cantidad->setAsCurrency(Currency::fromInt(2));
        EXPECT_EQ(m_lines->ClienteAFacturar->AsInteger(), c.customer);
        EXPECT_EQ(money(m_lines->PrecioVenta), QLatin1String(c.price));
        EXPECT_EQ(money(m_lines->PrecioCosteDL), QLatin1String(c.cost));
        EXPECT_EQ(money(m_lines->DtoCliente), QLatin1String(c.dtoCliente));
        EXPECT_EQ(money(m_lines->DtoLinea1), QLatin1String(c.dto1));
        m_lines->Cancel();
    }
    // An operation type the centre has no tariff for stops the change.
    m_lines->Append();
    EXPECT_THROW(m_lines->TipoOperacion->setAsString(QStringLiteral("SIN")), MessageError);
    m_lines->Cancel();
}

// An operation code fills the line from the catalogue and prices it; the
// amount follows the quantity to invoice and the discounts.
TEST_F(OperationLinesTest, CodeFillsTheLineAndPricesIt)
{
    writeOrder();
    open();
    m_lines->Append();
    m_lines->Codigo->setAsString(QStringLiteral("REV"));
    EXPECT_EQ(m_lines->Descripcion->AsString(), QStringLiteral("Revisión"));
    EXPECT_EQ(m_lines->TipoOperacion->AsString(), QStringLiteral("MEC"));
    EXPECT_EQ(m_lines->GrupoContable->AsString(), QStringLiteral("TALLER"));
    EXPECT_EQ(money(m_lines->Cantidad), QStringLiteral("1.50"));
    EXPECT_EQ(money(m_lines->CantAFacturar), QStringLiteral("1.50"));
    // 1.5 x 40 less the order's 5 %.
    EXPECT_EQ(money(m_lines->Importe), QStringLiteral("57.00"));
    EXPECT_THROW(m_lines->Codigo->setAsString(QStringLiteral("NOEXISTE")), MessageError);
    m_lines->Cancel();
}

// New lines: Linea 10 000 after the current one, the highest task + 1, the
// default task type, the file's accounting group and the default VAT type
// (none in the exempt regime). Only a new line is refused a task number
// another line holds.
TEST_F(OperationLinesTest, NewLinesAreNumberedByLineAndTask)
{
    writeOrder();
    open();
    m_lines->Append();
    EXPECT_EQ(m_lines->Linea->AsInteger(), 10000);
    EXPECT_EQ(m_lines->Tarea->AsInteger(), 1);
    EXPECT_EQ(m_lines->TipoTarea->AsString(), QStringLiteral("CLI"));
    EXPECT_EQ(m_lines->Facturacion->AsInteger(), 0);
    EXPECT_EQ(m_lines->ClienteAFacturar->AsInteger(), kCustomer);
    EXPECT_EQ(m_lines->GrupoContable->AsString(), QStringLiteral("EXP"));
    EXPECT_EQ(m_lines->TipoIVA->AsString(), QStringLiteral("G"));
    EXPECT_EQ(money(m_lines->IVA), QStringLiteral("21.00"));
    EXPECT_EQ(money(m_lines->RE), QStringLiteral("0.00"));
    m_lines->Cancel();

    test::clearWorkshop(*s_db);
    writeOrder({{.kind = 0, .line = 10000, .description = QStringLiteral("a"), .task = 5},
                   {.kind = 0, .line = 20000, .description = QStringLiteral("b"), .task = 2}},
        2);
    open();
    m_lines->DataSet()->Last();
    m_lines->Append();
    EXPECT_EQ(m_lines->Linea->AsInteger(), 30000);
    EXPECT_EQ(m_lines->Tarea->AsInteger(), 6) << "the highest task + 1, not a free lower one";
    EXPECT_TRUE(m_lines->TipoIVA->IsNull()) << "no VAT type in the exempt regime";
    m_lines->Tarea->setAsInteger(5);
    EXPECT_EQ(postError(), TOTOperationLines::DuplicateTaskText(5));
    m_lines->Tarea->setAsInteger(6);
    EXPECT_EQ(postError(), QString());

    m_lines->DataSet()->First();
    m_lines->Edit();
    m_lines->Tarea->setAsInteger(2);
    m_lines->TipoTarea->setAsString(QStringLiteral("CLI"));
    EXPECT_EQ(postError(), QString()) << "an edited line may take a used task";
    EXPECT_EQ(test::readOperationLines(*s_db, 2, QStringLiteral("OT-1")),
        (QStringList {QStringLiteral("10000|2|CLI|0|100|1|0"), QStringLiteral("20000|2||0|0|1|0"),
            QStringLiteral("30000|6|CLI|0|100|0|0")}));
}

// A line inserted before the current one takes the number between it and
// the previous line and becomes current.
TEST_F(OperationLinesTest, InsertBeforeNumbersBetweenTheNeighbours)
{
    writeOrder({{.kind = 0, .line = 10000, .task = 1}, {.kind = 0, .line = 20000, .task = 2}});
    open();
    m_lines->DataSet()->Last();
    m_rules->InsertLineBefore();
    EXPECT_EQ(m_lines->Linea->AsInteger(), 15000);
    EXPECT_EQ(m_lines->Tarea->AsInteger(), 3);
    EXPECT_EQ(m_lines->State(), DataSetState::Browse);
    EXPECT_EQ(test::readOperationLines(*s_db, 2, QStringLiteral("OT-1")).size(), 3);
}

// Hours from a period with times of day, to four decimals; the period's
// ends follow each other.
TEST_F(OperationLinesTest, HoursComeFromAPeriodWithTimesOfDay)
{
    struct Case {
        const char *name;
        const char *start;
        const char *end;
        const char *quantity;
    };
    const Case cases[] = {
        {"same day", "2026-03-02T08:00:00", "2026-03-02T10:30:00", "2.5000"},
        {"next day", "2026-03-02T08:00:00", "2026-03-03T10:30:00", "26.5000"},
        {"to four decimals", "2026-03-02T08:00:00", "2026-03-02T08:01:00", "0.0167"},
        {"dates only leave the quantity", "2026-03-02T00:00:00", "2026-03-04T00:00:00", "7.0000"},
        {"an end before the start becomes the start", "2026-03-02T10:00:00", "2026-03-02T09:00:00", "7.0000"},
    };
    writeOrder();
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_lines->Append();
        m_lines->Cantidad->setAsCurrency(Currency::fromInt(7));
        m_lines->FechaFinOperacion->setValue(QDateTime::fromString(QLatin1String(c.end), Qt::ISODate));
        EXPECT_EQ(m_lines->FechaInicioOperacion->AsDateTime(), m_lines->FechaFinOperacion->AsDateTime())
            << "an end without a start is the start too";
        m_lines->FechaInicioOperacion->setValue(QDateTime::fromString(QLatin1String(c.start), Qt::ISODate));
        EXPECT_GE(m_lines->FechaFinOperacion->AsDateTime(), m_lines->FechaInicioOperacion->AsDateTime());
        EXPECT_EQ(m_lines->Cantidad->AsCurrency().toString(4), QLatin1String(c.quantity));
        EXPECT_EQ(m_lines->CantAFacturar->AsCurrency().toString(4), QLatin1String(c.quantity));
        m_lines->FechaInicioOperacion->Clear();
        EXPECT_TRUE(m_lines->FechaFinOperacion->IsNull()) << "an emptied start clears the end";
        m_lines->Cancel();
    }
}

// The checks before a line is saved, each with its field's label and the
// second field's value.
TEST_F(OperationLinesTest, ChecksBeforeSavingNameTheField)
{
    struct Case {
        const char *name;
        std::function<void(TdcOTOrdenLin &)> change;
        int regime;
        QString error;
    };
    const QString empty = QStringLiteral(": No puede quedarse sin rellenar.");
    const Case cases[] = {
        {"priced without quantity", [](TdcOTOrdenLin &l) { l.Cantidad->setAsCurrency(Currency()); }, 0,
            QStringLiteral("Cantidad: No puede ser 0 (Nº Tarea: 1)")},
        {"described without task type", [](TdcOTOrdenLin &l) { l.TipoTarea->Clear(); }, 0,
            QStringLiteral("Tipo Tarea") + empty + QStringLiteral(" (Nº Tarea: 1)")},
        {"priced without VAT type", [](TdcOTOrdenLin &l) { l.TipoIVA->Clear(); }, 0,
            QStringLiteral("Tipo IVA") + empty + QStringLiteral(" (Nº Tarea: 1)")},
        {"intra-community needs no VAT type", [](TdcOTOrdenLin &l) { l.TipoIVA->Clear(); }, 4, QString()},
        {"export needs no VAT type", [](TdcOTOrdenLin &l) { l.TipoIVA->Clear(); }, 5, QString()},
        {"priced without accounting group", [](TdcOTOrdenLin &l) { l.GrupoContable->Clear(); }, 0,
            QStringLiteral("Grupo Contable") + empty + QStringLiteral(" (Nº Tarea: 1)")},
        {"to invoice without a customer", [](TdcOTOrdenLin &l) { l.ClienteAFacturar->Clear(); }, 0,
            QStringLiteral("Cliente a Facturar") + empty + QStringLiteral(" (Línea: 10000)")},
        {"started before the order",
            [](TdcOTOrdenLin &l) { l.FechaInicioOperacion->setValue(QDateTime(QDate(2026, 3, 1), QTime(9, 0))); }, 0,
            QStringLiteral("Fecha Inicio Operación: No puede ser inferior a Fecha OT (Número OT: OT-1)")},
        {"a complete line", [](TdcOTOrdenLin &) {}, 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::clearWorkshop(*s_db);
        writeOrder({}, c.regime);
        open();
        pricedLine();
        c.change(*m_lines);
        EXPECT_EQ(postError(), c.error);
        if (m_lines->State() != DataSetState::Browse)
            m_lines->Cancel();
    }
}

// A margin below the minimum is asked about (Yes saves, No stops silently)
// or, when a lower margin is not allowed, refused; a sale at zero cost may
// be refused on the cost field.
TEST_F(OperationLinesTest, MarginBelowTheMinimumIsAskedOrRefused)
{
    struct Case {
        const char *name;
        bool allowLower;
        bool allowZeroCost;
        bool manualCostZero;
        int answer;
        QString error;
        bool asked;
        bool saved;
    };
    const QString low = QStringLiteral("El Margen de Venta es inferior al Permitido");
    const Case cases[] = {
        {"asked, Yes saves", true, true, false, 1, QString(), true, true},
        {"asked, No stops", true, true, false, 0, QStringLiteral("(abort)"), true, false},
        {"refused when not allowed", false, true, false, 1, low, false, false},
        {"zero cost refused on the cost field", true, false, true, 1,
            QStringLiteral("Precio Coste (Manual): No puede ser 0 (Nº Tarea: 1)"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::clearWorkshop(*s_db);
        writeOrder();
        TOTOperationSettings settings {.TipoIVA = QStringLiteral("G")};
        // 52 % over cost, under 60 %; without a code the cost is the manual one.
        settings.Margin.TipoCalculoMArgen = 1;
        settings.Margin.MargenMinimo = Currency::fromInt(60);
        settings.Margin.PermiteMargenMinimo = c.allowLower;
        settings.Margin.PermiteVentaACosteZero = c.allowZeroCost;
        open(settings);
        m_asked.clear();
        m_answer = c.answer;
        pricedLine();
        if (c.manualCostZero)
            m_lines->Codigo->Clear();
        EXPECT_EQ(postError(), c.error);
        EXPECT_EQ(m_asked.contains(low + QStringLiteral("\r\n¿Confirma?")), c.asked);
        EXPECT_EQ(test::readOperationLines(*s_db, 2, QStringLiteral("OT-1")).size(), c.saved ? 1 : 0);
        if (m_lines->State() != DataSetState::Browse)
            m_lines->Cancel();
    }
    // Within the margin nothing is asked.
    test::clearWorkshop(*s_db);
    writeOrder();
    TOTOperationSettings within {.TipoIVA = QStringLiteral("G")};
    within.Margin.TipoCalculoMArgen = 1;
    within.Margin.MargenMinimo = Currency::fromInt(50);
    open(within);
    m_asked.clear();
    pricedLine();
    EXPECT_EQ(postError(), QString());
    EXPECT_TRUE(m_asked.isEmpty()) << m_asked.join(u'/').toStdString();
}

// Product lines hang on a task: changing the customer of its operation
// warns, and deleting it is refused naming the task; a task without
// products deletes.
TEST_F(OperationLinesTest, TasksCarriedByProductsWarnAndAreNotDeleted)
{
    writeOrder({{.kind = 0, .line = 10000, .description = QStringLiteral("a"), .task = 1},
        {.kind = 0, .line = 20000, .description = QStringLiteral("b"), .task = 2},
        {.kind = 1, .line = 10000, .code = QStringLiteral("P1"), .task = 1}});
    open();
    m_lines->DataSet()->First();
    m_lines->Edit();
    m_asked.clear();
    m_lines->ClienteAFacturar->setAsInteger(kWarranty);
    EXPECT_EQ(m_asked, QStringList {TOTOperationLines::TaskProductsText(1)});
    m_lines->Cancel();

    try {
        m_lines->Delete();
        ADD_FAILURE() << "deleted a task with products";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), TOTOperationLines::TaskDeleteText(1));
    }
    m_lines->DataSet()->Last();
    m_asked.clear();
    m_lines->Edit();
    m_lines->ClienteAFacturar->setAsInteger(kWarranty);
    EXPECT_TRUE(m_asked.isEmpty());
    m_lines->Cancel();
    m_lines->Delete();
    EXPECT_EQ(test::readOperationLines(*s_db, 2, QStringLiteral("OT-1")).size(), 1);
}

// After the order's customer changed, every line invoiced to another one
// moves to the header's customer and is priced again.
TEST_F(OperationLinesTest, InvoiceCustomerPropagatesToEveryLine)
{
    writeOrder();
    open();
    for (const char *type : {"CLI", "AGAR"}) {
        m_lines->Append();
        m_lines->TipoTarea->setAsString(QLatin1String(type));
        m_lines->TipoOperacion->setAsString(QStringLiteral("MEC"));
        m_lines->Cantidad->setAsCurrency(Currency::fromInt(1));
        m_lines->Post();
    }
    m_header->Edit();
    m_header->FraCliente->setAsInteger(kInternal);
    m_header->Post();
    m_rules->PropagateInvoiceCustomer();
    EXPECT_EQ(test::readOperationLines(*s_db, 2, QStringLiteral("OT-1")),
        (QStringList {QStringLiteral("10000|1|CLI|0|300|1|40"), QStringLiteral("20000|2|AGAR|1|300|1|40")}));
    EXPECT_EQ(m_lines->Linea->AsInteger(), 10000);
}

// On the card, a line begun on a new order saves the header first (numbered
// by its counter), then takes its numbers and the order's customer; a
// customer changed on the saved order reaches every line.
TEST_F(OperationLinesTest, OnTheCardTheHeaderIsSavedFirstAndItsCustomerSpreads)
{
    test::writeWorkshopCentre(*s_db, QStringLiteral("C1"), QStringLiteral("TALLER"));
    test::writeWorkshopCounter(*s_db, 43, 11, QStringLiteral("41"));
    test::writeWorkOrderType(*s_db, QStringLiteral("GEN"));
    for (int code : {kCustomer, 150})
        test::writeCustomer(*s_db, {.code = code, .name = QStringLiteral("Cliente %1").arg(code)});
    auto *card = new TpcOT002Base(m_owner.get(), m_conn.get(),
        {.Company = 1,
            .User = 7,
            .CentroUsuario = QStringLiteral("C1"),
            .GrupoContableNegoTaller = QStringLiteral("TALLER"),
            .GrupoContableProd = QStringLiteral("PROD")});
    card->Ask = [](const TfwRuleNote &) { return 1; };
    FxOperationsHost host;
    card->Card = &host;
    TOTOperationLines rules(nullptr, *card, {.TipoIVA = QStringLiteral("G")});
    host.operations = &rules;
    TdcOTOrdenLin *lines = card->Operations();

    card->NewDocument();
    card->Header()->TipoOT->setValue(QStringLiteral("GEN"));
    card->Header()->VenCliente->setAsInteger(kCustomer);
    lines->Append();
    EXPECT_EQ(card->Numero(), QStringLiteral("42"));
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("42")), 1);
    EXPECT_EQ(lines->Numero->AsString(), QStringLiteral("42"));
    EXPECT_EQ(lines->Linea->AsInteger(), 10000);
    EXPECT_EQ(lines->Tarea->AsInteger(), 1);
    EXPECT_EQ(lines->ClienteAFacturar->AsInteger(), kCustomer);
    EXPECT_EQ(lines->GrupoContable->AsString(), QStringLiteral("PROD"));
    lines->TipoOperacion->setAsString(QStringLiteral("MEC"));
    EXPECT_EQ(money(lines->PrecioVenta), QStringLiteral("40.00")) << "the tariff of the user's centre";
    lines->Cantidad->setAsCurrency(Currency::fromInt(1));
    lines->Post();
    lines->Append();
    EXPECT_EQ(lines->Linea->AsInteger(), 20000);
    EXPECT_EQ(lines->Tarea->AsInteger(), 2);
    lines->Cancel();

    card->Header()->Edit();
    card->Header()->VenCliente->setAsInteger(150);
    EXPECT_EQ(test::readOperationLines(*s_db, 2, QStringLiteral("42")),
        QStringList {QStringLiteral("10000|1|CLI|0|150|1|40")});
}

} // namespace
} // namespace talvo::workorders
