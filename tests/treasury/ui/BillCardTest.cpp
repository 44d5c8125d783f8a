// The bill card offscreen: both sides, the commands' state, the field rules
// (a Spanish account code typed as IBAN, its BIC), the amount and situation
// refusals and the F9 action on remitted bills.
#include <QAction>
#include <QPointer>

#include "framework/data/fwExceptions.h"
#include "framework/forms/ui/fwDesignClasses.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/dmEfectos.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCA401.h"

namespace talvo {
namespace {

// Runs the step and hands back the text of the MessageError it throws, or an empty string when it
// goes through. The empty string therefore stands for "not refused", which lets a table of cases
// hold refusals and successes in one column. Any other kind of exception is not caught here and
// fails the test.
QString stopOfCard(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

// The database is opened once for the suite while the tables are emptied before each test. The
// tests depend on that: they reuse low bill numbers such as 1 and 2, and a BIC left by one test
// would change what another finds.
class BillCardTest : public test::AreaWindowTest<BillCardTest, treasury::RegisterTreasuryWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_bill_card")); }
    void SetUp() override
    {
        test::AreaWindowTest<BillCardTest, treasury::RegisterTreasuryWindows>::SetUp();
        s_db->clearTables({QStringLiteral("Efectos"), QStringLiteral("BancosBIC")});
    }

    // Side 0 opens the receivable card and any other value the payable one. Both come back as
    // TkvCA401, so a test can drive either side through the same members.
    TkvCA401 *card(int side, int number)
    {
        return open<TkvCA401>(side == 0 ? QStringLiteral("TkvCA601") : QStringLiteral("TkvCA401"), number);
    }
    // Leaves the card for good: w must not be used after this call.
    void close(TkvCA401 *w)
    {
        // An edit or insert may still be open here, for example after a refused Post. It is
        // dropped first so that the card closes with nothing pending.
        w->Bills()->DataSet()->Cancel();
        w->CloseModule();
        test::settle();
    }
};

TEST_F(BillCardTest, SideCaptionAndCommandState)
{
    test::writeBill(*s_db, {.number = 1, .side = 1, .document = QStringLiteral("P-1")});
    test::writeBill(
        *s_db, {.number = 2, .side = 0, .document = QStringLiteral("C-2"), .remittance = QStringLiteral("7")});
    // Bills 3 and 4 differ only in defaultEntry. That value alone must turn the default command
    // from enabled to disabled.
    test::writeBill(*s_db, {.number = 3, .side = 0, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1)});
    test::writeBill(
        *s_db, {.number = 4, .side = 0, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1), .defaultEntry = 12});
    // The settle command's text depends on both side and state: a pending bill reads "Pagar" or
    // "Cobrar" according to its side, while a cancelled one reads "Descancelar". The default
    // command needs a settled receivable without a default entry, and the remittance command needs
    // a bill that carries a remittance, here only number 2.
    const struct {
        int side;
        int number;
        const char *caption;
        const char *settle;
        bool canDefault;
        bool remittance;
    } cases[] = {
        {1, 1, "Efecto a Pagar", "Pagar / Cancelar", false, false},
        {0, 2, "Efecto a Cobrar", "Cobrar / Cancelar", false, true},
        {0, 3, "Efecto a Cobrar", "Descancelar", true, false},
        {0, 4, "Efecto a Cobrar", "Descancelar", false, false}, // defaulted already
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        TkvCA401 *w = card(c.side, c.number);
        EXPECT_EQ(w->ModuleCaption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w->Bills()->Numero->AsInteger(), c.number);
        EXPECT_EQ(w->Bills()->GetCartera(), c.side);
        EXPECT_EQ(w->SettleAction()->text(), QString::fromLatin1(c.settle));
        EXPECT_EQ(w->DefaultAction()->isEnabled(), c.canDefault);
        EXPECT_EQ(w->RemittanceAction()->isEnabled(), c.remittance);
        // This command has no column in the table because it is expected to be disabled for all
        // four bills.
        EXPECT_FALSE(w->VatRecordAction()->isEnabled());
        close(w);
    }
}

// Twenty digits of a valid Spanish account code are stored as the IBAN and
// bring the BIC of their bank; an unknown entity keeps the BIC there; a
// wrong IBAN asks and is kept when the user says OK.
TEST_F(BillCardTest, TypedAccountCodeBecomesIbanWithItsBic)
{
    // The entity 2100 is what links this row to the account code typed below, whose first four
    // digits are 2100.
    test::writeBankBic(*s_db, QStringLiteral("CAIXESBBXXX"), QStringLiteral("2100"), QStringLiteral("CaixaBank"));
    test::writeBill(*s_db, {.number = 1, .side = 0});
    TkvCA401 *w = card(0, 1);
    TdcEfectos *bills = w->Bills();
    bills->Edit();
    // The twenty digits gain the country and two check digits: 2100 0418 45 0200051332 becomes
    // ES91 followed by the same digits. The BIC is then found through the entity, without any
    // message.
    bills->CCC->setText(QStringLiteral("21000418450200051332"));
    EXPECT_EQ(bills->CCC->AsString(), QStringLiteral("ES9121000418450200051332"));
    EXPECT_EQ(bills->Swift->AsString(), QStringLiteral("CAIXESBBXXX"));
    EXPECT_TRUE(boxes.messages.isEmpty());

    // The reply has to be scripted before the assignment, since the question comes up while
    // setText is still running.
    boxes.answer(TfwScriptedMessages::result(mrOk));
    // The length is right but the check digits are not: for this account the IBAN rule gives 94,
    // not 10. The entity sits after the check digits, so it reads 0081, for which the table has no
    // row.
    bills->CCC->setText(QStringLiteral("ES1000810000000000000000"));
    EXPECT_EQ(boxes.texts(), QStringList({"IBAN: Valor Incorrecto"}));
    EXPECT_EQ(bills->Swift->AsString(), QStringLiteral("CAIXESBBXXX")) << "entity 0081 is not in the table";
    bills->Post();
    // Read from the table and not from the field, to show that the accepted wrong value also
    // passes Post.
    EXPECT_EQ(test::readBill(*s_db, 1, 1).value("CCC").toString(), QStringLiteral("ES1000810000000000000000"));
    close(w);
}

TEST_F(BillCardTest, AmountAndSituationRefusalsKeepTheEditOpen)
{
    test::writeBill(*s_db, {.number = 1, .side = 0});
    TkvCA401 *w = card(0, 1);
    TdcEfectos *bills = w->Bills();
    // The messages tie situation 2 to "Abono". A negative amount needs that situation and that
    // situation needs a negative amount, so zero is refused with it as well. All cases work on the
    // same bill, and the order matters: only the last one is saved, which makes its amount the one
    // expected in the table at the end.
    const struct {
        const char *amount;
        int situacion;
        QString stop;
    } cases[] = {
        {"-1", 0, QStringLiteral("El campo situación debe ser Abono si el importe es negativo")},
        {"0", 2, QStringLiteral("El Importe debe ser negativo si la situación es Abono")},
        {"-0.5", 2, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        bills->Edit();
        bills->ImportePdte->setAsCurrency(Currency::parse(QString::fromLatin1(c.amount)));
        bills->Situacion->setAsInteger(c.situacion);
        EXPECT_EQ(stopOfCard([bills] { bills->Post(); }), c.stop);
        // A refused Post must leave the dataset in Edit, so that the user can correct the values.
        // The test then cancels, giving the next case a fresh Edit on the stored row. The accepted
        // case has nothing left to cancel.
        if (!c.stop.isEmpty()) {
            EXPECT_EQ(bills->State(), dataset::DataSetState::Edit);
            bills->Cancel();
        }
    }
    // The two refused amounts, -1 and 0, must not have reached the table. Comparing doubles for
    // equality works here because 0.5 has an exact binary form.
    EXPECT_EQ(test::readBill(*s_db, 1, 1).value("ImportePdte").toString().toDouble(), -0.5);
    EXPECT_TRUE(w->BillSaved());
    close(w);
}

TEST_F(BillCardTest, F9OnRemittedBills)
{
    // Both bills are in remittance 15. The first is still pending and the second already settled,
    // so the same F9 action takes a different path for each.
    test::writeBill(*s_db, {.number = 1, .side = 0, .remittance = QStringLiteral("15")});
    test::writeBill(*s_db,
        {.number = 2,
            .side = 0,
            .remittance = QStringLiteral("15"),
            .cancelled = 1,
            .cancelledOn = QDate(2026, 5, 1),
            .state = 2});
    TkvCA401 *w = card(0, 1);
    // For the pending bill the refusal is an exception that names the remittance, so it is caught
    // through stopOfCard.
    EXPECT_EQ(stopOfCard([w] { w->SettleOrReopen(); }),
        QStringLiteral("No es posible cancelar este Efecto porque esta en la Remesa: 15"));
    EXPECT_TRUE(boxes.messages.isEmpty()) << "no dialog before the stop";
    close(w);

    w = card(0, 2);
    // For the settled bill the refusal is a message box and not an exception, so the call is made
    // directly. The bill must still be cancelled afterwards.
    w->SettleOrReopen();
    EXPECT_EQ(boxes.texts(),
        QStringList({"Efecto Remesado. Si desea Anular el Cobro o el Pago del efecto debera borrar la Remesa"}));
    EXPECT_EQ(test::readBill(*s_db, 1, 2).value("Cancelado").toInt(), 1);
    close(w);
}

// A receipt on account: the card appends a bill with the given values and
// reports it to its opener as saved, or as deleted.
TEST_F(BillCardTest, NewBillFromGivenValuesReportsSavedAndDeleted)
{
    // Neither the side nor the due date's ordinal is among these values. The checks on Cartera and
    // NumeroVto below show that the card fills them itself, with 0 and 1.
    const QVariantMap fields {{QStringLiteral("Cuenta"), QStringLiteral("43000001")},
        {QStringLiteral("Nombre"), QStringLiteral("Cliente Uno")}, {QStringLiteral("Documento"), QStringLiteral("P-9")},
        {QStringLiteral("Situacion"), 3}, {QStringLiteral("FechaFra"), QDateTime(QDate(2026, 6, 1), QTime())},
        {QStringLiteral("FechaVto"), QDateTime(QDate(2026, 6, 1), QTime())}};
    // A map under "Nuevo" takes the place of the bill number as key, and makes the card start in
    // Insert instead of showing a stored bill.
    TkvCA401 *w = open<TkvCA401>(QStringLiteral("TkvCA601"), QVariantMap {{QStringLiteral("Nuevo"), fields}});
    TdcEfectos *bills = w->Bills();
    ASSERT_EQ(bills->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(bills->Nombre->AsString(), QStringLiteral("Cliente Uno")) << "the given name wins over the account's";
    EXPECT_EQ(bills->Cartera->AsInteger(), 0);
    EXPECT_EQ(bills->NumeroVto->AsInteger(), 1);
    // The result is already there before anything is posted and says "not saved", so an opener can
    // tell an abandoned card from a saved one.
    EXPECT_EQ(w->Link()->ResultValue.toMap().value("Guardado").toBool(), false);
    bills->ImportePdte->setAsCurrency(Currency::parse(QStringLiteral("250")));
    bills->Post();
    // Taken after Post and before Delete, because the number is needed later to look for a row
    // that no longer exists.
    const int number = bills->Numero->AsInteger();
    QVariantMap result = w->Link()->ResultValue.toMap();
    EXPECT_EQ(result.value("Numero").toInt(), number);
    EXPECT_TRUE(result.value("Guardado").toBool());
    EXPECT_FALSE(result.value("Borrado").toBool());
    EXPECT_EQ(test::readBill(*s_db, 1, number).value("Situacion").toInt(), 3);

    bills->Delete();
    // The map has to be fetched again: toMap gave a copy, and the earlier one does not follow the
    // deletion.
    result = w->Link()->ResultValue.toMap();
    EXPECT_EQ(result.value("Numero").toInt(), number);
    EXPECT_TRUE(result.value("Borrado").toBool());
    EXPECT_TRUE(test::readBill(*s_db, 1, number).isEmpty());
    close(w);
}

// The card's "Estado Efecto" tells the bill's state in words: a bill still
// to collect is "Pendiente", never a blank box.
TEST_F(BillCardTest, StateFieldShowsTheBillsState)
{
    // Situation 1 puts "IMPAGADO" in front of the pending state, whereas situation 3 replaces the
    // text altogether with "A CUENTA". Situation 0 leaves just "Pendiente" or "Cancelado",
    // according to the cancelled flag.
    const struct {
        int number;
        int cancelled;
        int situation;
        const char *shown;
    } cases[] = {
        {1, 0, 0, "Pendiente"},
        {2, 1, 0, "Cancelado"},
        {3, 0, 1, "IMPAGADO Pendiente"},
        {4, 0, 3, "A CUENTA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        test::FxBill row;
        row.number = c.number;
        row.cancelled = c.cancelled;
        row.situation = c.situation;
        if (c.cancelled)
            row.cancelledOn = QDate(2026, 4, 2);
        test::writeBill(*s_db, row);
        TkvCA401 *w = card(0, c.number);
        const layout::TfwDBEdit *state = nullptr;
        // The box is found by the field it is bound to, so the test does not depend on a widget
        // name. It then checks the text on screen and not just the field's value.
        for (const layout::TfwDBEdit *edit : w->findChildren<layout::TfwDBEdit *>())
            if (edit->DataField() == QLatin1String("CALEstado"))
                state = edit;
        ASSERT_NE(state, nullptr);
        // isVisibleTo asks whether the box would show if the card did, so a box hidden by the
        // layout fails even when its text is right.
        EXPECT_TRUE(state->isVisibleTo(w));
        EXPECT_EQ(state->text(), QString::fromUtf8(c.shown));
        close(w);
    }
}

} // namespace
} // namespace talvo
