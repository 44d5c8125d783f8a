// "Efectos" of a ledger account offscreen: the three filter modes with
// their captions and order, a master of its own or the opener's account
// component, and the bill card it opens (by side, with the bill's key),
// back on the same bill afterwards.
#include <QAction>
#include <QPointer>

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/dmEfectos.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvLDG511R.h"

namespace talvo {
namespace {

using treasury::TkvLDG511R;

class AccountBillsWindowTest : public test::AreaWindowTest<AccountBillsWindowTest, treasury::RegisterTreasuryWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_account_bills")); }
    void SetUp() override
    {
        test::AreaWindowTest<AccountBillsWindowTest, treasury::RegisterTreasuryWindows>::SetUp();
        s_db->clearTables({QStringLiteral("Efectos")});
        test::writeSmallChart(*s_db);
        // Account 43000001: pending receivable 1 (due in May), cancelled 2
        // (March), pending payable 3 (April); 4 belongs to 43000002.
        const struct {
            int number;
            int side;
            const char *account;
            int cancelled;
            QDate due;
        } bills[] = {
            {1, 0, "43000001", 0, {2026, 5, 1}},
            {2, 0, "43000001", 1, {2026, 3, 1}},
            {3, 1, "43000001", 0, {2026, 4, 1}},
            {4, 0, "43000002", 0, {2026, 4, 1}},
        };
        for (const auto &b : bills) {
            test::FxBill bill;
            bill.number = b.number;
            bill.side = b.side;
            bill.document = QStringLiteral("F-%1").arg(b.number);
            bill.account = QString::fromLatin1(b.account);
            bill.cancelled = b.cancelled;
            bill.cancelledOn = b.cancelled ? QDate(2026, 3, 1) : QDate();
            bill.dueDate = b.due;
            test::writeBill(*s_db, bill);
        }
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool modal) {
            QStringList parts;
            // A text key is iterable too: only a list is split.
            const QVariantList list = key.typeId() == QMetaType::QVariantList ? key.toList() : QVariantList();
            for (const QVariant &v : list)
                parts << v.toString();
            opened << className + u' ' + (parts.isEmpty() ? key.toString() : parts.join(u'/'))
                    + (modal ? QStringLiteral(" modal") : QString());
            if (whileOpen)
                whileOpen();
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        test::AreaWindowTest<AccountBillsWindowTest, treasury::RegisterTreasuryWindows>::TearDown();
    }

    static QStringList billsOf(TkvLDG511R *w)
    {
        QStringList out;
        dataset::DataSet *rows = w->Bills()->DataSet();
        for (rows->First(); !rows->Eof(); rows->Next())
            out << w->Bills()->Numero->AsString();
        return out;
    }
    static void standOn(TkvLDG511R *w, int bill)
    {
        dataset::DataSet *rows = w->Bills()->DataSet();
        for (rows->First(); !rows->Eof(); rows->Next())
            if (w->Bills()->Numero->AsInteger() == bill)
                return;
        ADD_FAILURE() << "no bill " << bill;
    }

    QStringList opened;
    std::function<void()> whileOpen;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(AccountBillsWindowTest, FilterModesListTheAccountsBillsByDueDate)
{
    QPointer<TkvLDG511R> w = open<TkvLDG511R>(QStringLiteral("TkvLDG511R"), QStringLiteral("43000001"));
    const struct {
        int mode;
        const char *caption;
        QStringList bills;
    } cases[] = {
        {0, "Efectos Pendientes de", {"3", "1"}},
        {1, "Efectos Cancelados de", {"2"}},
        {2, "Todos los Efectos de", {"2", "3", "1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        w->SetFilterMode(c.mode);
        EXPECT_EQ(w->FilterMode(), c.mode);
        EXPECT_EQ(w->ModuleCaption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(billsOf(w), c.bills);
    }
    // An account without bills: an empty grid.
    w->Accounts()->SelectByPK(QStringLiteral("40000001"));
    EXPECT_EQ(billsOf(w), QStringList());
    w->Free();
}

// With the opener's account component as master the bills follow its row,
// and the window leaves the component open when it goes.
TEST_F(AccountBillsWindowTest, TheOpenersAccountsAreFollowedAndLeftOpen)
{
    QObject owner;
    auto *accounts
        = TfwDataComponent::Create<TdcLDGCuentas>(&owner, QStringLiteral("LDGCuentas"), m_conn.get(), SessionContext());
    accounts->SelectByPK(QStringLiteral("43000002"));
    QPointer<TkvLDG511R> w = open<TkvLDG511R>(QStringLiteral("TkvLDG511R"), QStringLiteral("43000002"), accounts);
    EXPECT_EQ(w->Accounts(), accounts);
    EXPECT_EQ(billsOf(w), QStringList {"4"});
    accounts->SelectByPK(QStringLiteral("43000001"));
    test::settle();
    EXPECT_EQ(billsOf(w), (QStringList {"3", "1"}));
    w->CloseModule();
    test::settle();
    EXPECT_TRUE(accounts->Active());
    EXPECT_EQ(accounts->Cuenta->AsString(), QStringLiteral("43000001"));
}

// A payable opens the payable card, a receivable the receivable card, each
// modally with the bill's key; afterwards the list is read again and stands
// on the same bill.
TEST_F(AccountBillsWindowTest, TheBillOpensOnItsSidesCardAndTheListStaysOnIt)
{
    QPointer<TkvLDG511R> w = open<TkvLDG511R>(QStringLiteral("TkvLDG511R"), QStringLiteral("43000001"));
    w->SetFilterMode(2);
    const struct {
        int bill;
        const char *card;
    } cases[] = {{3, "TkvCA401 3 modal"}, {1, "TkvCA601 1 modal"}, {2, "TkvCA601 2 modal"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bill);
        opened.clear();
        standOn(w, c.bill);
        // The card changes the bill's amount meanwhile.
        whileOpen = [bill = c.bill] {
            test::FxBill changed;
            changed.number = bill;
            changed.side = bill == 3 ? 1 : 0;
            changed.document = QStringLiteral("F-%1").arg(bill);
            changed.cancelled = bill == 2 ? 1 : 0;
            changed.cancelledOn = bill == 2 ? QDate(2026, 3, 1) : QDate();
            changed.dueDate = bill == 1 ? QDate(2026, 5, 1) : bill == 2 ? QDate(2026, 3, 1) : QDate(2026, 4, 1);
            changed.amount = QStringLiteral("77");
            test::writeBill(*s_db, changed);
        };
        w->SelectRow();
        EXPECT_EQ(opened, QStringList {QString::fromLatin1(c.card)});
        EXPECT_EQ(w->Bills()->Numero->AsInteger(), c.bill);
        EXPECT_EQ(w->Bills()->ImportePdte->AsCurrency(), Currency::parse(QStringLiteral("77")));
    }
    whileOpen = nullptr;
    // A new row is never offered.
    const int before = w->Bills()->DataSet()->RecordCount();
    w->NewRow();
    EXPECT_EQ(w->Bills()->DataSet()->RecordCount(), before);
    w->Free();
}

} // namespace
} // namespace talvo
