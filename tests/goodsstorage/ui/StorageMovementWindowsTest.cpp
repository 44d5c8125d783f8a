// The ledger's listings offscreen: each under its caption with its report
// and options; the statement opened on a lot presets its filters, the empty
// ones too, and keeps views of its own.
#include "framework/data/fwProcess.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "goodsstorage/MFSMovementReports.h"
#include "goodsstorage/ui/GoodsStorageArea.h"
#include "goodsstorage/ui/kvMF071.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/GoodsStorageBuilders.h"

namespace talvo::goodsstorage {
namespace {

class StorageMovementWindowsTest : public test::AreaWindowTest<StorageMovementWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<StorageMovementWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("goods_storage_movements_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearGoodsStorage(*s_db);
    }
    static reports::TfwModuleLinesReport *open(const QString &className, const QVariant &key = QVariant())
    {
        auto *w = static_cast<reports::TfwModuleLinesReport *>(CreateModule(className));
        if (key.isValid())
            w->Link()->KeyValue = key;
        w->ShowModule();
        test::settle();
        return w;
    }
    static QStringList optionNames(const reports::TfwQueryLineReport &report)
    {
        QStringList names;
        for (int i = 0; i < report.Options()->Count(); ++i)
            names << report.Options()->GetItem(i)->Name();
        return names;
    }
};

TEST_F(StorageMovementWindowsTest, EachListingUnderItsCaption)
{
    const struct {
        const char *className, *caption, *options;
    } windows[] = {
        {"TkvMF071", "Diario de Movimientos MFS", "SoloTotales"},
        {"TkvMF071S", "Extracto Movimientos MFS", "SoloTotales"},
        {"TkvMF072", "Inventario MFS", "Almacen;EnProduccion;FechaCalculo;MostrarSinStock;SoloTotales"},
        {"TkvMF073", "Procesos Pendientes MFS", "SoloTotales"},
        {"TkvMF074", "Procesados a Expedir MFS", "SoloTotales"},
    };
    for (const auto &c : windows) {
        SCOPED_TRACE(c.className);
        reports::TfwModuleLinesReport *w = open(QLatin1String(c.className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        ASSERT_NE(w->Report(), nullptr);
        EXPECT_EQ(optionNames(*w->Report()).join(u';'), QLatin1String(c.options));
        w->Free();
        test::settle();
    }
}

TEST_F(StorageMovementWindowsTest, TheStatementPresetsTheLotsFilters)
{
    TMFSStatementFilter lot;
    lot.cliente = 7;
    lot.producto = QStringLiteral("AB");
    lot.partida = QStringLiteral("L1");
    reports::TfwModuleLinesReport *w = open(QStringLiteral("TkvMF071S"), MFSStatementKey(lot));
    QStringList presets;
    for (int i = 0; i < w->FieldFilters()->Count(); ++i) {
        const TfwFieldFilter *f = w->FieldFilters()->GetItem(i);
        presets << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    EXPECT_EQ(presets,
        (QStringList {QStringLiteral("MFSMovimientos.Cliente=7"), QStringLiteral("MFSMovimientos.Producto=AB"),
            QStringLiteral("MFSMovimientos.Partida=L1"), QStringLiteral("MFSMovimientos.Envase="),
            QStringLiteral("MFSMovimientos.EnProduccion=")}));
    w->Free();
    test::settle();
}

} // namespace
} // namespace talvo::goodsstorage
