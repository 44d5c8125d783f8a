// The rental contract card walked from the menu of a new installation at
// 1280x800, as a user does: "Alquiler" > "Contratos" > "Entrar" opens the
// card, "Nuevo" from its "Contrato" menu starts a contract, the centre and
// the customer typed fill it (the customer's name, the centre's
// warehouse), and saving it gives the first number of the contracts'
// counter (40). The row and the counter are checked in the database.
#include "platform/dataset/core/DataSet.h"
#include "rental/ContractCard.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/kvAL301.h"
#include "tests/endtoend/FreshProgram.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class RentalContractWalkTest : public FreshProgramTest { };

TEST_F(RentalContractWalkTest, TypesAContractWithItsNumber)
{
    // A customer and a work centre with its warehouse, as their own windows
    // would leave them.
    const QString warehouse = value(QStringLiteral("SELECT min(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(warehouse.isEmpty());
    exec(
        QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                       " TipoNIF, TipoFra, TTelefono3, AplicarIPV, Actualizado) VALUES (1, 7, 'Obras Norte', 'CONTADO',"
                       " 0, 0, 7, 1, 0, 6, 0, LOCALTIMESTAMP(3))"));
    exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES (1, 'C1',"
                        " 'Centro', '%1', 1)")
             .arg(warehouse));

    auto *card = fromMenu<rental::TkvAL301>(QStringLiteral("AL301"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption().section(u' ', 0, 1), QStringLiteral("Contrato Alquiler"));
    noErrors("abrir el contrato");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Contrato"), QStringLiteral("Nuevo")));
    rental::TdcALContratosCab *h = card->Controller()->Header();
    ASSERT_EQ(h->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(h->Serie->AsInteger(), 1);
    type(card, "Centro", QStringLiteral("C1"));
    type(card, "VenCliente", QStringLiteral("7"));
    EXPECT_EQ(h->VenNombre->AsString(), QStringLiteral("Obras Norte"));
    EXPECT_EQ(h->Almacen->AsString(), warehouse);
    if (h->GrupoContable->AsString().trimmed().isEmpty())
        type(card, "GrupoContable", QStringLiteral("ALQ"));
    shot("contrato");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar el contrato");
    const QString numero
        = value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 40"));
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado, VenCliente, Centro, Almacen FROM ALContratosCab"
                                  " WHERE Empresa = 1")),
        QStringList {numero + QStringLiteral("|0|7|C1|") + warehouse});
    EXPECT_EQ(card->Controller()->Numero(), numero);
    close(card);
}

} // namespace
} // namespace talvo::endtoend
