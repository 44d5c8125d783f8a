// The storage ledger's windows walked from the menu of a new installation
// at 1280x800: "MFS" > "Almacen" > "Stock Cliente" opens the customer stock
// card; "MFS" > "Informes" opens the journal, the inventory, the pending
// processes and the processed goods under their captions, each run with
// "Visualizar" on an entry of a customer's lot written beforehand.
#include "goodsstorage/ui/kvMF020.h"
#include "reports/ui/fwModLRep.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class StorageMovementWalkTest : public FreshProgramTest {
protected:
    // An entry of 6 units of lot L-77 waiting for "LAVADO"; the database
    // writes its movement.
    void writeEntry()
    {
        exec(QStringLiteral("INSERT INTO MFSProductos (Empresa, Codigo, Nombre, Estatus, FechaAlta) VALUES"
                            " (1, 'ACEI', 'Aceituna', 0, now())"));
        exec(QStringLiteral("INSERT INTO MFSEntradasSalidasCab (Empresa, Tipo, Numero, Serie, Fecha, Centro, Estado,"
                            " Cliente, Nombre, Proceso, FechaCreado, FechaActualizado) VALUES (1, 0, 'E-1', 1,"
                            " '2026-03-02', 'C1', 0, 7, 'Cliente siete', 'LAVADO', now(), now())"));
        exec(QStringLiteral("INSERT INTO MFSEntradasSalidasLin (Empresa, Tipo, Numero, Linea, Producto, Almacen,"
                            " Partida, Envase, Unidades, Cantidad) VALUES (1, 0, 'E-1', 10000, 'ACEI', 'A1', 'L-77',"
                            " 'CAJA', 6, 60)"));
    }
};

TEST_F(StorageMovementWalkTest, EveryLedgerListingFromTheMenu)
{
    writeEntry();
    auto *card = fromMenu<goodsstorage::TkvMF020>(QStringLiteral("MF020"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Stock Cliente"));
    EXPECT_EQ(card->StockGrids().size(), 1);
    shot("MF020");
    noErrors("stock cliente");
    close(card);

    const struct {
        const char *code, *caption;
    } listings[] {
        {"MF071", "Diario de Movimientos MFS"},
        {"MF072", "Inventario MFS"},
        {"MF073", "Procesos Pendientes MFS"},
        {"MF074", "Procesados a Expedir MFS"},
    };
    for (const auto &l : listings) {
        SCOPED_TRACE(l.code);
        auto *w = fromMenu<reports::TfwModuleLinesReport>(QString::fromLatin1(l.code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(l.caption));
        noErrors("abrir");
        reports::TfwModuleLReportPreview *preview
            = visualizeListing(w, [this] { return m_messages.texts().join(u'\n'); });
        const QStringList lines = preview ? previewLines(preview) : QStringList();
        shot(l.code);
        noErrors(l.code);
        // The processed goods hold nothing yet: the entry still waits.
        const bool listed = !lines.filter(QStringLiteral("L-77")).isEmpty();
        EXPECT_EQ(listed, QLatin1String(l.code) != QLatin1String("MF074")) << lines.join(u'\n').toStdString();
        if (preview)
            preview->close();
        close(w);
    }
}

} // namespace
} // namespace talvo::endtoend
