// The activity card offscreen: a new activity from a caller's context, the
// card on an activity's number, the high-priority bar and the follow-up
// made on save.
#include <QApplication>
#include <QTimer>

#include "customers/CRMActivityCard.h"
#include "customers/dmCRM.h"
#include "customers/ui/kvCRM003.h"
#include "customers/ui/kvCRM070.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "masterdata/dmClientes.h"
#include "tests/support/DeferredSteps.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/CRMBuilders.h"

namespace talvo {
namespace {

// Works the activity card and the CRM master table windows offscreen, then reads the tables back
// to see what was stored. Questions are answered from scripted boxes queued before the step that
// asks them. A card that holds up its caller until it closes is handled by a timer step queued
// before that call. The activity tests start with customer 1 and two linked activity types, while
// the master table tests start with empty tables.
class CRMActivityCardWindowTest : public test::CustomerWindowTest<CRMActivityCardWindowTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_crm003_ui")); }
    void SetUp() override
    {
        test::CustomerWindowTest<CRMActivityCardWindowTest>::SetUp();
        s_db->clearTables({QStringLiteral("CRMActividades"), QStringLiteral("CRMTiposActividadResultados"),
            QStringLiteral("CRMTiposActividad")});
        test::writeNamedCustomer(*s_db, 1);
        // The result LLAMAR names SEGUIMIENTO as the next type, so saving it on an OFERTAR
        // activity creates a second activity. FIN names no next type and ends the chain.
        test::writeCRMTypeWithResult(
            *s_db, QStringLiteral("OFERTAR"), QStringLiteral("LLAMAR"), QStringLiteral("SEGUIMIENTO"), 5);
        test::writeCRMTypeWithResult(*s_db, QStringLiteral("SEGUIMIENTO"), QStringLiteral("FIN"), QString(), 0);
    }
};

TEST_F(CRMActivityCardWindowTest, NewActivityFromAnOrderIsSavedWithItsLink)
{
    auto *w = open<TkvCRM003>(QStringLiteral("TkvCRM003"));
    // Both a closed dataset and an open one without rows are accepted here.
    EXPECT_TRUE(!w->Activities()->Active() || w->Activities()->IsEmpty()) << "opened without key: no activity";
    TCRMNewActivity values;
    values.vendedor = QStringLiteral("V1");
    values.cliente = 1;
    values.vinculoTipo = 2;
    values.vinculoDocumento = QStringLiteral("77");
    values.contactoTelefono1 = QStringLiteral("600111222");
    w->PrepareNewActivity(values);
    TdcCRMActividades *a = w->Activities();
    // The caller passed only the customer's code; the name was looked up from customer 1.
    EXPECT_EQ(a->ClienteNombre->AsString(), QStringLiteral("Cliente 1"));
    a->Tipo->setAsString(QStringLiteral("OFERTAR"));
    a->Medio->setAsString(QStringLiteral("TELEFONO"));
    a->HoraInicio->setAsInteger(2359);
    // This priority is what brings up the ALTA bar checked after the save.
    a->Prioridad->setAsInteger(2);
    w->SaveChanges();
    // The two fields at the end are still blank. In the follow-up's row further down, the first of
    // them holds the number of the activity it came from.
    EXPECT_EQ(test::readCRMActivities(*s_db), QStringList {QStringLiteral("0|OFERTAR|1|Cliente 1|2|77||")});
    EXPECT_EQ(w->GetMessageBarText().trimmed(), QStringLiteral("ALTA"));
    // Read before the window is freed, since the activities are reached through it.
    const int numero = a->Numero->AsInteger();
    w->Free();

    // By number: the card shows that activity; a result makes its follow-up.
    auto *again = open<TkvCRM003>(QStringLiteral("TkvCRM003"), numero);
    TdcCRMActividades *b = again->Activities();
    // Stops the test if the card is on another activity, before that one would be edited and
    // saved.
    ASSERT_EQ(b->Numero->AsInteger(), numero);
    b->Edit();
    // Setting the result finishes the activity: its first column goes from 0 to 1 on saving, and
    // the follow-up appears as a second row in state 0.
    b->Resultado->setAsString(QStringLiteral("LLAMAR"));
    b->Evaluacion->setAsInteger(4);
    again->SaveChanges();
    const QStringList rows = test::readCRMActivities(*s_db);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("1|OFERTAR|1|Cliente 1|2|77||"))) << rows[0].toStdString();
    // The follow-up takes over the customer and the order link, and refers back to the first
    // activity by number.
    EXPECT_EQ(rows[1], QStringLiteral("0|SEGUIMIENTO|1|Cliente 1|2|77|%1|").arg(numero));
    // The priority was not lowered, so the bar is gone because the activity is finished.
    EXPECT_EQ(again->GetMessageBarText().trimmed(), QString()) << "finished: no bar";
    again->Free();
}

// The prospect card as the card uses it: in its new-record mode it selects
// nothing and holds the row the caller appends.
class FxProspectCard final : public TfwMFData {
public:
    explicit FxProspectCard(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TfwMFData(owner, embedded, master)
    {
    }
    // Null until mfOnCreate has run; the dataset is then created with this window as its owner.
    TdcClientes *prospects = nullptr;

protected:
    void mfOnCreate() override
    {
        TfwMFData::mfOnCreate();
        prospects = TfwDataComponent::Create<TdcClientes>(
            this, QStringLiteral("Clientes"), SessionConnection, SessionContext());
        // The dataset has to be known to the window and be its main one, so that the window's own
        // record handling works on the prospect's row.
        DataSets()->Add(prospects->DataSet());
        SetMainDataSet(prospects->DataSet());
    }
    void LoadData() override
    {
        // A select in new-record mode would replace the row that the caller has appended and is
        // filling.
        if (!property("NewRecordMode").toBool())
            prospects->SelectByPK(0);
    }
};

TEST_F(CRMActivityCardWindowTest, NewProspectFromAnActivityWithoutCustomer)
{
    // NewProspect opens its card by class name, so the registration has to come before that call.
    RegisterModuleClass<FxProspectCard>(QStringLiteral("TkvCRM001"));
    auto *w = open<TkvCRM003>(QStringLiteral("TkvCRM003"));
    TCRMNewActivity values;
    values.vendedor = QStringLiteral("V1");
    // A name and a phone but no customer code: this is the state in which the activity's data is
    // copied to a new prospect.
    values.clienteNombre = QStringLiteral("Prospecto Nuevo");
    values.contactoTelefono1 = QStringLiteral("600111222");
    w->PrepareNewActivity(values);
    TdcCRMActividades *a = w->Activities();
    a->Tipo->setAsString(QStringLiteral("OFERTAR"));
    a->Medio->setAsString(QStringLiteral("TELEFONO"));
    w->SaveChanges();

    // The prospect card gets the activity's data; it is saved as -3.
    QStringList prefilled;
    // The timer step is tied to this object and will not run once the object is gone, which
    // protects the references it captures.
    const test::DeferredContext saving = test::NewDeferredContext();
    // Has to be called before NewProspect, which does not return until the card is closed. The
    // timer then fires in the event loop that runs while the card is open.
    const auto saveProspect = [&] {
        QTimer::singleShot(0, saving.get(), [this, &prefilled] {
            for (QWidget *top : QApplication::topLevelWidgets())
                for (auto *form : top->findChildren<TfwMFData *>()) {
                    // FxProspectCard has no meta-object of its own to search by, so the search
                    // goes by its base class and the cast picks out the right window.
                    auto *card = dynamic_cast<FxProspectCard *>(form);
                    if (!card)
                        continue;
                    const dataset::DataSet *ds = card->prospects->DataSet();
                    // Read before Cancel, which discards the appended row together with the copied
                    // values.
                    prefilled << ds->FieldByName(QStringLiteral("Nombre"))->AsString()
                              << ds->FieldByName(QStringLiteral("Telefono1"))->AsString();
                    // Instead of saving the form, the step writes customer -3 straight to the
                    // table and selects it, so the card closes with OK on a stored prospect.
                    card->prospects->Cancel();
                    test::writeNamedCustomer(*s_db, -3);
                    card->prospects->SelectByPK(-3);
                    card->CloseWithResult(mrOk);
                }
        });
    };
    saveProspect();
    // The No answers the question that follows once the card has closed. The prospect exists by
    // then, but the activity must stay without a customer.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->NewProspect();
    EXPECT_EQ(prefilled, (QStringList {QStringLiteral("Prospecto Nuevo"), QStringLiteral("600111222")}));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, CRMProspectQuestionText());
    EXPECT_TRUE(a->Cliente->IsNull()) << "answered No";

    // The step appends to the list, so it is emptied before each further round.
    prefilled.clear();
    saveProspect();
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->NewProspect();
    EXPECT_EQ(a->Cliente->AsInteger(), -3);
    // The name comes from the stored prospect and replaces the one typed on the activity.
    EXPECT_EQ(a->ClienteNombre->AsString(), QStringLiteral("Cliente -3"));
    a->ContactoTelefono1->setAsString(QStringLiteral("600111222"));
    w->SaveChanges();

    // With a customer: nothing is copied and nothing asked.
    prefilled.clear();
    // The activity now has customer -3, so the new card must open blank. No answer is queued, and
    // the message count stays at the two from the No and Yes rounds.
    saveProspect();
    w->NewProspect();
    EXPECT_EQ(prefilled, (QStringList {QString(), QString()}));
    EXPECT_EQ(boxes.messages.size(), 2);
    w->Free();
}

} // namespace
} // namespace talvo

namespace talvo {
namespace {

// The tables for types, results and media start empty, which is the condition for the windows to
// offer their sample rows.
class CRMMasterTablesWindowTest : public test::CustomerWindowTest<CRMMasterTablesWindowTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_crm070_ui")); }
    void SetUp() override
    {
        test::CustomerWindowTest<CRMMasterTablesWindowTest>::SetUp();
        s_db->clearTables({QStringLiteral("CRMTiposActividadResultados"), QStringLiteral("CRMTiposActividad"),
            QStringLiteral("CRMMedios")});
    }
};

TEST_F(CRMMasterTablesWindowTest, EmptyTablesAreOfferedTheirSampleRows)
{
    // Queued before the window opens, because the question is asked while it opens.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    auto *types = open<TkvCRM070>(QStringLiteral("TkvCRM070"));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text,
        QStringLiteral("La tabla \"Tipos de Actividad\" esta vacia. ¿Desea cargarla con datos de ejemplo?"));
    EXPECT_EQ(test::readCRMTypes(*s_db).size(), 11);
    // The window must show the added rows at once, without being opened again.
    EXPECT_EQ(types->Types()->DataSet()->RecordCount(), 11);
    // One result can lead to several types: ENTREGADO appears four times, each with a different
    // next type.
    EXPECT_EQ(test::readCRMResults(*s_db, QStringLiteral("SEG. ENTREGA")),
        (QStringList {QStringLiteral("ENTREGADO|SEG. ANUAL|1"), QStringLiteral("ENTREGADO|SEG. MENSUAL|30"),
            QStringLiteral("ENTREGADO|SEG. SEMEST.|182"), QStringLiteral("ENTREGADO|SEG. TRIMES.|90"),
            QStringLiteral("SEG. ENTREGA|SEG. ENTREGA|1")}));
    types->Free();

    // A company that has types is not asked again.
    auto *again = open<TkvCRM070>(QStringLiteral("TkvCRM070"));
    EXPECT_EQ(boxes.messages.size(), 1);
    again->Free();

    // Declining leaves the table empty, so the next opening of the same window asks again and can
    // be answered Yes.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    auto *media = open<TkvCRM072>(QStringLiteral("TkvCRM072"));
    ASSERT_EQ(boxes.messages.size(), 2);
    EXPECT_TRUE(test::readCRMMedia(*s_db).isEmpty()) << "declined: nothing added";
    media->Free();
    boxes.answer(TfwScriptedMessages::result(mrYes));
    media = open<TkvCRM072>(QStringLiteral("TkvCRM072"));
    EXPECT_EQ(test::readCRMMedia(*s_db),
        (QStringList {QStringLiteral("EMAIL|ENVIO EMAIL"), QStringLiteral("TELEFONO|LLAMADA TELEFONICA"),
            QStringLiteral("VISITA|VISITA CLIENTE")}));
    media->Free();
}

TEST_F(CRMMasterTablesWindowTest, ResultsWindowShowsOneTypesResults)
{
    // Written with PEDIDO first, while the window is expected to list ANULADO first, so the order
    // comes from the code. The result of VENDER must not show at all.
    test::writeCRMTypeWithResult(*s_db, QStringLiteral("OFERTAR"), QStringLiteral("PEDIDO"), QString(), 0);
    test::writeCRMTypeWithResult(*s_db, QStringLiteral("OFERTAR"), QStringLiteral("ANULADO"), QString(), 0);
    test::writeCRMTypeWithResult(*s_db, QStringLiteral("VENDER"), QStringLiteral("OTRO"), QString(), 0);
    auto *results = open<TkvCRM071>(QStringLiteral("TkvCRM071"), QStringLiteral("OFERTAR"));
    EXPECT_EQ(test::ColumnValues(results->Results()->DataSet(), QStringLiteral("CodigoResultado")),
        (QStringList {QStringLiteral("ANULADO"), QStringLiteral("PEDIDO")}));
    results->Free();
}

} // namespace
} // namespace talvo
