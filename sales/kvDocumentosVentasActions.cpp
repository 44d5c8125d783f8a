// The document's totals, the customer credit check and the actions behind
// the commands of the quote and order cards.
#include "sales/kvDocumentosVentas.h"

#include <QVariantList>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesDocumentServices.h"
#include "sales/SalesLineRules.h"
#include "sales/SalesTexts.h"
#include "documents/TotalesFra.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"
#include "sales/kvFacturarVentas.h"

namespace talvo::sales {

using dataset::DataSetState;
using namespace controller;

namespace {

const char kExcelColumns[] = "ExcelColumns";

// The status bar text for a scope, cleared on every exit.
class TStatusScope final {
public:
    TStatusScope(documents::IdcDocumentCard *card, const QString &text)
        : m_card(card)
    {
        if (m_card && !text.isEmpty())
            m_card->ShowStatus(text);
    }
    ~TStatusScope()
    {
        if (m_card)
            m_card->ShowStatus(QString());
    }
    TStatusScope(const TStatusScope &) = delete;
    TStatusScope &operator=(const TStatusScope &) = delete;

private:
    documents::IdcDocumentCard *m_card;
};

ISalesServeProcesses &serveProcesses()
{
    ISalesServeProcesses *serve = SalesDocumentServices().Serve.get();
    if (!serve)
        throw EStop(QStringLiteral("El proceso de servir documentos de venta no está disponible."));
    return *serve;
}

TECommerceLinkSettings eCommerceSettings(int company)
{
    IECommerceLink *link = SalesDocumentServices().ECommerce.get();
    return link ? link->Settings(company) : TECommerceLinkSettings();
}

} // namespace

const QString TpcSalesEditor::DefaultPasteColumns
    = QStringLiteral("Producto;Descripcion;Cantidad;PrecioVenta;DtoLinea1");

void TpcEdicionDocumentosVentas::installDocumentActions()
{
    DesglosarBases = new kvFacturarVentas::TkvDesglosarBasesDocumentosVentas(this, m_connection);
    Lin->NumeroOP->OnValidate = [this](dataset::Field &field) {
        if (field.OldValue().toString().trimmed().isEmpty())
            return;
        Tell(m_ask,
            QStringLiteral("ATENCION: Al modificar el campo \"") + field.DisplayLabel()
                + QStringLiteral(
                    "\" se pierde el vinculo con la OP, por lo que debera borrar manualmente los vinculos de "
                    "la OP con este pedido"));
    };
    FieldAnnexOf(Cab->PresupuestoOrigen)->OnButtonClick = [this](TfwFieldAnnex &) { ShowLinkedDocument(); };
    FieldAnnexOf(Cab->ReciboACuenta)->OnButtonClick = [this](TfwFieldAnnex &) { EditReceiptOnAccount(); };
    FieldAnnexOf(Lin->NumeroOP)->OnButtonClick = [this](TfwFieldAnnex &) { ProductionOrderAction(); };
    FieldAnnexOf(Lin->PedidoCompraNumero)->OnButtonClick = [this](TfwFieldAnnex &) { PurchaseOrderLink(); };
}

QList<dataset::Field *> TpcSalesEditor::priceRightFields() const
{
    return {Lin->PrecioVenta, Lin->PrecioVentaConIVA, Lin->CantAFacturar, Lin->DtoLinea1, Lin->DtoLinea2,
        Lin->DtoLinea3, Lin->DtoCantidad, Lin->DtoCliente, Lin->PrecioCosteDL};
}

bool TpcEdicionDocumentosVentas::isOrder() const
{
    return Cab->GetTipoDoc() == sdkOrder;
}

void TpcSalesEditor::showStatus(const QString &text)
{
    if (Card)
        Card->ShowStatus(text);
}

// ---- totals

void TpcSalesEditor::UpdateTotals()
{
    TTotalesFra &totals = *TotalesFra;
    totals.Clear();
    totals.SetDecimals(Cab->Decimals());
    totals.ExchangeRate = Cab->ExchangeRate();
    totals.PricesIncludeVAT = Cab->PricesIncludeVAT();
    if (Cab->Active() && !Cab->Numero->AsString().trimmed().isEmpty())
        storedTotals(totals);

    const Currency bases = totals.NetAmount;
    const Currency cost = totals.CostAmount;
    const Currency total = totals.GetTotal();
    // Margin and profit are the company's: the base in its currency.
    const Currency companyBase = bases.mulRoundEven(totals.ExchangeRate);
    const auto set = [this](const char *name, Currency value) {
        Variables->FieldByName(QLatin1String(name))->setAsCurrency(value);
    };
    set("SumaImportes", bases);
    set("SumaSuplidos", totals.OutlaysAmount);
    set("ImporteIVA", totals.Bases.TaxTotal());
    set(m_totalField, total);
    set("CosteTotal", cost);
    set("MargenTotal", MarginPercent(m_env.Settings.TipoCalculoMArgen, cost, companyBase));
    set("BeneficioTotal", companyBase - cost);
}

void TpcEdicionDocumentosVentas::storedTotals(TTotalesFra &totals)
{
    if (DesglosarBases)
        DesglosarBases->Calculate(m_env.Company, Cab->Numero->AsString(), Cab->TipoDoc->AsInteger(), totals);
}

// ---- credit

void TpcSalesEditor::CheckCredit(Currency amount)
{
    checkCreditOf(Cab->FraCliente->IsNull() ? 0 : Cab->FraCliente->AsInteger(), amount);
}

void TpcSalesEditor::checkCreditOf(int cliente, Currency amount)
{
    if (m_env.Settings.AvisaLimiteCredito)
        CreditoDisponible->Check(cliente, amount, m_ask);
}

// ---- refresh

void TpcSalesEditor::RefreshKeepLine()
{
    const QVariant linea = Lin->Active() && !Lin->IsEmpty() ? Lin->Linea->Value() : QVariant();
    const TControlsOff controls(Lin->DataSet(), true);
    if (Card)
        Card->RefreshData();
    else
        Refresh();
    if (linea.isValid() && Lin->Active())
        Lin->DataSet()->Locate(QStringLiteral("Linea"), linea);
}

// ---- quotes into orders, orders into delivery notes

void TpcEdicionDocumentosVentas::ConvertToOrder()
{
    // Option 0 is the yes: a cancel answers -1, and without a window the
    // quote stays as it is.
    TfwRuleNotes question;
    const TfwRuleNote &note = question
                                  .Ask(QStringLiteral("¿Confirma el Pedidos de este Presupuesto?"),
                                      {QStringLiteral("&Si"), QStringLiteral("&No")})
                                  .Default(0)
                                  .Cancelled(-1)
                                  .Shown(TfwRuleLook::Information, QStringLiteral("Convertir a Pedido"));
    if (!m_ask || AskNote(m_ask, note) != 0)
        return;
    CheckCustomerChange();
    {
        TfwHourglass hourglass;
        const TStatusScope status(Card, QStringLiteral("Convertiendo en Pedido: ") + Cab->Numero->AsString());
        QString orderNumber;
        if (CreateOrderFromQuote(orderNumber, 1))
            OpenModuleWindow(QStringLiteral("TkvVE202"), QVariantList {sdkOrder, orderNumber});
        Refresh();
    }
}

bool TpcEdicionDocumentosVentas::CreateOrderFromQuote(QString &orderNumber, int mode)
{
    UpdateTotals();
    CheckCredit(Variables->FieldByName(QStringLiteral("TotalConIVA"))->AsCurrency());
    const TSalesServingRun run = serveProcesses().QuoteServing(m_env, Cab->Numero->AsString(), mode);
    if (!serve(*run.Process))
        return false;
    const QString made = run.OrderNumber ? run.OrderNumber() : QString();
    if (made.isEmpty())
        return false;
    orderNumber = made;
    return true;
}

bool TpcEdicionDocumentosVentas::serve(TfwProcessUnit &run)
{
    TfwDocumentProcessChange serving(this, *Document(), run);
    return serving.RunOrRaise();
}

bool TpcEdicionDocumentosVentas::ServeOrder()
{
    if (!isOrder())
        return false;
    const TStatusScope clearedAtEnd(Card, QString());
    CheckCredit(Currency());
    const QVariant fecha = OpenModuleWindow(
        QStringLiteral("TkvVE202c"), QVariantList {Cab->TipoDoc->Value(), Cab->Numero->Value()}, true);
    if (fecha.isNull() || !fecha.toDate().isValid())
        return false;
    CheckCustomerChange();
    const QString numero = Cab->Numero->AsString();
    showStatus(QStringLiteral("Servir Pedido: ") + numero);
    const TSalesServingRun run = serveProcesses().OrderServing(m_env, numero, fecha.toDate());
    if (!serve(*run.Process))
        return false;
    const QList<TServedDocument> documents = run.Documents ? run.Documents() : QList<TServedDocument>();
    showStatus(QString());
    OpenDocument(QVariantList {Cab->TipoDoc->Value(), numero});
    openServedDocuments(documents);
    return true;
}

void TpcEdicionDocumentosVentas::openServedDocuments(const QList<TServedDocument> &documents)
{
    if (documents.size() == 1) {
        const TServedDocument &made = documents.first();
        OpenModuleWindow(
            made.Tipo == QLatin1String("A") ? QStringLiteral("TkvVE302") : QStringLiteral("TkvPR335"), made.NumAlbaran);
    } else if (documents.size() > 1) {
        QVariantList list;
        for (const TServedDocument &made : documents)
            list << QVariant(QVariantList {made.Tipo, made.NumAlbaran});
        OpenModuleWindow(QStringLiteral("TkvVE290A"), list, true);
    }
}

void TpcEdicionDocumentosVentas::ServeOrderAndSync()
{
    TfwHourglass hourglass;
    if (!ServeOrder())
        return;
    const TECommerceLinkSettings link = eCommerceSettings(m_env.Company);
    if (!link.ConnectDatabase.isEmpty() && Cab->Serie->AsInteger() == link.PedidosSerieTalvo)
        ECommerceOrderState(Cab->Serie->AsInteger(), Cab->Numero->AsString(), 1);
}

void TpcEdicionDocumentosVentas::ECommerceOrderState(int serie, const QString &numero, int mode)
{
    if (serie != eCommerceSettings(m_env.Company).PedidosSerieTalvo)
        throw EStop(QStringLiteral("Este pedido no pertenece a la serie de ylos"));
    if (Card)
        Card->SavePendingEdits();
    OpenModuleWindow(QStringLiteral("TkvVE202Y"), QVariantList {mode, numero}, true);
    if (Card)
        Card->RefreshData();
}

// ---- printing and history

void TpcEdicionDocumentosVentas::printDocument(const QString &className)
{
    const TStatusScope clearedAtEnd(Card, QString());
    TfwHourglass hourglass;
    const QVariant done = OpenModuleWindow(
        className, QVariantList {Cab->Serie->Value(), Cab->VenCliente->Value(), Cab->Numero->Value()}, true);
    if (!done.isNull())
        Refresh();
}

void TpcEdicionDocumentosVentas::PrintQuote()
{
    printDocument(QStringLiteral("TkvVE102B"));
}

void TpcEdicionDocumentosVentas::PrintOrder()
{
    printDocument(QStringLiteral("TkvVE202B"));
}

void TpcEdicionDocumentosVentas::setEstado(int estado)
{
    TfwHourglass hourglass;
    if (!SetState(estado))
        return;
    showStatus(QString());
    Refresh();
}

void TpcEdicionDocumentosVentas::PassToHistory()
{
    if (Cab->Estado->AsInteger() != 0 || !AskYes(m_ask, QStringLiteral("¿Confirma el paso a Histórico?")))
        return;
    setEstado(1);
}

void TpcEdicionDocumentosVentas::RollBack()
{
    if (Cab->Estado->AsInteger() == 0 || !AskYes(m_ask, QStringLiteral("¿Confirma Retroceso?")))
        return;
    setEstado(0);
}

// ---- linked documents

void TpcEdicionDocumentosVentas::ShowLinkedDocument()
{
    const QString origen = Cab->PresupuestoOrigen->AsString();
    if (origen.trimmed().isEmpty())
        return;
    if (Cab->GetTipoDoc() == sdkQuote)
        OpenModuleWindow(QStringLiteral("TkvVE202"), QVariantList {sdkOrder, origen});
    else
        OpenModuleWindow(QStringLiteral("TkvVE102"), QVariantList {sdkQuote, origen});
}

void TpcEdicionDocumentosVentas::ShowOrderDeliveryNotes()
{
    if (Card)
        Card->SavePendingEdits();
    OpenModuleWindow(QStringLiteral("TkvVE202K"), QVariantList {Cab->TipoDoc->Value(), Cab->Numero->Value()}, true);
}

void TpcEdicionDocumentosVentas::EditReceiptOnAccount()
{
    if (Card)
        Card->SavePendingEdits();
    IReceiptOnAccount *dialog = SalesDocumentServices().ReceiptOnAccount.get();
    if (!dialog)
        throw EStop(QStringLiteral("Los recibos a cuenta no están disponibles."));
    const int cliente = Cab->FraCliente->AsInteger();
    selectOrRaise(*Clientes, m_env.Company, cliente);
    const qint64 stored = Cab->ReciboACuenta->IsNull() ? 0 : Cab->ReciboACuenta->AsLargeInt();
    TReceiptOnAccountRequest request;
    request.Origen = QStringLiteral("Pedido");
    request.Recibo = stored;
    request.CuentaContable = Clientes->CuentaContable->AsString();
    request.Cliente = cliente;
    request.Fecha = Cab->Fecha->AsDateTime().date();
    request.Numero = Cab->Numero->AsString();
    const qint64 recibo = dialog->Run(m_env.Company, request);
    if (recibo == stored)
        return;
    const TSalesGuardScope allowed(*this, TSalesGuard::PermitirCambioHistorico);
    Cab->Edit();
    Cab->ReciboACuenta->setAsCurrency(Currency::fromInt(recibo));
    Cab->Post();
}

// ---- line actions

void TpcSalesEditor::EditKitComponents()
{
    if (Card)
        Card->SavePendingEdits();
    if (!LineHasProduct(*Lin)) {
        Tell(m_ask, QStringLiteral("Esta opción solo es posible en líneas con código de Producto"));
        return;
    }
    const bool editable = Cab->Estado->AsInteger() == 0;
    // The window's key: the line's key, then whether it may be changed.
    QVariantList key;
    for (const QString &name : headerKeyFields())
        key << Lin->DataSet()->FieldByName(name)->Value();
    key << Lin->Linea->Value() << editable;
    const QVariant result = OpenModuleWindow(kitComponentsWindow(), key, true);
    TKitSummary kit;
    if (!editable || !TKitSummary::FromVariant(result, kit) || kit.Componentes < 1)
        return;
    if ((Lin->PrecioVenta->AsCurrency() != kit.Importe || Lin->PrecioCosteDL->AsCurrency() != kit.Coste)
        && AskYes(m_ask, QStringLiteral("¿Actualizar Precios en la Línea?"))) {
        Lin->Edit();
        Lin->SetPrecioVenta(*Cab, kit.Importe);
        Lin->PrecioCosteDL->setAsCurrency(kit.Coste);
        Lin->Post();
    }
    if (Lin->PesoNeto->AsFloat() != kit.PesoNeto || Lin->PesoBruto->AsFloat() != kit.PesoBruto
        || Lin->Volumen->AsFloat() != kit.Volumen) {
        Lin->Edit();
        Lin->Volumen->setAsFloat(kit.Volumen);
        Lin->PesoBruto->setAsFloat(kit.PesoBruto);
        Lin->PesoNeto->setAsFloat(kit.PesoNeto);
        Lin->Post();
    }
}

void TpcEdicionDocumentosVentas::ProductionOrderAction()
{
    if (!isOrder())
        return;
    if (Card)
        Card->SavePendingEdits();
    if (!blankText(Lin->NumeroOP)) {
        OpenModuleWindow(QStringLiteral("TkvPR550"), Lin->NumeroOP->Value(), true);
        return;
    }
    {
        TfwHourglass hourglass;
        OpenModuleWindow(QStringLiteral("TkvVE202OP"),
            QVariantList {Lin->Numero->Value(), Lin->Linea->Value(), Cab->Almacen->Value()}, true);
    }
    RefreshKeepLine();
}

void TpcEdicionDocumentosVentas::CreatePurchaseOrder()
{
    if (!isOrder())
        return;
    if (Card)
        Card->SavePendingEdits();
    if (Lin->Cantidad->AsCurrency() <= Currency())
        throw EStop(QStringLiteral("No es posible crear un Pedido de Compra si la cantidad es negativa o zero"));
    QString numero;
    {
        TfwHourglass hourglass;
        numero = OpenModuleWindow(QStringLiteral("TkvVE202OPC"),
            QVariantList {Lin->Numero->Value(), Lin->Linea->Value(), Lin->Producto->Value()}, true)
                     .toString();
    }
    if (numero.trimmed().isEmpty())
        return;
    RefreshKeepLine();
    // The line links the order once refreshed; the number given otherwise.
    OpenModuleWindow(QStringLiteral("TkvPV202"),
        QVariantList {
            sdkOrder, blankText(Lin->PedidoCompraNumero) ? QVariant(numero) : Lin->PedidoCompraNumero->Value()});
}

void TpcEdicionDocumentosVentas::PurchaseOrderLink()
{
    if (!isOrder())
        return;
    if (Card)
        Card->SavePendingEdits();
    if (!blankText(Lin->PedidoCompraNumero))
        OpenModuleWindow(QStringLiteral("TkvPV202"), QVariantList {sdkOrder, Lin->PedidoCompraNumero->Value()});
    else
        CreatePurchaseOrder();
}

// ---- spreadsheet paste

void TpcSalesEditor::PasteFromSpreadsheet()
{
    if (!Card || Cab->Estado->AsInteger() != 0)
        return;
    documents::TSpreadsheetPasteRequest request;
    request.DefaultColumns = DefaultPasteColumns;
    request.PastedColumns = Card->ReadUserString(QString::fromLatin1(kExcelColumns), QString());
    request.Target = Lin->DataSet();
    if (!m_env.Rights.PermisoCambiarPrecios) {
        // The fields closed to typing stay closed to pasting: the line is
        // priced by its product's rules.
        for (const dataset::Field *field : priceRightFields())
            request.IgnoredColumns << field->FieldName();
        request.IgnoredNote
            = QStringLiteral("Sin permiso para cambiar precios no se han pegado los valores de las columnas: ");
    }
    if (Card->PasteFromSpreadsheet(request))
        Card->WriteUserString(QString::fromLatin1(kExcelColumns), request.PastedColumns);
}

// ---- customer menu

QList<TSalesMenuItem> TpcSalesEditor::MenuCliente()
{
    const auto cliente = [this] { return Cab->VenCliente->IsNull() ? 0 : Cab->VenCliente->AsInteger(); };
    TSalesMenuItem separator;
    separator.Caption = QStringLiteral("-");
    return {
        {.Caption = QStringLiteral("Ficha"),
            .Default = true,
            .Action =
                [this, cliente] {
                    OpenModuleWindow(QStringLiteral("TkvVE002"), cliente() != 0 ? QVariant(cliente()) : QVariant());
                }},
        {.Caption = QStringLiteral("Explorar"),
            .Action =
                [cliente] {
                    TfwHourglass hourglass;
                    OpenModuleWindow(QStringLiteral("TkvVE015"), cliente());
                }},
        separator,
        {.Caption = QStringLiteral("Extracto"),
            .Action =
                [this, cliente] {
                    if (!selectQuietly(*Clientes, m_env.Company, cliente()) || blankText(Clientes->CuentaContable))
                        return;
                    OpenModuleWindow(QStringLiteral("TkvLDG531D"), Clientes->CuentaContable->Value());
                }},
        separator,
        {.Caption = QStringLiteral("Estadísticas"),
            .Action = [cliente] { OpenModuleWindow(QStringLiteral("TkvVE002E"), cliente(), true); }},
        separator,
        {.Caption = QStringLiteral("Consumo"),
            .Enabled = bool(CustomerConsumption),
            .Action =
                [this] {
                    if (CustomerConsumption)
                        CustomerConsumption();
                }},
        {.Caption = QStringLiteral("Histórico"),
            .Action =
                [cliente] {
                    TfwHourglass hourglass;
                    OpenModuleWindow(QStringLiteral("TkvVE002H"), cliente());
                }},
    };
}

} // namespace talvo::sales
