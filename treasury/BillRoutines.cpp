/*
 * Settles, defaults and reopens a single bill through the caller's component, and handles the
 * receipt on account through the receivables card. The three writing actions pass through
 * runBillAction, which puts the component back in order after an error, and each opens its
 * transaction inside the action it hands over. Settling and defaulting post the bill first, then
 * let an entry builder write to the ledger, and last store the entry's year and number in the
 * bill. The questions to the user are asked outside any transaction opened here.
 */
#include "treasury/BillRoutines.h"

#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DatabaseError.h"
#include "treasury/dmEfectos.h"
#include "treasury/kvAsientosCartera.h"

namespace talvo {

namespace {

// Runs `action` on the bill `efectos` stands on. On any error the edit is
// given up and the bill read again (the unit of work is undone by then); a
// bill another user changed since it was read is refused in plain words.
void runBillAction(TdcEfectos &efectos, const std::function<void()> &action)
{
    // Shared by both handlers below. The pending edit is dropped first, so the bill is read again
    // from browse state.
    const auto restore = [&efectos] {
        if (dataset::DataSet::isEditState(efectos.State()))
            efectos.Cancel();
        try {
            efectos.RefreshBill();
        } catch (...) {
            // The error that brought us here is the one to report.
        }
    };
    try {
        // The action owns its transaction as a local, so stack unwinding has already destroyed it,
        // uncommitted, when a handler starts. The read in restore therefore sees the bill without
        // the action's changes.
        action();
    } catch (const dataset::RowNotLocatedError &) {
        // The update looks the row up by the values read earlier; finding none means somebody else
        // changed it, which becomes a readable refusal.
        restore();
        throw EStop(BillChangedText());
    } catch (...) {
        restore();
        // Rethrows the original exception with its own type, even if the refresh in restore failed
        // and was swallowed.
        throw;
    }
}

// Stores the entry a builder wrote into the bill's settlement or default
// fields.
void storeEntry(
    TdcEfectos &efectos, const TResultadoAsiento &resultado, TfwSmallintField *ejercicio, TfwIntegerField *numero)
{
    // The builder worked from the bill's number and not through this component, so the row is read
    // again before the edit; the update would otherwise compare against values that may be out of
    // date.
    efectos.RefreshBill();
    efectos.Edit();
    ejercicio->setAsInteger(resultado.Ejercicio);
    numero->setAsInteger(resultado.Numero);
    efectos.Post();
}

enum class Side { Payable, Receivable };

// Common path of PayBill and CollectBill. The side picks the right to check, the FechaCancel value
// and the entry builder; everything else is the same for both.
void settleBill(
    TfwConnection &connection, const TfwContext &context, TdcEfectos &efectos, const TBillSettlement &how, Side side)
{
    // Runs before the transaction and before any edit, so a refused user leaves the component
    // untouched.
    CheckRight(context, QLatin1String(side == Side::Payable ? kPayablesCardCode : kReceivablesCardCode));
    runBillAction(efectos, [&] {
        TfwTransaction unit(connection);
        const QString numero = efectos.Numero->AsString();
        efectos.Edit();
        efectos.Cancelado->setAsInteger(1);
        efectos.FechaCancel->setAsDateTime(side == Side::Payable ? QDateTime::currentDateTime() : how.Fecha);
        efectos.Banco->setAsString(how.Banco);
        efectos.FechaCobroPago->setAsDateTime(how.Fecha);
        efectos.Estado->setAsInteger(3);
        // Posting before the builder runs means a bill changed by someone else is refused before
        // any entry is started.
        efectos.Post();
        TResultadoAsiento resultado;
        if (side == Side::Payable) {
            TAsientoPago asiento(nullptr, connection, context);
            asiento.Banco = efectos.Banco->AsString();
            asiento.Fecha = how.Fecha.date();
            asiento.Efectos << numero;
            asiento.Post();
            resultado = asiento.Resultado;
        } else {
            TAsientoCobro asiento(nullptr, connection, context);
            asiento.Banco = efectos.Banco->AsString();
            asiento.Fecha = how.Fecha.date();
            // A single bill is collected here without a remittance, so the settlement's date also
            // serves as the remittance date.
            asiento.FechaRemesa = how.Fecha.date();
            asiento.AlDescuento = false;
            asiento.Efectos << numero;
            asiento.Post();
            resultado = asiento.Resultado;
        }
        // A builder that produced no entry leaves the number at 0; the bill is then settled with
        // its entry fields unchanged.
        if (resultado.Numero > 0)
            storeEntry(efectos, resultado, efectos.CancelacionAsientoEjercicio, efectos.CancelacionAsientoNumero);
        // Comes last on purpose: an exception anywhere above skips it, and neither the bill's
        // change nor the entry is kept.
        unit.Commit();
    });
}

// The fields a re-opened bill does not take from the defaulted one.
const char *const kDefaultCopyExcluded
    = "Numero;Cancelado;FechaCancel;CanceladoEnFactura;Remesa;FechaCobroPago;FechaImpago;MotivoImpago;GastosImpago;"
      "FechaReclamacion;ModelReclamacion;Estado;Situacion;CancelacionAsientoEjercicio;CancelacionAsientoNumero;"
      "ImpagoAsientoEjercicio;ImpagoAsientoNumero;ImpagoNuevoEfecto;ImpagoAnteriorEfecto";

} // namespace

QString BillChangedText()
{
    return QStringLiteral("El efecto ha sido modificado por otro usuario desde que se leyó. No se ha hecho ningún "
                          "cambio: vuelva a consultarlo antes de repetir la operación.");
}

void PayBill(TfwConnection &connection, const TfwContext &context, TdcEfectos &efectos, const TBillSettlement &pago)
{
    settleBill(connection, context, efectos, pago, Side::Payable);
}

void CollectBill(
    TfwConnection &connection, const TfwContext &context, TdcEfectos &efectos, const TBillSettlement &cobro)
{
    settleBill(connection, context, efectos, cobro, Side::Receivable);
}

// Works in three writes on the same bill: the default itself, the reference to its entry, and the
// link to the new bill. Errors leave through runBillAction, so a number is returned only after the
// commit.
int DefaultBill(TfwConnection &connection, const TfwContext &context, TdcEfectos &efectos, const TBillDefault &impago)
{
    int nuevo = 0;
    runBillAction(efectos, [&] {
        TfwTransaction unit(connection);
        const int numero = efectos.Numero->AsInteger();
        efectos.Edit();
        efectos.FechaImpago->setAsDateTime(impago.Fecha);
        efectos.Situacion->setAsInteger(1);
        efectos.Post();

        TAsientoImpagoCobro asiento(nullptr, connection, context);
        asiento.Banco = impago.Banco;
        asiento.Fecha = impago.Fecha.date();
        asiento.Gastos = impago.Gastos;
        asiento.CuentaGastos = impago.CuentaGastos;
        asiento.CargarGastosCliente = impago.CargarGastosCliente;
        asiento.Efecto = numero;
        asiento.Post();
        storeEntry(efectos, asiento.Resultado, efectos.ImpagoAsientoEjercicio, efectos.ImpagoAsientoNumero);

        QObject owner;
        auto *copia = TfwDataComponent::Create<TdcEfectos>(&owner, QString(), &connection, context);
        // A second component is used for the copy so that the caller's stays on the defaulted
        // bill. It is owned by the local owner and goes away with it.
        copia->DisableControls();
        copia->SetCartera(efectos.Cartera->AsInteger());
        copia->OpenAndAppend();
        // The exclusion list keeps the number, settlement, remittance, default and claim data of
        // the old bill out of the new one, which must start its own life as unsettled.
        CopyRecordFields(efectos.DataSet(), copia->DataSet(), QString::fromLatin1(kDefaultCopyExcluded), true);
        copia->ImpagoAnteriorEfecto->setAsInteger(numero);
        copia->Situacion->setAsInteger(1);
        // With 100 pending and charges of 6, the new bill asks for 106. Otherwise the amount stays
        // 100 and the charges go to CuentaGastos in the entry.
        if (impago.CargarGastosCliente)
            copia->ImportePdte->setAsCurrency(copia->ImportePdte->AsCurrency() + impago.Gastos);
        copia->Post();
        // Read after Post, when the new bill has been saved under its number.
        nuevo = copia->Numero->AsInteger();

        // The back link has to wait for the new number, which is why the defaulted bill is edited
        // once more after storeEntry already saved it.
        efectos.RefreshBill();
        efectos.Edit();
        efectos.ImpagoNuevoEfecto->setAsInteger(nuevo);
        efectos.Post();
        unit.Commit();
    });
    return nuevo;
}

// Examples: (0, 1) gives an empty text, (0, 2) "Efecto Remesado", (1, 0) "Efecto Cancelado" and
// (1, 3) "Efecto Contabilizado y Cancelado".
QString BillChangeText(int cancelado, int estado)
{
    if (cancelado != 1 && estado < 2)
        return QString();
    QString text;
    if (estado == 2)
        text = QStringLiteral("Remesado");
    else if (estado > 2)
        text = QStringLiteral("Contabilizado");
    if (cancelado == 1) {
        if (!text.isEmpty())
            text += QStringLiteral(" y ");
        text += QStringLiteral("Cancelado");
    }
    return QStringLiteral("Efecto ") + text;
}

bool ConfirmBillChange(TdcEfectos &efectos, const QString &question, const TfwAsk &ask)
{
    const QString text = BillChangeText(efectos.Cancelado->AsInteger(), efectos.Estado->AsInteger());
    if (text.isEmpty())
        return true;
    TfwRuleNotes notes;
    // The answer is the button's position: "No" is 0 and "Si" is 1, so the order of this list and
    // the comparison with 1 below must change together.
    notes.Ask(text + u' ' + question, {QStringLiteral("No"), QStringLiteral("Si")})
        .Default(0)
        .Shown(TfwRuleLook::Usual, QStringLiteral("Efecto : ") + efectos.Documento->AsString());
    return AskNote(ask, notes.Notes().first()) == 1;
}

bool ReopenBill(TdcEfectos &efectos, const TfwAsk &ask)
{
    // The user answers before the transaction opens, so no lock of this unit is held while the
    // question is on screen.
    if (!ConfirmBillChange(efectos, QStringLiteral("¿Desea volverlo ha dejar como Pendiente?"), ask))
        return false;
    runBillAction(efectos, [&efectos] {
        TfwTransaction unit(*efectos.Connection());
        efectos.Edit();
        efectos.Cancelado->setAsInteger(0);
        efectos.FechaCancel->Clear();
        // Estado 1 is below the limit of 2 used by BillChangeText, so the reopened bill can be
        // changed again without a question.
        efectos.Estado->setAsInteger(1);
        efectos.Remesa->Clear();
        efectos.Post();
        unit.Commit();
    });
    return true;
}

QVariantMap ReceiptOnAccountFields(const TReceiptOnAccount &receipt)
{
    // An invalid QTime paired with a valid date gives midnight, so both date fields carry no time
    // of day.
    const QDateTime fecha(receipt.Fecha, QTime());
    QVariantMap fields;
    fields.insert(QStringLiteral("ClienteProveedor"), receipt.Cliente);
    fields.insert(QStringLiteral("Cuenta"), receipt.Cuenta);
    fields.insert(QStringLiteral("Nombre"), receipt.Nombre);
    fields.insert(QStringLiteral("NumeroVto"), 1);
    fields.insert(QStringLiteral("Documento"), receipt.Documento);
    fields.insert(QStringLiteral("FechaFra"), fecha);
    fields.insert(QStringLiteral("FechaVto"), fecha);
    fields.insert(QStringLiteral("Situacion"), 3);
    fields.insert(QStringLiteral("Comentario"),
        QString(QStringLiteral("Importe a Cuenta del ") + receipt.Titulo + QStringLiteral(": ") + receipt.Documento));
    return fields;
}

void CreateOrOpenReceiptOnAccount(const TReceiptOnAccount &receipt, int &efecto, const TfwAsk &ask)
{
    const QString card = QString::fromLatin1(kReceivablesCardClass);
    // For an existing receipt the caller's number changes only when the card reports a deletion. A
    // null result converts to an empty map, reads as false and keeps the number.
    if (efecto != 0) {
        const QVariantMap result = OpenModuleWindow(card, efecto, true).toMap();
        if (result.value(QStringLiteral("Borrado")).toBool())
            efecto = 0;
        return;
    }
    TfwRuleNotes notes;
    // Here "&Si" comes first and is answer 0, the reverse of ConfirmBillChange; cancelling gives
    // -1 and counts as a refusal.
    notes.Ask(QStringLiteral("¿Desea crear un Recibo a Cuenta?"), {QStringLiteral("&Si"), QStringLiteral("&No")})
        .Default(0)
        .Cancelled(-1)
        .Shown(TfwRuleLook::Information, QStringLiteral("Recibo a Cuenta"));
    if (AskNote(ask, notes.Notes().first()) != 0)
        return;
    const QVariantMap key = {{QStringLiteral("Nuevo"), ReceiptOnAccountFields(receipt)}};
    const QVariantMap result = OpenModuleWindow(card, key, true).toMap();
    // A receipt saved and then deleted before the card closed must not be linked, so both flags
    // are checked and efecto stays 0.
    if (result.value(QStringLiteral("Guardado")).toBool() && !result.value(QStringLiteral("Borrado")).toBool())
        efecto = result.value(QStringLiteral("Numero")).toInt();
}

} // namespace talvo
