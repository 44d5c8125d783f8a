// The fixed-asset windows offscreen at 1280x800 with scripted answers: the
// card with its menus, questions and refusals, and the finder by state.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

#include "accounting/AssetCard.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG516.h"
#include "accounting/ui/kvLDG516B.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

class AssetWindowsTest : public test::MasterDataWindowTest<AssetWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_asset_windows"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<AssetWindowsTest>::SetUp();
        m_main->resize(1280, 800);
        s_db->exec(QStringLiteral("DELETE FROM LDGInmovilizado"));
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        test::writeFiscalYear(*s_db, {.year = 2024});
        test::writeAccounts(*s_db,
            {{.code = "2130", .title = "Maquinaria"}, {.code = "21300005", .title = "Torno"},
                {.code = "28200005", .title = "A.A. Torno"}, {.code = "68200005", .title = "Dotación Torno"}});
    }
    // code, pending value, last posted period ("NULL" for none).
    void writeAsset(int code, const char *pending, const char *lastPosted = "NULL")
    {
        s_db->exec(QStringLiteral("INSERT INTO LDGInmovilizado (Empresa, Codigo, Nombre, Estado, FechaCompra, "
                                  "ValorCompra, ValorPendiente, Anyos, Metodo, MetodoImporte, Periodicidad, "
                                  "CuentaInmovilizado, CuentaAcumulado, CuentaDotacion, UltimaFechaAmort) VALUES "
                                  "(1, %1, 'Torno %1', 0, '2024-01-01', 1000, %2, 4, 0, 250, 0, '21300005', "
                                  "'28200005', '68200005', %3)")
                       .arg(code)
                       .arg(QLatin1String(pending), QLatin1String(lastPosted)));
    }
    static QAction *action(TfwModuleForm *w, const QString &name)
    {
        for (QAction *a : w->Actions())
            if (a->objectName() == name)
                return a;
        return nullptr;
    }
    static QList<int> codesOf(dataset::DataSet *rows)
    {
        QList<int> codes;
        for (rows->First(); !rows->Eof(); rows->Next())
            codes << rows->FieldByName(QStringLiteral("Codigo"))->AsInteger();
        return codes;
    }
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
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    EXPECT_ANY_THROW(a->Post());
    EXPECT_TRUE(boxes.texts().last().contains("Esta sin rellenar"));
    boxes.answer(TfwScriptedMessages::result(mrOk));
    a->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, CuentaAcumulado FROM LDGInmovilizado ORDER BY Codigo")),
        (QStringList {"1|28200005", "2|28200005"}));

    // Cancelling the amortisation renames the action.
    ASSERT_TRUE(a->SelectByPK(1));
    boxes.answer(TfwScriptedMessages::result(mrYes));
    action(w, QStringLiteral("CancelarAmortizacionItem"))->trigger();
    test::settle();
    EXPECT_EQ(boxes.texts().last(),
        "¿Confirma que no desea no realizar más amortizaciones de esta ficha de inmovilizado?");
    EXPECT_EQ(action(w, QStringLiteral("CancelarAmortizacionItem"))->text(), "Descancelar");
    EXPECT_EQ(rows(QStringLiteral("SELECT ValorPendiente FROM LDGInmovilizado WHERE Codigo = 1")),
        QStringList {"0"});
    w->Free();
}

TEST_F(AssetWindowsTest, TheFinderListsByStateAndReturnsTheKeyInLookupMode)
{
    writeAsset(1, "1000");
    writeAsset(2, "0");
    writeAsset(3, "400", "'2024-06-30'");
    QPointer<TkvLDG516B> w = open<TkvLDG516B>(QStringLiteral("TkvLDG516B"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), "Buscar Inmovilizado");
    const struct {
        int state;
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
    EXPECT_EQ(FirstKeyValue(w->Link()->ResultValue).toInt(), 2);
}

} // namespace
} // namespace talvo
