// Sales promotions on PostgreSQL: the card's code from counter 47 (behind
// the data, given back on cancel or a changed code), typed codes, the kind
// rules, the customer scope kept by the customers' batches (each in one
// transaction) and the three listings' rows.
#include "customers/Promotions.h"

#include <optional>

#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmPromociones.h"
#include "platform/core/FormatSettings.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PromotionBuilders.h"
#include "tests/support/RecordedWindowOpens.h"

namespace talvo::customers {
namespace {

// Exercises the promotion rules without a window: the card's rules on a promotions dataset, the
// customer batches and the listings. SetUp loads the company settings, empties the promotion and
// counter tables and writes customers 1 to 3, so each test starts from its own counter and
// promotions. Tests of the card get the rules from card(), then open the dataset themselves by
// appending or by selecting a code. Results are read back from the database through the builders'
// helpers, which shows what was stored and not just what the dataset holds.
class PromotionsTest : public test::DataConnectionTest<PromotionsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customers_promotions")); }
    void SetUp() override
    {
        test::DataConnectionTest<PromotionsTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        test::writeCompany(*s_db, test::FxMasterCompany());
        // The settings are read from the database, so the company has to be written before they
        // are reloaded.
        ReloadCompanySettings(m_conn.get());
        s_db->clearTables({QStringLiteral("PromocionesClientes"), QStringLiteral("PromocionesProductos"),
            QStringLiteral("Promociones"), QStringLiteral("Contadores")});
        for (int code : {1, 2, 3}) {
            test::FxMasterCustomer c;
            c.code = code;
            c.name = QStringLiteral("Cliente %1").arg(code);
            test::writeCustomer(*s_db, c);
        }
        // An optional lets the recorder start after the base setup and end in TearDown before the
        // base is torn down, instead of living as long as the fixture object.
        m_opens.emplace();
    }
    void TearDown() override
    {
        m_opens.reset();
        ClearCompanySettings();
        test::DataConnectionTest<PromotionsTest>::TearDown();
    }
    // Attaches the rules to a dataset that is not yet open, so they are in place when a test
    // appends or selects. The date function is fixed at 1 March 2024, which keeps results
    // independent of the day the test runs.
    TPromotionCardRules *card()
    {
        auto *promotions = create<TdcPromociones>(QStringLiteral("Promociones"));
        auto *rules = new TPromotionCardRules(promotions, m_conn.get(), [] { return QDate(2024, 3, 1); });
        rules->Attach();
        return rules;
    }
    // Gives a new promotion the values for a save but leaves Codigo alone, so each test decides
    // whether a proposed, typed or empty code is posted.
    static void fill(TdcPromociones &p)
    {
        p.Descripcion->setAsString(QStringLiteral("Nueva"));
        p.FechaInicio->setAsDateTime(QDate(2024, 3, 1).startOfDay());
        p.FechaFin->setAsDateTime(QDate(2024, 3, 31).startOfDay());
        p.Precio->setAsFloat(9.5);
    }

    std::optional<test::RecordedWindowOpens> m_opens;
};

TEST_F(PromotionsTest, InactiveCompanyIsWarnedOfEveryTime)
{
    TfwScriptedMessages boxes;
    // The same call is made twice because the notice must not be remembered as already given: two
    // calls, two boxes.
    EXPECT_TRUE(WarnIfPromotionsInactive(kvRegistroEmpresaActiva(), WindowAsk()));
    EXPECT_TRUE(WarnIfPromotionsInactive(kvRegistroEmpresaActiva(), WindowAsk()));
    EXPECT_EQ(boxes.texts(), QStringList(2, PromotionsInactiveWarning()));
    EXPECT_EQ(PromotionsInactiveWarning(),
        QStringLiteral("ATENCION: Las Promociones de ventas no estan activas en esta empresa. Si desea activarlas, "
                       "vaya a Sistema, Empresas, Modificar, Ventas"));
}

// A code typed by hand ahead of the counter: the new promotion takes the
// number after the last code and the counter is corrected to it.
TEST_F(PromotionsTest, CounterBehindTheDataProposesTheNextFreeCode)
{
    // The counter would propose 000005, which is taken. 000003 is written last to show that the
    // highest code counts and not the latest row, so 000006 is expected.
    test::writePromotionCounter(*s_db, QStringLiteral("000004"));
    test::writePromotion(*s_db, {.codigo = QStringLiteral("000005")});
    test::writePromotion(*s_db, {.codigo = QStringLiteral("000003")});
    TPromotionCardRules *rules = card();
    TdcPromociones *p = rules->Promotions();
    p->OpenAndAppend();
    EXPECT_EQ(p->Codigo->AsString(), QStringLiteral("000006"));
    EXPECT_EQ(test::promotionCounterLastUsed(*s_db), QStringLiteral("000006"));
    // Cancelled: the number goes back; the correction stays.
    p->Cancel();
    EXPECT_FALSE(rules->CodeTaken());
    // The counter steps back one from 000006 to 000005, the highest code in the data, and not to
    // the 000004 it began with.
    EXPECT_EQ(test::promotionCounterLastUsed(*s_db), QStringLiteral("000005"));

    // Saved with its code: kept.
    p->OpenAndAppend();
    fill(*p);
    p->Post();
    // The second append drew 000006 again, the number just given back, and posting under it leaves
    // the counter there.
    EXPECT_EQ(test::promotionCounterLastUsed(*s_db), QStringLiteral("000006"));
    EXPECT_EQ(test::promotionScopes(*s_db).last(), QStringLiteral("000006|0"));
}

TEST_F(PromotionsTest, AChangedCodeGivesTheNumberBack)
{
    test::writePromotionCounter(*s_db, QStringLiteral("000001"));
    TPromotionCardRules *rules = card();
    TdcPromociones *p = rules->Promotions();
    p->OpenAndAppend();
    EXPECT_EQ(p->Codigo->AsString(), QStringLiteral("000002"));
    // The record drew 000002 on append. Posting it as VERANO leaves that number unused, so the
    // counter returns to 000001.
    p->Codigo->setAsString(QStringLiteral("VERANO"));
    fill(*p);
    p->Post();
    EXPECT_EQ(test::promotionCounterLastUsed(*s_db), QStringLiteral("000001"));
    EXPECT_EQ(test::promotionScopes(*s_db), QStringList {QStringLiteral("VERANO|0")});

    // An empty code before the save takes a new number.
    p->OpenAndAppend();
    // The append had already moved the counter to 000002. After the save both code and counter
    // stand at 000002, so emptying the code does not use up a second number.
    p->Codigo->setAsString(QString());
    fill(*p);
    p->Post();
    EXPECT_EQ(test::promotionCounterLastUsed(*s_db), QStringLiteral("000002"));
    EXPECT_EQ(p->Codigo->AsString(), QStringLiteral("000002"));
}

TEST_F(PromotionsTest, TypingACodeMovesToThatPromotion)
{
    test::writePromotion(*s_db, {.codigo = QStringLiteral("A"), .descripcion = QStringLiteral("Primera")});
    test::writePromotion(*s_db, {.codigo = QStringLiteral("B"), .descripcion = QStringLiteral("Segunda")});
    test::writePromotionCounter(*s_db, QStringLiteral("000000"));
    TPromotionCardRules *rules = card();
    TdcPromociones *p = rules->Promotions();
    ASSERT_TRUE(rules->SelectPromotion(QStringLiteral("A")));
    p->Edit();
    // An empty result means the code was found and the card has moved there; otherwise the text to
    // show comes back.
    EXPECT_EQ(rules->CodeChanged(QStringLiteral("B")), QString());
    EXPECT_EQ(p->Descripcion->AsString(), QStringLiteral("Segunda"));
    p->Edit();
    EXPECT_EQ(rules->CodeChanged(QStringLiteral("Z")), QStringLiteral("Numero Inexistente: Z"));
    // An unknown code also ends the edit. The scopes below show that the typed code did not rename
    // B to Z.
    EXPECT_EQ(p->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(test::promotionScopes(*s_db), (QStringList {QStringLiteral("A|0"), QStringLiteral("B|0")}));

    // A new promotion given an existing code: the insert goes, the number back.
    p->OpenAndAppend();
    // The letter codes A and B do not push the counter: from 000000 the append draws 000001.
    EXPECT_EQ(test::promotionCounterLastUsed(*s_db), QStringLiteral("000001"));
    // Here the move happens from an insert and not from an edit, so it must also return the drawn
    // number, taking the counter from 000001 to 000000.
    rules->CodeChanged(QStringLiteral("A"));
    EXPECT_EQ(p->Descripcion->AsString(), QStringLiteral("Primera"));
    EXPECT_EQ(test::promotionCounterLastUsed(*s_db), QStringLiteral("000000"));
}

TEST_F(PromotionsTest, KindsZeroAndLockTheirFields)
{
    test::writePromotionCounter(*s_db, QStringLiteral("000000"));
    TPromotionCardRules *rules = card();
    TdcPromociones *p = rules->Promotions();
    p->OpenAndAppend();
    // Kind 2 leaves both groups of fields open, so prices and free units can all be filled before
    // a kind locks one group.
    p->TipoPromocion->setAsInteger(2);
    p->Precio->setAsFloat(9.5);
    p->Dto1->setAsFloat(5);
    p->UnidadesCalculoSinCargo->setAsFloat(10);
    p->UnidadesSinCargo->setAsFloat(1);
    QStringList shown;
    // Set after kind 2, so the list starts empty. From here on, the helper below compares the last
    // list announced with what LockedFields() answers, since the two must agree after each change
    // of kind.
    rules->OnLockFields = [&shown](const QStringList &fields) { shown = fields; };
    const auto locked = [rules, &shown] {
        EXPECT_EQ(shown, rules->LockedFields());
        return rules->LockedFields();
    };
    EXPECT_TRUE(locked().isEmpty());
    // Kind 1 clears the price and the discount but keeps the 10 free-calculation units; kind 0
    // further down does the reverse.
    p->TipoPromocion->setAsInteger(1);
    EXPECT_EQ(p->Precio->AsFloat(), 0);
    EXPECT_EQ(p->Dto1->AsFloat(), 0);
    EXPECT_EQ(p->UnidadesCalculoSinCargo->AsFloat(), 10);
    EXPECT_EQ(locked(),
        (QStringList {
            QStringLiteral("Precio"), QStringLiteral("Dto1"), QStringLiteral("Dto2"), QStringLiteral("Dto3")}));
    // "Todo" unlocks without restoring.
    p->TipoPromocion->setAsInteger(2);
    EXPECT_TRUE(locked().isEmpty());
    EXPECT_EQ(p->Precio->AsFloat(), 0);
    p->TipoPromocion->setAsInteger(0);
    EXPECT_EQ(p->UnidadesCalculoSinCargo->AsFloat(), 0);
    EXPECT_EQ(locked(), (QStringList {QStringLiteral("UnidadesCalculoSinCargo"), QStringLiteral("UnidadesSinCargo")}));
    p->Cancel();

    test::writePromotion(*s_db, {.codigo = QStringLiteral("F")});
    rules->SelectPromotion(QStringLiteral("F"));
    EXPECT_EQ(rules->StateBarText(), QString());
    p->Edit();
    // The bar text follows the value being edited, before any save.
    p->Estado->setAsInteger(1);
    EXPECT_EQ(rules->StateBarText(), QStringLiteral("FINALIZADA"));
    p->Cancel();
}

// The first customer turns the scope to "Selección", excluding them all
// turns it back; customers already there are skipped.
TEST_F(PromotionsTest, CustomerScopeFollowsTheChosenCustomers)
{
    test::writePromotion(*s_db, {.codigo = QStringLiteral("P")});
    TPromotionCardRules *rules = card();
    ASSERT_TRUE(rules->SelectPromotion(QStringLiteral("P")));
    TPromotionCustomers customers(m_owner.get(), m_conn.get(), SessionContext());
    // ExcludeAll puts its question through this callback, so it is set before the scripted answers
    // are used.
    customers.Ask = WindowAsk();
    customers.Select(QStringLiteral("P"));
    customers.AddList(QStringLiteral("2|1"));
    // The batch and the scope are separate steps: adding customers writes their rows, and this
    // call then brings the promotion's own scope into line, from P|0 to P|1.
    rules->SyncCustomerScope();
    EXPECT_EQ(test::promotionScopes(*s_db), QStringList {QStringLiteral("P|1")});
    // 1 and 2 are already in the promotion, so 3 is the one row added and the list does not fail
    // on the repeats.
    customers.AddList(QStringLiteral("1|3|2"));
    EXPECT_EQ(test::promotionCustomerCodes(*s_db, QStringLiteral("P")),
        (QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(customers.Rows()->ClienteNombre->AsString(), QStringLiteral("Cliente 1"));

    TfwScriptedMessages boxes;
    // A refusal must return false and leave the three rows; the deletion is tried again below with
    // a yes.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_FALSE(customers.ExcludeAll());
    EXPECT_EQ(test::promotionCustomerCodes(*s_db, QStringLiteral("P")).size(), 3);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_TRUE(customers.ExcludeAll());
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("¿Excluir a todos los clientes de la promoción?"));
    EXPECT_TRUE(test::promotionCustomerCodes(*s_db, QStringLiteral("P")).isEmpty());
    rules->SyncCustomerScope();
    EXPECT_EQ(test::promotionScopes(*s_db), QStringList {QStringLiteral("P|0")});
}

TEST_F(PromotionsTest, AFailedBatchLeavesNoRow)
{
    test::writePromotion(*s_db, {.codigo = QStringLiteral("P")});
    TPromotionCustomers customers(m_owner.get(), m_conn.get(), SessionContext());
    customers.Select(QStringLiteral("P"));
    // The third customer does not exist.
    EXPECT_THROW(customers.AddGroup({1, 2, 99}), EStop);
    // Customers 1 and 2 are valid and come before 99, so an empty result shows that their rows
    // were undone with the failing one.
    EXPECT_TRUE(test::promotionCustomerCodes(*s_db, QStringLiteral("P")).isEmpty());
    // A key that is not a number stops a picked list the same way.
    EXPECT_ANY_THROW(customers.AddList(QStringLiteral("1|x")));
    EXPECT_TRUE(test::promotionCustomerCodes(*s_db, QStringLiteral("P")).isEmpty());
    // The same object must still work after two failed batches. The codes go in as 3, 1 and are
    // read back in ascending order.
    customers.AddGroup({3, 1});
    EXPECT_EQ(test::promotionCustomerCodes(*s_db, QStringLiteral("P")),
        (QStringList {QStringLiteral("1"), QStringLiteral("3")}));
}

TEST_F(PromotionsTest, ListingsKeepWhatTheirFirstSourceHas)
{
    test::writeProduct(*s_db, {});
    // A customer with a negative code joins promotion C beside customer 1. The customer listing is
    // expected to give C|1 alone, so the row of -1 must be left out.
    test::FxMasterCustomer prospect;
    prospect.code = -1;
    test::writeCustomer(*s_db, prospect);
    test::writePromotion(*s_db, {.codigo = QStringLiteral("A"), .fin = QDate(2024, 6, 30)});
    test::writePromotionProduct(*s_db, QStringLiteral("A"), QStringLiteral("P001"));
    // B has neither product nor customer rows, so it appears in the listing by promotion and is
    // absent from the other two.
    test::writePromotion(*s_db, {.codigo = QStringLiteral("B")}); // no products, all customers
    test::writePromotion(*s_db, {.codigo = QStringLiteral("C"), .clientes = 1});
    test::writePromotionCustomer(*s_db, QStringLiteral("C"), 1);
    test::writePromotionCustomer(*s_db, QStringLiteral("C"), -1);
    test::ScreenViewer viewer;
    struct Case {
        TqrPromotionListing::Kind kind;
        QDate periodo;
        QStringList codes;
    };
    using K = TqrPromotionListing::Kind;
    // An empty date sets no period. A ends on 30 June 2024, so it is still listed for that day and
    // gone on 1 July, while B and C stay.
    const Case cases[] = {
        {K::ByPromotion, {}, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {K::ByProduct, {}, {QStringLiteral("A")}},
        {K::ByCustomer, {}, {QStringLiteral("C|1")}},
        // Both ends of the period count.
        {K::ByPromotion, QDate(2024, 6, 30), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {K::ByPromotion, QDate(2024, 7, 1), {QStringLiteral("B"), QStringLiteral("C")}},
        {K::ByPromotion, QDate(2024, 1, 1), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        SCOPED_TRACE(c.periodo.toString().toStdString());
        TqrPromotionListing report(c.kind, m_conn.get(), SessionContext());
        // The period has to be set before Run, which produces the rows read below.
        report.SetPeriodo(c.periodo);
        report.Run();
        ASSERT_NE(report.LineReport(), nullptr);
        QStringList codes;
        for (const QString &row : test::screenRows(*report.LineReport())) {
            if (row.startsWith(QLatin1String("B:")))
                continue;
            const QStringList cells = row.split(u'|');
            // The customer listing is compared by promotion and customer, taken from cells 0 and
            // 4; for the others the first cell is enough.
            codes << (c.kind == K::ByCustomer ? cells.value(0) + u'|' + cells.value(4) : cells.value(0));
        }
        // Sorted so that the comparison checks which rows are listed and not the order in which
        // they come.
        codes.sort();
        EXPECT_EQ(codes, c.codes);
    }
    // This report is never run: the drill-down needs just the key. An empty key must open nothing,
    // so two calls leave a single recorded window.
    TqrPromotionListing report(K::ByPromotion, m_conn.get(), SessionContext());
    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("A")});
    report.DoDrillDown(nullptr, nullptr, QVariant());
    EXPECT_EQ(m_opens->opened, QStringList {QStringLiteral("TkvVE081=A")});
}

} // namespace
} // namespace talvo::customers
