// The container deposit's listings walked from the menu of a new
// installation at 1280x800: "GDA" > "Contenedores" > "Listado" and "GDA" >
// "Informes" > "Diario de Movimientos" and "Inventario" open under their
// captions, and "Visualizar" lists the container written beforehand (the
// journal its dated movements only, the inventory the stock left); an
// entry movement typed into its window on a container reaches its row.
#include "customs/ui/kvGD031M.h"
#include "framework/util/fwModuleOpener.h"
#include "reports/ui/fwModLRep.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// Drives the deposit's windows against rows written by SQL through the test's own connection, once
// the base fixture has created the database and company 1. Both tests begin with the same
// container 42: one looks for it in three listing previews, the other clears its movements and
// saves a new one through the entry window. A failed insert is recorded without stopping the test,
// so the first failure reported is the one to read.
class GdaListingsWalkTest : public FreshProgramTest {
protected:
    // Container 42 of product ACEI: an entry of 5 packages, an exit of 2 and
    // a pending exit of 1.
    void writeContainer()
    {
        exec(QStringLiteral("INSERT INTO MFSProductos (Empresa, Codigo, Nombre, Estatus, FechaAlta) VALUES"
                            " (1, 'ACEI', 'Aceituna', 0, now())"));
        exec(QStringLiteral("INSERT INTO GDAContenedores (Empresa, Numero, Matricula, Origen, Cliente, ClienteNombre,"
                            " Estado, Situacion, EstadoDocumentacion, Producto, ProductoNombre, PartidaArencelaria, "
                            "Tarifa, FechaCreado,"
                            " OperadorCreado, FechaModificado, OperadorModificado) VALUES (1, 42, 'MSKU4242', 1, 7,"
                            " 'Cliente siete', 1, 2, 1, 'ACEI', 'Aceituna', 'HS01', 'T1', now(), 1, now(), 1)"));
        // Company, container and line come first, then date, type, OrigenDestino and the three
        // quantities. Type 0 is the entry and 1 an exit, and the NULL date makes the last one
        // pending. The dated rows leave 5 - 2 = 3 packages.
        const char *movements[] = {
            "(1, 42, 1, '2026-03-02 10:00', 0, 0, 5, 10, 20)",
            "(1, 42, 2, '2026-03-03 10:00', 1, 2, 2, 4, 8)",
            "(1, 42, 3, NULL, 1, 2, 1, 1, 1)",
        };
        // chopped(1) drops the tuple's closing parenthesis so that the values common to all
        // movements can follow: "..., 10, 20)" becomes "..., 10, 20, 'ACEI', ... 1)". A column
        // added to the list needs its value at the same position.
        for (const char *m : movements)
            exec(QStringLiteral("INSERT INTO GDAMovimientos (Empresa, Numero, Linea, Fecha, Tipo, OrigenDestino,"
                                " Bultos, Unidades, Cantidad, Producto, ProductoNombre, Envase, Almacen, Zona,"
                                " Ubicacion, Facturado, FechaCreado, OperadorCreado, FechaModificado,"
                                " OperadorModificado) VALUES ")
                + QString::fromLatin1(m).chopped(1)
                + QStringLiteral(", 'ACEI', 'Aceituna', 'CAJA', 'A1', 0, 'U1', 0, now(), 1, now(), 1)"));
    }
};

TEST_F(GdaListingsWalkTest, TheListingsFromTheMenu)
{
    writeContainer();
    // The expected text is the container's Matricula for the first listing and the product code
    // for the other two.
    const struct {
        const char *code, *caption, *expected;
    } listings[] {
        {"GD034", "Listado de Contenedores", "MSKU4242"},
        {"GD037", "Diario de Movimientos GDA", "ACEI"},
        {"GD038", "Inventario", "ACEI"},
    };
    for (const auto &l : listings) {
        SCOPED_TRACE(l.code);
        auto *w = fromMenu<reports::TfwModuleLinesReport>(QString::fromLatin1(l.code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(l.caption));
        // This look also marks the boxes as seen, so an error on opening is reported as "abrir"
        // and a later one under the listing's code.
        noErrors("abrir");
        reports::TfwModuleLReportPreview *preview
            = visualizeListing(w, [this] { return m_messages.texts().join(u'\n'); });
        const QStringList lines = preview ? previewLines(preview) : QStringList();
        shot(l.code);
        noErrors(l.code);
        // One line containing the text is enough. Without a preview the list is empty and this
        // fails, but the loop still closes the window and goes on to the next listing.
        EXPECT_FALSE(lines.filter(QLatin1String(l.expected)).isEmpty()) << lines.join(u'\n').toStdString();
        if (preview)
            preview->close();
        close(w);
    }
}

TEST_F(GdaListingsWalkTest, AnEntryTypedOnAContainer)
{
    writeContainer();
    exec(QStringLiteral("DELETE FROM GDAMovimientos WHERE Empresa = 1"));
    exec(QStringLiteral("INSERT INTO GDAUbicaciones (Empresa, Zona, Codigo, Nombre, FechaCreado, FechaModificado,"
                        " Operador) VALUES (1, 0, 'U1', 'Pasillo 1', now(), now(), 1)"));
    exec(QStringLiteral("INSERT INTO GDAPartidasArencelarias (Empresa, Codigo, Descripcion, FechaCreado,"
                        " FechaModificado, Operador) VALUES (1, 'HS01', 'Aceitunas', now(), now(), 1)"));
    exec(QStringLiteral("INSERT INTO Transportistas (Empresa, Codigo, Descripcion) VALUES (1, 'SEUR', 'Seur')"));
    // min() over no rows still gives one NULL row, which reads as an empty string, so the check
    // below stops the test when the company has no warehouse.
    const QString almacen = value(QStringLiteral("SELECT min(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(almacen.isEmpty());
    OpenModuleWindow(QStringLiteral("TkvGD031ME"), QVariantList {42, 0});
    auto *w = shownWindow<customs::TkvGD031MBase>(QStringLiteral("TkvGD031ME"));
    ASSERT_NE(w, nullptr);
    // Only the first two words are compared, whatever the caption adds after them.
    EXPECT_EQ(w->ModuleCaption().section(u' ', 0, 1), QStringLiteral("Movimento Entrada"));
    // The product is not among the typed fields, yet the saved row must carry the container's
    // ACEI.
    for (const auto &[field, text] : {std::pair {"Almacen", almacen}, std::pair {"Ubicacion", QStringLiteral("U1")},
             std::pair {"Envase", QStringLiteral("CAJA")}, std::pair {"Bultos", QStringLiteral("5")},
             std::pair {"Unidades", QStringLiteral("10")}, std::pair {"Cantidad", QStringLiteral("20")},
             std::pair {"OperarioControl", QStringLiteral("3")}, std::pair {"Operarios", QStringLiteral("Equipo")},
             std::pair {"Transportista", QStringLiteral("SEUR")}, std::pair {"Matricula", QStringLiteral("1234ABC")},
             std::pair {"Conductor", QStringLiteral("Juan")}, std::pair {"ConductorNIF", QStringLiteral("12345678Z")}})
        type(w, field, text);
    shot("GD031ME");
    // The save tool belongs to the main window, not to the entry window.
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    test::settle();
    noErrors("entrada tecleada");
    // The cast makes the packages read as 5, without decimals.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, Tipo, OrigenDestino, Producto, Almacen, Ubicacion,"
                                  " CAST(Bultos AS numeric(9,0)), ConductorNIF FROM GDAMovimientos WHERE Empresa = 1")),
        QStringList {QStringLiteral("42|1|0|0|ACEI|") + almacen + QStringLiteral("|U1|5|12345678Z")});
    close(w);
}

} // namespace
} // namespace talvo::endtoend
