// The cash-desk master grids: the sample rows offered for an empty table,
// the drawer that follows its printer, and the account rule of the payment
// methods (refusals, and the warning for an account the ledger lacks).
#include <gtest/gtest.h>

#include "framework/forms/core/fwMessages.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/dmCajas.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCX002.h"

namespace talvo {
namespace {

// Fixture of the master grid tests. It leaves the desk tables empty, because an empty table is
// what makes a grid offer its sample rows; a test answers that question before it opens the
// window.
class CashDeskMastersTest : public test::AreaWindowTest<CashDeskMastersTest, treasury::RegisterTreasuryWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_cash_desk_masters")); }
    void SetUp() override
    {
        test::AreaWindowTest<CashDeskMastersTest, treasury::RegisterTreasuryWindows>::SetUp();
        test::clearCashDesks(*s_db);
    }
};

TEST_F(CashDeskMastersTest, AnEmptyTableIsOfferedItsSampleRows)
{
    // Each window is paired with its table and the rows expected after loading, written as code
    // and account. An empty account after the bar is right for CREDITO and EFECTIVO, whose kinds
    // may not have one.
    const struct {
        const char *window;
        const char *table;
        QStringList rows;
    } cases[] = {
        {"TkvCX002", "Cajas", {"CENTRAL|57000001"}},
        {"TkvCX004", "CajasFormasPago", {"CHEQUE|57201003", "CREDITO|", "EFECTIVO|", "TARJETA|57201001"}},
        {"TkvCX005", "CajasOperaciones",
            {"AJUSTE|", "CORREOS|62908000", "GASOLINA|62910050", "MENSAJERIA|62910020", "TRASPASO A|57000001",
                "VARIOS|62910000"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        const QString table = QString::fromLatin1(c.table);
        boxes.messages.clear();
        // No comes first: it must leave the table empty, and that is also why the second opening
        // asks again.
        boxes.answer(TfwScriptedMessages::result(mrNo));
        auto *w = open<TkvCXMasterGrid>(QString::fromLatin1(c.window));
        // Fatal, because the next check reads the first message and there has to be one.
        ASSERT_EQ(boxes.messages.size(), 1);
        // Compares the end of the text, as the beginning differs from one table to another.
        EXPECT_TRUE(
            boxes.messages.first().text.endsWith(QStringLiteral("esta vacia. ¿Desea cargarla con datos de ejemplo?")));
        EXPECT_TRUE(test::cashDeskMasterRows(*s_db, table).isEmpty());
        w->CloseModule();
        test::settle();

        boxes.messages.clear();
        boxes.answer(TfwScriptedMessages::result(mrYes));
        w = open<TkvCXMasterGrid>(QString::fromLatin1(c.window));
        EXPECT_EQ(test::cashDeskMasterRows(*s_db, table), c.rows);
        EXPECT_EQ(w->Component()->DataSet()->RecordCount(), c.rows.size());
        // Only the question: the sample accounts are not checked while loading.
        EXPECT_EQ(boxes.messages.size(), 1);
        w->CloseModule();
        test::settle();
    }
}

TEST_F(CashDeskMastersTest, TheDrawerFollowsItsPrinter)
{
    // Yes loads the sample desk, which gives the test a row to edit.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    auto *w = open<TkvCXMasterGrid>(QStringLiteral("TkvCX002"));
    auto *dc = qobject_cast<TdcCajas *>(w->Component());
    ASSERT_NE(dc, nullptr);
    dc->Edit();
    dc->DispositivoCajon->setAsString(QStringLiteral("TICKETS"));
    EXPECT_EQ(dc->CajonActivo->AsInteger(), 1);
    // Blanks count as no printer, so the drawer goes from 1 back to 0 just as it would for an
    // empty name.
    dc->DispositivoCajon->setAsString(QStringLiteral("  "));
    EXPECT_EQ(dc->CajonActivo->AsInteger(), 0);
    dc->Cancel();
}

TEST_F(CashDeskMastersTest, PaymentMethodAccountsFollowTheirKind)
{
    // Kinds 0 and 3, cash and credit, must have no account; kind 1 needs one. An account the
    // ledger lacks is no refusal: the cheque method is saved and a warning is shown.
    const struct {
        const char *name;
        int tipo;
        const char *cuenta;
        const char *refusal; // empty: saved
        bool warns;
    } cases[] = {
        {"cash with an account", 0, "57000001",
            "Las formas de pago tipo \"Efectivo\" o \"Credito\" no pueden tener ninguna cuenta asignada. Borre la "
            "cuenta",
            false},
        {"credit with an account", 3, "57000001",
            "Las formas de pago tipo \"Efectivo\" o \"Credito\" no pueden tener ninguna cuenta asignada. Borre la "
            "cuenta",
            false},
        {"card without an account", 1, "", "Debe asignar una Cuenta Contable", false},
        {"cheque on an account the ledger lacks", 2, "57299999", "", true},
        {"cash without an account", 0, "", "", false},
    };
    // Without the sample rows the table starts empty, so its row count can be compared directly
    // with the number saved.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    auto *w = open<TkvCXMasterGrid>(QStringLiteral("TkvCX004"));
    auto *dc = qobject_cast<TdcCajasFormasPago *>(w->Component());
    ASSERT_NE(dc, nullptr);
    int saved = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.messages.clear();
        dc->Append();
        // Keeps the codes apart: the refused cases try M0, M30 and M10, the cheque is saved as M20
        // and the last case, with one row saved, as M1.
        dc->Codigo->setAsString(QStringLiteral("M%1").arg(saved + 10 * c.tipo));
        dc->Tipo->setAsInteger(c.tipo);
        dc->Cuenta->setAsString(QString::fromLatin1(c.cuenta));
        try {
            dc->Post();
            EXPECT_STREQ(c.refusal, "");
            ++saved;
        } catch (const std::exception &e) {
            // An empty text is found in any message, so this check alone would pass a refusal
            // nobody expected. The next one demands that a refusal was expected.
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QString::fromUtf8(c.refusal)), -1) << e.what();
            EXPECT_STRNE(c.refusal, "");
            // A refused Post leaves the new row pending; it is dropped so the next case starts
            // with its own.
            dc->Cancel();
        }
        EXPECT_EQ(boxes.messages.size(), c.warns ? 1 : 0);
        if (c.warns && !boxes.messages.isEmpty()) {
            EXPECT_EQ(boxes.messages.first().text,
                QStringLiteral("La clave \"57299999\" no existe en la tabla \"%1\".").arg(QStringLiteral("Cuentas")));
        }
        // Checked after each case: a refusal adds no row, a warning does not prevent one.
        EXPECT_EQ(test::cashDeskMasterRows(*s_db, QStringLiteral("CajasFormasPago")).size(), saved);
    }
}

} // namespace
} // namespace talvo
