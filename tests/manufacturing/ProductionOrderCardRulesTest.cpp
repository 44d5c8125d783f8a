// What the order card enables by the order's state and restriction, and the
// captions and questions of the order's two confirmations.
#include <gtest/gtest.h>

#include "manufacturing/ProductionOrderCardRules.h"

namespace talvo {
namespace {

// The commands enabled, in the card's menu order.
QStringList enabled(int estado, bool restricted, bool right)
{
    // The rules return a map, which QMap keeps sorted by caption. Walking
    // ProductionOrderStateCommands() instead puts the result in menu order, so the expected lists
    // below must follow that order too. A caption absent from the map reads as false through
    // value() and counts as disabled.
    const QMap<QString, bool> states = ProductionOrderCommandStates(estado, restricted, right);
    QStringList on;
    for (const QString &caption : ProductionOrderStateCommands())
        if (states.value(caption))
            on << caption;
    return on;
}

// The restriction takes effect when the order is restricted and the user lacks the right. That is
// why the rows {0, true, true} and {1, true, true} expect the same lists as the unrestricted ones,
// while {0, true, false} expects nothing at all.
TEST(ProductionOrderCardRules, CommandsFollowTheStateAndTheRestriction)
{
    const QStringList launched {"Cerrar ...", "Confirmar para Preparación", "Confirmar para Proceso", "Marcajes ...",
        "Recalcular Coste ...", "Palets...", "Retroceder ...", "Duplicar ...", "Asignar Línea", "Duplicar Línea",
        "Insertar Línea", "Stocks", "Crear Pedido Compra", "Crear Traspaso", "Importar de Lector", "Orden Producción",
        "Necesidades Componentes...", "Etiquetas del Resultado..."};
    // Closing drops the two confirmations and the commands that create purchase orders or
    // transfers, and it brings in "Resultado", which a launched order does not offer.
    const QStringList closed {"Marcajes ...", "Recalcular Coste ...", "Palets...", "Retroceder ...", "Duplicar ...",
        "Duplicar Línea", "Insertar Línea", "Stocks", "Resultado", "Etiquetas del Resultado..."};
    const struct {
        int estado;
        bool restricted;
        bool right;
        QStringList on;
    } cases[] = {
        {0, false, false, {"Lanzar ..."}},
        {0, true, true, {"Lanzar ..."}},
        {0, true, false, {}},
        {1, false, false, launched},
        {1, true, true, launched},
        {1, true, false,
            {"Confirmar para Preparación", "Confirmar para Proceso", "Palets...", "Stocks", "Crear Pedido Compra",
                "Crear Traspaso", "Importar de Lector"}},
        {2, false, false, closed},
        {2, true, false, {"Palets...", "Stocks"}},
    };
    // One assertion serves every row, so the streamed state, restriction and right are what
    // identify the row that failed.
    for (const auto &c : cases)
        EXPECT_EQ(enabled(c.estado, c.restricted, c.right), c.on)
            << c.estado << " restringida " << c.restricted << " derecho " << c.right;
}

TEST(ProductionOrderCardRules, ConfirmationsAskAndAreCaptionedByTheirState)
{
    using K = TOrderConfirmation;
    // The flag tells whether the order is already confirmed. The caption names the action that
    // comes next, so true gives the "Desconfirmar" form and, further down, the question about
    // annulling.
    EXPECT_EQ(ConfirmationCaption(K::Preparation, false), QStringLiteral("Confirmar para Preparación"));
    EXPECT_EQ(ConfirmationCaption(K::Preparation, true), QStringLiteral("Desconfirmar para Preparación"));
    EXPECT_EQ(ConfirmationCaption(K::Process, false), QStringLiteral("Confirmar para Proceso"));
    EXPECT_EQ(ConfirmationCaption(K::Process, true), QStringLiteral("Desconfirmar para Proceso"));
    EXPECT_EQ(ConfirmationQuestion(K::Preparation, false),
        QStringLiteral("¿Confirma para que se puede iniciar la Preparación de esta O.P.?"));
    EXPECT_EQ(ConfirmationQuestion(K::Preparation, true), QStringLiteral("¿Desea anular la Preparación de esta O.P.?"));
    EXPECT_EQ(ConfirmationQuestion(K::Process, false),
        QStringLiteral("¿Confirma para que se puede iniciar el Proceso de esta O.P.?"));
    EXPECT_EQ(ConfirmationQuestion(K::Process, true), QStringLiteral("¿Desea anular el Proceso de esta O.P.?"));
    EXPECT_EQ(ProductionOrderNoRightText(), QStringLiteral("No tiene permiso para realizar esta acción"));
}

} // namespace
} // namespace talvo
