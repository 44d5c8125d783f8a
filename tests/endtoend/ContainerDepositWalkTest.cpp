// The container deposit walked from the menu of a new installation at
// 1280x800: "GDA" > "Contenedores" > "Entrar" opens the container card,
// "Nuevo" from its "Contenedor" menu, a customer and a tariff typed give the
// first file number of counter 46; the search, the tariffs, the tariff
// headings and the locations open from their entries.
#include <QTest>

#include "customs/GDAContainer.h"
#include "customs/dmGDA.h"
#include "customs/ui/kvGD031.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class ContainerDepositWalkTest : public FreshProgramTest { };

TEST_F(ContainerDepositWalkTest, CreatesAContainerAndOpensTheOtherWindows)
{
    // A customer and a tariff, as their own windows would leave them.
    exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                        " TipoNIF, TipoFra, TTelefono3, AplicarIPV, Actualizado) VALUES (1, 7, 'Importadora Sur',"
                        " 'CONTADO', 0, 0, 7, 1, 0, 6, 0, LOCALTIMESTAMP(3))"));
    exec(QStringLiteral("INSERT INTO GDATarifas (Empresa, Codigo, Nombre, FechaCreado, FechaModificado, Operador)"
                        " VALUES (1, 'T1', 'General', now(), now(), 1)"));

    auto *card = fromMenu<customs::TkvGD031>(QStringLiteral("GD031"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->ModuleCaption().startsWith(QStringLiteral("Contenedor")));
    noErrors("abrir el contenedor");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Contenedor"), QStringLiteral("Nuevo")));
    customs::TdcGDAContenedores *c = card->Controller()->Contenedores();
    ASSERT_EQ(c->DataSet()->State(), dataset::DataSetState::Insert);
    type(card, "Cliente", QStringLiteral("7"));
    EXPECT_EQ(c->ClienteNombre->AsString(), QStringLiteral("Importadora Sur"));
    type(card, "Tarifa", QStringLiteral("T1"));
    type(card, "Matricula", QStringLiteral("MSKU1234567"));
    shot("GD031");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar el contenedor");
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado, Cliente, ClienteNombre, Tarifa, Matricula FROM"
                                  " GDAContenedores WHERE Empresa = 1")),
        QStringList {QStringLiteral("1|0|7|Importadora Sur|T1|MSKU1234567")});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 46")).toInt(), 1);
    close(card);

    const struct {
        const char *code, *className, *caption;
    } windows[] {
        {"GD030", "TkvGD030", "Buscar Contenedores"},
        {"GD020", "TkvGD020", "Tarifas GDA"},
        {"GD010", "TkvGD010", "Partidas Arencelarias"},
        {"GD012", "TkvGD012", "Ubicaciones"},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.code);
        auto *form = fromMenu<TfwModuleForm>(QString::fromLatin1(w.code));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ClassName(), QLatin1String(w.className));
        EXPECT_TRUE(form->ModuleCaption().startsWith(QString::fromUtf8(w.caption)))
            << form->ModuleCaption().toStdString();
        shot(w.code);
        noErrors(w.code);
        close(form);
    }
}

} // namespace
} // namespace talvo::endtoend
