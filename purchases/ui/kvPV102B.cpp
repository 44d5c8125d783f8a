/*
 * Supplies the caption and texts for printing a purchase quote, and leaves the printing options
 * themselves to the shared base class.
 */
#include "purchases/ui/kvPV102B.h"

namespace talvo::purchases {

TkvPV102B::TkvPV102B(QWidget *owner, bool embedded, QObject *master)
    : TkvPurchasePrintOptions(owner, embedded, master, 1)
{
}

void TkvPV102B::mfOnCreate()
{
    TkvPurchasePrintOptions::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Presupuesto"));
}

TkvPV102B::TPrintTexts TkvPV102B::Texts() const
{
    return {QStringLiteral("PresupuestoC"), QStringLiteral("Peticion Presupuesto "),
        QStringLiteral("Petición Presupuesto")};
}

} // namespace talvo::purchases
