/*
 * Specialises the shared purchase print options through the fixed 2 given to the base constructor,
 * a caption set after the base creation, and its own texts.
 */
#include "purchases/ui/kvPV202B.h"

namespace talvo::purchases {

TkvPV202B::TkvPV202B(QWidget *owner, bool embedded, QObject *master)
    : TkvPurchasePrintOptions(owner, embedded, master, 2)
{
}

void TkvPV202B::mfOnCreate()
{
    TkvPurchasePrintOptions::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Pedido"));
}

TkvPV202B::TPrintTexts TkvPV202B::Texts() const
{
    return {QStringLiteral("PedidoC"), QStringLiteral("Pedido "), QStringLiteral("Pedido")};
}

} // namespace talvo::purchases
