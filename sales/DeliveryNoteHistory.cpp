/*
 * Builds the query text and the warning for a batch that closes delivery notes, and runs the batch
 * itself. The two text functions touch no database. MoveToHistory loads, edits and posts one note
 * after another through a single component.
 */
#include "sales/DeliveryNoteHistory.h"

#include <QObject>
#include <algorithm>

#include "framework/data/fwDataComponent.h"
#include "sales/dmAlbaranesVentas.h"

namespace talvo::sales {

QString DeliveryNoteHistoryFrom(int empresa)
{
    // The company is a number, never user text.
    return QStringLiteral("AlbaranesVentasCab LEFT JOIN (   SELECT Empresa, Numero, SumaImportes=Sum(Importe) , "
                          "SumaImportesConIVA=Sum(ImporteConIVA), SumaSuplidos=Sum(Suplidos),          "
                          "SumaCostes=SUM(Coste), Lineas=SUM(NumMovi) FROM VistaAlbaranesVentasTotales WITH (NOEXPAND) "
                          "WHERE Empresa = ")
        + QString::number(empresa)
        + QStringLiteral(" GROUP BY Empresa, Numero) AS TOTALES ON (AlbaranesVentasCab.Empresa = TOTALES.Empresa) AND  "
                         "(AlbaranesVentasCab.Numero = TOTALES.Numero)");
}

QString DeliveryNoteHistoryQuestion(const QList<int> &estados)
{
    // States {2, 3} or an empty list give no question, while {2, 1} gives one, because a single
    // state below 2 is enough.
    if (std::none_of(estados.begin(), estados.end(), [](int estado) { return estado < 2; }))
        return QString();
    return QStringLiteral("ATENCIÓN: Ha seleccionado albaranes que no estan facturados!\r\n"
                          "¿Confirma que desea Continuar?");
}

void MoveToHistory(TfwConnection *connection, const TfwContext &context, const QStringList &numeros,
    const std::function<void(const QString &numero)> &step)
{
    // The component hangs on this local object, so it goes away on return and also when a note
    // raises and ends the loop early.
    QObject owner;
    auto *notes = TfwDataComponent::Create<TdcAlbaranesVentasCab>(&owner, QString(), connection, context);
    // Moving a note to history is not an edit of it.
    notes->KeepChangeTime = true;
    for (const QString &numero : numeros) {
        if (step)
            step(numero);
        notes->SelectByPKOrRaise(numero);
        notes->Edit();
        notes->Estado->setAsInteger(3);
        notes->Post();
    }
}

} // namespace talvo::sales
