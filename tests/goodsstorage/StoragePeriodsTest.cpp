// The storage periods of a lot corrected by hand: a new period takes the
// lot, the central warehouse, its tariff's price and, on the lot's first
// period only, its grace; a period whose delivery note is invoiced is
// refused, one on a note not invoiced yet asks first.
#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "goodsstorage/MFSStoragePeriods.h"
#include "goodsstorage/dmMFS.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkshopBuilders.h"

namespace talvo::goodsstorage {
namespace {

// Drives the storage-period component against a real database, checking both the fields it fills
// in and the changes it lets through. The suite opens one database. Before each test the fixture
// empties the tables it uses and writes two products and two tariffs. One test adds periods by
// hand, the other opens a stored period and tries to edit and then delete it. The lot below serves
// both, to create periods in one and to find them in the other.
const TMFSLot kLot {7, QStringLiteral("AB"), QStringLiteral("L1"), QStringLiteral("CAJA"), Currency::fromInt(10),
    Currency::fromInt(100)};

class StoragePeriodsTest : public test::DataConnectionTest<StoragePeriodsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("goods_storage_periods"));
        // The warehouse of a new period comes from this parameter: the CEN expected in the first
        // test is written nowhere else.
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("AlmacenCentral=CEN")}});
    }
    void SetUp() override
    {
        // The base set-up has to run first, because the settings are reloaded through m_conn.
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        CurrentUserId = 7;
        test::clearGoodsStorage(*s_db);
        // The delivery notes go too, so that A9 in the second test is a note that does not exist.
        s_db->clearTables({QStringLiteral("AlbaranesVentasCab")});
        test::writeStorageProduct(*s_db, {.attribute = QStringLiteral("GRANEL")});
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("CD"), .attribute = QStringLiteral("SACO")});
        // Price and grace hang on the product's attribute: AB is GRANEL and gets 0.01 with 10
        // days, CD is SACO and gets 0.02 with 5.
        test::writeStorageTariff(*s_db, {.price = QStringLiteral("0.01"), .grace = 10});
        test::writeStorageTariff(
            *s_db, {.attribute = QStringLiteral("SACO"), .price = QStringLiteral("0.02"), .grace = 5});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    // What a change of the current period meets: "" when it goes on,
    // "stop: <text>" or "abort".
    static QString change(TMFSStoragePeriods &periods, bool erase)
    {
        // Catches just the two exceptions a refused or declined change is expected to raise;
        // another type escapes and fails the test.
        try {
            if (erase)
                periods.Periods()->Delete();
            else
                periods.Periods()->Edit();
        } catch (const EStop &e) {
            return QStringLiteral("stop: ") + e.message();
        } catch (const EAbort &) {
            return QStringLiteral("abort");
        }
        // An edit that went on is left open, so it is cancelled here to leave the row as it was
        // for the delete that follows.
        if (!erase)
            periods.Periods()->Cancel();
        return QString();
    }
};

TEST_F(StoragePeriodsTest, NewPeriodsTakeTheLotTariffAndFirstGrace)
{
    TMFSStoragePeriods periods(m_owner.get(), SessionContext(), m_conn.get());
    // A reference to the component's own dataset, so after the next AddPeriod the same p shows the
    // new period.
    TdcMFSHistoricoPermanencia &p = *periods.Periods();
    periods.AddPeriod(kLot, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDate(2026, 3, 21));
    EXPECT_EQ(p.Almacen->AsString(), QStringLiteral("CEN"));
    EXPECT_EQ(p.Envase->AsString(), QStringLiteral("CAJA"));
    EXPECT_DOUBLE_EQ(p.Precio->AsFloat(), 0.01);
    EXPECT_EQ(p.DiasCarencia->AsInteger(), 10);
    EXPECT_DOUBLE_EQ(p.Dias->AsFloat(), 10); // 20 days less 10 of grace
    // The amount is days by price by the lot's last figure: 10 x 0.01 x 100 = 10. With CD below it
    // is 15 x 0.02 x 100 = 30.
    EXPECT_EQ(p.Importe->AsCurrency(), Currency::fromInt(10));
    // Another product re-reads price and grace.
    p.Producto->setAsString(QStringLiteral("CD"));
    EXPECT_DOUBLE_EQ(p.Precio->AsFloat(), 0.02);
    EXPECT_EQ(p.DiasCarencia->AsInteger(), 5);
    // The same 20 days, now less the 5 of grace of CD.
    EXPECT_DOUBLE_EQ(p.Dias->AsFloat(), 15);
    EXPECT_EQ(p.Importe->AsCurrency(), Currency::fromInt(30));
    // Back to AB before posting, so the stored row carries the first tariff: 10 days, 0.01 and 10.
    p.Producto->setAsString(QStringLiteral("AB"));
    // The post matters for what follows: with this period stored, the next one is the lot's
    // second.
    p.Post();

    // The lot's second period has no grace; a product without tariff no price.
    periods.AddPeriod(kLot, QDateTime(QDate(2026, 3, 21), QTime(0, 0)), QDate(2026, 3, 25));
    // The tariff still gives AB 10 days of grace, yet they are not granted again: 21 to 25 March
    // counts its 4 days in full.
    EXPECT_EQ(p.DiasCarencia->AsInteger(), 0);
    EXPECT_DOUBLE_EQ(p.Dias->AsFloat(), 4);
    p.Producto->setAsString(QStringLiteral("ZZ"));
    EXPECT_DOUBLE_EQ(p.Precio->AsFloat(), 0);
    EXPECT_EQ(p.Importe->AsCurrency(), Currency());
    // The period with the unknown product is dropped, which is why a single row is expected in the
    // table.
    p.Cancel();
    EXPECT_EQ(test::storagePeriodRows(*s_db),
        QStringList {QStringLiteral("7|CEN|AB|L1|CAJA|2026-03-01|2026-03-21|10|10|0.01|10|")});
}

TEST_F(StoragePeriodsTest, BilledPeriodsAreRefusedAndNotesNotInvoicedAsk)
{
    // Apart from their numbers the two notes differ in the 2 against the 1, which makes A1 the
    // invoiced one.
    test::writeWorkshopDeliveryNote(*s_db, QStringLiteral("A1"), QStringLiteral("Cliente"), 2, 1);
    test::writeWorkshopDeliveryNote(*s_db, QStringLiteral("A2"), QStringLiteral("Cliente"), 1, 1);
    struct Case {
        const char *name;
        const char *note; // Albaran of the period
        int answer;
        const char *edit; // what an edit meets
        const char *erase; // what a delete meets
    };
    const QString refused = QStringLiteral("stop: ") + QString::fromUtf8(kMFSBilledPeriodText);
    // The answers are chosen to expose a wrong path. A1 would be told Yes, so its stop shows that
    // an answer cannot lift the refusal; the period without a note would be told No, so going on
    // shows that nothing was asked.
    const Case cases[] = {
        {"invoiced note", "A1", 1, "stop", "stop"},
        {"note not invoiced, No", "A2", 0, "abort", "abort"},
        {"missing note, No", "A9", 0, "abort", "abort"},
        {"note not invoiced, Yes", "A2", 1, "", ""},
        {"no note", "", 0, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a single period of its own, since the row may have survived or
        // been deleted in the case before.
        test::clearGoodsStorage(*s_db);
        test::writeStoragePeriod(*s_db, {.deliveryNote = QString::fromLatin1(c.note)});
        TMFSStoragePeriods periods(m_owner.get(), SessionContext(), m_conn.get());
        QStringList asked;
        // Stands in for the question box: it notes the text and gives the case's answer, 1 for Yes
        // and 0 for No.
        periods.Ask = [&asked, &c](const TfwRuleNote &note) {
            asked << note.Text;
            EXPECT_EQ(note.DefaultAnswer, 2);
            return c.answer;
        };
        periods.OpenHistory(kLot);
        // Without a current row neither the edit nor the delete would test anything, so the case
        // ends here.
        ASSERT_FALSE(periods.Periods()->IsEmpty());
        // Turns the short "stop" of the table into the full refusal text; "abort" and the empty
        // string pass unchanged.
        const auto expected = [&refused](const char *text) {
            return QString::fromLatin1(text) == QStringLiteral("stop") ? refused : QString::fromLatin1(text);
        };
        // The edit goes first because a delete that is let through removes the row.
        EXPECT_EQ(change(periods, false), expected(c.edit));
        EXPECT_EQ(change(periods, true), expected(c.erase));
        // A question is due when the period has a note and that note is not invoiced; a missing
        // note such as A9 counts as not invoiced.
        const bool asks = QString::fromLatin1(c.edit) != QStringLiteral("stop") && *c.note;
        if (asks) {
            // One question for the edit and one for the delete: a Yes to the first does not carry
            // over to the second.
            ASSERT_EQ(asked.size(), 2);
            // A single arg call fills both places marked %1 with the note's number.
            EXPECT_EQ(asked.first(),
                QStringLiteral("Esta línea ya sido asignado al albarán: %1\r\n\r\n¿Confirma que desea continuar?\r\nEn "
                               "el caso de continuar no olvide modificar si és necesario también el albarán: %1.")
                    .arg(QString::fromLatin1(c.note)));
        } else {
            EXPECT_TRUE(asked.isEmpty());
        }
        // The row is gone just where the delete went on; a refused or declined one leaves it in
        // the table.
        EXPECT_EQ(test::storagePeriodRows(*s_db).size(), QString::fromLatin1(c.erase).isEmpty() ? 0 : 1);
    }
}

} // namespace
} // namespace talvo::goodsstorage
