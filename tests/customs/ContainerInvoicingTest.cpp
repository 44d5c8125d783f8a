// The container invoicing: storage lines by days, groups and tariff lines,
// the amounts of each calculation for storage and movements, the pending
// movements that stop the storage billing, stepping a movement's invoicing
// back, the inspections, the delivery note of the pending lines and the
// storage run that keeps all or nothing.
#include <QDateTime>
#include <functional>

#include "customs/dmGDA.h"
#include "customs/kvGD041.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ContainerBillingBuilders.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/StopText.h"

namespace talvo::customs {
namespace {

QDateTime day(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

class ContainerInvoicingTest : public test::DataConnectionTest<ContainerInvoicingTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_container_invoicing"),
            QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2);"
                           "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'A1', 'Nave uno')"));
        test::writeCompany(*s_db, {});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Importadora Sur")});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        CurrentUserId = 3;
        test::clearContainers(*s_db);
        s_db->clearTables({QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"),
            QStringLiteral("Contadores"), QStringLiteral("_ModulesUser")});
        test::writeContainerTariff(*s_db, QStringLiteral("T1"), QStringLiteral("Tarifa uno"));
        m_pu = new TpuFacturacion(m_owner.get(), m_conn.get(), SessionContext(), [this](const TfwRuleNote &note) {
            m_told << note.Text;
            return 1;
        });
    }
    void TearDown() override
    {
        delete m_pu;
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    // A container in deposit with an invoiced entry of 4 packages, 40 units
    // and 100 kg of `product` on 2 March at 10:00.
    void writeEntry(int number = 1, int zone = 0, const QString &product = QStringLiteral("P1"), int line = 1)
    {
        if (line == 1)
            test::writeContainer(*s_db, {.number = number, .zone = zone});
        test::writeContainerMovement(*s_db,
            {.number = number,
                .line = line,
                .product = product,
                .packages = 4,
                .units = 40,
                .quantity = 100,
                .zone = zone,
                .invoiced = 1});
    }
    // The entry and, the same afternoon, the exit of all of it (line 2, not
    // invoiced).
    void writeEntryAndExit()
    {
        writeEntry();
        test::writeContainerMovement(*s_db,
            {.line = 2,
                .date = QStringLiteral("2026-03-02 16:00"),
                .kind = kGDASalida,
                .packages = 4,
                .units = 40,
                .quantity = 100});
    }
    void writeTariffLine(int line, int reason, int calculation, double normal, double refrigerated = 2)
    {
        test::writeContainerTariffLine(*s_db, QStringLiteral("T1"),
            {.line = line,
                .reason = reason,
                .calculation = calculation,
                .normal = normal,
                .refrigerated = refrigerated});
    }
    QStringList incidences() const
    {
        QStringList texts;
        for (int i = 0; i < m_pu->Incidences()->Count(); ++i)
            texts << m_pu->Incidences()->Items(i)->Text;
        return texts;
    }

    TpuFacturacion *m_pu = nullptr;
    QStringList m_told;
};

// Every calculation of a storage line: the price alone, by package, and by
// package and day (calculation 3 as well), over the days since the entry.
TEST_F(ContainerInvoicingTest, StorageAmountsByCalculation)
{
    writeEntry();
    writeTariffLine(1, kGDAMotivoDeposito, kGDAPorMovimiento, 1.25);
    writeTariffLine(2, kGDAMotivoDeposito, kGDAPorBulto, 0.5);
    writeTariffLine(3, kGDAMotivoDeposito, kGDAPorBultoYDia, 0.1);
    writeTariffLine(4, kGDAMotivoDeposito, kGDACalculoOtros, 0.2);
    writeTariffLine(5, kGDAMotivoEntrada, kGDAPorMovimiento, 99); // not storage
    EXPECT_EQ(m_pu->BillStorage(1, 0, day("2026-03-05")), 4);
    EXPECT_EQ(test::containerBillingDetail(*s_db, 1),
        (QStringList {
            "1|1|0|P1|0|4.0000|3.0000|1.2500|1.2500|2026-03-02|2026-03-05|0|",
            "2|1|1|P1|0|4.0000|3.0000|0.5000|2.0000|2026-03-02|2026-03-05|0|",
            "3|1|2|P1|0|4.0000|3.0000|0.1000|1.2000|2026-03-02|2026-03-05|0|",
            "4|1|3|P1|0|4.0000|3.0000|0.2000|2.4000|2026-03-02|2026-03-05|0|",
        }));
    EXPECT_TRUE(incidences().isEmpty());
}

// On the entry's day there is nothing to bill; the next day bills one day
// for each stock group and storage tariff line, and the period after that
// starts where the last storage line ended.
TEST_F(ContainerInvoicingTest, StorageDaysPerGroupAndTariffLine)
{
    writeEntry();
    writeEntry(1, 0, QStringLiteral("P2"), 2);
    writeTariffLine(1, kGDAMotivoDeposito, kGDAPorBultoYDia, 1);
    writeTariffLine(2, kGDAMotivoDeposito, kGDAPorBulto, 0.5);
    EXPECT_EQ(m_pu->BillStorage(1, 0, day("2026-03-02")), 0);
    EXPECT_TRUE(test::containerBillingDetail(*s_db, 1).isEmpty());
    EXPECT_EQ(m_pu->BillStorage(1, 0, day("2026-03-03")), 4);
    const QStringList rows = test::containerBillingDetail(*s_db, 1);
    ASSERT_EQ(rows.size(), 4);
    for (const QString &row : rows)
        EXPECT_EQ(row.section(u'|', 6, 6), QStringLiteral("1.0000")) << row.toStdString();
    EXPECT_EQ(rows.at(0).section(u'|', 3, 3), QStringLiteral("P1"));
    EXPECT_EQ(rows.at(2).section(u'|', 3, 3), QStringLiteral("P2"));
    EXPECT_EQ(m_pu->BillStorage(1, 0, day("2026-03-03")), 0);
    EXPECT_EQ(m_pu->BillStorage(1, 0, day("2026-03-06")), 4);
    EXPECT_EQ(test::containerBillingDetail(*s_db, 1).at(4).section(u'|', 6, 10),
        QStringLiteral("3.0000|1.0000|12.0000|2026-03-03|2026-03-06"));
}

// Refrigerated goods take the refrigerated price and their delivery-note
// text names the zone.
TEST_F(ContainerInvoicingTest, RefrigeratedPriceAndText)
{
    writeEntry(1, kGDARefrigerado);
    writeTariffLine(1, kGDAMotivoDeposito, kGDAPorBultoYDia, 1, 2.5);
    EXPECT_EQ(m_pu->BillStorage(1, 0, day("2026-03-04")), 1);
    EXPECT_EQ(test::containerBillingDetail(*s_db, 1).value(0).section(u'|', 4, 8),
        QStringLiteral("1|4.0000|2.0000|2.5000|20.0000"));
    m_pu->CreateDeliveryNotesInTransaction(1, day("2026-03-04"));
    const QStringList notes = test::containerNotes(*s_db);
    ASSERT_EQ(notes.size(), 1);
    const QStringList lines = test::containerNoteLines(*s_db, notes.first().section(u'|', 0, 0));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().section(u'|', 0, 0).endsWith(QStringLiteral(" (Refrigerado)")))
        << lines.last().toStdString();
}

// A movement not invoiced dated before the billing date (or without a date,
// the earliest) stops the storage billing; a later one does not.
TEST_F(ContainerInvoicingTest, PendingMovementsStopTheStorageBilling)
{
    const struct {
        const char *date;
        int invoiced;
        bool blocks;
    } cases[] = {
        {"", 0, true},
        {"2026-03-03 08:00", 0, true},
        {"2026-03-03 08:00", 1, false},
        {"2026-03-09 08:00", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        test::clearContainers(*s_db);
        test::writeContainerTariff(*s_db, QStringLiteral("T1"), QStringLiteral("Tarifa uno"));
        writeTariffLine(1, kGDAMotivoDeposito, kGDAPorBultoYDia, 1);
        writeEntry();
        test::writeContainerMovement(*s_db,
            {.line = 2,
                .date = QString::fromLatin1(c.date),
                .kind = kGDASalida,
                .packages = 1,
                .units = 1,
                .quantity = 1,
                .invoiced = c.invoiced});
        m_pu->Incidences()->Clear();
        const int count = m_pu->BillStorage(1, 0, day("2026-03-05"));
        EXPECT_EQ(count == 0, c.blocks);
        EXPECT_EQ(incidences(),
            c.blocks ? QStringList {"Expediente: 1 - Matricula: MSKU1234567 - No es posible facturar el almacenaje "
                                    "porque tiene movimientos pendientes de facturar con fecha anterior o igual a la "
                                    "fecha de facturación"}
                     : QStringList {});
    }
}

// Invoicing a movement: storage up to its day, then one line per tariff
// line of its reason (calculation 2 bills 0, 3 the price by the quantity),
// and the movement invoiced.
TEST_F(ContainerInvoicingTest, MovementAmountsByCalculation)
{
    writeEntryAndExit();
    writeTariffLine(1, kGDAMotivoSalida, kGDAPorMovimiento, 1.25);
    writeTariffLine(2, kGDAMotivoSalida, kGDAPorBulto, 0.5);
    writeTariffLine(3, kGDAMotivoSalida, kGDAPorBultoYDia, 0.1);
    writeTariffLine(4, kGDAMotivoSalida, kGDACalculoOtros, 0.2);
    writeTariffLine(5, kGDAMotivoEntrada, kGDAPorMovimiento, 99);
    EXPECT_EQ(m_pu->InvoiceMovement(1, 2, day("2026-03-02")), 4);
    EXPECT_EQ(test::containerBillingDetail(*s_db, 1),
        (QStringList {
            "1|2|0|P1|0|4.0000|0.0000|1.2500|1.2500|||2|",
            "2|2|1|P1|0|4.0000|0.0000|0.5000|2.0000|||2|",
            "3|2|2|P1|0|4.0000|0.0000|0.1000|0.0000|||2|",
            "4|2|3|P1|0|4.0000|0.0000|0.2000|20.0000|||2|",
        }));
    EXPECT_EQ(test::containerMovementInvoiced(*s_db, 1), (QStringList {"1|1", "2|1"}));
    EXPECT_EQ(test::stopTextOf([&] { m_pu->InvoiceMovement(1, 2, day("2026-03-02")); }),
        QStringLiteral("Este movimiento ya esta facturado"));
}

// Stepping back a movement's invoicing is refused while later lines or its
// delivery note exist; otherwise its lines go and it is pending again.
TEST_F(ContainerInvoicingTest, UndoMovementInvoicingRefusals)
{
    writeEntryAndExit();
    writeTariffLine(1, kGDAMotivoSalida, kGDAPorMovimiento, 5);
    ASSERT_EQ(m_pu->InvoiceMovement(1, 2, day("2026-03-02")), 1);
    test::writeContainerBilling(*s_db,
        {.line = 2,
            .reason = kGDAMotivoOtros,
            .calculation = 3,
            .date = QStringLiteral("2026-03-04"),
            .amount = QStringLiteral("0")});
    EXPECT_TRUE(test::stopTextOf([&] {
        m_pu->UndoMovementInvoicing(1, 2);
    }).startsWith(QStringLiteral("No es posible retroceder la facturación porque hay líneas con fecha posterior")));
    s_db->exec(QStringLiteral("DELETE FROM GDAFacturacion WHERE Linea = 2"));
    m_pu->CreateDeliveryNotesInTransaction(1, day("2026-03-02"));
    EXPECT_EQ(test::stopTextOf([&] { m_pu->UndoMovementInvoicing(1, 2); }),
        QStringLiteral("No es posible retroceder la facturación si ya se han creado los albaranes"));
    s_db->exec(QStringLiteral("UPDATE GDAFacturacion SET Albaran = NULL, AlbaranLinea = NULL"));
    EXPECT_TRUE(m_pu->UndoMovementInvoicing(1, 2));
    EXPECT_TRUE(test::containerBillingDetail(*s_db, 1).isEmpty());
    EXPECT_EQ(test::containerMovementInvoiced(*s_db, 1), (QStringList {"1|1", "2|0"}));
}

// An inspection bills the inspection lines of the tariff at the normal
// price once.
TEST_F(ContainerInvoicingTest, InspectionBilledOnce)
{
    writeEntry();
    test::writeContainerInspection(*s_db, {});
    writeTariffLine(1, kGDAMotivoInspeccion, kGDAPorMovimiento, 30, 40);
    const QDateTime at = QDateTime::fromString(QStringLiteral("2026-03-03 09:00"), QStringLiteral("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(m_pu->BillInspection(1, day("2026-03-03"), at), 1);
    EXPECT_EQ(test::containerBillingDetail(*s_db, 1), (QStringList {"1|5|0||0|0.0000|0.0000|30.0000|30.0000|||0|"}));
    EXPECT_EQ(test::containerInspectionInvoiced(*s_db, 1), (QStringList {"2026-03-03 09:00|1"}));
    EXPECT_EQ(m_told.last(), QStringLiteral("Facturación Finalizada. Ahora debera crear los albaranes"));
    EXPECT_EQ(test::stopTextOf([&] { m_pu->BillInspection(1, day("2026-03-03"), at); }),
        QStringLiteral("Esta inspeccion ya esta facturada"));
}

// The delivery note of one container (the builders name every tariff line
// "Linea" and every moved product "Producto"): the plate, each product
// opened by its name and parted by a blank line, the detail lines with their texts,
// quantities and prices, the accounting group by the container's origin.
TEST_F(ContainerInvoicingTest, DeliveryNoteLinesOfOneContainer)
{
    const struct {
        int origin;
        const char *group;
    } cases[] = {{kGDACEE, "GCEE"}, {kGDAExtraComunitario, "GEXTRA"}};
    StoreParametrosAlbaran(
        *m_conn, {.Serie = 1, .GrupoContableCEE = "GCEE", .GrupoContableExtraComunitario = "GEXTRA"});
    writeTariffLine(1, kGDAMotivoDeposito, kGDAPorBultoYDia, 0.5);
    writeTariffLine(2, kGDAMotivoDeposito, kGDAPorMovimiento, 10);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        test::clearContainers(*s_db);
        test::writeContainerTariff(*s_db, QStringLiteral("T1"), QStringLiteral("Tarifa uno"));
        writeTariffLine(1, kGDAMotivoDeposito, kGDAPorBultoYDia, 0.5);
        writeTariffLine(2, kGDAMotivoDeposito, kGDAPorMovimiento, 10);
        test::writeContainer(*s_db, {.origin = c.origin});
        for (int line : {1, 2})
            test::writeContainerMovement(*s_db,
                {.line = line,
                    .product = line == 1 ? QStringLiteral("P1") : QStringLiteral("P2"),
                    .packages = 4,
                    .units = 40,
                    .quantity = 100,
                    .invoiced = 1});
        s_db->clearTables({QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab")});
        m_pu->ClearResult();
        ASSERT_EQ(m_pu->BillStorage(1, 0, day("2026-03-04")), 4);
        m_pu->CreateDeliveryNotesInTransaction(1, day("2026-03-04"));
        ASSERT_EQ(m_pu->Result().size(), 1);
        const QString note = m_pu->Result().first().Numero;
        EXPECT_EQ(test::containerNotes(*s_db), (QStringList {note + "|7|3|1"}));
        const QString g = QString::fromLatin1(c.group);
        EXPECT_EQ(test::containerNoteLines(*s_db, note),
            (QStringList {
                "Matricula: MSKU1234567|0.0000|0.0000|" + g + "|0",
                "Producto|0.0000|0.0000|" + g + "|0",
                " - Linea 02-03-2026..04-03-2026: 2 d. x 0,5 €|4.0000|1.0000|" + g + "|4",
                " - Linea 04-03-2026|1.0000|10.0000|" + g + "|4",
                "|0.0000|0.0000||0",
                "Producto|0.0000|0.0000|" + g + "|0",
                " - Linea 02-03-2026..04-03-2026: 2 d. x 0,5 €|4.0000|1.0000|" + g + "|4",
                " - Linea 04-03-2026|1.0000|10.0000|" + g + "|4",
            }));
        for (const QString &row : test::containerBillingDetail(*s_db, 1))
            EXPECT_EQ(row.section(u'|', 12, 12), note) << row.toStdString();
    }
}

// The storage run: two containers give two notes, and an incidence in any
// container leaves no line, no note and no counter step behind.
TEST_F(ContainerInvoicingTest, StorageRunKeepsAllOrNothing)
{
    writeTariffLine(1, kGDAMotivoDeposito, kGDAPorBultoYDia, 1);
    writeEntry(1);
    writeEntry(2);
    const QStringList counters = test::counterValues(*s_db);
    test::writeContainerMovement(*s_db,
        {.number = 2, .line = 2, .date = QString(), .kind = kGDASalida, .packages = 1, .units = 1, .quantity = 1});
    EXPECT_EQ(m_pu->RunStorage({1, 2}, day("2026-03-05")), TpuFacturacion::TStorageRun::Incidences);
    EXPECT_EQ(incidences().size(), 1);
    EXPECT_TRUE(test::containerBillingDetail(*s_db, 1).isEmpty());
    EXPECT_TRUE(test::containerNotes(*s_db).isEmpty());
    EXPECT_EQ(test::counterValues(*s_db), counters);

    s_db->exec(QStringLiteral("DELETE FROM GDAMovimientos WHERE Numero = 2 AND Linea = 2"));
    EXPECT_EQ(m_pu->RunStorage({1, 2}, day("2026-03-05")), TpuFacturacion::TStorageRun::Billed);
    EXPECT_EQ(m_pu->Result().size(), 2);
    EXPECT_EQ(test::containerNotes(*s_db).size(), 2);
    EXPECT_EQ(m_pu->RunStorage({1, 2}, day("2026-03-05")), TpuFacturacion::TStorageRun::NothingToBill);
    EXPECT_EQ(test::containerNotes(*s_db).size(), 2);
}

} // namespace
} // namespace talvo::customs
