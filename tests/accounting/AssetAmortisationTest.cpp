// The batch amortisation: one transaction for the whole run, the first
// pending period of each asset, assets with nothing pending passed over.
#include <QSqlRecord>

#include "accounting/AssetAmortisation.h"
#include "accounting/dmLDGCentros.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "tests/accounting/AssetTestSupport.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Each test starts from one company, fiscal year 2024 as the only year, three accounts and no
// assets, so a test writes just the assets it needs and passes their codes to Run.
class AssetAmortisationTest : public test::LedgerTest<AssetAmortisationTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_asset_amortisation")); }
    void SetUp() override
    {
        test::LedgerTest<AssetAmortisationTest>::SetUp();
        // The database is opened once for the suite, so assets left by an earlier test would
        // otherwise show up in assetRows and in the final queries.
        s_db->exec(QStringLiteral("DELETE FROM LDGInmovilizado"));
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        test::writeCompany(*s_db, {});
        test::writeFiscalYear(*s_db, {.year = 2024});
        test::writeAccounts(*s_db,
            {{.code = "21300005", .title = "Torno"}, {.code = "28200005", .title = "A.A. Torno"},
                {.code = "68200005", .title = "Dotación Torno"}});
        run = new TLDGAmortizacionInmovilizado(m_owner.get(), m_conn.get(), SessionContext());
        // Messages are collected instead of shown, and each gets the answer 1; a test can then
        // check the exact texts, or that there were none.
        run->Ask = [this](const TfwRuleNote &note) {
            notes << note.Text;
            return 1;
        };
    }
    // Holds the two columns that posting a period changes, ordered by code so that snapshots taken
    // before and after a run compare directly.
    QStringList assetRows()
    {
        return rows(
            QStringLiteral("SELECT Codigo, ValorPendiente, UltimaFechaAmort FROM LDGInmovilizado ORDER BY Codigo"));
    }
    int entryCount() { return value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")).toInt(); }
    // Joins the columns of each record with '|'. A NULL column becomes an empty part, and a query
    // that fails gives an empty list.
    static QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        q.exec(sql);
        while (q.next()) {
            QStringList parts;
            for (int i = 0; i < q.record().count(); ++i)
                parts << q.value(i).toString();
            out << parts.join(u'|');
        }
        return out;
    }

    TLDGAmortizacionInmovilizado *run = nullptr;
    QStringList notes;
};

// The failing asset sits between two that can be posted, so the entry of asset 1 has to be undone
// as well.
TEST_F(AssetAmortisationTest, AFailingAssetUndoesTheWholeRun)
{
    test::writeAsset(*s_db, {.code = 1});
    // Bought in a year without fiscal year: its entry cannot be dated.
    test::writeAsset(*s_db, {.code = 2, .name = "Grúa", .bought = QDate(2019, 3, 1)});
    test::writeAsset(*s_db, {.code = 3});
    const QStringList before = assetRows();
    EXPECT_FALSE(run->Run({1, 2, 3}));
    // A single message, naming the code and name of the asset that failed.
    EXPECT_EQ(notes, QStringList {"Error creando el asiento de: 2 - Grúa"});
    EXPECT_EQ(entryCount(), 0);
    EXPECT_EQ(assetRows(), before);
    // The list in memory must be as empty as the tables, with no row left for asset 1.
    EXPECT_EQ(run->Entries()->RecordCount(), 0);
}

TEST_F(AssetAmortisationTest, PostsTheFirstPendingPeriodAndSkipsFinishedAssets)
{
    test::writeAsset(*s_db, {.code = 1});
    // Every period posted: nothing to post again.
    test::writeAsset(*s_db, {.code = 2, .pending = "0", .lastPosted = QDate(2028, 12, 31)});
    test::writeAsset(*s_db, {.code = 3, .name = "Prensa", .lastPosted = QDate(2024, 1, 31)});
    // The codes are out of order so that run order and code order differ; 9 matches no stored
    // asset and neither fails the run nor gives a message.
    EXPECT_TRUE(run->Run({3, 2, 1, 9}));
    EXPECT_TRUE(notes.isEmpty()) << notes.join(u'|').toStdString();
    EXPECT_EQ(entryCount(), 2);
    // The list in the order run, one row per entry.
    TfwMemoryDataSet *list = run->Entries();
    ASSERT_EQ(list->RecordCount(), 2);
    QStringList listed;
    for (list->First(); !list->Eof(); list->Next())
        listed << list->FieldByName(QStringLiteral("Titulo"))->AsString() + u'|'
                + list->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date().toString(Qt::ISODate);
    // Asset 3 was posted up to 31 January, so February follows, ending on the 29th in 2024; asset
    // 1 has nothing posted and starts with January.
    EXPECT_EQ(listed, (QStringList {"Prensa|2024-02-29", "Torno|2024-01-31"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, UltimaFechaAmort::date FROM LDGInmovilizado ORDER BY Codigo")),
        (QStringList {"1|2024-01-31", "2|2028-12-31", "3|2024-02-29"}));
    // Sorting by Numero shows that entries are numbered in run order, 3 before 1, with the asset's
    // code as OrigenDocumento.
    EXPECT_EQ(rows(QStringLiteral("SELECT Origen, OrigenDocumento, Estado FROM LDGAsientosCab ORDER BY Numero")),
        (QStringList {"7|3|0", "7|1|0"}));
    // Nothing chosen: nothing run.
    EXPECT_FALSE(run->Run({}));
}

} // namespace
} // namespace talvo
