// The fixed-asset windows offscreen at 1280x800 with scripted answers: the
// card with its menus, questions and refusals, and the finder by state.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

#include "accounting/AssetCard.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG516.h"
#include "accounting/kvLDG516I.h"
#include "accounting/kvLDGCuadroAmortizacion.h"
#include "accounting/ui/kvLDG516A.h"
#include "accounting/ui/kvLDG516B.h"
#include "accounting/ui/kvLDG516C.h"
#include "accounting/ui/kvLDG516I.h"
#include "accounting/ui/kvLDG521.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/AssetTestSupport.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// An amount as the screen shows it ("1.000,00"); blank reads 0.
Currency shownAmount(QString text)
{
    // Thousands dots are dropped before parsing, so "1.000,00" reaches the parser as "1000,00".
    // Pass only text in the screen's format: "62.49", with a dot for decimals, would turn into
    // 6249.
    text = text.trimmed().remove(u'.');
    return text.isEmpty() ? Currency() : Currency::parse(text);
}

// Finds a window that some action opened by itself, by walking the application's widgets and
// returning the first of type T, or null when there is none. The caller gets a borrowed pointer.
// With two windows of the same type open, which one comes back is not defined, so tests free
// theirs before they end.
template<class T> T *openWindow()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *found = qobject_cast<T *>(w))
            return found;
    return nullptr;
}

// Shares one database across the suite and gives each test fresh rows, a known company, the fiscal
// year 2024 and a module opener of its own. The assets themselves are written by each test.
class AssetWindowsTest : public test::MasterDataWindowTest<AssetWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_asset_windows"));
    }
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use the main window and the
        // connection.
        test::MasterDataWindowTest<AssetWindowsTest>::SetUp();
        m_main->resize(1280, 800);
        // The database outlives a single test, so leftovers would shift the results: the card test
        // expects the new asset to get code 2, and the schedule test expects exactly one entry.
        s_db->clearTables({QStringLiteral("LDGInmovilizado"), QStringLiteral("LDGAsientosLin"),
            QStringLiteral("LDGAsientosCab"), QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        test::writeCompany(*s_db, {});
        // The settings are read again after the company row is written; in the other order they
        // would not reflect it.
        ReloadCompanySettings(m_conn.get());
        test::writeFiscalYear(*s_db, {.year = 2024});
        // Setting null hands back the opener that was in place, which is kept so that TearDown can
        // restore it.
        m_previousOpener = SetModuleWindowOpener(nullptr);
        InstallModuleWindowOpener();
        // The detail accounts 21300005, 28200005 and 68200005 share the ending 00005. The card
        // test relies on this set when it enters the first and expects the other two.
        test::writeAccounts(*s_db,
            {{.code = "2130", .title = "Maquinaria"}, {.code = "21300005", .title = "Torno"},
                {.code = "28200005", .title = "A.A. Torno"}, {.code = "68200005", .title = "Dotación Torno"}});
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        test::MasterDataWindowTest<AssetWindowsTest>::TearDown();
    }
    // Asset `code` of 1 000 over four years by months, `pending` still to
    // amortise, posted up to `lastPosted` (none when null).
    void writeAsset(int code, const char *pending, const QDate &lastPosted = {})
    {
        // A value of 1000 with an instalment of 250 a year gives the four years, or 48 monthly
        // periods of about 20.83, on which the schedule and inventory tests build their figures.
        test::writeAsset(*s_db,
            {.code = code,
                .name = QStringLiteral("Torno %1").arg(code),
                .value = QStringLiteral("1000"),
                .pending = QLatin1String(pending),
                .instalment = QStringLiteral("250"),
                .lastPosted = lastPosted});
    }
    // Looks an action up by object name, not by caption, so it is still found after its caption
    // changes. Returns null for an unknown name; callers that trigger the result directly depend
    // on the name being there.
    static QAction *action(TfwModuleForm *w, const QString &name)
    {
        for (QAction *a : w->Actions())
            if (a->objectName() == name)
                return a;
        return nullptr;
    }
    // Walks the whole dataset and leaves its cursor at the end, so a caller that needs a current
    // row must position it again.
    static QList<int> codesOf(dataset::DataSet *rows)
    {
        QList<int> codes;
        for (rows->First(); !rows->Eof(); rows->Next())
            codes << rows->FieldByName(QStringLiteral("Codigo"))->AsInteger();
        return codes;
    }

    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(AssetWindowsTest, TheCardsMenusNewAssetAndCancellation)
{
    writeAsset(1, "1000");
    QPointer<TkvLDG516> w = open<TkvLDG516>(QStringLiteral("TkvLDG516"), QStringLiteral("1"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), "Inmovilizado");
    TdcLDGInmovilizado *a = w->Assets();
    ASSERT_EQ(a->Codigo->AsInteger(), 1);
    const struct {
        const char *name;
        const char *caption;
        const char *shortcut;
    } actions[] = {
        {"ExtractoInmovilizadoItem", "Extracto Inmovilizado", ""},
        {"ExtractoAcumuladoItem", "Extracto Acumulado", ""},
        {"ExtractoDotacionItem", "Extracto Dotación", ""},
        {"CrearNuevoItem", "Crear Nuevo", "F6"},
        {"VerCuadroItem", "Ver Cuadro", "F11"},
        {"CancelarAmortizacionItem", "Cancelar Amortización", ""},
    };
    for (const auto &c : actions) {
        QAction *found = action(w, QLatin1String(c.name));
        ASSERT_NE(found, nullptr) << c.name;
        // Captions are decoded as UTF-8 because of accents, as in "Dotación"; the object names are
        // plain ASCII, so Latin-1 is enough for them.
        EXPECT_EQ(found->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(found->shortcut(), QKeySequence(QLatin1String(c.shortcut))) << c.name;
    }
    for (TfwStringField *f : {a->CuentaInmovilizado, a->CuentaAcumulado, a->CuentaDotacion}) {
        const TfwFieldAnnex *annex = FieldAnnexOf(f);
        const auto *menu = annex ? qobject_cast<const QMenu *>(annex->PopupMenu) : nullptr;
        ASSERT_TRUE(menu) << f->FieldName().toStdString();
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions().first()->text(), "Ficha");
        EXPECT_EQ(menu->defaultAction()->text(), "Extracto");
    }

    // A new asset fills from its asset account; a blank name asks (Cancel keeps it unsaved).
    action(w, QStringLiteral("CrearNuevoItem"))->trigger();
    test::settle();
    ASSERT_EQ(a->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(a->Codigo->AsInteger(), 2);
    a->CuentaInmovilizado->setText(QStringLiteral("21300005"));
    EXPECT_EQ(a->CuentaAcumulado->AsString(), "28200005");
    EXPECT_EQ(a->CuentaDotacion->AsString(), "68200005");
    a->Metodo->setAsInteger(3);
    a->ValorCompra->setAsCurrency(Currency::fromInt(1000));
    EXPECT_EQ(a->MetodoImporte->AsCurrency(), Currency::fromInt(100));
    a->Nombre->setAsString(QStringLiteral(" "));
    // The answer is queued before Post because the question comes up inside that call.
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    // Cancel makes Post throw and leaves the record in the dataset, so the second Post below
    // stores the same asset once the answer is OK.
    EXPECT_ANY_THROW(a->Post());
    EXPECT_TRUE(boxes.texts().last().contains("Esta sin rellenar"));
    boxes.answer(TfwScriptedMessages::result(mrOk));
    a->Post();
    EXPECT_EQ(test::storedAssets(*s_db, QStringLiteral("Codigo;CuentaAcumulado")),
        (QStringList {"1|28200005", "2|28200005"}));

    // Cancelling the amortisation renames the action.
    ASSERT_TRUE(a->SelectByPK(1));
    boxes.answer(TfwScriptedMessages::result(mrYes));
    action(w, QStringLiteral("CancelarAmortizacionItem"))->trigger();
    test::settle();
    EXPECT_EQ(
        boxes.texts().last(), "¿Confirma que no desea no realizar más amortizaciones de esta ficha de inmovilizado?");
    EXPECT_EQ(action(w, QStringLiteral("CancelarAmortizacionItem"))->text(), "Descancelar");
    // The pending value of asset 1 falls from 1000 to 0 in the stored row, not just on the card.
    EXPECT_EQ(test::storedAssets(*s_db, QStringLiteral("Codigo;ValorPendiente")).value(0), QStringLiteral("1|0"));
    w->Free();
}

TEST_F(AssetWindowsTest, TheFinderListsByStateAndReturnsTheKeyInLookupMode)
{
    writeAsset(1, "1000");
    writeAsset(2, "0");
    writeAsset(3, "400", QDate(2024, 6, 30));
    QPointer<TkvLDG516B> w = open<TkvLDG516B>(QStringLiteral("TkvLDG516B"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), "Buscar Inmovilizado");
    const struct {
        int state;
        // State 0 lists all three assets, 1 those with something pending (1000 and 400), and 2 the
        // one whose pending value is 0.
        QList<int> codes;
    } cases[] = {{0, {1, 2, 3}}, {1, {1, 3}}, {2, {2}}};
    for (const auto &c : cases) {
        w->Options()->FindField(QStringLiteral("Estado"))->SetValue(c.state);
        w->RunMaker()->Clear();
        w->BuildQuery();
        EXPECT_EQ(codesOf(w->RunMaker()->QueryData()), c.codes) << c.state;
    }
    w->Link()->SetMode(QStringLiteral("LOOKUP"));
    dataset::DataSet *rows = w->RunMaker()->QueryData();
    rows->First();
    w->RowChosen();
    EXPECT_EQ(w->Link()->ResultKind(), "PK");
    // The rows are still those of the last case above, state 2, whose single row is asset 2.
    EXPECT_EQ(FirstKeyValue(w->Link()->ResultValue).toInt(), 2);
}

TEST_F(AssetWindowsTest, TheScheduleFollowsTheCardAndPostsAPeriod)
{
    writeAsset(1, "1000");
    QPointer<TkvLDG516> card = open<TkvLDG516>(QStringLiteral("TkvLDG516"), QStringLiteral("1"));
    ASSERT_TRUE(card);
    action(card, QStringLiteral("VerCuadroItem"))->trigger();
    test::settle();
    QPointer<TkvLDG516C> w = openWindow<TkvLDG516C>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), "Cuadro Amortización");
    // Both windows work on the very same dataset object, which is why the schedule is freed before
    // the card at the end.
    EXPECT_EQ(w->Asset(), card->Assets());
    TLDGCuadroAmortizacion *schedule = w->Schedule();
    EXPECT_EQ(schedule->RowCount(), 48);
    EXPECT_EQ(schedule->CurrentFecha(), QDate(2024, 1, 31));

    boxes.answer(TfwScriptedMessages::result(mrYes));
    action(w, QStringLiteral("GenerarAsientoItem"))->trigger();
    test::settle();
    EXPECT_EQ(boxes.texts().last(), "¿Crear Asiento?");
    // The entry carries origin 7 and, as its origin document, the asset's code 1.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Origen, OrigenDocumento, Estado FROM LDGAsientosCab")), QStringList {"7|1|0"});
    // The card shows the posted date without being reloaded, since it shares its dataset with the
    // schedule.
    EXPECT_EQ(card->Assets()->UltimaFechaAmort->AsDateTime().date(), QDate(2024, 1, 31));
    // The schedule moved on to the next period; the entry card shows the entry.
    EXPECT_EQ(schedule->CurrentFecha(), QDate(2024, 2, 29));
    QPointer<TkvLDG521> entry = openWindow<TkvLDG521>();
    EXPECT_TRUE(entry);
    if (entry)
        entry->Free();

    // A posted period asks before it is repeated; "No" writes nothing.
    schedule->Table()->First();
    boxes.answer(TfwScriptedMessages::result(mrNo));
    action(w, QStringLiteral("GenerarAsientoItem"))->trigger();
    test::settle();
    EXPECT_EQ(boxes.texts().last(), "¿Confirma la Repetición del Asiento de esta Amortización?");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")), QStringList {"1"});
    w->Free();
    card->Free();
}

TEST_F(AssetWindowsTest, TheBatchListsOnlyAssetsStillToAmortise)
{
    writeAsset(1, "1000");
    writeAsset(2, "0");
    QPointer<TkvLDG516A> w = open<TkvLDG516A>(QStringLiteral("TkvLDG516A"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), "Amortizar");
    w->BuildQuery();
    EXPECT_EQ(codesOf(w->RunMaker()->QueryData()), QList<int> {1});
    // Listing an asset does not select it.
    EXPECT_TRUE(w->SelectedCodes().isEmpty());
    w->Free();
}

TEST_F(AssetWindowsTest, TheInventoryRunsAtADateAndItsOriginOpensTheCard)
{
    writeAsset(1, "1000");
    writeAsset(2, "1000");
    // The differing method is what separates two otherwise equal assets: states 1 and 2 then list
    // one line each.
    s_db->exec(QStringLiteral("UPDATE LDGInmovilizado SET Metodo = 5 WHERE Codigo = 2"));
    test::writeJournalEntry(*s_db,
        {.year = 2024,
            .number = 2,
            .date = QDate(2024, 2, 1),
            .month = 2,
            .lines = {{.account = "21300005", .sign = "D", .amount = "1000"},
                {.account = "57200001", .sign = "H", .amount = "1000"}}});
    QPointer<TkvLDG516I> w = open<TkvLDG516I>(QStringLiteral("TkvLDG516I"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), "Inventario Inmovilizado");
    kvLDG516I::TqrInventario *report = w->Inventario();
    report->SetOption(QStringLiteral("FechaCalculo"), QDate(2024, 3, 15));
    const struct {
        int state;
        int lines;
    } cases[] = {{0, 2}, {1, 1}, {2, 1}};
    for (const auto &c : cases) {
        report->SetOption(QStringLiteral("Estado"), c.state);
        w->RebuildSheet();
        // A new viewer for each case keeps its count at one report per run.
        test::ScreenViewer viewer;
        w->StartReport(0);
        test::settle();
        EXPECT_EQ(viewer.shown, 1);
        QStringList details;
        // Without an engine the list stays empty and the count check below fails, before first()
        // could be called on an empty list.
        if (reports::TLineReport *engine = report->LineReport())
            for (const QString &row : test::screenRows(*engine))
                if (!row.startsWith(QLatin1String("B:")))
                    details << row;
        ASSERT_EQ(details.size(), c.lines) << c.state << details.join(u'\n').toStdString();
        if (c.state == 1) {
            // In March: three instalments of 20,83 posted by the schedule.
            const QStringList parts = details.first().split(u'|');
            ASSERT_GE(parts.size(), 10) << parts.join(u'|').toStdString();
            EXPECT_EQ(shownAmount(parts.at(4)), Currency::parse(QStringLiteral("62.49")))
                << parts.join(u'|').toStdString();
            // Three instalments of 20.83 make 62.49, and 1000 less 62.49 leaves 937.51. The
            // calculation date of 15 March already takes in March's instalment.
            EXPECT_EQ(shownAmount(parts.at(5)), Currency::parse(QStringLiteral("937.51")));
            EXPECT_EQ(shownAmount(parts.at(6)), Currency::parse(QStringLiteral("62.49")));
            EXPECT_EQ(shownAmount(parts.at(7)), Currency::fromInt(1000));
        }
    }
    w->Free();

    // An amortisation entry's origin opens the card on its asset.
    test::writeJournalEntry(*s_db,
        {.year = 2024,
            .number = 3,
            .date = QDate(2024, 1, 31),
            .state = 0,
            .lines = {{.account = "28200005", .sign = "H", .amount = "20.83"},
                {.account = "68200005", .sign = "D", .amount = "20.83"}}});
    // Origin 7 with the asset's code as document is the same pair that posting from the schedule
    // writes, here pointing to asset 2.
    s_db->exec(QStringLiteral("UPDATE LDGAsientosCab SET Origen = 7, OrigenDocumento = '2' WHERE Numero = 3"));
    QPointer<TkvLDG521> entry = open<TkvLDG521>(QStringLiteral("TkvLDG521"), QVariantList {2024, 3});
    ASSERT_TRUE(entry);
    entry->Command(QStringLiteral("OrigenItem"))->trigger();
    test::settle();
    // This test has opened no card before, so the one found comes from the origin action.
    QPointer<TkvLDG516> card = openWindow<TkvLDG516>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Assets()->Codigo->AsInteger(), 2);
    card->Free();
    entry->Free();
}

} // namespace
} // namespace talvo
