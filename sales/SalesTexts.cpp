/*
 * Supplies the texts for enumerated fields of the sales documents, where a text's position in its
 * list is the stored value, counted from 0. Inserting or reordering entries would change what
 * existing rows display.
 */
#include "sales/SalesTexts.h"

namespace talvo::sales {

QStringList SalesDocumentStateItems()
{
    return {QStringLiteral("Edición"), QStringLiteral("Histórico")};
}

QStringList DeliveryNoteStateItems()
{
    // Histórico is 3 here but 1 for quotes and orders, so the two state lists are not
    // interchangeable.
    return {
        QStringLiteral("Edición"), QStringLiteral("Impreso"), QStringLiteral("Facturado"), QStringLiteral("Histórico")};
}

QStringList VATRegimeItems()
{
    return {QStringLiteral("Normal"), QStringLiteral("Con Recargo"), QStringLiteral("Exento"),
        QStringLiteral("Especial"), QStringLiteral("Intracomunitario"), QStringLiteral("Exportación"),
        QStringLiteral("Inv. Sujeto Pasivo"), QStringLiteral("Criterio de Caja"), QStringLiteral("Agencias de Viaje")};
}

QStringList InvoicingPeriodItems()
{
    return {QStringLiteral("Albaran-Factura"), QStringLiteral("Diaria"), QStringLiteral("Semanal"),
        QStringLiteral("Quinzenal"), QStringLiteral("Mensual"), QStringLiteral("Trimestral")};
}

QStringList GroupDeliveryNotesItems()
{
    // Si is 0 and No is 1, the opposite of a boolean's values.
    return {QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("por Dirección Envio")};
}

QStringList CommissionModeItems()
{
    return {QStringLiteral("Directa"), QStringLiteral("Indirecta"), QStringLiteral("Exenta")};
}

} // namespace talvo::sales
