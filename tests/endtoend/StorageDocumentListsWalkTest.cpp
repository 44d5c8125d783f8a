// The entries and exits lists walked from the menu of a new installation
// at 1280x800: "MFS" > "Entradas" > "Listado" and "Salidas" > "Listado"
// open under their captions and "Visualizar" shows each its own kind of
// document, never the other.
#include "reports/ui/fwModLRep.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class StorageDocumentListsWalkTest : public FreshProgramTest { };

TEST_F(StorageDocumentListsWalkTest, EachListShowsItsOwnKind)
{
    // An entry and an exit of the same number, one line each.
    exec(QStringLiteral(
        "INSERT INTO MFSEntradasSalidasCab (Empresa, Tipo, Numero, Serie, Fecha, Centro, Estado, Cliente, Nombre,"
        " FechaCreado, FechaActualizado) VALUES (1, 0, 'N1', 1, '2026-03-02', 'Central', 0, 1, 'Entrada uno', now(),"
        " now()), (1, 1, 'N1', 1, '2026-03-05', 'Central', 0, 1, 'Salida uno', now(), now());"
        " INSERT INTO MFSEntradasSalidasLin (Empresa, Tipo, Numero, Linea, Producto, Descripcion, Almacen, Partida,"
        " Unidades, Cantidad) VALUES (1, 0, 'N1', 10000, 'AB', 'Aceituna', 'Central', 'L1', 2, 20),"
        " (1, 1, 'N1', 10000, 'AB', 'Aceituna', 'Central', 'L1', 1, 10)"));
    const struct {
        const char *code, *caption, *shown, *hidden;
    } lists[] {
        {"MF032", "Listado Entradas MFS", "Entrada uno", "Salida uno"},
        {"MF042", "Listado Salidas MFS", "Salida uno", "Entrada uno"},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.code);
        auto *listing = fromMenu<reports::TfwModuleLinesReport>(QString::fromLatin1(l.code));
        ASSERT_NE(listing, nullptr);
        EXPECT_EQ(listing->ModuleCaption(), QString::fromUtf8(l.caption));
        reports::TfwModuleLReportPreview *preview
            = visualizeListing(listing, [this] { return m_messages.texts().join(u'\n'); });
        ASSERT_NE(preview, nullptr);
        const QString text = previewLines(preview).join(u'\n');
        EXPECT_TRUE(text.contains(QLatin1String(l.shown))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String(l.hidden))) << text.toStdString();
        shot(l.code);
        noErrors(l.code);
        preview->close();
        close(listing);
    }
}

} // namespace
} // namespace talvo::endtoend
