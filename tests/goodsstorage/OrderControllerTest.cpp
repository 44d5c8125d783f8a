// The production-order controller without a window: input lines taking
// stored lots, the result lot, the net weight from the tare, the result
// check and its classification, the states and their guards, the step back
// of an invoiced order and the rights, and deleting an order.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwMemData.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFSOrdenesProduccion.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "stock/kvStock.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/GoodsStorageOrderBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::goodsstorage {
namespace {

class OrderCardDouble final : public IpcMFSOrderCard {
public:
    void ShowMessageBar(const QString &text) override { messageBar << text; }
    bool IsActiveField(const dataset::Field *) const override { return false; }
    void FocusField(dataset::Field *) override { }
    void SavePendingEdits() override { }
    void RunCreationWizard() override { ++wizards; }
    bool AskInvoiceOptions(int &serie, QDate &fecha) override
    {
        serie = 1;
        fecha = QDate(2026, 3, 10);
        return invoice;
    }
    bool PickStock(TMFSStockPicker::Kind, const TMFSPickerFilter &, TMFSPickedLot &) override { return false; }

    QStringList messageBar;
    int wizards = 0;
    bool invoice = true;
};

// What the controller's steps end in: "ok", "abort" or the error's text.
QString outcome(const std::function<void()> &step)
{
    try {
        step();
        return QStringLiteral("ok");
    } catch (const EAbort &) {
        return QStringLiteral("abort");
    } catch (const MessageError &e) {
        return e.message();
    }
}

class OrderControllerTest : public test::DataConnectionTest<OrderControllerTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("goods_storage_orders"));
        test::writeCompany(*s_db, {});
        test::writeWarehouse(*s_db, {.code = QStringLiteral("A1")});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Cliente siete")});
        test::writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}});
        test::writeProduct(*s_db, {.code = QStringLiteral("LAVADO"), .name = QStringLiteral("Lavado")});
        // The user's centre numbers in series 1 and works in A1.
        s_db->exec(
            QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES (1, 'C1', 'C1',"
                           " 'A1', 1)"));
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        test::clearGoodsStorage(*s_db);
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasCab; DELETE FROM Contadores"));
        test::writeStorageProduct(*s_db, {});
        // Ten boxes of lot L1 in A1 for customer 7.
        test::writeStorageDocument(*s_db, {});
        test::writeStorageLine(*s_db, {}, {});
        SetFieldConfirmation([](const QString &, int) { return true; });
    }
    void TearDown() override
    {
        SetFieldConfirmation({});
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    TpcEdicionMFSOrdenesProduccion *controller(bool restricted = true)
    {
        TMFSOrderEnvironment env;
        env.Context = SessionContext();
        env.CentroUsuario = QStringLiteral("C1");
        env.AccesoAreasRestingidas = restricted;
        auto *c = new TpcEdicionMFSOrdenesProduccion(m_owner.get(), env, m_conn.get());
        c->Card = &m_card;
        c->Ask = [this](const TfwRuleNote &note) {
            m_asked << note.Text;
            const auto it = m_answers.find(note.Text);
            if (it != m_answers.end())
                return it->second;
            // A process sold is no stock: the shortage is gone on with.
            if (note.Options == StockShortageOptions())
                return 1;
            return note.Options.isEmpty() ? 1 : 0;
        };
        return c;
    }

    // An order of customer 7 with results of the quantities given, its
    // net weight, hours and tolerances.
    void writeOrder(const QString &number, std::initializer_list<const char *> results,
        const test::FxStorageOrderFigures &figures, int state = 0)
    {
        test::FxStorageOrder order {.number = number, .state = state};
        test::writeStorageOrder(*s_db, order);
        int line = 1;
        for (const char *quantity : results)
            test::writeStorageOrderResult(*s_db, order, {.line = line++, .quantity = QString::fromLatin1(quantity)});
        test::setStorageOrderFigures(*s_db, number, figures);
    }

    OrderCardDouble m_card;
    QStringList m_asked;
    std::map<QString, int> m_answers;
};

const QString kWeightQuestion
    = QStringLiteral("El Peso del Resultado es Inferior al Peso Neto de la Entrada. ¿Es Correcto?");
const QString kCloseQuestion = QStringLiteral("¿Dese Cerrar esta Orden de Producción?");

// A new order takes lots of its customer through its input lines: numbered
// from the counter, lines 10000 apart in the warehouse last used, the sums
// kept by difference, no more units than the lot holds (an unchanged line
// posts again), and the result lot asked once the lines share one lot.
TEST_F(OrderControllerTest, InputLinesTakeTheCustomersLots)
{
    TpcEdicionMFSOrdenesProduccion *c = controller();
    c->NewOrder();
    EXPECT_EQ(m_card.wizards, 1);
    c->Cab->Cliente->setAsInteger(7);
    c->Cab->Proceso->setAsString(QStringLiteral("LAVADO"));
    c->Cab->Post();
    const QString numero = c->Cab->Numero->AsString();
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(c->Cab->Nombre->AsString(), QStringLiteral("Cliente siete"));
    EXPECT_EQ(c->Cab->ProcesoDescripcion->AsString(), QStringLiteral("Lavado"));
    EXPECT_EQ(c->Cab->Partida->AsString(), QString()) << "no lines, no result lot";

    const auto line = [c](const char *units, const char *quantity) {
        c->Lin->Producto->setAsString(QStringLiteral("AB"));
        c->Lin->Partida->setAsString(QStringLiteral("L1"));
        c->Lin->Envase->setAsString(QStringLiteral("CAJA"));
        c->Lin->Unidades->setAsCurrency(Currency::parse(QString::fromLatin1(units)));
        c->Lin->Cantidad->setAsCurrency(Currency::parse(QString::fromLatin1(quantity)));
    };
    c->Lin->Append();
    EXPECT_EQ(c->Lin->Almacen->AsString(), QStringLiteral("A1")) << "the centre's warehouse";
    line("6", "60");
    c->Lin->Post();
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 10000);

    c->Lin->Append();
    EXPECT_EQ(c->Lin->Almacen->AsString(), QStringLiteral("A1"));
    EXPECT_EQ(c->Cab->Partida->AsString(), QStringLiteral("L1")) << "asked when the second line began";
    EXPECT_TRUE(m_asked.contains(QStringLiteral("Seleccione que número desea para la partida resultante")));
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 20000);
    line("5", "50");
    EXPECT_EQ(outcome([c] { c->Lin->Post(); }), QStringLiteral("Stock Insuficiente para la Salida del Producto: AB"));
    line("4", "40");
    c->Lin->Post();
    EXPECT_EQ(c->SumaUnidades(), Currency::fromInt(10));
    EXPECT_EQ(c->SumaCantidad(), Currency::fromInt(100));

    // The last units of the lot: posted again unchanged, raised refused.
    c->Lin->Edit();
    c->Lin->Post();
    c->Lin->Edit();
    c->Lin->Unidades->setAsCurrency(Currency::fromInt(5));
    EXPECT_EQ(outcome([c] { c->Lin->Post(); }), QStringLiteral("Stock Insuficiente para la Salida del Producto: AB"));
    c->Lin->Cancel();

    c->Lin->Delete();
    EXPECT_EQ(c->SumaUnidades(), Currency::fromInt(6));
    EXPECT_EQ(c->SumaCantidad(), Currency::fromInt(60));
    EXPECT_EQ(test::storageLotStock(*s_db, 7, QStringLiteral("AB"), QStringLiteral("L1")), QStringLiteral("4"));
}

// The storage period an input line's check bills is written with the line,
// in its transaction: a line refused after the question leaves none, a
// period refused takes its line with it, and the corrected line stores both.
TEST_F(OrderControllerTest, StoragePeriodGoesWithItsInputLine)
{
    // Bulk goods stored since March, billed per day from the first.
    test::writeStorageTariff(*s_db, {});
    test::writeStorageProduct(*s_db, {.code = QStringLiteral("AC"), .attribute = QStringLiteral("GRANEL")});
    const test::FxStorageDocument entry {.number = QStringLiteral("E2")};
    test::writeStorageDocument(*s_db, entry);
    test::writeStorageLine(*s_db, entry, {.product = QStringLiteral("AC")});
    TpcEdicionMFSOrdenesProduccion *c = controller();
    int asked = 0;
    const TfwAsk usual = c->Ask;
    c->Ask = [&asked, usual](const TfwRuleNote &note) {
        if (!note.Text.endsWith(QStringLiteral("¿Desea Facturar la Permanencia?")))
            return usual(note);
        ++asked;
        return 1;
    };
    c->NewOrder();
    c->Cab->Cliente->setAsInteger(7);
    c->Cab->Proceso->setAsString(QStringLiteral("LAVADO"));
    c->Cab->Post();
    c->Lin->Append();
    c->Lin->Producto->setAsString(QStringLiteral("AC"));
    c->Lin->Partida->setAsString(QStringLiteral("L1"));
    c->Lin->Envase->setAsString(QStringLiteral("CAJA"));
    c->Lin->Unidades->setAsCurrency(Currency::fromInt(4));
    EXPECT_NE(outcome([c] { c->Lin->Post(); }), QString()) << "units without quantity";
    EXPECT_TRUE(test::storagePeriodRows(*s_db).isEmpty());

    // A period the database refuses takes its line with it.
    c->Lin->Cantidad->setAsCurrency(Currency::fromInt(40));
    test::refuseStoragePeriods(*s_db);
    EXPECT_NE(outcome([c] { c->Lin->Post(); }), QString());
    test::liftStoragePeriodRefusal(*s_db);
    EXPECT_GE(asked, 1);
    const QString number = c->Cab->Numero->AsString();
    EXPECT_TRUE(test::storageOrderLeftovers(*s_db, number).startsWith(QStringLiteral("0 ")))
        << test::storageOrderLeftovers(*s_db, number).toStdString();
    EXPECT_TRUE(test::storagePeriodRows(*s_db).isEmpty());

    c->Lin->Post();
    EXPECT_TRUE(test::storageOrderLeftovers(*s_db, number).startsWith(QStringLiteral("1 ")))
        << test::storageOrderLeftovers(*s_db, number).toStdString();
    EXPECT_EQ(test::storagePeriodRows(*s_db).size(), 1);
}

// The result lot when a header with lines and no lot is posted: one lot
// throughout (a first line without one counts as none) asks, with the lot
// preselected; any other walk takes the order number.
TEST_F(OrderControllerTest, ResultLotFollowsTheInputLots)
{
    struct Case {
        std::initializer_list<const char *> lots;
        bool asked;
        const char *lot;
    };
    const Case cases[] = {
        {{"A"}, true, "A"},
        {{"", "A"}, true, "A"},
        {{"A", "a"}, true, "A"},
        {{"A", "B"}, false, "OP1"},
        {{"A", "B", "A"}, false, "OP1"},
    };
    for (const Case &k : cases) {
        test::clearGoodsStorage(*s_db);
        const test::FxStorageOrder order {.resultLot = QString()};
        test::writeStorageOrder(*s_db, order);
        int n = 1;
        for (const char *lot : k.lots)
            test::writeStorageOrderInput(*s_db, order, {.line = n++, .lot = QString::fromLatin1(lot)});
        m_asked.clear();
        TpcEdicionMFSOrdenesProduccion *c = controller();
        c->OpenOrder(QStringLiteral("OP1"));
        c->Cab->Edit();
        c->Cab->Comentario->setAsString(QStringLiteral("x"));
        c->Cab->Post();
        QStringList lotList;
        for (const char *lot : k.lots)
            lotList << QString::fromLatin1(lot);
        const QString lots = lotList.join(QLatin1Char(','));
        EXPECT_EQ(m_asked.contains(QStringLiteral("Seleccione que número desea para la partida resultante")), k.asked)
            << lots.toStdString();
        EXPECT_EQ(c->Cab->Partida->AsString(), QString::fromLatin1(k.lot)) << lots.toStdString();
    }

    // Cancelling the question stops the post and leaves the lot empty.
    test::clearGoodsStorage(*s_db);
    const test::FxStorageOrder order {.resultLot = QString()};
    test::writeStorageOrder(*s_db, order);
    test::writeStorageOrderInput(*s_db, order, {});
    m_answers[QStringLiteral("Seleccione que número desea para la partida resultante")] = -1;
    TpcEdicionMFSOrdenesProduccion *c = controller();
    c->OpenOrder(QStringLiteral("OP1"));
    c->Cab->Edit();
    EXPECT_EQ(outcome([c] { c->Cab->Post(); }), QStringLiteral("abort"));
    c->Cab->Cancel();
    EXPECT_EQ(test::storageOrderRow(*s_db, QStringLiteral("OP1")).section(QLatin1Char('|'), 4, 4), QString());
}

// A number typed over the shown order opens that order; a missing one is
// told and the order shown stays.
TEST_F(OrderControllerTest, TypedNumberMovesToThatOrder)
{
    test::writeStorageOrder(*s_db, {.number = QStringLiteral("OP1")});
    test::writeStorageOrder(*s_db, {.number = QStringLiteral("OP2"), .customer = 8});
    TpcEdicionMFSOrdenesProduccion *c = controller();
    c->OpenOrder(QStringLiteral("OP1"));
    c->Cab->Edit();
    c->Cab->Numero->setAsString(QStringLiteral("OP2"));
    EXPECT_EQ(c->Cab->DataSet()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("OP2"));
    EXPECT_EQ(c->Cab->Cliente->AsInteger(), 8);
    c->Cab->Edit();
    c->Cab->Numero->setAsString(QStringLiteral("OP9"));
    EXPECT_TRUE(m_asked.contains(QStringLiteral("Numero Inexistente: OP9")));
    EXPECT_EQ(c->Cab->DataSet()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("OP2"));
    EXPECT_EQ(test::storageOrderRow(*s_db, QStringLiteral("OP9")), QString());
}

// The tare gives the net weight from the inputs' quantity, and the waste
// follows it.
TEST_F(OrderControllerTest, TareGivesTheNetWeight)
{
    writeOrder(QStringLiteral("OP1"), {"855"}, {.net = 0});
    test::writeStorageOrderInput(*s_db, {}, {.line = 1, .quantity = QStringLiteral("600")});
    test::writeStorageOrderInput(*s_db, {}, {.line = 2, .quantity = QStringLiteral("400")});
    TpcEdicionMFSOrdenesProduccion *c = controller();
    c->OpenOrder(QStringLiteral("OP1"));
    EXPECT_EQ(c->SumaCantidad(), Currency::fromInt(1000));
    EXPECT_EQ(c->Merma(), Currency()) << "no net weight, no waste";
    c->Cab->Edit();
    c->Cab->Tara->setAsFloat(50);
    EXPECT_DOUBLE_EQ(c->Cab->PesoNeto->AsFloat(), 950);
    EXPECT_EQ(c->Merma(), Currency::fromInt(10));
    c->Cab->Tara->setAsFloat(70);
    EXPECT_EQ(c->Merma(), Currency::parse(QStringLiteral("8.0645")));
}

// What the close refuses, and the waste classification it stores.
TEST_F(OrderControllerTest, CloseChecksTheResult)
{
    struct Case {
        const char *name;
        std::initializer_list<const char *> results;
        test::FxStorageOrderFigures figures;
        const char *outcome;
        const char *row; // Estado|Resultado|PorcMerma after the close
    };
    const Case cases[] = {
        {"no results", {}, {}, "No lineas en la tabla de Resultado", "0|0|0"},
        {"no net weight", {"900"}, {.net = 0.5}, "Peso Neto: No puede quedarse sin rellenar. (Número: OP1)", "0|0|0"},
        {"no hours", {"900"}, {.hours = 0}, "Horas/Persona: No puede quedarse sin rellenar. (Número: OP1)", "0|0|0"},
        {"within", {"900"}, {.toleranceMin = 5, .toleranceMax = 12}, "ok", "2|1|10"},
        {"outside", {"400", "500"}, {.toleranceMin = 0, .toleranceMax = 8},
            "Comentario Resultado: No puede quedarse sin rellenar. (Número: OP1)", "0|2|10"},
        {"heavier", {"1100"}, {.toleranceMin = -20, .toleranceMax = 0}, "ok", "2|1|-10"},
    };
    for (const Case &k : cases) {
        test::clearGoodsStorage(*s_db);
        writeOrder(QStringLiteral("OP1"), k.results, k.figures);
        TpcEdicionMFSOrdenesProduccion *c = controller();
        c->OpenOrder(QStringLiteral("OP1"));
        EXPECT_EQ(outcome([c] { c->CloseOrder(); }), QString::fromUtf8(k.outcome)) << k.name;
        EXPECT_TRUE(test::storageOrderRow(*s_db, QStringLiteral("OP1")).startsWith(QString::fromLatin1(k.row)))
            << k.name << ": " << test::storageOrderRow(*s_db, QStringLiteral("OP1")).toStdString();
    }

    // The comment filled, the unforeseen waste closes.
    test::clearGoodsStorage(*s_db);
    writeOrder(QStringLiteral("OP1"), {"900"}, {.toleranceMin = 0, .toleranceMax = 8});
    TpcEdicionMFSOrdenesProduccion *c = controller();
    c->OpenOrder(QStringLiteral("OP1"));
    c->Cab->Edit();
    c->Cab->ComentarioResultado->setAsString(QStringLiteral("Merma por humedad"));
    c->Cab->Post();
    EXPECT_EQ(outcome([c] { c->CloseOrder(); }), QStringLiteral("ok"));
    EXPECT_TRUE(test::storageOrderRow(*s_db, QStringLiteral("OP1")).startsWith(QStringLiteral("2|2|10")));
}

// The weight question comes only for a result lighter than the net
// weight; answered No, nothing is closed.
TEST_F(OrderControllerTest, WeightQuestionForALighterResult)
{
    struct Case {
        const char *result;
        bool asked;
    };
    for (const Case &k : {Case {"900", true}, Case {"1000", false}, Case {"1100", false}}) {
        test::clearGoodsStorage(*s_db);
        writeOrder(QStringLiteral("OP1"), {k.result}, {.toleranceMin = -100});
        m_asked.clear();
        TpcEdicionMFSOrdenesProduccion *c = controller();
        c->OpenOrder(QStringLiteral("OP1"));
        EXPECT_EQ(outcome([c] { c->CloseOrder(); }), QStringLiteral("ok")) << k.result;
        EXPECT_EQ(m_asked.contains(kWeightQuestion), k.asked) << k.result;
    }
    test::clearGoodsStorage(*s_db);
    writeOrder(QStringLiteral("OP1"), {"900"}, {});
    m_answers[kWeightQuestion] = 0;
    TpcEdicionMFSOrdenesProduccion *c = controller();
    c->OpenOrder(QStringLiteral("OP1"));
    EXPECT_EQ(outcome([c] { c->CloseOrder(); }), QStringLiteral("abort"));
    EXPECT_EQ(test::storageOrderRow(*s_db, QStringLiteral("OP1")).left(3), QStringLiteral("0|0"));
}

// An order through its states: printed, closed, invoiced into a delivery
// note, stepped back to "Impresa" with the note offered.
TEST_F(OrderControllerTest, StatesFromEditingToInvoicedAndBack)
{
    writeOrder(QStringLiteral("OP1"), {"900"}, {});
    test::writeStorageOrderInput(*s_db, {}, {});
    TpcEdicionMFSOrdenesProduccion *c = controller();
    c->OpenOrder(QStringLiteral("OP1"));
    c->Cab->Edit();
    c->Cab->Estado->setAsInteger(kOPImpresa);
    c->Cab->Post();
    c->CloseOrder();
    EXPECT_TRUE(test::storageOrderRow(*s_db, QStringLiteral("OP1")).startsWith(QStringLiteral("2|1|10|")));
    c->InvoiceOrder();
    const QString row = test::storageOrderRow(*s_db, QStringLiteral("OP1"));
    const QString note = row.section(QLatin1Char('|'), 3, 3);
    EXPECT_TRUE(row.startsWith(QStringLiteral("3|1|10|"))) << row.toStdString() << m_asked.join(u'/').toStdString();
    ASSERT_FALSE(note.isEmpty());
    EXPECT_EQ(outcome([c] { c->Cab->Edit(); }), QStringLiteral("abort"));
    EXPECT_EQ(m_card.messageBar, QStringList {QStringLiteral("OP FACTURADA")});
    c->InvoiceOrder();
    EXPECT_EQ(test::storageOrderRow(*s_db, QStringLiteral("OP1")), row) << "invoiced once";

    c->StepBackOrder();
    EXPECT_TRUE(test::storageOrderRow(*s_db, QStringLiteral("OP1")).startsWith(QStringLiteral("1|0|0||")));
    EXPECT_TRUE(m_asked.contains(QStringLiteral("¿Desea Borrar ahora el Albarán ") + note + QStringLiteral("?")));
}

// Closed and invoiced orders refuse edits and line changes (message bar,
// silent stop) but for the special change; the close question's "&No"
// leaves the classification stored; closing twice does nothing more.
TEST_F(OrderControllerTest, ClosedOrdersAreGuarded)
{
    writeOrder(QStringLiteral("OP1"), {"900"}, {});
    test::writeStorageOrderInput(*s_db, {}, {});
    TpcEdicionMFSOrdenesProduccion *c = controller();
    c->OpenOrder(QStringLiteral("OP1"));
    m_answers[kCloseQuestion] = 1;
    c->CloseOrder();
    EXPECT_EQ(test::storageOrderRow(*s_db, QStringLiteral("OP1")).left(6), QStringLiteral("0|1|10"));
    m_answers.erase(kCloseQuestion);
    c->CloseOrder();
    EXPECT_EQ(c->Cab->Estado->AsInteger(), kOPCerrada);
    m_asked.clear();
    c->CloseOrder();
    EXPECT_FALSE(m_asked.contains(kCloseQuestion));

    EXPECT_EQ(outcome([c] { c->Cab->Edit(); }), QStringLiteral("abort"));
    EXPECT_EQ(outcome([c] { c->Lin->Edit(); }), QStringLiteral("abort"));
    EXPECT_EQ(outcome([c] { c->Lin->Append(); }), QStringLiteral("abort"));
    EXPECT_EQ(m_card.messageBar, QStringList(3, QStringLiteral("OP CERRADA")));

    c->SetSpecialEdit(true);
    c->Cab->Edit();
    c->Cab->LibreEntero1->setAsInteger(3);
    c->Cab->Post();
    c->Lin->Edit();
    c->Lin->Comentario->setAsString(QStringLiteral("cambio"));
    c->Lin->Post();
    EXPECT_TRUE(c->SpecialEdit());
    writeOrder(QStringLiteral("OP2"), {}, {});
    c->NavigateOrder(3);
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("OP2"));
    c->NavigateOrder(0);
    EXPECT_FALSE(c->SpecialEdit()) << "the switch ends with its order";
    EXPECT_EQ(outcome([c] { c->Cab->Edit(); }), QStringLiteral("abort"));
}

// Stepping back: to "Impresa" from closed or invoiced, offering the
// delivery note; refused while that note is invoiced, and for a user
// without the restricted-area right whoever calls it.
TEST_F(OrderControllerTest, StepBack)
{
    struct Case {
        const char *name;
        int state;
        int noteState; // -1: no note
        const char *outcome;
        const char *row;
        bool offered;
    };
    const Case cases[] = {
        {"closed", kOPCerrada, -1, "ok", "1|0|0|", false},
        {"invoiced, note printed", kOPFacturada, 1, "ok", "1|0|0|", true},
        {"invoiced, note invoiced", kOPFacturada, 2,
            "No es posible retroceder la Orden: su Albarán ya está facturado. Retroceda antes la factura del Albarán.",
            "3|1|10|A1", false},
    };
    const QString offer = QStringLiteral("¿Desea Borrar ahora el Albarán A1?");
    for (const Case &k : cases) {
        test::clearGoodsStorage(*s_db);
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasCab"));
        writeOrder(
            QStringLiteral("OP1"), {"900"}, {.note = k.noteState < 0 ? QString() : QStringLiteral("A1")}, k.state);
        s_db->exec(QStringLiteral("UPDATE MFSOrdenesProduccionCab SET Resultado = 1, PorcMerma = 10"));
        if (k.noteState >= 0)
            test::writeSalesNoteInState(*s_db, QStringLiteral("A1"), k.noteState);
        m_asked.clear();
        TpcEdicionMFSOrdenesProduccion *c = controller();
        c->OpenOrder(QStringLiteral("OP1"));
        EXPECT_EQ(outcome([c] { c->StepBackOrder(); }), QString::fromUtf8(k.outcome)) << k.name;
        EXPECT_TRUE(test::storageOrderRow(*s_db, QStringLiteral("OP1")).startsWith(QString::fromLatin1(k.row)))
            << k.name << ": " << test::storageOrderRow(*s_db, QStringLiteral("OP1")).toStdString();
        EXPECT_EQ(m_asked.contains(offer), k.offered) << k.name;
    }

    TpcEdicionMFSOrdenesProduccion *c = controller(false);
    c->OpenOrder(QStringLiteral("OP1"));
    const QString refused = QStringLiteral("No tiene permiso para realizar esta acción");
    EXPECT_EQ(outcome([c] { c->StepBackOrder(); }), refused);
    EXPECT_EQ(outcome([c] { c->SetSpecialEdit(true); }), refused);
    EXPECT_FALSE(c->SpecialEdit());
}

// Deleting an order leaves nothing of it: inputs, results, hours, products
// to invoice and movements go with the header.
TEST_F(OrderControllerTest, DeletingAnOrderLeavesNothing)
{
    for (const char *number : {"OP1", "OP2"}) {
        const test::FxStorageOrder order {.number = QString::fromLatin1(number)};
        test::writeStorageOrder(*s_db, order);
        test::writeStorageOrderInput(*s_db, order, {.units = QStringLiteral("2")});
        test::writeStorageOrderResult(*s_db, order, {});
        test::writeStorageHours(*s_db, order, {});
        test::writeStorageInvoiceProduct(*s_db, order, {.product = QStringLiteral("LAVADO")});
        ASSERT_EQ(test::storageOrderLeftovers(*s_db, order.number), QStringLiteral("1 1 1 1 2"));
    }
    TpcEdicionMFSOrdenesProduccion *c = controller();
    c->OpenOrder(QStringLiteral("OP1"));
    c->Cab->Delete();
    EXPECT_EQ(test::storageOrderLeftovers(*s_db, QStringLiteral("OP1")), QStringLiteral("0 0 0 0 0"));
    // A plain delete takes the results, hours and products along; the
    // inputs are the program's to delete, and move nothing without it.
    s_db->exec(QStringLiteral("DELETE FROM MFSOrdenesProduccionCab WHERE Numero = 'OP2'"));
    EXPECT_EQ(test::storageOrderLeftovers(*s_db, QStringLiteral("OP2")), QStringLiteral("1 0 0 0 0"));
    EXPECT_EQ(test::storageLotStock(*s_db, 7, QStringLiteral("AB"), QStringLiteral("L1")), QStringLiteral("10"));
}

} // namespace
} // namespace talvo::goodsstorage
