// Loyalty cards on PostgreSQL: a card read from the chip (known and unknown),
// the balances per operation and unit, the quantity rule, serial numbers,
// two active cards of one customer, the card of a delivery note's customer,
// deleting and writing movements, and the card type's PINs kept sealed.
#include <gtest/gtest.h>

#include <QSet>

#include "framework/data/fwAudit.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSecretColumn.h"
#include "framework/data/fwSession.h"
#include "framework/util/SecretBox.h"
#include "platform/smartcard/FakeSmartCardChannel.h"
#include "platform/smartcard/fwSCard.h"
#include "pos/dmTarjetas.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/LoyaltyBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PostRefusal.h"

namespace talvo::pos {
namespace {

using testsupport::C;

// The chip of a card of type ORO: READ BINARY answers its bytes at 0x1D
// (customer 01, application 0203) and at 0x0E (number 0A0B0C), each with the
// status word 90 00.
void playCard(TFakeSmartCard &card, const QByteArray &atr = QByteArray::fromHex("3b02"),
    const QByteArray &at1D = QByteArray::fromHex("010203"))
{
    // Answers is keyed by the whole command, offset and length included, and each value is the
    // complete reply. `at1D` comes without its status word, so 90 00 is appended on the next line;
    // the number's answer already carries it.
    card.Atr = atr;
    card.Answers[QByteArray::fromHex("00B0001D03")] = at1D + QByteArray::fromHex("9000");
    card.Answers[QByteArray::fromHex("00B0000E03")] = QByteArray::fromHex("0a0b0c9000");
}

using test::postRefusal;

// Fixture with one database for the whole suite and empty loyalty tables for each test. A test
// first writes the types, cards and operations it needs with the `test::write...` builders, then
// works through data components on the same database and reads the stored rows back. Builder
// arguments left out take defaults that the tests count on: a type with code ORO and a card with
// number 0A0B0C for customer 1.
class LoyaltyCardsTest : public test::DataConnectionTest<LoyaltyCardsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pos_loyalty"));
        // The customers are written once and shared by all tests. Code 300 is the one that
        // DeliveryNoteCustomerCard expects back as a card number.
        test::writeCompany(*s_db, {});
        for (int code : {1, 2, 300})
            test::writeCustomer(*s_db, {.code = code, .name = QStringLiteral("Cliente %1").arg(code)});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        CurrentUserId = 7;
        // Cards and types left by an earlier test would change what the next one sees. A second
        // type, for instance, would stop Append from proposing ORO.
        test::clearLoyalty(*s_db);
        // The deletion test switches this right off. It is set again here so that each test starts
        // with it, whatever the one before left in the session state.
        setRight(true);
    }
    static void setRight(bool on)
    {
        // The rights are copied, one flag is changed and the whole set is written back, so the
        // user's other rights stay as they were.
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = on;
        State().SetUserRights(rights);
    }
    TdcTarjetas *cards()
    {
        // Each call makes and opens another component, so a test can have several at once, each
        // with its own current record and editing state.
        auto *t = create<TdcTarjetas>();
        t->SelectAll();
        return t;
    }
    // A new card of `type` typed by hand, not yet posted.
    TdcTarjetas *newCard(const QString &type, const QString &number, int customer, int serial = 0)
    {
        TdcTarjetas *t = cards();
        t->Append();
        // The type is set after Append because Append may already have proposed one: with a single
        // type in the table the field holds it, and this line puts the caller's choice over it.
        t->TipoTarjeta->setAsString(type);
        t->Numero->setAsString(number);
        t->CodigoCliente->setAsInteger(customer);
        // Serial 0 means that the field is not touched, which lets a test post a card whose serial
        // number was never filled in.
        if (serial != 0)
            t->NumeroSerie->setAsInteger(serial);
        return t;
    }
};

// ReadLoyaltyCard asks the chip for its customer and application bytes, looks for a type that
// matches them and the ATR, and only then reads the number. The list of commands sent is checked
// as well as the result, because the second command must not go out when no type matches.
TEST_F(LoyaltyCardsTest, ReadCardFindsItsTypeAndNumber)
{
    test::writeCardType(*s_db, {});
    // PLATA expects application 0999 while the chip answers 0203, so the reading has to choose
    // between two types and cannot just take the first one.
    test::writeCardType(*s_db, {.code = QStringLiteral("PLATA"), .codAplicacion = QStringLiteral("0999")});
    auto *tipos = create<TdcTarjetasTipos>();
    TdcTarjetas *tarjetas = cards();

    TfwSCard reader;
    {
        // A new fake for each block starts with an empty Sent list, so the commands checked belong
        // to that block alone.
        TScopedFakeSmartCard fake;
        playCard(fake.Card());
        TCardReading r = ReadLoyaltyCard(reader, *tipos, *tarjetas);
        EXPECT_TRUE(r.Recognised);
        EXPECT_EQ(r.TipoTarjeta, QStringLiteral("ORO"));
        // The number is the three bytes written as six upper-case hex digits: 0a 0b 0c gives
        // 0A0B0C.
        EXPECT_EQ(r.Numero, QStringLiteral("0A0B0C"));
        EXPECT_FALSE(r.Exists);
        // Checked before the second reading below, so the list holds the commands of a single
        // reading in their order: type bytes first, number second.
        EXPECT_EQ(fake.Card().Sent,
            QList<QByteArray>({QByteArray::fromHex("00B0001D03"), QByteArray::fromHex("00B0000E03")}));
        test::writeCard(*s_db, {});
        // The same reader and components now report the card as existing. The lookup is therefore
        // made again at each reading and not kept from the first one.
        EXPECT_TRUE(ReadLoyaltyCard(reader, *tipos, *tarjetas).Exists);
    }

    // Another ATR, customer code or application: no type, the number is not read.
    for (const auto &[atr, at1D] :
        {std::pair {"3b03", "010203"}, std::pair {"3b02", "020203"}, std::pair {"3b02", "010204"}}) {
        TScopedFakeSmartCard fake;
        playCard(fake.Card(), QByteArray::fromHex(atr), QByteArray::fromHex(at1D));
        // Each case differs from the valid chip in one part only: the ATR 3b03, the customer byte
        // 02, or the application 0204. One difference is enough for no type to match.
        EXPECT_FALSE(ReadLoyaltyCard(reader, *tipos, *tarjetas).Recognised) << atr << " " << at1D;
        // The first command goes out even when only the ATR is wrong.
        EXPECT_EQ(fake.Card().Sent, QList<QByteArray> {QByteArray::fromHex("00B0001D03")});
    }
    // Without a card the reader's text goes on.
    {
        TScopedFakeSmartCard fake;
        // A missing card is an exception that leaves ReadLoyaltyCard, unlike an unknown card,
        // which comes back as a result with Recognised false. Callers have to handle both.
        fake.Card().CardPresent = false;
        EXPECT_THROW(ReadLoyaltyCard(reader, *tipos, *tarjetas), SmartCardError);
    }
    // Reading stores nothing: the one row is the card that the test wrote itself.
    EXPECT_EQ(test::cardRows(*s_db, QStringLiteral("ORO")).size(), 1);
}

// Append fills in the type when exactly one exists, but not while Reading is set, since a card
// read from the chip brings its own type.
TEST_F(LoyaltyCardsTest, SingleTypeGoesToTypedCardsOnly)
{
    test::writeCardType(*s_db, {});
    TdcTarjetas *t = cards();
    t->Append();
    EXPECT_EQ(t->TipoTarjeta->AsString(), QStringLiteral("ORO"));
    t->Cancel();
    // Reading has to be set before Append, because the type is proposed at that moment.
    t->Reading = true;
    t->Append();
    EXPECT_EQ(t->TipoTarjeta->AsString(), QString());
    t->Cancel();

    // With two types nothing is proposed.
    test::writeCardType(*s_db, {.code = QStringLiteral("PLATA")});
    t->Reading = false;
    // PLATA was written after this component was opened, yet Append already takes it into account,
    // so the types are looked up at each Append.
    t->Append();
    EXPECT_EQ(t->TipoTarjeta->AsString(), QString());
    t->Cancel();
}

// CardBalances gives one row per operation and unit of a single card, with charges and credits
// summed apart and Saldo as their difference.
TEST_F(LoyaltyCardsTest, BalancesSumEachOperationAndUnit)
{
    test::writeCardType(*s_db, {});
    test::writeCardOperation(*s_db, {});
    test::writeCardOperation(*s_db,
        {.code = QStringLiteral("VISITA"),
            .description = QStringLiteral("Visita"),
            .unit = 0,
            .quantity = QStringLiteral("1")});
    test::writeCard(*s_db, {});
    test::writeCard(*s_db, {.number = QStringLiteral("OTRA"), .customer = 2});
    test::writeCardMovement(*s_db, {.quantity = QStringLiteral("30")});
    // Kind 1 counts as Abono, the default kind as Cargo. The quantity is left to the builder and
    // shows up as the 10 in the Abono column.
    test::writeCardMovement(*s_db, {.at = QStringLiteral("2026-03-03 10:00:00"), .kind = 1});
    test::writeCardMovement(*s_db, {.at = QStringLiteral("2026-03-04 10:00:00"), .quantity = QStringLiteral("5")});
    test::writeCardMovement(*s_db,
        {.at = QStringLiteral("2026-03-05 10:00:00"),
            .operation = QStringLiteral("VISITA"),
            .unit = 0,
            .quantity = QStringLiteral("1")});
    // Another card's movement stays out.
    test::writeCardMovement(*s_db, {.number = QStringLiteral("OTRA"), .quantity = QStringLiteral("99")});

    const QList<TCardBalance> rows = CardBalances(*m_conn, 1, QStringLiteral("ORO"), QStringLiteral("0A0B0C"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].CodOperacion, QStringLiteral("COMPRA"));
    EXPECT_EQ(rows[0].Descripcion, QStringLiteral("Compra en tienda"));
    EXPECT_EQ(rows[0].Unidad, QStringLiteral("Puntos"));
    // Cargo is 30 + 5 = 35, Abono is 10, and Saldo is 35 - 10 = 25. The 99 points of card OTRA
    // would show here if the number were not part of the filter.
    EXPECT_EQ(rows[0].Cargo, C("35"));
    EXPECT_EQ(rows[0].Abono, C("10"));
    EXPECT_EQ(rows[0].Saldo, C("25"));
    EXPECT_EQ(rows[1].CodOperacion, QStringLiteral("VISITA"));
    // Unit 0 is shown as Movimientos: the balance of VISITA counts visits, here one, and is not
    // added to the points of COMPRA.
    EXPECT_EQ(rows[1].Unidad, QStringLiteral("Movimientos"));
    EXPECT_EQ(rows[1].Saldo, C("1"));

    // The quotes belong to the value being looked for. No type has that code, so no row comes
    // back.
    EXPECT_TRUE(CardBalances(*m_conn, 1, QStringLiteral("ORO' OR '1'='1"), QStringLiteral("0A0B0C")).isEmpty());
    // The same type and number asked with 2 in place of 1 give nothing, so this argument takes
    // part in the filter too.
    EXPECT_TRUE(CardBalances(*m_conn, 2, QStringLiteral("ORO"), QStringLiteral("0A0B0C")).isEmpty());
}

TEST_F(LoyaltyCardsTest, QuantityRuleOfOperationsAndMovements)
{
    test::writeCardType(*s_db, {});
    struct Case {
        int unit;
        const char *quantity;
        // Empty means that the record must be accepted, since postRefusal returns an empty text
        // when Post goes through.
        QString refusal;
    };
    const QString one = QStringLiteral("Cantidad: Debe ser 1 para la unidad tipo Movimiento");
    const QString above = QStringLiteral("Cantidad: debe ser superior a 0 para las unidades tipo Puntos o Importe");
    const Case cases[] = {
        {kUnidadMovimiento, "1", {}},
        {kUnidadMovimiento, "2", one},
        {kUnidadPuntos, "0.5", above},
        {kUnidadPuntos, "1", {}},
        {kUnidadImporte, "0", above},
        {kUnidadImporte, "12.5", {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A fresh component for each case keeps a refused record, still holding its values, out of
        // the next one.
        auto *op = create<TdcTarjetasOperaciones>();
        op->OpenAndAppend();
        op->TipoTarjeta->setAsString(QStringLiteral("ORO"));
        // The codes run from OP1 to OP6, so an operation accepted earlier cannot cause a duplicate
        // key that would hide the quantity's own refusal.
        op->Codigo->setAsString(QStringLiteral("OP%1").arg(++n));
        op->Descripcion->setAsString(QStringLiteral("Operación"));
        op->Unidad->setAsInteger(c.unit);
        op->Cantidad->setAsCurrency(C(c.quantity));
        EXPECT_EQ(postRefusal(*op), c.refusal) << c.unit << " " << c.quantity;
    }
}

// Two rules meet here: a type may demand a serial number, and a serial number may be used only
// once among the cards of a type. ORO has both at work, PLATA shows that the second stops at the
// type's border.
TEST_F(LoyaltyCardsTest, SerialNumbersAreUniqueWithinAType)
{
    test::writeCardType(*s_db, {.serialRequired = true});
    test::writeCardType(*s_db, {.code = QStringLiteral("PLATA")});
    test::writeCard(*s_db, {.number = QStringLiteral("A1"), .serial = 55});

    EXPECT_EQ(postRefusal(*newCard(QStringLiteral("ORO"), QStringLiteral("A2"), 2)),
        QStringLiteral("Debe rellenar el campo: Nº Serie"));
    // The refusal names the serial number. Card A1 already holds 55 in the same type, so A2 cannot
    // have it.
    EXPECT_EQ(postRefusal(*newCard(QStringLiteral("ORO"), QStringLiteral("A2"), 2, 55)),
        QStringLiteral("Número de Serie Duplicado. Ya existe otra tarjeta con el mismo Nº Serie: 55"));
    // The very same number and serial pass under PLATA, because A1's 55 belongs to ORO.
    EXPECT_EQ(postRefusal(*newCard(QStringLiteral("PLATA"), QStringLiteral("A2"), 2, 55)), QString());
    EXPECT_EQ(postRefusal(*newCard(QStringLiteral("ORO"), QStringLiteral("A3"), 2, 56)), QString());
    // The card itself keeps its serial number on a change.
    TdcTarjetas *t = cards();
    // Posting a change of A1 runs the duplicate check against a table that already holds 55, on A1
    // itself. The check has to leave out the card being saved, or no card with a serial number
    // could ever be changed.
    ASSERT_TRUE(t->SelectByPK(QVariantList {QStringLiteral("ORO"), QStringLiteral("A1")}));
    t->Edit();
    t->Comentario->setAsString(QStringLiteral("Cambio"));
    EXPECT_EQ(postRefusal(*t), QString());
    // An unknown type is refused.
    TdcTarjetas *unknown = newCard(QStringLiteral("BRONCE"), QStringLiteral("B1"), 2);
    // A type that does not exist ends in EfwDCRecordNotFound instead of a refusal text. Post has
    // saved nothing, so Cancel is needed to drop the record.
    EXPECT_THROW(unknown->Post(), EfwDCRecordNotFound);
    unknown->Cancel();
}

// A second active card is allowed, but only after a question. No stops the save without storing
// anything; Yes saves the card and leaves a note of the other one in its comment.
TEST_F(LoyaltyCardsTest, SecondActiveCardOfACustomerIsConfirmed)
{
    test::writeCardType(*s_db, {});
    test::writeCard(*s_db, {.number = QStringLiteral("A1"), .customer = 2});
    QStringList asked;
    int answer = 0;
    // `answer` is captured by reference, so changing the variable later changes the reply: 0 is
    // No, 1 is Yes.
    const auto ask = [&](const TfwRuleNote &note) {
        asked << note.Text;
        return answer;
    };
    TdcTarjetas *t = newCard(QStringLiteral("ORO"), QStringLiteral("A2"), 2);
    t->Ask = ask;
    // A No ends the save silently. postRefusal shows that as "(abort)", which tells it apart from
    // a refusal with a text and from a save that went through.
    EXPECT_EQ(postRefusal(*t), QStringLiteral("(abort)"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(),
        QStringLiteral("Ya existe otra tarjeta activa con el mismo número de cliente (Cód. Tarjeta: A1). ¿Confirma que "
                       "quiere guardar la tarjeta con el mismo número de cliente?"));
    EXPECT_EQ(test::cardRows(*s_db, QStringLiteral("ORO")).size(), 1);

    answer = 1;
    t = newCard(QStringLiteral("ORO"), QStringLiteral("A2"), 2);
    t->Ask = ask;
    EXPECT_EQ(postRefusal(*t), QString());
    // The stored comment names A1, the card that was already there. A1's own row is unchanged.
    EXPECT_EQ(test::cardRows(*s_db, QStringLiteral("ORO")),
        QStringList({"A1|2|0|", "A2|2|0|Tarjeta con el mismo número de cliente Nº: A1"}));

    // A card in Baja is not asked about.
    asked.clear();
    t = newCard(QStringLiteral("ORO"), QStringLiteral("A3"), 2);
    t->Estatus->setAsInteger(kTarjetaBaja);
    EXPECT_EQ(postRefusal(*t), QString());
    EXPECT_TRUE(asked.isEmpty());
}

// CardForCustomer has three outcomes: Key holds the one active card, NewCard says that a record
// was started on the component passed in, or neither is set. The caller must check both fields
// before going on.
TEST_F(LoyaltyCardsTest, DeliveryNoteCustomerCard)
{
    test::writeCardType(*s_db, {});
    QStringList told;
    int answer = 1;
    // Questions and warnings come through the same callback, so `told` shows which texts appeared
    // as well as how many.
    const TfwAsk ask = [&](const TfwRuleNote &note) {
        told << note.Text;
        return answer;
    };

    // None: Yes starts a card numbered with the customer's code.
    TdcTarjetas *t = cards();
    TCardForCustomer r = CardForCustomer(*t, 300, ask);
    EXPECT_TRUE(r.NewCard);
    EXPECT_TRUE(r.Key.isEmpty());
    EXPECT_EQ(told, QStringList {NoCardQuestion()});
    EXPECT_EQ(t->Numero->AsString(), QStringLiteral("300"));
    EXPECT_EQ(t->TipoTarjeta->AsString(), QStringLiteral("ORO"));
    // The new card is only started by CardForCustomer. It is left in editing with its number and
    // type filled in, and it is stored when the caller posts it.
    EXPECT_EQ(postRefusal(*t), QString());
    EXPECT_EQ(test::cardRows(*s_db, QStringLiteral("ORO")), QStringList {"300|300|0|"});

    // One active card (one in Baja beside it): that one.
    test::writeCard(*s_db, {.number = QStringLiteral("B1"), .customer = 2, .status = 1});
    test::writeCard(*s_db, {.number = QStringLiteral("A1"), .customer = 2});
    told.clear();
    r = CardForCustomer(*cards(), 2, ask);
    EXPECT_EQ(r.Key, QStringList({"ORO", "A1"}));
    // With exactly one active card there is nothing to ask, so the callback is never called.
    EXPECT_TRUE(told.isEmpty());

    // Two: a warning and no card.
    test::writeCard(*s_db, {.number = QStringLiteral("A2"), .customer = 2});
    r = CardForCustomer(*cards(), 2, ask);
    EXPECT_TRUE(r.Key.isEmpty());
    EXPECT_FALSE(r.NewCard);
    // `told` was still empty after the previous step, so this warning is the only text of the
    // call.
    EXPECT_EQ(told, QStringList {SeveralCardsText()});

    // None and No: nothing started.
    answer = 0;
    t = cards();
    // Customer 1 has no card in this test, so the question comes up again and is now answered No.
    r = CardForCustomer(*t, 1, ask);
    EXPECT_FALSE(r.NewCard);
    EXPECT_FALSE(t->IsEditing());
}

// Movements take their defaults from the card they hang on and from the chosen operation, and
// cannot be altered once saved. The later steps build on the earlier ones: the movement posted
// first is what keeps card 0A0B0C from being deleted at the end.
TEST_F(LoyaltyCardsTest, MovementsAreWriteOnceAndKeepCardsFromDeletion)
{
    test::writeCardType(*s_db, {});
    test::writeCardOperation(*s_db, {});
    test::writeCard(*s_db, {});
    test::writeCard(*s_db, {.number = QStringLiteral("BLOQ"), .blocked = true});
    test::writeCard(*s_db, {.number = QStringLiteral("BAJA"), .status = 1});
    test::writeCard(*s_db, {.number = QStringLiteral("VACIA")});

    TdcTarjetas *card = cards();
    ASSERT_TRUE(card->SelectByPK(QVariantList {QStringLiteral("ORO"), QStringLiteral("0A0B0C")}));
    auto *mov = create<TdcTarjetasMovimientos>();
    // The card, the customer's name and the master link are set before OpenAndAppend, because the
    // new record takes its customer, and the type and number it belongs to, from them.
    mov->Card = card;
    mov->NombreClienteTarjeta = QStringLiteral("Cliente 1");
    mov->SetMasterDataSet(card->DataSet());
    mov->SetMasterFields(QStringLiteral("TipoTarjeta;Numero"));
    mov->OpenAndAppend();
    EXPECT_EQ(mov->Origen->AsInteger(), int(kOrigenManual));
    EXPECT_EQ(mov->CodigoCliente->AsInteger(), 1);
    EXPECT_EQ(mov->NombreCliente->AsString(), QStringLiteral("Cliente 1"));
    // Setting the operation fills in description, unit and quantity at once, before any Post, so a
    // user can still change them.
    mov->CodOperacion->setAsString(QStringLiteral("COMPRA"));
    EXPECT_EQ(mov->DescOperacion->AsString(), QStringLiteral("Compra en tienda"));
    EXPECT_EQ(mov->Unidad->AsInteger(), int(kUnidadPuntos));
    EXPECT_EQ(mov->Cantidad->AsCurrency(), C("10"));
    mov->Documento->setAsString(QStringLiteral("F-1"));
    EXPECT_EQ(postRefusal(*mov), QString());
    EXPECT_EQ(test::cardMovementCount(*s_db, QStringLiteral("ORO"), QStringLiteral("0A0B0C")), 1);

    // A saved movement is neither changed nor deleted.
    for (const auto &change :
        {std::function<void()> {[mov] { mov->Edit(); }}, std::function<void()> {[mov] { mov->Delete(); }}}) {
        try {
            // Edit and Delete themselves raise the stop, so the record never gets into editing.
            change();
            ADD_FAILURE() << "a saved movement changed";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), MovementWriteOnceText());
        }
    }
    // An operation of another type is refused.
    test::writeCardType(*s_db, {.code = QStringLiteral("PLATA")});
    test::writeCardOperation(*s_db, {.type = QStringLiteral("PLATA"), .code = QStringLiteral("REGALO")});
    mov->Append();
    mov->CodOperacion->setAsString(QStringLiteral("REGALO"));
    // Unit, quantity and document are all given, so the only thing left to refuse is the
    // operation: REGALO exists for PLATA, while the card is of type ORO.
    mov->Unidad->setAsInteger(kUnidadPuntos);
    mov->Cantidad->setAsCurrency(C("1"));
    mov->Documento->setAsString(QStringLiteral("F-2"));
    EXPECT_THROW(mov->Post(), EfwDCRecordNotFound);
    mov->Cancel();

    // Blocked and Baja cards take no movement.
    for (const auto &[number, text] :
        {std::pair {"BLOQ", CardBlockedText()}, std::pair {"BAJA", CardNotActiveText()}}) {
        // Moving `card` is enough to change the card that `mov` works for, since it holds this
        // component as both its Card and its master.
        ASSERT_TRUE(card->SelectByPK(QVariantList {QStringLiteral("ORO"), QLatin1String(number)}));
        try {
            mov->Append();
            ADD_FAILURE() << number;
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), text) << number;
        }
        // A refused Append may leave the record open. It is cancelled so that the next card starts
        // from a closed one.
        if (mov->IsEditing())
            mov->Cancel();
    }

    // Deleting: the right first, then no movement.
    ASSERT_TRUE(card->SelectByPK(QVariantList {QStringLiteral("ORO"), QStringLiteral("0A0B0C")}));
    const auto deleteRefusal = [card]() -> QString {
        try {
            card->Delete();
        } catch (const EStop &e) {
            return e.message();
        }
        return QString();
    };
    // The right is on here, so the refusal comes from the movement posted above.
    EXPECT_EQ(deleteRefusal(), CardHasMovementsText());
    ASSERT_TRUE(card->SelectByPK(QVariantList {QStringLiteral("ORO"), QStringLiteral("VACIA")}));
    setRight(false);
    // VACIA has no movements, so only the missing right can refuse it. With the right back, the
    // same call deletes the card.
    EXPECT_EQ(deleteRefusal(), CardNoRightText());
    setRight(true);
    EXPECT_EQ(deleteRefusal(), QString());
    // Four cards were written and only VACIA was deleted, which leaves three.
    EXPECT_EQ(test::cardRows(*s_db, QStringLiteral("ORO")).size(), 3);
}

TEST_F(LoyaltyCardsTest, NavigationStaysInsideTheType)
{
    test::writeCardType(*s_db, {});
    test::writeCardType(*s_db, {.code = QStringLiteral("PLATA")});
    for (const char *n : {"A", "B", "C"})
        test::writeCard(*s_db, {.number = QLatin1String(n)});
    // AA would sort between A and B, and Z after C. Moving by number alone would land on one of
    // these cards of the other type.
    test::writeCard(*s_db, {.type = QStringLiteral("PLATA"), .number = QStringLiteral("AA")});
    test::writeCard(*s_db, {.type = QStringLiteral("PLATA"), .number = QStringLiteral("Z")});
    TdcTarjetas *t = cards();
    ASSERT_TRUE(t->SelectByPK(QVariantList {QStringLiteral("ORO"), QStringLiteral("B")}));
    struct Step {
        int direction;
        const char *number;
    };
    // The steps follow on from each other, starting at B: 2 moves to the next card and stays on C
    // when there is none, 0 goes to the first, 1 moves back and stays on A, 3 goes to the last.
    for (const Step &s : {Step {2, "C"}, Step {2, "C"}, Step {0, "A"}, Step {1, "A"}, Step {3, "C"}}) {
        t->Navigate(s.direction);
        EXPECT_EQ(t->Numero->AsString(), QLatin1String(s.number)) << s.direction;
        EXPECT_EQ(t->TipoTarjeta->AsString(), QStringLiteral("ORO"));
    }
}

// The PINs are followed along three ways out: the stored columns, the text shown on screen and the
// audit's comments. None of them may carry the plain value, while Text still gives it to the
// program.
TEST_F(LoyaltyCardsTest, PinsAreSealedAndOutOfTheAudit)
{
    const QByteArray key = NewSecretKey();
    // The key source is shared by the program, so the previous one is kept and put back at the
    // end. The same key must serve both the writing and the reading below.
    const TfwSecretColumnKeys before = SetSecretColumnKeys([key] { return QList<QByteArray> {key}; });
    TAuditComponent audit;
    audit.SetConnection(&m_conn->ADOConnection());
    AuditComponent = &audit;
    AuditDataChanges = true;

    auto *tipos = create<TdcTarjetasTipos>();
    EXPECT_TRUE(IsSecretColumn(tipos->PIN));
    EXPECT_TRUE(IsSecretColumn(tipos->PIN_Nueva));
    tipos->OpenAndAppend();
    tipos->Codigo->setAsString(QStringLiteral("ORO"));
    tipos->Descripcion->setAsString(QStringLiteral("Oro"));
    tipos->PIN->setText(QStringLiteral("A1B2C3"));
    tipos->PIN_Nueva->setText(QStringLiteral("FFEE"));
    EXPECT_EQ(postRefusal(*tipos), QString());
    // Both columns come back as one text with a bar between them, and each must carry the prefix
    // of a sealed value.
    const QStringList pins = test::cardTypePins(*s_db, QStringLiteral("ORO")).split(u'|');
    ASSERT_EQ(pins.size(), 2);
    for (const QString &stored : pins)
        EXPECT_TRUE(stored.startsWith(QStringLiteral("enc1:"))) << stored.toStdString();

    auto *again = create<TdcTarjetasTipos>();
    ASSERT_TRUE(again->SelectByPK(QStringLiteral("ORO")));
    // A second component reads the row back from the database, so this shows the value opened
    // again with the key, not the text typed before. DisplayText gives the mask instead.
    EXPECT_EQ(again->PIN->Text(), QStringLiteral("A1B2C3"));
    EXPECT_EQ(again->PIN->DisplayText(), QString::fromLatin1(SecretColumnMask));
    again->Edit();
    again->PIN->setText(QStringLiteral("0909"));
    // The description changes along with the PIN, so the audit has an ordinary change to record
    // beside the one it must keep quiet about.
    again->Descripcion->setAsString(QStringLiteral("Oro nueva"));
    EXPECT_EQ(postRefusal(*again), QString());

    const QStringList comments = test::loyaltyAuditComments(*s_db);
    // One comment for the new type and one for its change. Not even the word PIN may appear in
    // them, so the column's name stays out as well as its value.
    EXPECT_EQ(comments.size(), 2);
    for (const QString &comment : comments)
        for (const char *secret : {"A1B2C3", "FFEE", "0909", "enc1:", "PIN"})
            EXPECT_FALSE(comment.contains(QLatin1String(secret))) << comment.toStdString();

    // `audit` is a local object whose address the global AuditComponent holds, so the pointer is
    // cleared before the test returns.
    AuditDataChanges = false;
    AuditComponent = nullptr;
    SetSecretColumnKeys(before);
}

} // namespace
} // namespace talvo::pos
