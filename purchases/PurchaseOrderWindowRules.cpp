// The line import of "Importar Líneas" and the query of "Pendientes de
// Recibir".
#include "purchases/PurchaseOrderWindowRules.h"

#include <QObject>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/forms/data/fwDBUtils.h"
#include "purchases/dmDocumentosCompras.h"

namespace talvo::purchases {

bool ImportPurchaseLines(
    TfwConnection *connection, const TfwContext &context, int kind, const QString &target, const QString &source)
{
    // Parent of the three components below, so they go with it on either return or when a refused
    // line raises.
    QObject owner;
    auto *cab
        = TfwDataComponent::Create<TdcDocumentosComprasCab>(&owner, QStringLiteral("Destino"), connection, context);
    auto *from
        = TfwDataComponent::Create<TdcDocumentosComprasLin>(&owner, QStringLiteral("Origen"), connection, context);
    auto *to
        = TfwDataComponent::Create<TdcDocumentosComprasLin>(&owner, QStringLiteral("DestinoLin"), connection, context);
    if (!cab->SelectByPK(QVariantList {kind, target}))
        return false;
    const auto linesOf = [kind](TdcDocumentosComprasLin *lin, const QString &numero) {
        lin->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
            QVariantList {kind, numero}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
    };
    linesOf(to, target);
    // New numbers go on from the target's highest Linea, which Last finds because linesOf sorts by
    // Linea. With a last line of 30000 the copies take 40000, 50000 and so on; an empty target
    // starts at 10000.
    int base = 0;
    if (!to->IsEmpty()) {
        to->Last();
        base = to->Linea->AsInteger();
    }
    linesOf(from, source);
    bool copied = false;
    for (from->First(); !from->Eof(); from->Next()) {
        to->Append();
        // The listed fields stay out of the copy and each gets its value below. The rest comes
        // from the source, including TotEnvasesRecibidos and the OP and OT references, so their
        // resets have to follow this call.
        CopyRecordFields(from->DataSet(), to->DataSet(),
            QStringLiteral("Numero;Linea;FechaEntrega;TotUnidadesRecibidas;TotCantRecibida;PedidoVentaNumero;"
                           "PedidoVentaLinea"),
            true);
        to->TipoDoc->setValue(cab->TipoDoc->Value());
        to->Numero->setAsString(target);
        base += 10000;
        to->Linea->setAsInteger(base);
        to->FechaEntrega->setValue(cab->FechaEntrega->Value());
        // Zero and not null: NewPendingReceiptsQuery tests TotCantRecibida < Cantidad, and in SQL
        // a null never passes such a test, so the line would be missing from the pending ones.
        to->TotCantRecibida->setAsCurrency(Currency());
        to->TotUnidadesRecibidas->setAsCurrency(Currency());
        to->PedidoVentaNumero->Clear();
        to->PedidoVentaLinea->setAsInteger(0);
        to->TotEnvasesRecibidos->setAsFloat(0);
        to->NumeroOP->Clear();
        to->LineaOP->setAsInteger(0);
        to->NumeroOT->Clear();
        to->LineaOT->setAsInteger(0);
        to->Post();
        copied = true;
    }
    return copied;
}

TfwQuery *NewPendingReceiptsQuery(QObject *owner, TfwConnection *connection)
{
    auto *q = new TfwQuery(owner);
    q->SetDBConnection(connection);
    TfwSQLText &sql = q->SQL();
    sql << QStringLiteral("SELECT DocumentosComprasLin.*");
    sql << QStringLiteral("FROM  DocumentosComprasCab");
    sql << QStringLiteral("    LEFT JOIN DocumentosComprasLin ON (DocumentosComprasCab.Empresa = "
                          "DocumentosComprasLin.Empresa) AND");
    sql << QStringLiteral("         (DocumentosComprasCab.TipoDoc = DocumentosComprasLin.TipoDoc) AND");
    sql << QStringLiteral("         (DocumentosComprasCab.Numero = DocumentosComprasLin.Numero)");
    sql << QStringLiteral("WHERE");
    sql << QStringLiteral("    (DocumentosComprasCab.Empresa = :PARAM_EMPRESA) AND");
    sql << QStringLiteral("    not (DocumentosComprasCab.Numero = :PARAM_PEDIDO AND DocumentosComprasLin.Linea = "
                          ":PARAM_LINEA) AND");
    sql << QStringLiteral("    DocumentosComprasLin.Producto = :PARAM_PRODUCTO AND ");
    // A line with 10 ordered and 4 received qualifies; with 10 received it does not. The
    // conditions on line columns also drop headers that the LEFT JOIN leaves without lines.
    sql << QStringLiteral("    DocumentosComprasCab.Estado < 2 AND  DocumentosComprasLin.TotCantRecibida < "
                          "DocumentosComprasLin.Cantidad AND");
    sql << QStringLiteral("    DocumentosComprasCab.TipoDoc = 2");
    return q;
}

void OpenPendingReceipts(TfwQuery *query, int company, const QString &product, const QString &pedido, int linea)
{
    // Closed first so that a query already open for another product runs again with the new
    // values.
    query->Close();
    query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(product);
    query->ParamByName(QStringLiteral("PARAM_PEDIDO"))->setValue(pedido);
    query->ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(linea);
    query->Open();
}

} // namespace talvo::purchases
