// The loyalty-card windows offscreen: the card file opened from a delivery
// note's customer (one card, none and Yes), its status line and customer,
// reading a card from the fake reader (known, new and unknown), the
// history and balances of a card, and the types with their operations.
#include <QPointer>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/smartcard/FakeSmartCardChannel.h"
#include "masterdata/dmClientes.h"
#include "pos/dmTarjetas.h"
#include "pos/ui/LoyaltyWindows.h"
#include "pos/ui/PosArea.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/LoyaltyBuilders.h"

namespace talvo::pos {
namespace {

using testsupport::C;

// Runs the loyalty-card windows against a test database, with scripted answers for message boxes
// and a fake card reader in place of a real one. Each test writes its cards on top of the
// customers, card type and operation that the fixture creates, opens a window and checks its
// datasets and the stored rows. The card file is the centre: it opens from a customer or a card
// key, moves or starts a new card after a reading, and lends its card dataset to the history and
// balance windows. Answers must be queued before the step that asks, because the question comes up
// inside that call.
class LoyaltyWindowsTest : public test::AreaWindowTest<LoyaltyWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<LoyaltyWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("pos_loyalty_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearLoyalty(*s_db);
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        // Customer 2 owns a card in the tests that need one, while 300 serves as the customer
        // without a card in the delivery-note test.
        for (int code : {2, 300})
            test::writeCustomer(*s_db, {.code = code, .name = QStringLiteral("Cliente %1").arg(code)});
        test::writeCardType(*s_db, {});
        test::writeCardOperation(*s_db, {});
    }
    // Opens the card file by hand, because the mode and key have to be on the link before
    // ShowModule. The key takes three shapes in these tests: a plain customer code with the mode
    // given, a map holding both mode and key, or a list of card type and number. The cast is
    // unchecked, so the class name and the pointer type must stay in step.
    TkvTAR010 *cardFile(const QString &mode, const QVariant &key)
    {
        auto *w = static_cast<TkvTAR010 *>(CreateModule(QStringLiteral("TkvTAR010")));
        w->Link()->SetMode(mode);
        w->Link()->KeyValue = key;
        w->ShowModule();
        test::settle();
        return w;
    }
};

TEST_F(LoyaltyWindowsTest, CardFileOfADeliveryNoteCustomer)
{
    test::writeCard(*s_db, {.number = QStringLiteral("A1"), .customer = 2, .blocked = true});
    TkvTAR010 *w = cardFile(QStringLiteral("ALBARAN"), 2);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Tarjeta Fidelización"));
    EXPECT_EQ(w->Cards()->Numero->AsString(), QStringLiteral("A1"));
    EXPECT_EQ(w->GetMessageBarText().trimmed(), QStringLiteral("BLOQUEADA"));
    ASSERT_TRUE(w->Customer()->Active());
    EXPECT_EQ(w->Customer()->Nombre->AsString(), QStringLiteral("Cliente 2"));
    // The customer is only shown: a change is dropped without a word.
    EXPECT_THROW(w->Customer()->DataSet()->Edit(), EAbort);
    EXPECT_EQ(w->Customer()->DataSet()->State(), dataset::DataSetState::Browse);
    w->CloseModule();
    test::settle();

    // No card: Yes starts one numbered with the customer's code (the key as
    // the delivery-note card passes it).
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // The mode argument is empty here and travels inside the key instead, so this also checks that
    // the map is unpacked.
    w = cardFile(
        QString(), QVariantMap {{QStringLiteral("Mode"), QStringLiteral("ALBARAN")}, {QStringLiteral("Key"), 300}});
    // Exactly one text, so the first opening, which found a card, asked nothing.
    EXPECT_EQ(boxes.texts(), QStringList {NoCardQuestion()});
    EXPECT_EQ(w->Cards()->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(w->Cards()->Numero->AsString(), QStringLiteral("300"));
    EXPECT_EQ(w->Cards()->TipoTarjeta->AsString(), QStringLiteral("ORO"));
    // Until this call the new card exists only as a pending insert. The rows below begin with card
    // number and customer code, so 300 appears in both places for the new card.
    w->SaveChanges();
    EXPECT_EQ(test::cardRows(*s_db, QStringLiteral("ORO")), QStringList({"300|300|0|", "A1|2|0|"}));
    w->CloseModule();
}

TEST_F(LoyaltyWindowsTest, ReadingACardFromTheReader)
{
    test::writeCard(*s_db, {.number = QStringLiteral("0A0B0C"), .customer = 2});
    test::writeCard(*s_db, {.number = QStringLiteral("ZZ"), .customer = 300});
    // Opens on the card that is not in the reader, so a successful reading has to move the file
    // visibly.
    TkvTAR010 *w = cardFile(QString(), QVariantList {QStringLiteral("ORO"), QStringLiteral("ZZ")});
    ASSERT_EQ(w->Cards()->Numero->AsString(), QStringLiteral("ZZ"));
    TScopedFakeSmartCard fake;
    fake.Card().Atr = QByteArray::fromHex("3b02");
    // Each entry maps a command to its reply. The reply to the second one carries the card number:
    // 0a0b0c, without the closing 9000, is looked up as 0A0B0C. The reply to the first decides
    // whether the card is recognised, as changing it further down shows.
    fake.Card().Answers[QByteArray::fromHex("00B0001D03")] = QByteArray::fromHex("0102039000");
    fake.Card().Answers[QByteArray::fromHex("00B0000E03")] = QByteArray::fromHex("0a0b0c9000");

    // Known: the file moves to it.
    w->ReadFromReader();
    EXPECT_EQ(w->Cards()->Numero->AsString(), QStringLiteral("0A0B0C"));
    EXPECT_EQ(w->Cards()->DataSet()->State(), dataset::DataSetState::Browse);

    // A new number: asked, Yes leaves the new card to complete.
    fake.Card().Answers[QByteArray::fromHex("00B0000E03")] = QByteArray::fromHex("0d0e0f9000");
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->ReadFromReader();
    EXPECT_EQ(boxes.texts(), QStringList {ActivateCardQuestion()});
    EXPECT_EQ(w->Cards()->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(w->Cards()->TipoTarjeta->AsString(), QStringLiteral("ORO"));
    EXPECT_EQ(w->Cards()->Numero->AsString(), QStringLiteral("0D0E0F"));
    // Drops the pending insert, so the next reading starts from a clean state and the final count
    // stays at the two cards written at the start.
    w->CancelChanges();

    // Unknown: the warning and nothing added.
    fake.Card().Answers[QByteArray::fromHex("00B0001D03")] = QByteArray::fromHex("0902039000");
    w->ReadFromReader();
    // The second box, after the activation question. With value, a missing box gives an empty
    // string and a failed comparison, not an out-of-range access.
    EXPECT_EQ(boxes.texts().value(1), UnknownCardText());
    w->CancelChanges();
    EXPECT_EQ(test::cardRows(*s_db, QStringLiteral("ORO")).size(), 2);
    w->CloseModule();
}

TEST_F(LoyaltyWindowsTest, HistoryAndBalancesOfACard)
{
    // The card relies on the builder's default type and number, which are the ORO and 0A0B0C used
    // as the key below.
    test::writeCard(*s_db, {.customer = 2});
    test::writeCardMovement(*s_db, {.quantity = QStringLiteral("30")});
    // Kind 1 lands on the other side of the balance: the first movement gives a Cargo of 30, this
    // one an Abono of 10, so the Saldo is 30 - 10 = 20.
    test::writeCardMovement(*s_db, {.at = QStringLiteral("2026-03-03 10:00:00"), .kind = 1});
    TkvTAR010 *card = cardFile(QString(), QVariantList {QStringLiteral("ORO"), QStringLiteral("0A0B0C")});

    // Both child windows work on the card file's own dataset, so the card file stays open until
    // they are closed.
    auto *history = open<TkvTAR010H>(QStringLiteral("TkvTAR010H"), {}, card->Cards());
    EXPECT_EQ(history->ModuleCaption(), QStringLiteral("Histórico Movimientos Tarjeta"));
    EXPECT_EQ(history->Movements()->DataSet()->RecordCount(), 2);
    history->CloseModule();

    auto *balances = open<TkvTAR010A>(QStringLiteral("TkvTAR010A"), {}, card->Cards());
    dataset::DataSet *rows = balances->Balances();
    // One row for two movements: balances are grouped by operation, while the history above lists
    // each movement.
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("CodOperacion"))->AsString(), QStringLiteral("COMPRA"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Unidad"))->AsString(), QStringLiteral("Puntos"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Cargo"))->AsCurrency(), C("30"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Abono"))->AsCurrency(), C("10"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Saldo"))->AsCurrency(), C("20"));
    balances->CloseModule();
    card->CloseModule();
}

TEST_F(LoyaltyWindowsTest, TypesOpenTheirOperations)
{
    test::writeCardType(*s_db, {.code = QStringLiteral("PLATA")});
    // The fixture's operation belongs to another type, so finding REGALO alone proves that the
    // list is limited to the chosen type.
    test::writeCardOperation(*s_db, {.type = QStringLiteral("PLATA"), .code = QStringLiteral("REGALO")});
    auto *types = open<TkvTAR001>(QStringLiteral("TkvTAR001"));
    EXPECT_EQ(types->ModuleCaption(), QStringLiteral("Tipos de Tarjetas de Fidelización"));
    // ShowOperations works on the current type, so the cursor has to be on PLATA first.
    ASSERT_TRUE(types->Types()->SelectByPK(QStringLiteral("PLATA")));
    QStringList seen;
    {
        // Registered before ShowOperations, which blocks while the modal window is open. The
        // handler runs inside that call and must close the window itself, or the call would not
        // return.
        const auto modals = test::answerModals<TkvTAR002>({[&seen](TkvTAR002 *w) {
            for (w->Operations()->First(); !w->Operations()->Eof(); w->Operations()->Next())
                seen << w->Operations()->Codigo->AsString();
            // A new operation takes the type.
            w->Operations()->Append();
            EXPECT_EQ(w->Operations()->TipoTarjeta->AsString(), QStringLiteral("PLATA"));
            // Cancelled so that the trial record isn't stored and the window can close without
            // pending changes.
            w->Operations()->Cancel();
            w->CloseModule();
        }});
        types->ShowOperations();
    }
    EXPECT_EQ(seen, QStringList {QStringLiteral("REGALO")});
    types->CloseModule();
}

} // namespace
} // namespace talvo::pos
