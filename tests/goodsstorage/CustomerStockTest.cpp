// A customer's stock and storage time: the lots in stock with their
// situation and days, the customers holding stock, and the storage-time
// check of an outgoing line with the period it writes.
#include <QDateTime>

#include "framework/data/fwDB.h"
#include "goodsstorage/kvMFStocksCliente.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::goodsstorage {
namespace {

QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

class CustomerStockTest : public test::DataConnectionTest<CustomerStockTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("goods_storage_customer_stock"));
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("AlmacenCentral=CEN")}});
        for (int code : {7, 8, 9})
            test::writeCustomer(*s_db, {.code = code, .name = QStringLiteral("Cliente %1").arg(code)});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        test::clearGoodsStorage(*s_db);
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("AB"), .attribute = QStringLiteral("GRANEL")});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    // An entry of 10 CAJA of AB lot L1 into A1 on `date`.
    static void enter(const QString &number, const QString &date, const test::FxStorageLine &line = {})
    {
        const test::FxStorageDocument entry {.number = number, .date = date};
        test::writeStorageDocument(*s_db, entry);
        test::writeStorageLine(*s_db, entry, line);
    }
};

// The check of an exit of AB lot L1 (10 CAJA, 100 kg): asked or not, the
// days in its question and the period a Yes writes.
TEST_F(CustomerStockTest, StorageTimeAsksBeyondTheGraceAndWritesTheAnsweredPeriod)
{
    struct Case {
        const char *name;
        const char *price;
        int grace;
        const char *entry; // the lot's latest movement
        const char *calculated; // HastaFecha of an earlier period; empty: none
        const char *exit;
        int askedDays; // the days in the question; 0: nothing asked
        const char *period; // the row written on Yes
    };
    const Case cases[] = {
        {"12 days, grace 10", "0.01", 10, "2026-03-01", "", "2026-03-13T00:00:00", 12,
            "7|CEN|AB|L1|CAJA|2026-03-01|2026-03-13|2|10|0.01|2|S9"},
        {"12 days, grace 11", "0.01", 11, "2026-03-01", "", "2026-03-13T00:00:00", 0, ""},
        {"no price", "0", 0, "2026-03-01", "", "2026-04-13T00:00:00", 0, ""},
        {"from the last period, no grace", "0.01", 10, "2026-03-01", "2026-03-10", "2026-03-12T00:00:00", 2,
            "7|CEN|AB|L1|CAJA|2026-03-10|2026-03-12|2|0|0.01|2|S9"},
        {"one day after the last period", "0.01", 10, "2026-03-01", "2026-03-12", "2026-03-13T00:00:00", 0, ""},
        {"2.5 days round to 2", "0.01", 0, "2026-03-01", "", "2026-03-03T12:00:00", 2,
            "7|CEN|AB|L1|CAJA|2026-03-01|2026-03-03|2.5|0|0.01|2.5|S9"},
        {"1.5 days round to 2", "0.01", 0, "2026-03-01", "", "2026-03-02T12:00:00", 2,
            "7|CEN|AB|L1|CAJA|2026-03-01|2026-03-02|1.5|0|0.01|1.5|S9"},
        {"0.5 days round to 0", "0.01", 0, "2026-03-01", "", "2026-03-01T12:00:00", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::clearGoodsStorage(*s_db);
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("AB"), .attribute = QStringLiteral("GRANEL")});
        test::writeStorageTariff(*s_db, {.price = QString::fromLatin1(c.price), .grace = c.grace});
        enter(QStringLiteral("E1"), QString::fromLatin1(c.entry));
        const QString calculated = QString::fromLatin1(c.calculated);
        if (!calculated.isEmpty())
            test::writeStoragePeriod(*s_db, {.from = QStringLiteral("2026-02-01"), .to = calculated});
        const QStringList before = test::storagePeriodRows(*s_db);

        TMFSPermanenciaProducto check(m_owner.get(), SessionContext(), m_conn.get());
        QStringList asked;
        int answer = 0; // No first
        const auto ask = [&](const TfwRuleNote &note) {
            asked << note.Text;
            EXPECT_EQ(note.DefaultAnswer, 1);
            return answer;
        };
        const auto run = [&] {
            return check.CheckStorageTime(7, QStringLiteral("AB"), QStringLiteral("Aceituna"), QStringLiteral("L1"),
                QStringLiteral("CAJA"), Currency::fromInt(10), Currency::fromInt(100), at(QString::fromLatin1(c.exit)),
                QStringLiteral("S9"), ask);
        };
        EXPECT_FALSE(run().has_value());
        if (c.askedDays == 0) {
            EXPECT_TRUE(asked.isEmpty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first(),
            QStringLiteral("El Producto: Aceituna\r\nPartida: L1\r\nEnvase: CAJA\r\n\r\nHace %1 días  que esta en el "
                           "almacén.\r\n\r\n¿Desea Facturar la Permanencia?")
                .arg(c.askedDays));
        // No wrote nothing, so the next check asks again; Yes gives the
        // period, written only when the caller says so.
        EXPECT_EQ(test::storagePeriodRows(*s_db), before);
        answer = 1;
        const std::optional<TMFSStoragePeriod> period = run();
        ASSERT_TRUE(period.has_value());
        EXPECT_EQ(asked.size(), 2);
        EXPECT_EQ(test::storagePeriodRows(*s_db), before);
        check.WritePeriod(*period);
        QStringList expected = before;
        expected << QString::fromLatin1(c.period);
        EXPECT_EQ(test::storagePeriodRows(*s_db), expected);
    }
}

// The period goes with the caller's transaction: a line whose post is
// rolled back leaves none.
TEST_F(CustomerStockTest, StoragePeriodFollowsTheCallersTransaction)
{
    test::writeStorageTariff(*s_db, {.price = QStringLiteral("0.01"), .grace = 10});
    enter(QStringLiteral("E1"), QStringLiteral("2026-03-01"));
    TMFSPermanenciaProducto check(m_owner.get(), SessionContext(), m_conn.get());
    const TMFSStorageCheck due = check.Check(7, QStringLiteral("AB"), QStringLiteral("Aceituna"), QStringLiteral("L1"),
        QStringLiteral("CAJA"), Currency::fromInt(10), Currency::fromInt(100),
        at(QStringLiteral("2026-03-20T00:00:00")), QStringLiteral("S1"));
    ASSERT_TRUE(due.Due());
    EXPECT_EQ(due.Period->Dias, 19);
    EXPECT_EQ(due.Question.Kind, TfwRuleKind::Question);

    m_conn->BeginTrans();
    check.WritePeriod(*due.Period);
    m_conn->RollbackTrans();
    EXPECT_TRUE(test::storagePeriodRows(*s_db).isEmpty());
    m_conn->BeginTrans();
    check.WritePeriod(*due.Period);
    m_conn->CommitTrans();
    EXPECT_EQ(test::storagePeriodRows(*s_db),
        QStringList {QStringLiteral("7|CEN|AB|L1|CAJA|2026-03-01|2026-03-20|9|10|0.01|9|S1")});
}

// One row per lot and warehouse in stock, with the lot's dates: a lot back
// from processing is "Elaborado", a lot shipped in full is left out, the
// days count up to today, periods pending billing show "Si"; the
// customers with stock are those holding some lot.
TEST_F(CustomerStockTest, CustomerStockFiguresAndCustomersWithStock)
{
    test::writeStorageProduct(*s_db, {.code = QStringLiteral("CD"), .name = QStringLiteral("Berenjena")});
    enter(QStringLiteral("E1"), QStringLiteral("2026-03-01"));
    const test::FxStorageDocument entry2 {.number = QStringLiteral("E2"), .date = QStringLiteral("2026-03-03")};
    test::writeStorageDocument(*s_db, entry2);
    test::writeStorageLine(*s_db, entry2, {.warehouse = QStringLiteral("A2"), .units = QStringLiteral("5")});
    test::writeStorageLine(*s_db, entry2, {.line = 2, .product = QStringLiteral("CD"), .lot = QStringLiteral("L2")});
    test::writeStorageLine(*s_db, entry2, {.line = 3, .lot = QStringLiteral("L3"), .units = QStringLiteral("4")});
    // L3 goes wholly into processing and comes back as lot R1.
    const test::FxStorageOrder order {.date = QStringLiteral("2026-03-05")};
    test::writeStorageOrder(*s_db, order);
    test::writeStorageOrderInput(*s_db, order, {.lot = QStringLiteral("L3"), .units = QStringLiteral("4")});
    test::writeStorageOrderResult(*s_db, order, {.units = QStringLiteral("4")});
    // Customer 8 holds some AB; customer 9 shipped all it had.
    enter(QStringLiteral("E3"), QStringLiteral("2026-03-01"));
    s_db->exec(QStringLiteral("UPDATE MFSEntradasSalidasCab SET Cliente = 8 WHERE Numero = 'E3';"));
    enter(QStringLiteral("E4"), QStringLiteral("2026-03-01"));
    s_db->exec(QStringLiteral("UPDATE MFSEntradasSalidasCab SET Cliente = 9 WHERE Numero = 'E4';"));
    const test::FxStorageDocument exit {.kind = 1, .number = QStringLiteral("S1"), .customer = 9};
    test::writeStorageDocument(*s_db, exit);
    test::writeStorageLine(*s_db, exit, {});
    test::writeStoragePeriod(*s_db, {.from = QStringLiteral("2026-03-01"), .to = QStringLiteral("2026-03-11")});
    test::writeStoragePeriod(*s_db,
        {.lot = QStringLiteral("R1"), .to = QStringLiteral("2026-03-06"), .deliveryNote = QStringLiteral("A100")});

    TMFSCalcularStockCliente calculator(m_owner.get(), SessionContext(), m_conn.get());
    calculator.Calculate(7, QDate(2026, 3, 21));
    TDSStockCliente &t = *calculator.StockCliente();
    QStringList rows;
    for (t.DataSet()->First(); !t.DataSet()->Eof(); t.DataSet()->Next())
        rows << QStringList {t.Situacion->AsString(), t.Producto->AsString(), t.Descripcion->AsString(),
            t.Partida->AsString(), t.Envase->AsString(), t.Unidades->AsCurrency().toString(0),
            t.FechaUltimoMovimiento->AsDateTime().date().toString(Qt::ISODate),
            QString::number(t.DiasEnStock->AsFloat()),
            t.FechaUltimoCalculoPermanencia->IsNull()
                ? QStringLiteral("-")
                : t.FechaUltimoCalculoPermanencia->AsDateTime().date().toString(Qt::ISODate),
            QString::number(t.DiasPermanenciaSinCalcular->AsFloat()), t.PermanenciaPdteFacturar->AsString()}
                    .join(u' ');
    // Sorted on situation and description (the two warehouses of L1 tie).
    EXPECT_EQ(test::ColumnValues(t.DataSet(), QStringLiteral("Descripcion")),
        (QStringList {QStringLiteral("Aceituna"), QStringLiteral("Aceituna"), QStringLiteral("Berenjena"),
            QStringLiteral("Aceituna")}));
    EXPECT_EQ(t.Situacion->DisplayText(), QStringLiteral("Elaborado"));
    rows.sort();
    EXPECT_EQ(rows,
        (QStringList {
            QStringLiteral("0 AB Aceituna L1 CAJA 10 2026-03-03 18 2026-03-11 10 Si"),
            QStringLiteral("0 AB Aceituna L1 CAJA 5 2026-03-03 18 2026-03-11 10 Si"),
            QStringLiteral("0 CD Berenjena L2 CAJA 10 2026-03-03 18 - 18 "),
            QStringLiteral("1 AB Aceituna R1 CAJA 4 2026-03-05 16 2026-03-06 15 "),
        }));

    // The cursor comes back to the lot it was on after a recalculation.
    t.DataSet()->First();
    t.DataSet()->Next();
    t.DataSet()->Next();
    t.SavePosition();
    calculator.Calculate(7, QDate(2026, 3, 21));
    EXPECT_TRUE(t.RestorePosition());
    EXPECT_EQ(t.Partida->AsString(), QStringLiteral("L2"));

    TluClientesConStock list(m_owner.get());
    list.SetCompany(1);
    list.ShowList();
    EXPECT_EQ(test::ColumnValues(list.GetListDataSet(), QStringLiteral("Cliente")),
        (QStringList {QStringLiteral("7"), QStringLiteral("8")}));
    EXPECT_EQ(
        test::ColumnValues(list.GetListDataSet(), QStringLiteral("Nombre")).value(1), QStringLiteral("Cliente 8"));
}

} // namespace
} // namespace talvo::goodsstorage
