/*
 * Holds the bills to collect and to pay as records of the table Efectos, one side at a time: 0 for
 * customers, 1 for suppliers. The side is kept in m_cartera, which sets the labels and lookups,
 * goes into each new record and limits navigation, so it has to be set before records are created
 * or browsed. A new bill first gets its defaults, then may take bank and mandate data from a
 * ledger account, and has its settlement date brought into line with its settled flag just before
 * it is posted. The state shown to the user is not stored but worked out from that flag and the
 * bill's situation.
 */
#include "treasury/dmEfectos.h"

#include <QDateTime>
#include <utility>

#include "accounting/dmLDG.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "masterdata/BankAccountCodes.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo {

// Turns the two stored codes into the one text shown as the bill's state. The settled flag is
// tested first and hides the situation: (1, 1) gives "Cancelado", while (0, 1) gives "IMPAGADO
// Pendiente". A situation outside 0 to 3 on an unsettled bill gives a null string, so the caller
// shows nothing instead of failing.
QString BillStateText(int cancelado, int situacion)
{
    // Must stay ahead of the switch, because settling a bill need not reset its situation; a
    // settled credit note (1, 2) would otherwise still read as pending.
    if (cancelado == 1)
        return QStringLiteral("Cancelado");
    switch (situacion) {
    case 0:
        // A normal bill still to collect or pay: the card's "Estado Efecto"
        // says so rather than staying blank.
        return QStringLiteral("Pendiente");
    case 1:
        return QStringLiteral("IMPAGADO Pendiente");
    case 2:
        return QStringLiteral("ABONO Pendiente");
    case 3:
        return QStringLiteral("A CUENTA");
    default:
        return QString();
    }
}

// Names the table and its key for the framework. Numero alone is the key, which is why RefreshBill
// and NavigateRecord can find a bill again by that single value, whatever its side.
void TdcEfectos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Efectos");
    AuditFields = QStringLiteral("Cartera;Documento;NumeroVto;Cuenta");
    params.TableName = QStringLiteral("Efectos");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    // FechaActualizado and Operador are named here as the record's stamp; DataNewRecord gives the
    // first of them a starting value but leaves Operador alone.
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

// Creates the fields and fills the member pointers, which are null until then. The order matters:
// whatever dereferences a field, such as MakeIbanField and the closing SetCartera, has to come
// after AddFields.
void TdcEfectos::DefineFields()
{
    // The position in the list is the stored value, so "No" is 0 and "Si" is 1, in agreement with
    // the tests for Cancelado equal to 1 elsewhere.
    const QStringList noYes = {QStringLiteral("No"), QStringLiteral("Si")};
    Numero = AddAutoIncField(QStringLiteral("Numero"));
    Numero->setDisplayLabel(QStringLiteral("Número Efecto"));
    Numero->setReadOnly(true);
    // Each entry hands over the address of a member pointer to be filled. The items lists are in
    // order of the stored codes, so reordering them would mislabel existing rows: Situacion 2 is
    // "Abono" here and "ABONO Pendiente" in BillStateText. The bank account shown under the label
    // "IBAN" is held in CCC; the field named IBAN is hidden and labelled as obsolete.
    AddFields({
        {.field = &Cartera,
            .name = "Cartera",
            .label = "Cartera",
            .width = 12,
            .required = true,
            .items = {QStringLiteral("Cobro"), QStringLiteral("Pago")},
            .left = true},
        {.field = &Documento, .name = "Documento", .label = "Documento", .width = 10, .required = true},
        {.field = &NumeroVto, .name = "NumeroVto", .label = "Nº Vto.", .format = QStringLiteral(";; ")},
        {.field = &Serie, .name = "Serie", .label = "Serie", .enumText = SeriesEnumText(), .left = true},
        {.field = &Factura, .name = "Factura", .label = "Factura", .width = 10},
        {.field = &Proyecto,
            .name = "Proyecto",
            .label = "Proyecto",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProyectos",
            .window = "TkvPY010"},
        {.field = &Cuenta, .name = "Cuenta", .label = "Cuenta", .required = true, .window = "TkvLDG512C"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 30, .words = true},
        {.field = &TipoEfecto,
            .name = "TipoEfecto",
            .label = "Tipo Efecto",
            .width = 15,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTiposEfecto"},
        {.field = &Moneda,
            .name = "Moneda",
            .label = "Moneda",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluMonedas"},
        {.field = &Cotizacion, .name = "Cotizacion", .label = "Cotización"},
        {.field = &ImportePdte, .name = "ImportePdte", .label = "Importe", .required = true},
        {.field = &ImporteInicial, .name = "ImporteInicial", .label = "Importe Inicial"},
        {.field = &FechaFra, .name = "FechaFra", .label = "Fecha Factura", .required = true},
        {.field = &FechaVto, .name = "FechaVto", .label = "Fecha Vencimiento", .required = true},
        {.field = &DiasVto, .name = "DiasVto", .label = "Dias para Vto.", .edit = TfwEditRestriction::Never},
        {.field = &Cancelado, .name = "Cancelado", .label = "Cancelado", .boolean = true, .items = noYes},
        {.field = &FechaCancel, .name = "FechaCancel", .label = "Fecha Cancel."},
        {.field = &CanceladoEnFactura,
            .name = "CanceladoEnFactura",
            .label = "Cancelado en Factura",
            .code = true,
            .emptyIsNull = true},
        {.field = &FormaPago,
            .name = "FormaPago",
            .label = "Forma Pago",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluFormasPago"},
        {.field = &Remesa, .name = "Remesa", .label = "Remesa"},
        {.field = &FechaCobroPago, .name = "FechaCobroPago", .label = "Fecha Registro Cobro/Pago"},
        {.field = &Banco, .name = "Banco", .label = "Banco / Gestor", .lookup = "TluBancos"},
        {.field = &FechaImpago, .name = "FechaImpago", .label = "Fecha Impago"},
        {.field = &MotivoImpago, .name = "MotivoImpago", .label = "Motivo Impago"},
        {.field = &GastosImpago, .name = "GastosImpago", .label = "Gastos Impago"},
        {.field = &FechaReclamacion, .name = "FechaReclamacion", .label = "Fecha Reclamación"},
        {.field = &ModelReclamacion, .name = "ModelReclamacion", .label = "Model Reclamación"},
        {.field = &IBAN, .name = "IBAN", .label = "Obsoleto", .code = true, .hidden = true},
        {.field = &CCC,
            .name = "CCC",
            .label = "IBAN",
            .code = true,
            .upper = true,
            .mask = QStringLiteral("cc99 cccc cccc cccc cccc cccc cccc cccc cc;0; ")},
        {.field = &Swift,
            .name = "Swift",
            .label = "BIC",
            .width = 18,
            .code = true,
            .upper = true,
            .lookup = "TluBancosBIC"},
        {.field = &SEPA_TipoMandato,
            .name = "SEPA_TipoMandato",
            .label = "SEPA Tipo Mandato",
            .items = {QStringLiteral("Directo"), QStringLiteral("B2B"), QStringLiteral("Otro")}},
        {.field = &SEPA_ReferenciaMandato,
            .name = "SEPA_ReferenciaMandato",
            .label = "SEPA Referencia Mandato",
            .width = 12},
        {.field = &SEPA_FechaFirmaMandato, .name = "SEPA_FechaFirmaMandato", .label = "SEPA Fecha Firma Mandato"},
        {.field = &SEPA_TipoPago,
            .name = "SEPA_TipoPago",
            .label = "SEPA Tipo Pago",
            .items = {QStringLiteral("Recurrente"), QStringLiteral("Único")}},
        {.field = &SEPA_TipoAdeudo, .name = "SEPA_TipoAdeudo", .label = "SEPA Tipo Adeudo"},
        {.field = &SEPA_Sufijo, .name = "SEPA_Sufijo", .label = "SEPA Sufijo"},
        {.field = &VendedorComprador,
            .name = "VendedorComprador",
            .label = "Vendedor",
            .code = true,
            .emptyIsNull = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        {.field = &Seleccionado, .name = "Seleccionado", .label = "Seleccionado"},
        {.field = &Conforme, .name = "Conforme", .label = "Conforme", .boolean = true, .items = noYes},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .width = 12,
            .items = {QStringLiteral("Pdte. Imprimir"), QStringLiteral("Impreso"), QStringLiteral("Remesado"),
                QStringLiteral("Contabilizado")},
            .left = true},
        {.field = &Situacion,
            .name = "Situacion",
            .label = "Situación",
            .width = 12,
            .items
            = {QStringLiteral(" "), QStringLiteral("Impagado"), QStringLiteral("Abono"), QStringLiteral("A Cuenta")},
            .left = true},
        {.field = &Interno, .name = "Interno", .label = "Interno"},
        {.field = &FraContableLibro, .name = "FraContableLibro", .label = "Factura Contable Libro"},
        {.field = &FraContableEjercicio, .name = "FraContableEjercicio", .label = "Factura Contable Ejercicio"},
        {.field = &FraContableNumero, .name = "FraContableNumero", .label = "Factura Contable Número"},
        {.field = &FraContableIVACajaLinea,
            .name = "FraContableIVACajaLinea",
            .label = "Factura Contable IVA Caja Línea"},
        {.field = &CancelacionAsientoEjercicio,
            .name = "CancelacionAsientoEjercicio",
            .label = "Cancelacion Asiento Ejercicio"},
        {.field = &CancelacionAsientoNumero, .name = "CancelacionAsientoNumero", .label = "Cancelacion Asiento Numero"},
        {.field = &ImpagoAsientoEjercicio, .name = "ImpagoAsientoEjercicio", .label = "Impago Asiento Ejercicio"},
        {.field = &ImpagoAsientoNumero, .name = "ImpagoAsientoNumero", .label = "Impago Asiento Numero"},
        {.field = &ImpagoNuevoEfecto, .name = "ImpagoNuevoEfecto", .label = "Impago Nuevo Efecto"},
        {.field = &ImpagoAnteriorEfecto, .name = "ImpagoAnteriorEfecto", .label = "Impago Anterior Efecto"},
        {.field = &MedioCobroPago,
            .name = "MedioCobroPago",
            .label = "Medio Cobro/Pago",
            .items = {QStringLiteral("Cta. Bancaria"), QStringLiteral("Cheque"), QStringLiteral("Otros"),
                QStringLiteral("No se Cobra / Paga")}},
        {.field = &ClienteProveedor, .name = "ClienteProveedor", .label = "Código Cliente/Proveedor"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado"},
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizado"},
        {.field = &Operador, .name = "Operador", .label = "Operador", .lookup = "TluUsuarios"},
        {.field = &NumeroCheque, .name = "NumeroCheque", .label = "Número Cheque"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numerico"},
    });
    MakeIbanField(*CCC);
    // A calculated field has no column in the table; DataCalcFields supplies its text. Its size of
    // 50 leaves ample room for the longest state text, "IMPAGADO Pendiente", at 18 characters.
    CALEstado = AddCalcField(QStringLiteral("CALEstado"), dataset::FieldType::String, 50);
    CALEstado->setDisplayLabel(QStringLiteral("Estado Efecto"));
    CALEstado->setDisplayWidth(15);
    // Applies the side chosen before the fields existed; that earlier call could only store the
    // number.
    SetCartera(m_cartera);
}

// Chooses the side and adapts the labels, the seller lookup and the window opened from Documento.
// It can be called before or after DefineFields. A value other than 0 or 1 is stored all the same,
// but leaves the labels and lookups as they were.
void TdcEfectos::SetCartera(int cartera)
{
    // Stored before the early return, so that a side set ahead of the fields is not lost.
    m_cartera = cartera;
    // ClienteProveedor stands for all the fields used below: they are created together in
    // DefineFields, so when it is null the others are too.
    if (!ClienteProveedor)
        return;
    if (cartera == 0) {
        ClienteProveedor->setDisplayLabel(QStringLiteral("Código Cliente"));
        VendedorComprador->setDisplayLabel(QStringLiteral("Vendedor"));
        VendedorComprador->GetAnnex()->LookupListClassName = QStringLiteral("TluVendedores");
        Documento->GetAnnex()->EditModule = QStringLiteral("TkvVE401");
    } else if (cartera == 1) {
        ClienteProveedor->setDisplayLabel(QStringLiteral("Código Proveedor"));
        VendedorComprador->setDisplayLabel(QStringLiteral("Comprador"));
        // The purchase side has no lookup list for this field; clearing the name removes the
        // sellers' list left by an earlier switch to side 0.
        VendedorComprador->GetAnnex()->LookupListClassName.clear();
        Documento->GetAnnex()->EditModule = QStringLiteral("TkvPV401");
    }
}

// Guard for callers about to work on a bill: it throws EStop, with the entry number in the
// message, when the bill is tied to a default entry. Only the entry's number is tested, not its
// year; 0 means no such entry, and the call then returns without effect.
void TdcEfectos::CheckNotDefaulted() const
{
    const int entry = ImpagoAsientoNumero->AsInteger();
    if (entry != 0)
        throw EStop(QStringLiteral("Error: Apunte con efecto relacionado con un Impagado en el Asiento: ")
            + QString::number(entry));
}

// Copies bank, mandate and free fields from a ledger account into the bill, replacing what the
// bill holds. Call it after the new record has its defaults, since DataNewRecord would overwrite
// the SEPA values copied earlier. SEPA_TipoAdeudo is not among the pairs and keeps its "RCUR".
void TdcEfectos::CopyPartyAccount(const TdcLDGCuentas &account)
{
    // What the account leaves empty keeps the bill's own default (the
    // session's SEPA suffix, the mandate and payment kinds 0).
    const std::pair<dataset::Field *, const dataset::Field *> copies[]
        = {{CCC, account.CuentaBanco}, {Swift, account.Swift}, {SEPA_TipoMandato, account.SEPA_TipoMandato},
            {SEPA_ReferenciaMandato, account.SEPA_ReferenciaMandato},
            {SEPA_FechaFirmaMandato, account.SEPA_FechaFirmaMandato}, {SEPA_TipoPago, account.SEPA_TipoPago},
            {SEPA_Sufijo, account.SEPA_Sufijo}, {LibreTexto1, account.LibreTexto1}, {LibreTexto2, account.LibreTexto2},
            {LibreFecha1, account.LibreFecha1}, {LibreNumerico1, account.LibreNumerico1}};
    // The test is for null, not for zero: an account with SEPA_TipoPago 0 does write 0 over the
    // bill's value, while a null one leaves it untouched.
    for (const auto &[bill, party] : copies)
        if (!party->IsNull())
            bill->setValue(party->Value());
}

// Reloads the data and returns to the bill that was current.
void TdcEfectos::RefreshBill()
{
    // Read before Refresh, because afterwards the current record may be another one. A bill
    // without a number yet has nothing to be located by, so the search is then skipped.
    const QVariant number = Numero->Value();
    Refresh();
    if (!number.isNull())
        LocateByPK(number);
}

void TdcEfectos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // One reading of the clock serves both dates, so a new bill starts with creation and update
    // times that are exactly equal.
    const QDateTime now = QDateTime::currentDateTime();
    // A rate of 1 is neutral: amounts multiplied or divided by it stay the same.
    Cotizacion->setAsFloat(1);
    FechaCreado->setAsDateTime(now);
    FechaActualizado->setAsDateTime(now);
    Conforme->setAsInteger(1);
    SEPA_TipoMandato->setAsInteger(0);
    SEPA_TipoPago->setAsInteger(0);
    // The suffix comes from the company's settings. Trimming comes first, so a setting made only
    // of spaces also counts as missing and gives "000".
    const QString suffix = CompanySettings(*this)->SEPA_Sufijo.trimmed();
    SEPA_Sufijo->setAsString(suffix.isEmpty() ? QStringLiteral("000") : suffix);
    SEPA_TipoAdeudo->setAsString(QStringLiteral("RCUR"));
    // Puts the bill on the component's current side; NavigateRecord searches by this same value,
    // so the new bill is found among its own side's records.
    Cartera->setAsInteger(m_cartera);
}

void TdcEfectos::DataBeforePost()
{
    // A settled bill always says when; an unsettled one never does.
    if (Cancelado->AsInteger() == 1) {
        // A date already present is kept, so posting a settled bill again, for instance after
        // editing its comment, does not move its settlement date to today.
        if (FechaCancel->IsNull())
            FechaCancel->setAsDateTime(QDateTime::currentDateTime());
    } else if (!FechaCancel->IsNull()) {
        // Reached when a bill is reopened: the old date goes, and settling it again later stamps a
        // new one.
        FechaCancel->Clear();
    }
}

void TdcEfectos::DataCalcFields()
{
    CALEstado->setAsString(BillStateText(Cancelado->AsInteger(), Situacion->AsInteger()));
}

// Moves to the first (0), prior (1), next (2) or last (3) bill of the side. It returns false for
// another direction, when there is no further bill, or when prior or next is asked without a
// current record.
bool TdcEfectos::NavigateRecord(int direction)
{
    // Within the component's side, in Numero order.
    TfwSQLNavigator *nav = GetNavigator();
    // The order of the keys counts: the value and operator lists below follow it, and the result
    // is read back by position at the end.
    const QList<dataset::Field *> keys = {Cartera, Numero};
    const bool current = Active() && !IsEmpty();
    const QVariant number = current ? Numero->Value() : QVariant();
    bool found = false;
    // For first and last only Cartera is given a value and an operator; Numero stays in the key
    // list just for the order.
    const QVariantList sideOnly = {m_cartera, QVariant()};
    const QVariantList sideOps = {QStringLiteral("="), QString()};
    switch (direction) {
    case 0:
        found = nav->First(keys, sideOnly, sideOps);
        break;
    case 1:
        // With side 0 and bill 57 current, this looks for Cartera = 0 and Numero < 57. Without a
        // current record the search is not run, as there is no number to compare with.
        found = current
            && nav->Prior(
                keys, QVariantList {m_cartera, number}, QVariantList {QStringLiteral("="), QStringLiteral("<")});
        break;
    case 2:
        found = current
            && nav->Next(
                keys, QVariantList {m_cartera, number}, QVariantList {QStringLiteral("="), QStringLiteral(">")});
        break;
    case 3:
        found = nav->Last(keys, sideOnly, sideOps);
        break;
    default:
        return false;
    }
    if (!found)
        return false;
    // The navigator returns both keys, side and number, but the record is selected by number
    // alone, hence position 1. The size check comes first so that a shorter list gives false
    // instead of an access out of range.
    const QVariantList key = nav->KeyValues().toList();
    return key.size() == 2 && SelectByPK(key.at(1));
}

} // namespace talvo
