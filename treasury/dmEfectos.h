#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwRuleNotes.h"

// The portfolio: bills (one row per instalment receivable or payable) and
// the headers of the collection and payment remittances.
namespace talvo {

class TdcLDGCuentas;

// The bills of one side of the portfolio at a time: 0 receivables, 1
// payables. The side chooses labels, look-ups, the new row's Cartera and the
// record navigation; selections are not filtered by it.
class TdcEfectos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcEfectos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwAutoIncField *Numero = nullptr;
    TfwSmallintField *Cartera = nullptr;
    TfwStringField *Documento = nullptr;
    TfwSmallintField *NumeroVto = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwStringField *Factura = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *TipoEfecto = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwFloatField *Cotizacion = nullptr;
    TfwBCDField *ImportePdte = nullptr;
    TfwBCDField *ImporteInicial = nullptr;
    TfwDateTimeField *FechaFra = nullptr;
    TfwDateTimeField *FechaVto = nullptr;
    TfwIntegerField *DiasVto = nullptr;
    TfwSmallintField *Cancelado = nullptr;
    TfwDateTimeField *FechaCancel = nullptr;
    TfwStringField *CanceladoEnFactura = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *Remesa = nullptr;
    TfwDateTimeField *FechaCobroPago = nullptr;
    TfwStringField *Banco = nullptr;
    TfwDateTimeField *FechaImpago = nullptr;
    TfwStringField *MotivoImpago = nullptr;
    TfwBCDField *GastosImpago = nullptr;
    TfwDateTimeField *FechaReclamacion = nullptr;
    TfwSmallintField *ModelReclamacion = nullptr;
    TfwStringField *IBAN = nullptr;
    TfwStringField *CCC = nullptr;
    TfwStringField *Swift = nullptr;
    TfwSmallintField *SEPA_TipoMandato = nullptr;
    TfwStringField *SEPA_ReferenciaMandato = nullptr;
    TfwDateTimeField *SEPA_FechaFirmaMandato = nullptr;
    TfwSmallintField *SEPA_TipoPago = nullptr;
    TfwStringField *SEPA_TipoAdeudo = nullptr;
    TfwStringField *SEPA_Sufijo = nullptr;
    TfwStringField *VendedorComprador = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *Seleccionado = nullptr;
    TfwSmallintField *Conforme = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *Situacion = nullptr;
    TfwIntegerField *Interno = nullptr;
    TfwSmallintField *FraContableLibro = nullptr;
    TfwSmallintField *FraContableEjercicio = nullptr;
    TfwIntegerField *FraContableNumero = nullptr;
    TfwIntegerField *FraContableIVACajaLinea = nullptr;
    TfwSmallintField *CancelacionAsientoEjercicio = nullptr;
    TfwIntegerField *CancelacionAsientoNumero = nullptr;
    TfwSmallintField *ImpagoAsientoEjercicio = nullptr;
    TfwIntegerField *ImpagoAsientoNumero = nullptr;
    TfwIntegerField *ImpagoNuevoEfecto = nullptr;
    TfwIntegerField *ImpagoAnteriorEfecto = nullptr;
    TfwSmallintField *MedioCobroPago = nullptr;
    TfwIntegerField *ClienteProveedor = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *NumeroCheque = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwSmallintField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    dataset::Field *CALEstado = nullptr;

    // 0 receivables, 1 payables; any other value only stores the side.
    void SetCartera(int cartera);
    int GetCartera() const { return m_cartera; }
    // Stops when the current bill has been defaulted: its collection can no
    // longer be undone.
    void CheckNotDefaulted() const;
    // Reads the rows again and stays on the current bill.
    void RefreshBill();
    // The party's bank account, direct-debit mandate and free fields of the
    // ledger account into the bill being edited; an empty one keeps the
    // bill's value.
    void CopyPartyAccount(const TdcLDGCuentas &account);
    // Before the ledger deletes or changes a journal line linked to the
    // current bill: leaves the bill pending again after asking. Stops for a
    // defaulted bill and for a bill in a remittance before asking; a refused
    // question aborts silently; the bill's cash-basis VAT record is removed
    // first. The caller positions the component on the bill; `ask` puts the
    // question (none: refused).
    void ReleaseFromJournalLine(const TfwAsk &ask);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforePost() override;
    void DataCalcFields() override;
    bool NavigateRecord(int direction) override;

private:
    int m_cartera = 0;
};

// The state text of a bill: settled wins over its situation; a normal bill
// not settled is "Pendiente".
QString BillStateText(int cancelado, int situacion);

// The bill `numero` of the context's company released from its deleted
// journal line (TdcEfectos::ReleaseFromJournalLine); false when there is no
// such bill.
bool ReleaseBillOfDeletedLine(TfwConnection *connection, const TfwContext &context, int numero, const TfwAsk &ask);

} // namespace talvo
