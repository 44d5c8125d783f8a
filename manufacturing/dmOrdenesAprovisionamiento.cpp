/*
 * Implements supply orders, their links to fulfilling documents and their state history as three
 * data components, each naming its table and key and then binding its fields. Orders and history
 * share one list of state texts and one clock. A new order starts pending and dated now, and its
 * delivery date is checked against that date. The links can also show the date, delivery and state
 * of the linked document, but only after SetDocumentLookups(true) has created the two components
 * that find() searches.
 */
#include "manufacturing/dmOrdenesAprovisionamiento.h"

#include <QDateTime>

#include "documents/LineAttributes.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "manufacturing/dmProduccion.h"
#include "masterdata/MasterNavigation.h"
#include "purchases/dmDocumentosCompras.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// The position of a text is its number in TSupplyOrderState, so both lists must change together.
// The same texts serve the Estado field of the orders and of their history.
const QStringList kSupplyStateTexts
    = {QStringLiteral("Pendiente"), QStringLiteral("Tramitada"), QStringLiteral("Cancelada")};

// This is the local time of the machine running the program, not the time of the database server.
// Order dates and history entries both take it, so they can be compared on one workstation.
QDateTime supplyNow()
{
    return QDateTime::currentDateTime();
}

} // namespace

QString SupplyOrderStateText(int state)
{
    // A number outside the list gives an empty text instead of failing: 1 gives "Tramitada", while
    // 3 or -1 gives "".
    return kSupplyStateTexts.value(state);
}

// ---- TdcOrdenesAprovisionamiento

void TdcOrdenesAprovisionamiento::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Aprovisionamiento");
    params.TableName = QStringLiteral("OrdenesAprovisionamiento");
    params.PrimaryKeyFields = QStringLiteral("Id");
    // These four columns are required but closed to editing in DefineFields, so their values have
    // to come from this stamp and not from the user.
    params.Stamp = {.At = QStringLiteral("FechaActualizado"),
        .By = QStringLiteral("ActualizadoPor"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPor")};
    AuditFields = QStringLiteral("FechaOrden;CodVendedor;CodProducto");
}

void TdcOrdenesAprovisionamiento::DefineFields()
{
    // The company settings supply the definitions of the four product attributes and the number
    // format of Cantidad, so these fields can differ from one company to another.
    const TCompanySettings company = CompanySettings(*this);
    // FechaOrden is required although the user can never edit it, which works because
    // DataNewRecord fills it. Estado is closed as well, so a change of state has to be made by
    // code.
    AddFields({
        {.field = &Id, .name = "Id", .label = "Id.", .edit = TfwEditRestriction::Never},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .hidden = true},
        {.field = &FechaOrden,
            .name = "FechaOrden",
            .label = "Fecha Orden",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaEntrega, .name = "FechaEntrega", .label = "Fecha Entrega", .required = true},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .items = kSupplyStateTexts,
            .edit = TfwEditRestriction::Never},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentros"},
        {.field = &CodVendedor,
            .name = "CodVendedor",
            .label = "Cód. Vendedor",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluVendedores"},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacén",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &Motivo, .name = "Motivo", .label = "Motivo", .emptyIsNull = true},
        {.field = &CodProducto,
            .name = "CodProducto",
            .label = "Cod. Producto",
            .width = 10,
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR010"},
        {.field = &DescripcionProducto,
            .name = "DescripcionProducto",
            .label = "Descripción Producto",
            .width = 35,
            .required = true,
            .emptyIsNull = true},
        documents::ProductAttributeField(&Atributo1, *company, 1),
        documents::ProductAttributeField(&Atributo2, *company, 2),
        documents::ProductAttributeField(&Atributo3, *company, 3),
        documents::ProductAttributeField(&Atributo4, *company, 4),
        {.field = &EsConjunto, .name = "EsConjunto", .label = "Es Conjunto", .items = {"No", "Si"}},
        {.field = &Cantidad,
            .name = "Cantidad",
            .label = "Cantidad",
            .width = 6,
            .required = true,
            .format = company->FmtCantidad},
        {.field = &TipoDocumento, .name = "TipoDocumento", .label = "Tipo Documento"},
        {.field = &Documento, .name = "Documento", .label = "Documento"},
        {.field = &Cliente, .name = "Cliente", .label = "Cód. Cliente", .window = "TkvVE010"},
        {.field = &ClienteNombre, .name = "ClienteNombre", .label = "Nombre Cliente"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 35, .emptyIsNull = true},
        {.field = &VinculoEmpresa,
            .name = "VinculoEmpresa",
            .label = "Vinculo Empresa",
            .edit = TfwEditRestriction::Never},
        {.field = &VinculoId, .name = "VinculoId", .label = "Vinculo Id.", .edit = TfwEditRestriction::Never},
        {.field = &VinculoPrincipal,
            .name = "VinculoPrincipal",
            .label = "Vinculo Principal",
            .edit = TfwEditRestriction::Never},
        {.field = &FechaCreado,
            .name = "FechaCreado",
            .label = "Fecha Creación",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaActualizado,
            .name = "FechaActualizado",
            .label = "Fecha Actualización",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &CreadoPor,
            .name = "CreadoPor",
            .label = "Creada Por",
            .required = true,
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
        {.field = &ActualizadoPor,
            .name = "ActualizadoPor",
            .label = "Actualizada Por",
            .required = true,
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
        {.field = &LibreClave1,
            .name = "LibreClave1",
            .label = "Libre Clave 1",
            .list = &TluLibreClave1Cab::staticMetaObject},
        {.field = &LibreClave2,
            .name = "LibreClave2",
            .label = "Libre Clave 2",
            .list = &TluLibreClave2Cab::staticMetaObject},
        {.field = &LibreTexto1,
            .name = "LibreTexto1",
            .label = "Libre Texto 1",
            .list = &TluLibreTexto1Cab::staticMetaObject},
        {.field = &LibreTexto2,
            .name = "LibreTexto2",
            .label = "Libre Texto 2",
            .list = &TluLibreTexto2Cab::staticMetaObject},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numerico 1"},
        {.field = &LibreTexto3, .name = "LibreTexto3", .label = "Libre Texto 3"},
        {.field = &LibreFecha2, .name = "LibreFecha2", .label = "Libre Fecha 2"},
    });
}

// The base class runs first, so the values set here are the ones that remain. Estado and
// FechaOrden must be set at this point because the user has no way to enter them.
void TdcOrdenesAprovisionamiento::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Tipo->setAsInteger(0);
    Estado->setAsInteger(soPendiente);
    FechaOrden->setAsDateTime(supplyNow());
}

// With either date null there is nothing to compare and the check passes; a missing date is left
// to the required mark that both fields carry.
void TdcOrdenesAprovisionamiento::Validate()
{
    // Only the day of the order counts: a delivery later that day is fine.
    if (FechaEntrega->IsNull() || FechaOrden->IsNull())
        return;
    // The order's time is cut to midnight before comparing. An order placed at 15:30 accepts a
    // delivery at 00:00 of the same day, which a direct comparison would refuse, but not one at
    // 23:59 of the day before.
    if (FechaEntrega->AsDateTime() < QDateTime(FechaOrden->AsDateTime().date(), QTime(0, 0)))
        RaiseFieldError(FechaEntrega,
            QStringLiteral("El valor de este campo no puede ser inferior al campo %1").arg(FechaOrden->DisplayLabel()),
            Id);
}

bool TdcOrdenesAprovisionamiento::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcOrdenesAprovisionamientoVinculos

void TdcOrdenesAprovisionamientoVinculos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Aprovisionamiento Vinculos");
    params.TableName = QStringLiteral("OrdenesAprovisionamientoVinculos");
    // One supply order can have several links, but the same document only once per kind. Tipo
    // belongs to the key because a purchase order and a production order may carry the same
    // number.
    params.PrimaryKeyFields = QStringLiteral("Id;Tipo;Documento");
}

void TdcOrdenesAprovisionamientoVinculos::DefineFields()
{
    // The texts of Tipo follow TSupplyLinkKind, 0 for "Pedido" and 1 for "OP". The three CAL
    // fields are calculated, so DataCalcFields fills them and they are no columns of the table.
    AddFields({
        {.field = &Id, .name = "Id", .label = "Id", .edit = TfwEditRestriction::Never},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .items = {"Pedido", "OP"}},
        {.field = &Documento,
            .name = "Documento",
            .label = "Nº Documento",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .window = "TkvPR511"},
        {.field = &CALFecha, .name = "CALFecha", .label = "Fecha", .calculated = true},
        {.field = &CALFechaEntrega, .name = "CALFechaEntrega", .label = "Fecha Entrega", .calculated = true},
        {.field = &CALEstado, .name = "CALEstado", .label = "Estado", .size = 15, .calculated = true},
    });
}

// Both companions are created and deleted together, which is why DocumentLookups() can test
// m_ordenes alone. Code that creates or frees only one of them would break find(), which uses
// either after that single test.
void TdcOrdenesAprovisionamientoVinculos::SetDocumentLookups(bool on)
{
    // Asking for the state already in force does nothing; without this, a second call with true
    // would create another pair and lose the pointers to the first.
    if (on == DocumentLookups())
        return;
    if (on) {
        m_ordenes = CreateCompanion<TdcOrdenesProduccionCab>(this, QStringLiteral("LinkOrdenesProduccion"));
        m_pedidos = CreateCompanion<purchases::TdcDocumentosComprasCab>(this, QStringLiteral("LinkPedidosCompras"));
        // Must agree with the 2 that find() puts at the head of the purchase order key.
        m_pedidos->SetTipoDoc(2);
    } else {
        delete m_ordenes;
        delete m_pedidos;
        // The pointers are cleared because DocumentLookups() relies on them; a stale one would
        // send find() to a deleted object.
        m_ordenes = nullptr;
        m_pedidos = nullptr;
    }
}

// Looks the document up by key and copies out what the links show. Lookups switched off, an empty
// number or a document that does not exist all give the same result: invalid dates and an empty
// state, which callers test for instead of an error.
TdcOrdenesAprovisionamientoVinculos::Found TdcOrdenesAprovisionamientoVinculos::find(int kind, const QString &documento)
{
    Found found;
    if (!DocumentLookups() || documento.isEmpty())
        return found;
    if (kind == slOP) {
        if (m_ordenes->SelectByPK(documento)) {
            found.Fecha = m_ordenes->Fecha->AsDateTime();
            // A production order counts as delivered on its planned finish date, so both kinds of
            // link can be compared by one delivery date.
            found.FechaEntrega = m_ordenes->FechaFinalizacionPrevista->AsDateTime();
            // The display text is taken, not the stored value, because CALEstado is a text field
            // shared by both kinds of document.
            found.Estado = m_ordenes->Estado->DisplayText();
        }
    } else if (m_pedidos->SelectByPK(QVariantList {2, documento})) {
        // Only purchase orders: a quote of the same number is no link.
        found.Fecha = m_pedidos->Fecha->AsDateTime();
        found.FechaEntrega = m_pedidos->FechaEntrega->AsDateTime();
        found.Estado = m_pedidos->Estado->DisplayText();
    }
    return found;
}

// Works from its arguments and not from the current link's fields, so a document can be asked
// about without a link record for it.
QDateTime TdcOrdenesAprovisionamientoVinculos::DocumentDelivery(int kind, const QString &documento)
{
    return find(kind, documento).FechaEntrega;
}

// Each calculation costs a key lookup when the link has a document number, so long lists of links
// are slower with the lookups on.
void TdcOrdenesAprovisionamientoVinculos::DataCalcFields()
{
    if (!DocumentLookups())
        return;
    const Found found = find(Tipo->AsInteger(), Documento->AsString());
    // Values that were not found are not assigned, so a link to a missing document shows blanks
    // and not an invalid date.
    if (found.Fecha.isValid())
        CALFecha->setAsDateTime(found.Fecha);
    if (found.FechaEntrega.isValid())
        CALFechaEntrega->setAsDateTime(found.FechaEntrega);
    if (!found.Estado.isEmpty())
        CALEstado->setAsString(found.Estado);
}

// ---- TdcOrdenesAprovisionamientoHistorial

void TdcOrdenesAprovisionamientoHistorial::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes Aprovisionamiento Histórial");
    params.TableName = QStringLiteral("OrdenesAprovisionamientoHistorial");
    // Two entries of one order need different times, since Fecha completes the key; DataNewRecord
    // sets it to the current moment.
    params.PrimaryKeyFields = QStringLiteral("Id;Fecha");
    // The rows are themselves a log of the order's states, and auditing is switched off for them.
    AuditEnabled = false;
}

void TdcOrdenesAprovisionamientoHistorial::DefineFields()
{
    // Every field is closed to editing, so entries are written by code: DataNewRecord gives the
    // date and user, and the code adding the entry must supply the order's Id, the state and any
    // comment.
    AddFields({
        {.field = &Id, .name = "Id", .label = "Id", .edit = TfwEditRestriction::Never},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .edit = TfwEditRestriction::Never},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .items = kSupplyStateTexts,
            .edit = TfwEditRestriction::Never},
        {.field = &Usuario,
            .name = "Usuario",
            .label = "Usuario",
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
        {.field = &Comentario,
            .name = "Comentario",
            .label = "Comentario",
            .width = 35,
            .emptyIsNull = true,
            .edit = TfwEditRestriction::Never},
    });
}

void TdcOrdenesAprovisionamientoHistorial::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Fecha->setAsDateTime(supplyNow());
    // The entry is signed with the user of the running context, so it names whoever is working
    // when the record is created.
    Usuario->setAsInteger(Context().User);
}

} // namespace talvo
