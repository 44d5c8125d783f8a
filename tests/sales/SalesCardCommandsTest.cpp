// The enabling of the quote and order cards' commands by kind, state, link
// and web shop.
#include <gtest/gtest.h>

#include "sales/SalesCardCommands.h"

namespace talvo::sales {
namespace {

// For an order, state 0 is open and state 1 historical. The captions are the keys of the returned
// map, so rewording a caption in the card means changing it here too.
TEST(SalesCardCommands, HistoricalOrderKeepsOnlyRollBackAndViews)
{
    const QMap<QString, bool> open = SalesCardCommandStates({.TipoDoc = 2, .Estado = 0});
    const QMap<QString, bool> history = SalesCardCommandStates({.TipoDoc = 2, .Estado = 1});
    for (const char *caption : {"Pasar a Histórico...", "Importar de otro Pedido...", "Pegar desde Excel...",
             "Subir Línea", "Bajar Línea", "Insertar Línea", "Crear Albarán...", "Crear Orden Producción",
             "Crear Pedido Compra", "Calculo Necesidades"}) {
        EXPECT_TRUE(open.value(QString::fromUtf8(caption))) << caption;
        // The default of true makes a missing caption fail this check; with the plain value() it
        // would read as false and pass unnoticed.
        EXPECT_FALSE(history.value(QString::fromUtf8(caption), true)) << caption;
    }
    EXPECT_FALSE(open.value(QStringLiteral("Retroceder..."), true));
    EXPECT_TRUE(history.value(QStringLiteral("Retroceder...")));
    // These four do not depend on the state. The last two stay disabled because neither a source
    // quote nor a web link was given.
    for (const auto &map : {open, history}) {
        EXPECT_TRUE(map.value(QStringLiteral("Componentes Conjunto")));
        EXPECT_TRUE(map.value(QStringLiteral("Ver Albaranes del Pedido")));
        EXPECT_FALSE(map.value(QStringLiteral("Ver Presupuesto Origen"), true));
        EXPECT_FALSE(map.value(QStringLiteral("Ver Pedido eCommerce"), true));
    }
    EXPECT_TRUE(SalesCardCommandStates({.TipoDoc = 2, .PresupuestoOrigen = QStringLiteral("P1")})
                    .value(QStringLiteral("Ver Presupuesto Origen")));
}

TEST(SalesCardCommands, QuoteCommandsAndTheWebLink)
{
    const QMap<QString, bool> open = SalesCardCommandStates({.TipoDoc = 1, .Estado = 0});
    EXPECT_FALSE(open.value(QStringLiteral("Ver Albaranes"), true));
    EXPECT_TRUE(open.value(QStringLiteral("Convertir a Pedido...")));
    EXPECT_TRUE(open.value(QStringLiteral("Calculo Necesidades")));
    EXPECT_FALSE(open.value(QStringLiteral("Ver Pedido Destino"), true));
    // A command of the order card is absent from the quote's map, not merely disabled.
    EXPECT_FALSE(open.contains(QStringLiteral("Crear Albarán...")));
    // On a quote, PresupuestoOrigen holds the order it became, so filling it enables "Ver Pedido
    // Destino".
    const QMap<QString, bool> history
        = SalesCardCommandStates({.TipoDoc = 1, .Estado = 1, .PresupuestoOrigen = QStringLiteral("A1")});
    EXPECT_TRUE(history.value(QStringLiteral("Ver Albaranes")));
    EXPECT_TRUE(history.value(QStringLiteral("Ver Pedido Destino")));
    EXPECT_FALSE(history.value(QStringLiteral("Convertir a Pedido..."), true));

    // An identifier alone enables nothing without a link. One kind of shop enables the command
    // even without an identifier, the other only with one.
    const struct {
        TSalesWebLink link;
        bool id, enabled;
    } web[] = {{TSalesWebLink::None, true, false}, {TSalesWebLink::Ylos, false, true},
        {TSalesWebLink::PrestaShop, false, false}, {TSalesWebLink::PrestaShop, true, true}};
    for (const auto &k : web)
        EXPECT_EQ(SalesCardCommandStates({.TipoDoc = 2, .WebLink = k.link, .HasECommerceId = k.id})
                      .value(QStringLiteral("Ver Pedido eCommerce")),
            k.enabled);
}

} // namespace
} // namespace talvo::sales
