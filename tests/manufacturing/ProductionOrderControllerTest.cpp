// The production order controller without a screen: a card double with
// recording line windows, scripted answers, and the fixture company. The
// numbering by the user's centre, the typed number, the date rules, the
// quantity rules of linked and launched orders, the batch, the cost
// distribution at close and the kit code replacement.
#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

#include "framework/data/fwExceptions.h"
#include "manufacturing/ProductionOrderCard.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/kvProcesosOP.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Records what the controller runs on an embedded window.
class PocConsumptionDouble final : public IpcProductionConsumption {
public:
    // The list is taken by reference and must outlive this object. The card double owns it and
    // passes the same one to both windows.
    explicit PocConsumptionDouble(QStringList &calls)
        : m_calls(calls)
    {
    }
    void CheckBeforeClose() override { m_calls << QStringLiteral("Con.CheckBeforeClose"); }
    // The bool is formatted as a number, so switching the mode on is recorded as
    // "Con.SetPreparationMode 1".
    void SetPreparationMode(bool value) override { m_calls << QStringLiteral("Con.SetPreparationMode %1").arg(value); }
    void RefreshLines() override { m_calls << QStringLiteral("Con.RefreshLines"); }
    void AssignLine() override { m_calls << QStringLiteral("Con.AssignLine"); }
    void AssignAll() override { m_calls << QStringLiteral("Con.AssignAll"); }
    void ClearConsumption() override { m_calls << QStringLiteral("Con.ClearConsumption"); }
    // Overrides with an empty body leave no trace in the list. A test that wants to check one of
    // them has to make it record first, because an exact comparison of the calls would not notice
    // it.
    void InsertLine() override { }
    void DuplicateLine() override { }
    void ImportFromReader() override { }
    void CreatePurchaseOrder() override { }
    void PrintPreparationLabels() override { }
    void PrintStockLabels() override { }
    void ShowStocks() override { m_calls << QStringLiteral("Con.ShowStocks"); }
    void ShowExtract() override { }
    void ShowExplorer() override { }
    void ShowProductCard() override { }
    void SetProductTypeFilter(const QString &) override { }
    void SetWarehouseFilter(const QString &) override { }
    void SetLocateProduct(const QString &) override { }

private:
    QStringList &m_calls;
};

// Works like the consumption double but with the prefix "Ent.", so that entries of the two windows
// can be told apart in the shared list.
class PocOutputDouble final : public IpcProductionOutput {
public:
    explicit PocOutputDouble(QStringList &calls)
        : m_calls(calls)
    {
    }
    void CheckBeforeClose() override { m_calls << QStringLiteral("Ent.CheckBeforeClose"); }
    void SetPreparationMode(bool value) override { m_calls << QStringLiteral("Ent.SetPreparationMode %1").arg(value); }
    void RefreshLines() override { m_calls << QStringLiteral("Ent.RefreshLines"); }
    void AssignAll() override { m_calls << QStringLiteral("Ent.AssignAll"); }
    void ClearOutput() override { m_calls << QStringLiteral("Ent.ClearOutput"); }
    void ApplyOrderLot() override { m_calls << QStringLiteral("Ent.ApplyOrderLot"); }
    void AlignDatesToOrder() override { m_calls << QStringLiteral("Ent.AlignDatesToOrder"); }
    void ShowPallets() override { }
    void UpdateRejection() override { }

private:
    QStringList &m_calls;
};

class PocOrderCardDouble final : public IpcProductionOrderCard {
public:
    // Both windows write into the card's own list, which lets a test check the order of calls
    // across windows, such as output cleared before consumption. The list is declared ahead of the
    // windows, so it is built before them and destroyed after them.
    PocOrderCardDouble()
        : consumption(calls)
        , output(calls)
    {
    }
    void ShowMessageBar(const QString &text) override { messageBar << text; }
    void ShowInformation(const QString &text) override { informations << text; }
    // With active left null no field counts as active, whatever field is asked about. A null field
    // gives false as well.
    bool IsActiveField(const dataset::Field *field) const override { return field && field == active; }
    void FocusField(dataset::Field *field) override { focused << field; }
    void SavePendingEdits() override { ++pendingSaves; }
    // Consumption comes first and output second. The close test relies on this order when it
    // compares the first two recorded calls.
    QList<IpcProductionLines *> EmbeddedLines() override { return {&consumption, &output}; }

    QStringList calls;
    PocConsumptionDouble consumption;
    PocOutputDouble output;
    QStringList messageBar;
    QStringList informations;
    const dataset::Field *active = nullptr;
    QList<dataset::Field *> focused;
    int pendingSaves = 0;
};

// KIT: A twice a unit; KIT2 another kit; NOKIT a plain product. The user's
// centre NORTE numbers in series 3; warehouse Central.
const char *const kPocMasterData
    = "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central');"
      "INSERT INTO Centros (Empresa, Codigo, Descripcion, Serie) VALUES (1, 'NORTE', 'Norte', 3);";

// Runs the real controller against a real database, with the card and the dialogs replaced by
// members of the fixture. A test writes its rows, loads an order, scripts the answers, acts
// through the header's fields or the controller, and then reads the tables, the recorded calls and
// the questions asked.
class ProductionOrderControllerTest : public test::DataConnectionTest<ProductionOrderControllerTest> {
protected:
    static void SetUpTestSuite()
    {
        // The database is opened once for the whole suite, so master data written here is shared
        // by all its tests.
        OpenDatabase(QStringLiteral("production_order_controller"), QString::fromLatin1(kPocMasterData));
        test::TestDatabase &db = *s_db;
        for (const char *code : {"KIT", "KIT2", "A", "B", "NOKIT"})
            test::writeProductionProduct(db, {.code = QString::fromLatin1(code)});
        // One KIT consumes two A. The launch tests build on this: an order for 1 needs 2 of A, and
        // one for 3 needs 6.
        test::writeKitLine(db, {.kit = "KIT", .line = 1, .element = "A", .quantity = 2});
        test::writeKitLine(db, {.kit = "KIT2", .line = 1, .element = "B", .quantity = 1});
    }

    void SetUp() override
    {
        // Orders and counters are emptied before each test, so numbering starts afresh and a
        // SELECT without a WHERE sees just the orders of the running test. Products are not reset,
        // so a test that changes them has to restore whatever others depend on.
        test::DataConnectionTest<ProductionOrderControllerTest>::SetUp();
        test::clearProductionOrders(*s_db);
        s_db->exec(QStringLiteral("DELETE FROM Contadores"));
        makeController(true);
    }

    // A test may call this again to change the user's rights or centre. m_poc then points to the
    // new controller, which has no order loaded yet but shares the card, the answers and the list
    // of questions with the previous one. Clear those lists when they matter.
    void makeController(bool restrictedRight, bool admin = false, const QString &centre = QStringLiteral("NORTE"))
    {
        TProductionOrderEnvironment env;
        env.Administrador = admin;
        env.Company = 1;
        env.CentroUsuario = centre;
        env.AlmacenCentral = QStringLiteral("Central");
        env.AccesoAreasRestingidas = restrictedRight;
        m_poc = new TpcEdicionOrdenesProduccion(m_owner.get(), m_conn.get(), env);
        m_poc->Card = &m_card;
        // Stands in for the message dialog: it records the text, then hands out the scripted
        // answers in order. The number is the position of the chosen button, so in the launch
        // question 1 launches with automatic assignment and 2 is "&No".
        m_poc->Ask = [this](const TfwRuleNote &note) {
            asked << note.Text;
            // With no answer left, a warning is acknowledged with 1 and any other question gets
            // its own cancel answer. A test that forgets to script an answer therefore takes the
            // cancel path instead of hanging or failing here.
            if (answers.isEmpty())
                return note.Kind == TfwRuleKind::Warning ? 1 : note.CancelAnswer;
            return answers.takeFirst();
        };
        // Returns typedCode whatever the question is. It is empty until a test sets it, and it is
        // not used up, so repeated calls give the same code.
        m_poc->AskText = [this](const TfwTextQuestion &) { return typedCode; };
    }

    // Gives the first column of the first row. A query without rows yields an empty string through
    // value(0) instead of an out-of-range access, so an empty result and an empty text look alike.
    static QString value(const QString &sql) { return test::FirstColumn(s_db->connection(), sql).value(0); }
    static QStringList rows(const QString &sql) { return test::FirstColumn(s_db->connection(), sql); }

    // A line as the launch leaves it, or as the shop floor filled it.
    static void writeOutputLine(const QString &numero, int linea, const QString &producto, const QString &cantidad,
        const QString &unidades, const QString &fecha = QStringLiteral("2026-03-02"))
    {
        // Each single arg() fills the lowest marker left, so numero and linea take %1 and %2 and
        // the last call takes %3 to %6. The quantity goes in three times, as needed quantity,
        // needed units and actual quantity, while the units come separately. A test can thus write
        // a line whose units disagree with its quantity.
        s_db->exec(QStringLiteral("INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Fecha, Almacen, Producto,"
                                  " UnidadMedida, CantPorUnidadMedida, CantPorEnvase, CantidadNecesaria,"
                                  " UnidadesNecesarias, Cantidad, Unidades, CantidadRechazo, UnidadesRechazo, Precio,"
                                  " Importe, PdteVerificar) VALUES (1, '%1', %2, '%3', 'Central', '%4', 'UD', 1, 1,"
                                  " %5, %5, %5, %6, 0, 0, 0, 0, 0)")
                       .arg(numero)
                       .arg(linea)
                       .arg(fecha, producto, cantidad, unidades));
    }
    static void writeConsumptionLine(
        const QString &numero, int linea, const QString &importe, const QString &fecha = QStringLiteral("2026-03-02"))
    {
        // The product is fixed to A and the quantities are zero, because the tests that use this
        // line need nothing from it but its amount.
        s_db->exec(QStringLiteral("INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Fecha, Almacen, Producto,"
                                  " CantNecesaria, CantConsumida, Precio, Importe, Nivel) VALUES (1, '%1', %2, '%3',"
                                  " 'Central', 'A', 0, 0, 0, %4, 1)")
                       .arg(numero)
                       .arg(linea)
                       .arg(fecha, importe));
    }

    // Turns the ways an action can end into one comparable string: the message of an EStop,
    // "<abort>" for a silent EAbort, and an empty string when it ran to its end. Any other
    // exception passes through and fails the test, which is why some tests below catch
    // std::exception themselves.
    static QString stopText(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const EStop &e) {
            return e.message();
        } catch (const EAbort &) {
            return QStringLiteral("<abort>");
        }
        return QString();
    }

    // Goes through m_poc on each call, so it follows a controller replaced by makeController. Do
    // not keep the reference across such a replacement.
    TdcOrdenesProduccionCab &cab() const { return *m_poc->Cab; }

    PocOrderCardDouble m_card;
    TpcEdicionOrdenesProduccion *m_poc = nullptr;
    // Consumed from the front. Tests assign the whole list instead of appending, which also drops
    // any answer a previous step left unused.
    QList<int> answers;
    QStringList asked;
    std::optional<QString> typedCode;
};

TEST_F(ProductionOrderControllerTest, ANewOrderTakesItsCentresSeriesAndCounter20AtFirstPost)
{
    // No order has this number, so the header opens empty and a new row can be appended to it.
    m_poc->LoadOrder(QStringLiteral("NONE"));
    EXPECT_TRUE(cab().IsEmpty());
    cab().Append();
    // Series and warehouse are filled in as soon as the row is appended, but the number stays
    // blank until the post. A row that is cancelled has therefore used no number.
    EXPECT_EQ(cab().Serie->AsInteger(), 3);
    EXPECT_EQ(cab().AlmacenProduccion->AsString(), QStringLiteral("Central"));
    EXPECT_TRUE(cab().Numero->AsString().trimmed().isEmpty());
    cab().CodConjunto->setAsString(QStringLiteral("KIT"));
    cab().Cantidad->setAsString(QStringLiteral("5"));
    // Setting the quantity fills in the units at once, before anything is saved. Here both are 5.
    EXPECT_EQ(cab().Unidades->AsCurrency(), Currency::fromInt(5));
    cab().Post();

    const QString numero = cab().Numero->AsString();
    EXPECT_FALSE(numero.trimmed().isEmpty());
    // SetUp emptied the counters, so the first post has to create this row itself. The counter
    // holds the complete order number, which makes the direct comparison possible.
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 20 AND Serie = 3")), numero);
    EXPECT_EQ(value(QStringLiteral("SELECT Serie || ' ' || DescripcionConjunto FROM OrdenesProduccionCab")),
        QStringLiteral("3 Nombre KIT"));

    // Numbered, the series stays.
    cab().Edit();
    // The refusal comes when the field is set, not at the post. The blank at the end belongs to
    // the expected text.
    EXPECT_EQ(stopText([&] { cab().Serie->setAsInteger(1); }),
        QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    cab().Cancel();
}

// The default centre of a user without one names no work centre: a new
// order starts without a centre, in series 1, and is saved.
TEST_F(ProductionOrderControllerTest, AUsersCentreThatIsNoWorkCentreLeavesTheNewOrderWithoutOne)
{
    // "Central" exists in the master data as a warehouse but not as a work centre, which is what
    // makes this user's centre invalid for an order.
    makeController(true, false, QStringLiteral("Central"));
    m_poc->LoadOrder(QStringLiteral("NONE"));
    cab().Append();
    EXPECT_EQ(cab().State(), dataset::DataSetState::Insert);
    EXPECT_TRUE(cab().Centro->AsString().trimmed().isEmpty());
    EXPECT_EQ(cab().Serie->AsInteger(), 1);
    EXPECT_EQ(cab().AlmacenProduccion->AsString(), QStringLiteral("Central"));
    cab().CodConjunto->setAsString(QStringLiteral("KIT"));
    cab().Cantidad->setAsString(QStringLiteral("5"));
    cab().Post();
    // The missing centre is accepted without any question or warning. An unexpected dialog would
    // have left its text in this list.
    EXPECT_EQ(asked, QStringList());
    EXPECT_EQ(
        value(QStringLiteral("SELECT Serie || ' ' || COALESCE(NULLIF(TRIM(Centro), ''), '-') || ' ' || CodConjunto"
                             " FROM OrdenesProduccionCab")),
        QStringLiteral("1 - KIT"));
    // A centre typed must still be one.
    cab().Edit();
    // The same code that was quietly dropped as a default is refused when typed, and with an abort
    // that carries no message.
    EXPECT_EQ(stopText([&] { cab().Centro->setAsString(QStringLiteral("Central")); }), QStringLiteral("<abort>"));
    cab().Cancel();
}

TEST_F(ProductionOrderControllerTest, ANewOrderWithoutASeriesIsRefusedOnItsSeriesAndTakesNoNumber)
{
    m_poc->LoadOrder(QStringLiteral("NONE"));
    cab().Append();
    cab().CodConjunto->setAsString(QStringLiteral("KIT"));
    cab().Cantidad->setAsString(QStringLiteral("5"));
    // A series of 0 counts as not filled in. It replaces the 3 that the user's centre had supplied
    // at the append.
    cab().Serie->setAsInteger(0);
    // The expected text is built from the fields' own names, so it follows a change of caption.
    // Its last part is the order number, still blank at this point.
    const QString expected = cab().Serie->DisplayName() + QStringLiteral(": No puede quedarse sin rellenar. (")
        + cab().Numero->DisplayLabel() + QStringLiteral(": ") + cab().Numero->Text() + u')';
    try {
        cab().Post();
        FAIL() << "posted without a series";
    } catch (const std::exception &e) {
        // The text is looked for inside the message, so whatever the exception adds around it does
        // not matter.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(expected)) << e.what();
    }
    // The row stays open for the user to fill in the series. The count of 0 below shows that the
    // check runs before a number is drawn, since otherwise a refused post would leave a gap in the
    // numbering.
    EXPECT_EQ(cab().State(), dataset::DataSetState::Insert);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Contadores")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionCab")), QStringLiteral("0"));
    cab().Cancel();
}

TEST_F(ProductionOrderControllerTest, ATypedNumberMovesToThatOrderOrSaysItDoesNotExist)
{
    test::writeProductionOrder(*s_db, {.number = "OP0001"});
    test::writeProductionOrder(*s_db, {.number = "OP0002"});
    m_poc->LoadOrder(QStringLiteral("OP0002"));

    // A new row given an existing number is abandoned for that order.
    cab().Append();
    cab().Numero->setAsString(QStringLiteral("OP0001"));
    // The controller leaves insert mode by itself and lands on OP0001. The count of 2 confirms
    // that the abandoned row never reached the table.
    EXPECT_EQ(cab().State(), dataset::DataSetState::Browse);
    EXPECT_EQ(cab().Numero->AsString(), QStringLiteral("OP0001"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionCab")), QStringLiteral("2"));

    // Editing, an unknown number leaves the order and says so.
    cab().Edit();
    cab().Numero->setAsString(QStringLiteral("OP0099"));
    // The edit is given up as well, so the user is not left with an unknown number in the record.
    // The cursor returns to the number field, and one focus call in total shows that the
    // successful jump above did not move it.
    EXPECT_EQ(cab().State(), dataset::DataSetState::Browse);
    EXPECT_EQ(asked.last(), QStringLiteral("Numero Inexistente: OP0099"));
    ASSERT_EQ(m_card.focused.size(), 1);
    EXPECT_EQ(m_card.focused.first(), cab().Numero);
}

// Shows the order of the checks on a date change: a closed order is refused outright, then comes
// the general confirmation, then the one about earlier movements, and the user's right is looked
// at last. Each refusal must stop the later steps, which the list of questions asked makes
// visible.
TEST_F(ProductionOrderControllerTest, TheDateOfAnOrderChangesOnlyAsItsRulesAllow)
{
    const QString confirm = QStringLiteral("¿Confirma el cambio de Fecha a 10-03-2026?");
    const QString earlier
        = QStringLiteral("Esta OP ya tiene movimientos con con fecha inferior. ¿Confirma el cambio de Fecha?");
    struct Case {
        const char *name;
        int state;
        bool right;
        QList<int> answers;
        QString refusal; // empty: accepted
        QStringList asked;
    };
    // In the answers 0 is No and 1 is Yes. A single 0 ends the change after one question, while
    // {1, 0} gets as far as the second.
    const QList<Case> cases = {
        {"closed", 2, true, {}, QStringLiteral("No es posible modificar la fecha una vez la orden esta Cerrada."), {}},
        {"first No", 1, true, {0}, QStringLiteral("<abort>"), {confirm}},
        {"second No", 1, true, {1, 0}, QStringLiteral("<abort>"), {confirm, earlier}},
        {"both Yes without the right", 1, false, {1, 1}, TpcEdicionOrdenesProduccion::SinPermisoText,
            {confirm, earlier}},
        {"both Yes with the right", 1, true, {1, 1}, QString(), {confirm, earlier}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = "OPF", .state = c.state});
        // This line is dated 2 March 2026, earlier than the new date of 10 March, and that is what
        // brings up the question about earlier movements.
        writeOutputLine(QStringLiteral("OPF"), 100000, QStringLiteral("KIT"), QStringLiteral("0"), QStringLiteral("0"));
        // The right is fixed when the controller is built, so every case needs a new one.
        makeController(c.right);
        m_poc->LoadOrder(QStringLiteral("OPF"));
        answers = c.answers;
        asked.clear();
        if (c.state == 2)
            answers.prepend(1); // "OP Cerrada. ¿Confirma que desea modificarla?"
        cab().Edit();
        const QString refusal = stopText([&] { cab().Fecha->setValue(QDate(2026, 3, 10).startOfDay()); });
        EXPECT_EQ(refusal, c.refusal);
        // For the closed order the list also contains the question about editing it, which the
        // table does not describe, so the comparison is skipped.
        if (c.state != 2) {
            EXPECT_EQ(asked, c.asked);
        }
        // A refused date must also be gone from the field. The order still shows 2 March although
        // the edit has not been cancelled yet.
        EXPECT_EQ(cab().Fecha->AsDateTime().date(), c.refusal.isEmpty() ? QDate(2026, 3, 10) : QDate(2026, 3, 2));
        cab().Cancel();
    }
}

// The planned end starts out equal to the date and moves with it to 1 April. Once set by hand to
// 20 April it is independent, so moving the date to 5 April leaves it alone.
TEST_F(ProductionOrderControllerTest, ThePlannedEndFollowsTheDateWhileEqualAndMayNotComeBeforeIt)
{
    m_poc->LoadOrder(QString());
    cab().Append();
    cab().CodConjunto->setAsString(QStringLiteral("KIT"));
    cab().Cantidad->setAsString(QStringLiteral("1"));
    cab().Fecha->setValue(QDate(2026, 4, 1).startOfDay());
    EXPECT_EQ(cab().FechaFinalizacionPrevista->AsDateTime().date(), QDate(2026, 4, 1));
    cab().FechaFinalizacionPrevista->setValue(QDate(2026, 4, 20).startOfDay());
    cab().Fecha->setValue(QDate(2026, 4, 5).startOfDay());
    EXPECT_EQ(cab().FechaFinalizacionPrevista->AsDateTime().date(), QDate(2026, 4, 20));

    // The field accepts 2 April although the order is dated 5 April. The two dates are compared at
    // the post, so they can be typed in either order.
    cab().FechaFinalizacionPrevista->setValue(QDate(2026, 4, 2).startOfDay());
    try {
        cab().Post();
        FAIL() << "a planned end before the date was posted";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            QStringLiteral("El valor de este campo no puede ser inferior al campo Fecha OP")));
    }
    cab().Cancel();
}

TEST_F(ProductionOrderControllerTest, AnOrderOfASalesOrderRefusesQuantityChanges)
{
    test::writeProductionOrder(*s_db, {.number = "OPV"});
    // The sales order need not exist for this test: a document kind of 1 and a number are enough
    // to lock the quantities. The refusal quotes that number.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET TipoDocumento = 1, Documento = 'PV7'"));
    m_poc->LoadOrder(QStringLiteral("OPV"));
    const QString refusal
        = QStringLiteral("No es posible modificar este campo porque esta línea esta vinculada con el Pedido: PV7");
    // Quantity and units are both tried because each one changes the other, so leaving either open
    // would get round the lock.
    for (TfwBCDField *field : {cab().Cantidad, cab().Unidades}) {
        SCOPED_TRACE(field->FieldName().toStdString());
        cab().Edit();
        EXPECT_EQ(stopText([&] { field->setAsString(QStringLiteral("4")); }), refusal);
        cab().Cancel();
    }
    // Values joined in SQL keep their four decimals, as in 1.0000, whereas a numeric column
    // selected on its own is compared as plain 1 elsewhere in these tests.
    EXPECT_EQ(value(QStringLiteral("SELECT Cantidad || ' ' || Unidades FROM OrdenesProduccionCab")),
        QStringLiteral("1.0000 1.0000"));
}

TEST_F(ProductionOrderControllerTest, ALaunchedOrdersUnitsMoveItsLinesOnlyWhenTheHeaderIsSaved)
{
    test::writeProductionOrder(*s_db, {.number = "OPL"});
    TkvProcesosOP procesos(nullptr, m_conn.get(), {.Company = 1});
    procesos.Launch(QStringLiteral("OPL"));
    const QString lines = QStringLiteral(
        "SELECT (SELECT CantidadNecesaria || '/' || UnidadesNecesarias FROM OrdenesProduccionEnt WHERE Linea = 100000)"
        " || ' ' || (SELECT CantNecesaria FROM OrdenesProduccionCon WHERE Producto = 'A')"
        " || ' ' || (SELECT Unidades FROM OrdenesProduccionCab)");
    // An assertion that stops the test, because the later comparisons mean nothing if the launch
    // did not give 1 unit and 2 of A.
    ASSERT_EQ(value(lines), QStringLiteral("1.0000/1.0000 2.0000 1.0000"));
    m_poc->LoadOrder(QStringLiteral("OPL"));

    // Cancelled: nothing moved, not even while the edit was open.
    cab().Edit();
    cab().Unidades->setAsString(QStringLiteral("3"));
    // The quantity follows the units in the open row. The database still shows the old figures,
    // since moving the lines waits for the post.
    EXPECT_EQ(cab().Cantidad->AsCurrency(), Currency::fromInt(3));
    EXPECT_EQ(value(lines), QStringLiteral("1.0000/1.0000 2.0000 1.0000"));
    cab().Cancel();
    EXPECT_EQ(value(lines), QStringLiteral("1.0000/1.0000 2.0000 1.0000"));
    EXPECT_TRUE(asked.isEmpty());

    // Saved: the header, line 100000 and the reassigned consumption.
    m_card.calls.clear();
    cab().Edit();
    cab().Unidades->setAsString(QStringLiteral("3"));
    // The question comes during the post, so the answer must be scripted before it. With
    // reassignment chosen, A goes from 2 to 3 x 2 = 6.
    answers = {0}; // "&Si, Reasignar"
    cab().Post();
    EXPECT_EQ(value(lines), QStringLiteral("3.0000/3.0000 6.0000 3.0000"));
    // The lines were changed in the tables behind the windows' backs, so both windows must be told
    // to read them again.
    EXPECT_TRUE(m_card.calls.contains(QStringLiteral("Con.RefreshLines")));
    EXPECT_TRUE(m_card.calls.contains(QStringLiteral("Ent.RefreshLines")));
}

// The post of the header also rewrites the order's lines, and the two must succeed or fail
// together. Otherwise a header of 3 units could stand over lines calculated for 1.
TEST_F(ProductionOrderControllerTest, ALaunchedOrdersUnitsChangeFailingInItsLinesChangesNothing)
{
    test::writeProductionOrder(*s_db, {.number = "OPX"});
    TkvProcesosOP procesos(nullptr, m_conn.get(), {.Company = 1});
    procesos.Launch(QStringLiteral("OPX"));
    // Units that no longer match the quantity refuse line 100000's post.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionEnt SET Fecha = '2026-03-02', Cantidad = 5, Unidades = 2"));
    m_poc->LoadOrder(QStringLiteral("OPX"));
    cab().Edit();
    cab().Unidades->setAsString(QStringLiteral("3"));
    answers = {0};
    EXPECT_ANY_THROW(cab().Post());
    // Leaves edit mode after the failed post. The figures below are read from the tables and must
    // be those of the launch: 1 unit, 1 to produce and 2 of A.
    cab().Cancel();
    EXPECT_EQ(value(QStringLiteral("SELECT Unidades FROM OrdenesProduccionCab")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT CantidadNecesaria FROM OrdenesProduccionEnt")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT CantNecesaria FROM OrdenesProduccionCon WHERE Producto = 'A'")),
        QStringLiteral("2"));
}

// The batch is the two-digit year followed by the day of the year in three digits. For 5 February
// 2024 that is 31 + 5 = 36, giving 24036, and 31 December of a leap year gives 366. In 09100 the
// year keeps its leading zero, so the batch must be handled as text.
TEST(ProductionOrderBatch, JulianDayOfTheOrderDate)
{
    const struct {
        QDate date;
        const char *lot;
    } cases[] = {
        {QDate(2024, 2, 5), "24036"},
        {QDate(2024, 12, 31), "24366"},
        {QDate(2025, 1, 1), "25001"},
        {QDate(2009, 4, 10), "09100"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JulianLot(c.date), QString::fromLatin1(c.lot)) << c.date.toString(Qt::ISODate).toStdString();
}

// Starting from 29 February shows what happens when the target month is shorter: one year later
// gives 28 February 2025, not 1 March. Eighteen months end on 29 August because that day exists. A
// period outside the known four gives an invalid date, not an exception.
TEST(ProductionOrderBatch, ShelfLifeByItsPeriod)
{
    const QDate leap(2024, 2, 29);
    const struct {
        int value;
        int period;
        QDate expiry;
    } cases[] = {
        {18, slMeses, QDate(2025, 8, 29)},
        {1, slMeses, QDate(2024, 3, 29)},
        {1, slAnyos, QDate(2025, 2, 28)},
        {2, slSemanas, QDate(2024, 3, 14)},
        {3, slDias, QDate(2024, 3, 3)},
        {3, 4, QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AddShelfLife(leap, c.value, c.period), c.expiry) << c.value << " " << c.period;
}

TEST_F(ProductionOrderControllerTest, AssigningTheJulianBatchGivesTheExpiryAndTheOutputLines)
{
    test::writeProductionOrder(*s_db, {.number = "OPB", .date = "2024-02-05"});
    // Period 0 counts in months: 18 months after 5 February 2024 is the expected expiry of 5
    // August 2025.
    s_db->exec(QStringLiteral("UPDATE Productos SET VidaUtilValor = 18, VidaUtilPeriodo = 0 WHERE Codigo = 'KIT'"));
    m_poc->LoadOrder(QStringLiteral("OPB"));
    answers = {1}; // "Dia Juliano Anual"
    // The order is not being edited here, yet the batch and the expiry are in the table straight
    // afterwards, so the button saves them itself.
    m_poc->LoteButton();
    // Products outlive the test, so the shelf life is set back to 0 before another test assigns a
    // batch to KIT.
    s_db->exec(QStringLiteral("UPDATE Productos SET VidaUtilValor = 0 WHERE Codigo = 'KIT'"));
    EXPECT_EQ(value(QStringLiteral("SELECT Lote || ' ' || to_char(FechaCaducidad, 'YYYY-MM-DD')"
                                   " FROM OrdenesProduccionCab")),
        QStringLiteral("24036 2025-08-05"));
    EXPECT_TRUE(m_card.calls.contains(QStringLiteral("Ent.ApplyOrderLot")));
}

// The consumption adds up to 600 + 400 = 1000 and the output to 400 + 100 = 500 units. Each unit
// therefore costs 2, and the two lines are worth 800 and 200.
TEST_F(ProductionOrderControllerTest, ClosingSpreadsTheConsumedCostOverTheOutputOfOneProduct)
{
    test::writeProductionOrder(*s_db, {.number = "OPC", .state = 1});
    writeConsumptionLine(QStringLiteral("OPC"), 10000, QStringLiteral("600"));
    writeConsumptionLine(QStringLiteral("OPC"), 20000, QStringLiteral("400"));
    writeOutputLine(QStringLiteral("OPC"), 100000, QStringLiteral("KIT"), QStringLiteral("400"), QStringLiteral("400"));
    writeOutputLine(QStringLiteral("OPC"), 110000, QStringLiteral("KIT"), QStringLiteral("100"), QStringLiteral("100"));
    m_poc->LoadOrder(QStringLiteral("OPC"));
    answers = {0}; // "&Si, Cerrar"
    m_poc->Close();
    EXPECT_EQ(rows(QStringLiteral("SELECT Precio || ' ' || Importe FROM OrdenesProduccionEnt ORDER BY Linea")),
        (QStringList {QStringLiteral("2.0000 800.0000"), QStringLiteral("2.0000 200.0000")}));
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab")), QStringLiteral("2"));
    // Every embedded window checked in the card's order, then reloaded.
    EXPECT_EQ(m_card.calls.mid(0, 2),
        (QStringList {QStringLiteral("Con.CheckBeforeClose"), QStringLiteral("Ent.CheckBeforeClose")}));
    // Reads the loaded header, not the table, so it shows that the controller refreshed its own
    // copy after closing.
    EXPECT_EQ(cab().Estado->AsInteger(), 2);
}

// A close refused at its state change keeps the output as it was: the cost
// spread and the state go together.
TEST_F(ProductionOrderControllerTest, AFailedCloseLeavesTheOutputUnpriced)
{
    test::writeProductionOrder(*s_db, {.number = "OPF", .state = 1});
    writeConsumptionLine(QStringLiteral("OPF"), 10000, QStringLiteral("600"));
    writeOutputLine(QStringLiteral("OPF"), 100000, QStringLiteral("KIT"), QStringLiteral("300"), QStringLiteral("300"));
    // The trigger objects just when the state becomes 2, so the failure falls on the state change
    // itself and other updates of the header pass. This is the point at which costs written too
    // early would be left behind.
    s_db->exec(QStringLiteral("CREATE FUNCTION refuse_close() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                              " IF NEW.Estado = 2 THEN RAISE EXCEPTION 'cierre rechazado'; END IF; RETURN NEW; END $$;"
                              " CREATE TRIGGER refuse_close BEFORE UPDATE ON OrdenesProduccionCab FOR EACH ROW"
                              " EXECUTE FUNCTION refuse_close()"));
    m_poc->LoadOrder(QStringLiteral("OPF"));
    answers = {0}; // "&Si, Cerrar"
    EXPECT_ANY_THROW(m_poc->Close());
    // The trigger must go before the test ends, because the database is shared and later tests
    // could not close any order with it in place.
    s_db->exec(QStringLiteral("DROP TRIGGER refuse_close ON OrdenesProduccionCab; DROP FUNCTION refuse_close()"));
    // Had the spread survived, the line would show a price of 600 / 300 = 2 and an amount of 600.
    EXPECT_EQ(rows(QStringLiteral("SELECT Precio || ' ' || Importe FROM OrdenesProduccionEnt")),
        QStringList {QStringLiteral("0.0000 0.0000")});
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab")), QStringLiteral("1"));
}

// With KIT and B in the output there is no single product to carry the cost, so nothing is spread
// and both prices stay at 0. The spread is called directly here, without closing the order.
TEST_F(ProductionOrderControllerTest, TwoOutputProductsOnlyWarnAboutTheCost)
{
    test::writeProductionOrder(*s_db, {.number = "OPD", .state = 1});
    writeConsumptionLine(QStringLiteral("OPD"), 10000, QStringLiteral("1000"));
    writeOutputLine(QStringLiteral("OPD"), 100000, QStringLiteral("KIT"), QStringLiteral("400"), QStringLiteral("400"));
    writeOutputLine(QStringLiteral("OPD"), 110000, QStringLiteral("B"), QStringLiteral("100"), QStringLiteral("100"));
    m_poc->LoadOrder(QStringLiteral("OPD"));
    m_poc->DistributeCost();
    // The warning is acknowledged by the default answer 1. The comparison is exact, so this is
    // also the one thing asked.
    EXPECT_EQ(asked,
        QStringList {QStringLiteral("AVISO: Esta O.P. tiene más de dos productos producidos por lo que no se podrá "
                                    "calcular automaticamente el Coste de Producción")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Precio FROM OrdenesProduccionEnt ORDER BY Linea")),
        (QStringList {QStringLiteral("0"), QStringLiteral("0")}));
}

TEST_F(ProductionOrderControllerTest, AKitCodeChangeFailingAtItsSecondOutputLineChangesNothing)
{
    test::writeProductionOrder(*s_db, {.number = "OPK"});
    writeOutputLine(QStringLiteral("OPK"), 100000, QStringLiteral("KIT"), QStringLiteral("1"), QStringLiteral("1"));
    // Units that do not match the quantity: this line refuses its post.
    writeOutputLine(QStringLiteral("OPK"), 110000, QStringLiteral("KIT"), QStringLiteral("5"), QStringLiteral("2"));
    m_poc->LoadOrder(QStringLiteral("OPK"));
    // The new code comes in through the text question, so it must be set before the command is
    // called.
    typedCode = QStringLiteral("KIT2");
    // Header and output lines have to change as a unit. The first line could be changed without
    // trouble, but it must keep KIT because the second one cannot be.
    EXPECT_ANY_THROW(m_poc->ChangeKitCode());
    EXPECT_EQ(value(QStringLiteral("SELECT CodConjunto FROM OrdenesProduccionCab")), QStringLiteral("KIT"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto FROM OrdenesProduccionEnt ORDER BY Linea")),
        (QStringList {QStringLiteral("KIT"), QStringLiteral("KIT")}));
    // The loaded header must show the old code too, or the card would display a change that the
    // database does not have.
    EXPECT_EQ(cab().CodConjunto->AsString(), QStringLiteral("KIT"));

    // Once the line is sound the change goes through whole.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionEnt SET Unidades = 5 WHERE Linea = 110000"));
    // The same controller is used again without reloading the order, so the failed attempt must
    // not have left it in a state that blocks the next one.
    m_poc->ChangeKitCode();
    EXPECT_EQ(value(QStringLiteral("SELECT CodConjunto || ' ' || DescripcionConjunto FROM OrdenesProduccionCab")),
        QStringLiteral("KIT2 Nombre KIT2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto FROM OrdenesProduccionEnt ORDER BY Linea")),
        (QStringList {QStringLiteral("KIT2"), QStringLiteral("KIT2")}));

    // NOKIT exists as a product but has no kit lines, and that is enough for the change to be
    // refused.
    typedCode = QStringLiteral("NOKIT");
    EXPECT_EQ(stopText([&] { m_poc->ChangeKitCode(); }), QStringLiteral("NOKIT. No es un Conjunto"));
}

// Just a planned order, state 0, gets as far as the question about deleting the header. For a
// launched or closed one the controller writes the state in the message bar and aborts, so the
// user is never asked.
TEST_F(ProductionOrderControllerTest, DeletingAndStateTextsFollowTheOrdersState)
{
    const struct {
        int state;
        const char *bar; // null: the confirmation text
    } cases[] = {{0, nullptr}, {1, "OP LANZADA"}, {2, "OP CERRADA"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = "OPE", .state = c.state});
        m_poc->LoadOrder(QStringLiteral("OPE"));
        // Empties the bar after loading, so that the comparison covers just what the request to
        // delete writes there.
        m_card.messageBar.clear();
        QString text;
        // The confirmation text comes back through the second argument, and the result of stopText
        // tells whether the request was aborted.
        const QString outcome = stopText([&] { m_poc->GetDeleteConfirmation(cab().DataSet(), text); });
        if (c.bar) {
            EXPECT_EQ(outcome, QStringLiteral("<abort>"));
            EXPECT_EQ(m_card.messageBar, QStringList {QString::fromUtf8(c.bar)});
        } else {
            EXPECT_EQ(text, QStringLiteral("¿Borrar la Cabecera?"));
        }
    }
}

TEST_F(ProductionOrderControllerTest, LaunchingWithAutomaticAssignmentAssignsConsumptionThenOutput)
{
    // A quantity of 0 gives nothing to launch. The check must come ahead of the confirmation,
    // which the empty list of questions proves.
    test::writeProductionOrder(*s_db, {.number = "OPZ", .quantity = "0"});
    m_poc->LoadOrder(QStringLiteral("OPZ"));
    // No quantity: refused before any question.
    try {
        m_poc->Launch();
        FAIL() << "an order without quantity was launched";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("No puede ser 0")));
    }
    EXPECT_TRUE(asked.isEmpty());

    test::writeProductionOrder(*s_db, {.number = "OPA", .quantity = "2"});
    m_poc->LoadOrder(QStringLiteral("OPA"));
    answers = {1}; // "&Si, Lanzar y asignar automaticamente el consumo y las entradas"
    m_poc->Launch();
    EXPECT_EQ(asked, QStringList {QStringLiteral("¿Confirma el Lanzamiento de esta Orden?")});
    EXPECT_EQ(
        value(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab WHERE Numero = 'OPA'")), QStringLiteral("1"));
    // Consumption is assigned before output. The comparison is exact, so a further recorded call
    // to either window would fail it too.
    EXPECT_EQ(m_card.calls, (QStringList {QStringLiteral("Con.AssignAll"), QStringLiteral("Ent.AssignAll")}));
    EXPECT_EQ(cab().Estado->AsInteger(), 1);
    // Edits still open on the card must be saved, since the launch would otherwise work with older
    // values. How often this happens is left open.
    EXPECT_GE(m_card.pendingSaves, 1);

    // "&No" leaves the order as it is.
    test::writeProductionOrder(*s_db, {.number = "OPN", .quantity = "2"});
    m_poc->LoadOrder(QStringLiteral("OPN"));
    // The third button is "&No". No order is launched and OPN stays in state 0.
    answers = {2};
    m_poc->Launch();
    EXPECT_EQ(
        value(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab WHERE Numero = 'OPN'")), QStringLiteral("0"));
}

// Undoing a launch clears the order's lines, and a consumption line tied to a transfer must not be
// lost that way. The check therefore comes before either window is touched, as the empty call list
// and the unchanged state 1 show.
TEST_F(ProductionOrderControllerTest, UndoingALaunchClearsOutputThenConsumptionUnlessALineIsTransferred)
{
    test::writeProductionOrder(*s_db, {.number = "OPU"});
    TkvProcesosOP procesos(nullptr, m_conn.get(), {.Company = 1});
    procesos.Launch(QStringLiteral("OPU"));
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCon SET NumeroTraspaso = 'T1', Descripcion = 'Uno'"));
    m_poc->LoadOrder(QStringLiteral("OPU"));
    answers = {0}; // "&Si, Anular Lanzamiento"
    // The message names the line by its product code and description, "A" and "Uno" here, so that
    // the user can find what to unlink.
    EXPECT_EQ(stopText([&] { m_poc->UndoLaunchOrClose(); }),
        QStringLiteral("No es posible continuar porque en Consumo el producto \"A Uno\" esta vinculado a un traspaso. "
                       "Si desea continuar debera desvincular-los"));
    EXPECT_TRUE(m_card.calls.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab")), QStringLiteral("1"));

    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCon SET NumeroTraspaso = NULL"));
    answers = {0};
    m_poc->UndoLaunchOrClose();
    // The lines are cleared in the reverse of the launch order: output first, consumption after
    // it.
    EXPECT_EQ(m_card.calls, (QStringList {QStringLiteral("Ent.ClearOutput"), QStringLiteral("Con.ClearConsumption")}));
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab")), QStringLiteral("0"));
    EXPECT_EQ(cab().Estado->AsInteger(), 0);

    // A closed order goes back to launched; "&No" is preselected.
    test::writeProductionOrder(*s_db, {.number = "OPW", .state = 2});
    m_poc->LoadOrder(QStringLiteral("OPW"));
    m_card.calls.clear();
    // With no scripted answer the question gets its own cancel answer, so an unattended
    // confirmation leaves the order closed.
    answers.clear();
    m_poc->UndoLaunchOrClose();
    EXPECT_EQ(
        value(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab WHERE Numero = 'OPW'")), QStringLiteral("2"));
    answers = {0};
    m_poc->UndoLaunchOrClose();
    EXPECT_EQ(
        value(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab WHERE Numero = 'OPW'")), QStringLiteral("1"));
    // Going from closed back to launched changes the state alone. The assigned lines are kept, so
    // neither window is called.
    EXPECT_TRUE(m_card.calls.isEmpty());
}

// The two refusals differ in form. A restricted order writes its text in the message bar and
// aborts, whereas a closed one stops with a message about the rights needed. An administrator may
// edit a closed order without the restricted-area right, but still has to confirm.
TEST_F(ProductionOrderControllerTest, EditingARestrictedOrClosedOrderNeedsItsRights)
{
    const QString adminText = QStringLiteral("Para modificar una OP Cerrada, el usuario debe pertenecer al grupo "
                                             "\"Admin\" o tener activado el \"Acceso a Areas Restringidas\"  ");
    const QString question = QStringLiteral("OP Cerrada. ¿Confirma que desea modificarla?");
    test::writeProductionOrder(*s_db, {.number = "OPR"});
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET AccesoRestringido = 1"));
    test::writeProductionOrder(*s_db, {.number = "OPC", .state = 2});

    struct Case {
        const char *name;
        const char *order;
        bool right;
        bool admin;
        QString outcome;
        QStringList bar;
        QStringList asked;
    };
    const QList<Case> cases = {
        {"restricted without the right", "OPR", false, false, QStringLiteral("<abort>"),
            {TpcEdicionOrdenesProduccion::AccesoRestringidoText}, {}},
        {"restricted with the right", "OPR", true, false, QString(), {}, {}},
        {"closed without rights", "OPC", false, false, adminText, {}, {}},
        {"closed for an administrator", "OPC", false, true, QString(), {}, {question}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller per case sets the rights and also forgets any confirmation given
        // earlier.
        makeController(c.right, c.admin);
        m_poc->LoadOrder(QString::fromLatin1(c.order));
        m_card.messageBar.clear();
        asked.clear();
        // Restored for every case, as a case that asks nothing leaves its answer unused. It counts
        // just for the administrator's row, where 1 means yes.
        answers = {1};
        EXPECT_EQ(stopText([&] { cab().Edit(); }), c.outcome);
        EXPECT_EQ(m_card.messageBar, c.bar);
        EXPECT_EQ(asked, c.asked);
        // A refused Edit leaves the header browsing, so there is nothing to cancel in those cases.
        if (cab().IsEditing())
            cab().Cancel();
    }
    // Confirmed once, the closed order is not asked about again.
    asked.clear();
    // The controller of the last case still holds the closed order, and the answer it was given is
    // used up. A second question would be recorded in the list and would be answered with its
    // cancel choice.
    cab().Edit();
    cab().Cancel();
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ProductionOrderControllerTest, PreparationModeReachesTheConsumptionAndRefusesNewOrders)
{
    m_poc->LoadOrder(QString());
    m_poc->SetPreparationMode(true);
    // The output double would record the mode as well, so this exact list shows that just the
    // consumption window is told.
    EXPECT_EQ(m_card.calls, QStringList {QStringLiteral("Con.SetPreparationMode 1")});
    // In preparation mode a new order is refused without a message, and the header must be back to
    // browsing instead of holding a half-started row.
    EXPECT_EQ(stopText([&] { cab().Append(); }), QStringLiteral("<abort>"));
    EXPECT_EQ(cab().State(), dataset::DataSetState::Browse);
    // The controller passes the command on to the consumption window, which does the actual work.
    m_poc->ShowConsumptionStocks();
    EXPECT_EQ(m_card.calls.last(), QStringLiteral("Con.ShowStocks"));
}

TEST_F(ProductionOrderControllerTest, APlannedOrderIsDeletedWithItsHeaderOnly)
{
    test::writeProductionOrder(*s_db, {.number = "OPP"});
    writeOutputLine(QStringLiteral("OPP"), 100000, QStringLiteral("KIT"), QStringLiteral("0"), QStringLiteral("0"));
    m_poc->LoadOrder(QStringLiteral("OPP"));
    // Deleting the header must take the output line with it. Otherwise the line would stay in the
    // table under a number that no order has.
    cab().Delete();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionCab")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionEnt")), QStringLiteral("0"));
}

TEST_F(ProductionOrderControllerTest, AUnitChosenAmongTheKitsIsKeptAndThePriceStaysTheKitsNetCost)
{
    // Gives KIT a second unit, a box of 6, beside its own unit UD.
    s_db->exec(QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad)"
                              " VALUES (1, 'KIT', 'CAJA', 6)"));
    s_db->exec(QStringLiteral("UPDATE Productos SET TCCosteEstandard = 12, UltimoCoste = 12 WHERE Codigo = 'KIT'"));
    m_poc->LoadOrder(QString());
    cab().Append();
    // The quantity is set before the kit here, so the price and amount have to be worked out when
    // the kit arrives.
    cab().Cantidad->setAsString(QStringLiteral("2"));
    cab().CodConjunto->setAsString(QStringLiteral("KIT"));
    const Currency net = m_poc->Productos->CALCosteNeto->AsCurrency();
    // Guards the comparisons that follow: if the net cost were zero, a price that was never filled
    // in would pass them as well.
    EXPECT_NE(net, Currency());
    EXPECT_EQ(cab().UnidadMedida->AsString(), QStringLiteral("UD"));
    EXPECT_EQ(cab().Precio->AsCurrency(), net);

    cab().UnidadMedida->setAsString(QStringLiteral("CAJA"));
    EXPECT_EQ(cab().UnidadMedida->AsString(), QStringLiteral("CAJA"));
    // Changing to the box of 6 does not multiply the price by 6. The amount is twice the net cost
    // because the quantity is still 2.
    EXPECT_EQ(cab().Precio->AsCurrency(), net);
    EXPECT_EQ(cab().Importe->AsCurrency(), net.mulRoundEven(2));

    // A unit the kit does not list is refused, and so is a kit without the chosen one.
    EXPECT_ANY_THROW(cab().UnidadMedida->setAsString(QStringLiteral("PALE")));
    // KIT2 is a valid kit, but it has no CAJA among its units, so it cannot replace KIT while that
    // unit is chosen. Both fields must show their former values after the refusals.
    EXPECT_ANY_THROW(cab().CodConjunto->setAsString(QStringLiteral("KIT2")));
    EXPECT_EQ(cab().UnidadMedida->AsString(), QStringLiteral("CAJA"));
    EXPECT_EQ(cab().CodConjunto->AsString(), QStringLiteral("KIT"));
    cab().Cancel();
    // The products are shared with the other tests, so the extra unit is removed again.
    s_db->exec(QStringLiteral("DELETE FROM ProductosUnidadesMed"));
}

TEST_F(ProductionOrderControllerTest, ANewDateOfAnOrderWithABatchGivesItANewBatchAndAlignsTheOutput)
{
    test::writeProductionOrder(*s_db, {.number = "OPT", .lot = "OLD"});
    m_poc->LoadOrder(QStringLiteral("OPT"));
    cab().Edit();
    answers = {1, 1}; // the date confirmed; "Dia Juliano Anual"
    // Setting the date sets off the whole chain: the confirmation, the new batch, the save and the
    // calls to the output window. The test never posts. No lines were written for this order, so
    // the question about earlier movements does not come up and two answers are enough.
    cab().Fecha->setValue(QDate(2026, 3, 10).startOfDay());
    EXPECT_EQ(cab().State(), dataset::DataSetState::Browse) << "the new batch is saved with the date";
    // 10 March 2026 is day 31 + 28 + 10 = 69 of its year, hence batch 26069. The planned end was
    // equal to the old date and has moved along with it.
    EXPECT_EQ(value(QStringLiteral("SELECT Lote || ' ' || to_char(Fecha, 'YYYY-MM-DD') || ' '"
                                   " || to_char(FechaFinalizacionPrevista, 'YYYY-MM-DD') FROM OrdenesProduccionCab")),
        QStringLiteral("26069 2026-03-10 2026-03-10"));
    EXPECT_EQ(
        m_card.calls, (QStringList {QStringLiteral("Ent.ApplyOrderLot"), QStringLiteral("Ent.AlignDatesToOrder")}));
}

// The sales order belongs to customer 7 while its project belongs to customer 8. With the two
// different, the test can tell which source filled the customer in.
TEST_F(ProductionOrderControllerTest, ASalesOrderGivesTheOrderItsCustomerAndProject)
{
    // Rows of these tables are not cleared by SetUp, so the test empties them itself, with the
    // sales documents first and the customers last. The document is stored with kind 2, although
    // the production order refers to it with kind 1.
    s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasCab; DELETE FROM Proyectos; DELETE FROM Clientes;"
                              "INSERT INTO Clientes (Empresa, Codigo, Nombre) VALUES (1, 7, 'Cliente Siete'),"
                              " (1, 8, 'Cliente Ocho');"
                              "INSERT INTO Proyectos (Empresa, Codigo, Cliente) VALUES (1, 'PRY', 8);"
                              "INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, VenCliente, Proyecto)"
                              " VALUES (1, 2, 'PV1', 7, 'PRY')"));
    m_poc->LoadOrder(QString());
    cab().Append();
    // The kind is set ahead of the number, so that the number is looked up among the sales orders.
    cab().TipoDocumento->setAsInteger(1);
    cab().Documento->setAsString(QStringLiteral("PV1"));
    // The order's customer, not the project's, while the sales order is copied.
    EXPECT_EQ(cab().Cliente->AsInteger(), 7);
    EXPECT_EQ(cab().Proyecto->AsString(), QStringLiteral("PRY"));
    EXPECT_EQ(cab().Descripcion->AsString(), QStringLiteral("Cliente Siete"));
    // The lock on the quantities applies as soon as the document is filled in, even on a new row
    // that has not been saved.
    EXPECT_EQ(stopText([&] { cab().Cantidad->setAsString(QStringLiteral("3")); }),
        QStringLiteral("No es posible modificar este campo porque esta línea esta vinculada con el Pedido: PV1"));

    // A project typed by hand brings its customer; no document, no kind.
    cab().Documento->setAsString(QString());
    // An empty document clears its kind as well, so no kind is left without a number and the link
    // to the sales order is gone.
    EXPECT_TRUE(cab().TipoDocumento->IsNull());
    cab().Proyecto->setAsString(QStringLiteral("PRY"));
    // The same project code now changes the customer from 7 to 8, and the description follows,
    // because the project is no longer being copied from a sales order.
    EXPECT_EQ(cab().Cliente->AsInteger(), 8);
    EXPECT_EQ(cab().Descripcion->AsString(), QStringLiteral("Cliente Ocho"));
    cab().Cancel();
}

} // namespace
} // namespace talvo
