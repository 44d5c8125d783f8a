// The rules the cash cards ask before a movement or a count is started on a
// desk (what blocks it, and the question the card puts), the card of a
// movement kind, and what a chosen operation or payment method copies.
#include <gtest/gtest.h>

#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/CashDeskCards.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo {
namespace {

// Calls the functions behind the cash cards and checks what they return or write into a row being
// edited. SetUp leaves one desk with default values, which the tests address as C1 of company 1.
// CheckDeskForMovement and CheckDeskForCount turn the answers of shared query objects into a
// TCashDeskBlock, whose kind, number and question are compared. The fill functions copy from an
// operation or a payment method into an appended row, which is cancelled afterwards, so nothing is
// posted.
class CashDeskCardRulesTest : public test::DataConnectionTest<CashDeskCardRulesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_cash_card_rules")); }
    void SetUp() override
    {
        test::DataConnectionTest<CashDeskCardRulesTest>::SetUp();
        test::clearCashDesks(*s_db);
        test::writeCashDesk(*s_db, {});
    }
};

// The two checks differ. A movement needs a registered count on the desk and no open one; an open
// movement does not hold it back. A count needs no earlier count, but is blocked by an open
// movement or by another open count.
TEST_F(CashDeskCardRulesTest, WhatBlocksADesk)
{
    using K = TCashDeskBlock::Kind;
    const struct {
        const char *name;
        // A count or movement given without a state is a registered one, as the "counted" case
        // shows; .state = 0 makes it open.
        std::vector<test::FxCashCount> counts;
        std::vector<test::FxCashMovement> movements;
        K movement; // for a new movement
        K count; // for count "A9"
        QString numero; // of what blocks the count
    } cases[] = {
        {"never counted", {}, {}, K::NoFirstCount, K::None, {}},
        {"counted", {{.numero = "A1"}}, {}, K::None, K::None, {}},
        {"a count open", {{.numero = "A1"}, {.numero = "A2", .state = 0}}, {}, K::OpenCount, K::OpenCount, "A2"},
        {"only this count open", {{.numero = "A1"}, {.numero = "A9", .state = 0}}, {}, K::OpenCount, K::None, {}},
        {"a movement open", {{.numero = "A1"}}, {{.numero = "M1", .kind = 0, .state = 0}}, K::None, K::OpenMovement,
            "M1"},
        {"registered movements only", {{.numero = "A1"}}, {{.numero = "M1"}}, K::None, K::None, {}},
    };
    // The query objects are created once and reused, so each Execute has to read the tables anew
    // and keep nothing from the case before.
    TkvHayArqueosSinRegistrar abiertos(nullptr, m_conn.get());
    TkvHayArqueosRegistrados registrados(nullptr, m_conn.get());
    TkvHayMovimientosSinRegistrar movimientos(nullptr, m_conn.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The desk row stays; only its counts and movements change between cases.
        s_db->clearTables({QStringLiteral("CajasMovimientosCierre"), QStringLiteral("CajasMovimientos")});
        for (const auto &count : c.counts)
            test::writeCashCount(*s_db, count);
        for (const auto &movement : c.movements)
            test::writeCashMovement(*s_db, movement);
        const TCashDeskBlock forMovement = CheckDeskForMovement(abiertos, registrados, 1, QStringLiteral("C1"));
        EXPECT_EQ(forMovement.kind, c.movement);
        // "A9" is the count being started. It is left out of the search, so when A9 is itself the
        // open count it does not block itself.
        const TCashDeskBlock forCount
            = CheckDeskForCount(movimientos, abiertos, 1, QStringLiteral("C1"), QStringLiteral("A9"));
        EXPECT_EQ(forCount.kind, c.count);
        EXPECT_EQ(forCount.numero, c.numero);
        if (c.count == K::OpenMovement) {
            // The kind travels with the block so that the right card can be opened: for 0,
            // CashMovementCardClass gives TkvCX011.
            EXPECT_EQ(forCount.tipoMovimiento, 0);
            EXPECT_EQ(forCount.question,
                QStringLiteral("No es posible continuar con el arqueo de la caja \"C1\" porque tiene el movimiento: "
                               "M1 pendiente de registrar. ¿Desea ver el movimiento?"));
        }
        if (c.count == K::OpenCount) {
            EXPECT_EQ(forCount.question,
                QStringLiteral("No es posible continuar con este arqueo de la caja \"C1\" porque tiene el Arqueo: A2 "
                               "pendiente de registrar. ¿Desea ver el Arqueo?"));
        }
        // A block and its question go together: a kind that blocks has a text to put to the user,
        // and None has none.
        EXPECT_EQ(forMovement.Blocks(), !forMovement.question.isEmpty());
    }
    // An empty desk is not checked.
    EXPECT_FALSE(CheckDeskForMovement(abiertos, registrados, 1, QString()).Blocks());
}

// Kinds 3 and 4, which registering a count writes by itself, have no card and give an empty name,
// and so does a negative kind.
TEST_F(CashDeskCardRulesTest, TheCardOfAMovementKind)
{
    const std::pair<int, const char *> cases[]
        = {{0, "TkvCX011"}, {1, "TkvCX012"}, {2, "TkvCX013"}, {3, ""}, {4, ""}, {-1, ""}};
    for (const auto &[kind, card] : cases)
        EXPECT_EQ(CashMovementCardClass(kind), QLatin1String(card)) << kind;
}

TEST_F(CashDeskCardRulesTest, AChosenOperationOrMethodFillsTheRow)
{
    test::writeCashOperation(
        *s_db, QStringLiteral("CORREOS"), QStringLiteral("GASTOS POR CORREOS"), 1, QStringLiteral("62908000"));
    test::writeCashMethod(*s_db, QStringLiteral("EFECTIVO"), kFormaPagoEfectivo);
    test::writeCashMethod(*s_db, QStringLiteral("TARJETA"), kFormaPagoTarjeta, QStringLiteral("57201001"));
    // These datasets are given to the fill functions, which look up the chosen code in them.
    auto *operaciones = create<TdcCajasOperaciones>();
    auto *movimiento = create<TdcCajasMovimientos>();
    movimiento->SetTipoMovimiento(kMovimientoProceso);
    // The row is appended but not posted, and Cancel() below drops it.
    movimiento->OpenAndAppend();
    movimiento->CodOperacion->setAsString(QStringLiteral("CORREOS"));
    FillMovementFromOperation(*movimiento, *operaciones);
    EXPECT_EQ(movimiento->CuentaContrapartida->AsString(), QStringLiteral("62908000"));
    EXPECT_EQ(movimiento->DescripcionOperacion->AsString(), QStringLiteral("GASTOS POR CORREOS"));
    // The operation was written with type 1, which the movement receives as kOperacionReintegro.
    EXPECT_EQ(movimiento->TipoOperacion->AsInteger(), kOperacionReintegro);
    // Without a code the fill empties the copied fields, so the account of the earlier choice does
    // not stay behind.
    movimiento->CodOperacion->Clear();
    FillMovementFromOperation(*movimiento, *operaciones);
    EXPECT_TRUE(movimiento->CuentaContrapartida->IsNull());
    EXPECT_TRUE(movimiento->DescripcionOperacion->IsNull());
    movimiento->Cancel();

    // Cash goes to the desk's account, the others to their own.
    auto *formasPago = create<TdcCajasFormasPago>();
    auto *linea = create<TdcCajasMovimientosFormasPago>();
    const std::pair<const char *, const char *> methods[] = {{"EFECTIVO", "57000001"}, {"TARJETA", "57201001"}};
    for (const auto &[method, account] : methods) {
        linea->OpenAndAppend();
        linea->FormaPago->setAsString(QLatin1String(method));
        // The last argument is the desk's account. EFECTIVO was written without an account and is
        // of the cash type, so it takes 57000001; TARJETA keeps its own 57201001.
        FillLineFromMethod(*linea, *formasPago, QStringLiteral("57000001"));
        EXPECT_EQ(linea->Cuenta->AsString(), QLatin1String(account)) << method;
        linea->Cancel();
    }
    EXPECT_EQ(FirstCashMethod(*formasPago), QStringLiteral("EFECTIVO"));
    // An empty text means the method is accepted for a count. A code that is not in the table is
    // refused, with the code put in front of the message.
    EXPECT_TRUE(CashCountMethodRefusal(*formasPago, QStringLiteral("EFECTIVO")).isEmpty());
    EXPECT_EQ(CashCountMethodRefusal(*formasPago, QStringLiteral("NADA")),
        QStringLiteral("NADA No es posible efectuar el Arqueo con esta Forma de Pago. Seleccione otra forma de pago "
                       "de tipo Efectivo"));
}

} // namespace
} // namespace talvo
