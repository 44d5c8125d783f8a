/*
 * Brings closed warehouse receptions into the program as purchase delivery notes, and moves
 * purchase orders to the historic state when the warehouse closes them. For a reception, receive()
 * first checks everything without writing, then reshapes the order in one transaction: it zeroes
 * the received quantities, splits each line by container, serves the order into a note and
 * restores what is still pending. When the reception belongs to a company other than the master
 * one, the note is also copied into a stock journal of the master company. The marker
 * LineaAfectada in LibreTexto1 links these phases, telling reduced lines from the others until it
 * is cleared.
 */
#include "warehouse/MecaluxRecepciones.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/kvPV290.h"
#include "stock/StockDocumentRules.h"
#include "stock/StockDocuments.h"
#include "stock/dmDiarioMovProductos.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/MecaluxConsultas.h"
#include "warehouse/MecaluxImportacion.h"
#include "warehouse/MecaluxRun.h"
#include "warehouse/dmMecaluxTablaRef.h"
#include "warehouse/dmMecaluxTablaRof.h"

namespace talvo::warehouse {

using purchases::TdcAlbaranesComprasCab;
using purchases::TdcAlbaranesComprasLin;
using purchases::TdcDocumentosComprasCab;
using purchases::TdcDocumentosComprasLin;
using purchases::ValueOf;

namespace {

// The document type of purchase orders, set on the headers and used as a key in the order queries
// here.
constexpr int kPedido = 2;
// The Estado of a closed order: receive() refuses such an order, and close() sets this value.
constexpr int kHistorico = 3;
// The origin kind a stock journal names a purchase delivery note by.
constexpr int kOrigenAlbaranCompra = 4;

// Reads a null field as 0, so lines without a package size or package count can go through the
// arithmetic.
double floatOf(const dataset::Field *field)
{
    return field->IsNull() ? 0 : field->AsFloat();
}

QString unitsText(Currency value)
{
    return CurrToStr(value);
}

// The order header of `code` in the component's company; true when found.
bool selectOrder(TdcDocumentosComprasCab &cab, const QString &code)
{
    return cab.SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Numero"), QVariantList {kPedido, code},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

void selectOrderLines(TdcDocumentosComprasLin &lin, const QString &code)
{
    lin.SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
        QVariantList {kPedido, code}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

bool selectOrderLine(TdcDocumentosComprasLin &lin, const QString &code, int linea)
{
    return lin.SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Linea")},
        0, QStringLiteral("Linea"), QVariantList {kPedido, code, linea},
        QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
}

// The name of a company of the program.
QString companyName(TfwConnection &program, int company)
{
    TfwQuery q;
    q.SetDBConnection(&program);
    q.SetSQLText(QStringLiteral("SELECT Nombre FROM Empresa WHERE ID = :PARAM_EMPRESA"));
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    q.Open();
    // A company without a row gives an empty name, and the journal's reason then ends after
    // "Compra de ".
    const QString name = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("Nombre"))->AsString();
    q.Close();
    return name;
}

// The data values of the current row, by field name (calculated fields
// left out).
QList<QPair<QString, QVariant>> rowValues(const dataset::DataSet &row)
{
    // The values are copied out of the row, so they can still be used once the component they are
    // written to has moved to a new record.
    QList<QPair<QString, QVariant>> values;
    for (const dataset::Field *f : row.Fields())
        if (!f->IsCalculated())
            values.append({f->FieldName(), f->Value()});
    return values;
}

// One reception being received: the components of its company on the
// run's program connection, inside the reception's transaction.
struct Reception {
    // The components belong to `owner`, a local of receive(), and are deleted whichever way that
    // method ends. Orders and lines are spread over several components because each has one
    // current row and one edit state, and the split needs two lines open at once. TipoDoc is set
    // on both headers before they are queried.
    Reception(QObject *owner, TfwConnection &program, const TfwContext &context)
        : context(context)
    {
        cab = TfwDataComponent::Create<TdcDocumentosComprasCab>(
            owner, QStringLiteral("DocumentosComprasCab"), &program, context);
        cab->SetTipoDoc(kPedido);
        lineOrder = TfwDataComponent::Create<TdcDocumentosComprasCab>(
            owner, QStringLiteral("DocumentosComprasCabLinea"), &program, context);
        lineOrder->SetTipoDoc(kPedido);
        lines = TfwDataComponent::Create<TdcDocumentosComprasLin>(
            owner, QStringLiteral("DocumentosComprasLin"), &program, context);
        line = TfwDataComponent::Create<TdcDocumentosComprasLin>(
            owner, QStringLiteral("DocumentosComprasLinPedido"), &program, context);
        split = TfwDataComponent::Create<TdcDocumentosComprasLin>(
            owner, QStringLiteral("DocumentosComprasLinNueva"), &program, context);
        counters = TfwDataComponent::Create<TdcContadores>(owner, QStringLiteral("Contadores"), &program, context);
    }

    TfwContext context;
    TdcDocumentosComprasCab *cab = nullptr;
    // The header of a line that names another order than the reception's.
    TdcDocumentosComprasCab *lineOrder = nullptr;
    // Walks through the whole order: for zeroing, for deleting completed lines and for restoring
    // reduced ones.
    TdcDocumentosComprasLin *lines = nullptr;
    // The order line being reduced; it stays in edit while the rows split from it are appended.
    TdcDocumentosComprasLin *line = nullptr;
    // The new row made for one container.
    TdcDocumentosComprasLin *split = nullptr;
    TdcContadores *counters = nullptr;
};

} // namespace

TmxRecepciones::TmxRecepciones(TmxRun &run, TmxConexion &wms, TfwConnection &program, int usuario, QObject *owner)
    : QObject(owner)
    , m_run(run)
    , m_wms(wms)
    , m_program(program)
    , m_usuario(usuario)
{
}

TmxRecepciones::~TmxRecepciones() = default;

void TmxRecepciones::Install()
{
    m_run.SetStep(TmxPaso::ImportReceptions, [this] { ImportReceptions(); });
    m_run.SetStep(TmxPaso::ImportOrderClosings, [this] { ImportOrderClosings(); });
}

void TmxRecepciones::log(const QString &text, int indent)
{
    m_run.WriteWarehouseLog(text, indent);
}

// An error is turned into a message and not raised again, so control goes back to the run
// normally. This differs from ImportOrderClosings(), which logs the error and rethrows it.
void TmxRecepciones::ImportReceptions()
{
    m_run.AddMessage(QStringLiteral("Recepcionando pedidos de compra..."));
    try {
        TakePendingBatches(m_wms, TmxMensaje::mxmRecepcion, [this](const QString &batch) {
            log(QStringLiteral("Recepciones del batch '") + batch + u'\'', 1);
            TmxTablaRef receptions(m_wms);
            receptions.Select({{QStringLiteral("Batch = ?"), {batch}}, {QStringLiteral("Status = ?"), {EstadoCerrado}}},
                QStringLiteral("Id"));
            for (int r = 0, count = receptions.RecordCount(); r < count; ++r) {
                receive(batch, receptions);
                receptions.Next();
            }
        });
    } catch (const std::exception &e) {
        // The reception in progress is undone; the batch stays for the
        // next run, which passes over the receptions already taken.
        m_run.AddMessage(QStringLiteral("Error recepcionando pedidos de compra: ") + ErrorText(e));
    } catch (...) {
        m_run.AddMessage(QStringLiteral("Error recepcionando pedidos de compra."));
    }
}

// Goes through three stages: the reception must not have been taken, its order must exist and not
// be historic, and its lines must be complete. Failing any of these logs the reason and returns
// before the transaction, with neither changes nor a taken record. From the transaction on, a
// problem that can't be passed over is raised as an exception, which undoes the work on this
// reception and stops the batch.
void TmxRecepciones::receive(const QString &batch, const TmxTablaRef &reception)
{
    log(QStringLiteral("Procesando la recepción '") + reception.ReceiptCode
            + QStringLiteral("' asociado al albaran de proveedor '") + reception.Document + u'\'',
        2);
    const TmxFilasTratadas taken(m_program);
    if (taken.Tratada(FilaRecepcion, batch, reception.Id)) {
        log(QStringLiteral("La recepción ya se había recibido. Se omite la operación."), 2);
        return;
    }

    TmxTablaRefLines lines(m_wms);
    TmxTablaRefLinesPotentialOrders potential(m_wms);
    TmxTablaRefStockReceivedLines containers(m_wms);
    lines.Select({{QStringLiteral("IdParent = ?"), {reception.Id}}}, QStringLiteral("Id"));
    const int lineCount = lines.RecordCount();
    // The first potential order of the first line stands for the whole reception: it is the order
    // that gets checked, zeroed and served. Lines that name another order are dealt with in the
    // split.
    QString orderCode;
    if (lineCount > 0) {
        potential.Select({{QStringLiteral("IdParent = ?"), {lines.Id}}}, QStringLiteral("Id"));
        orderCode = potential.LneRecOrderCode;
    }

    // The order check.
    const std::optional<int> company = CompanyNumber(reception.Source);
    // The 0 for an unreadable company just fills the context; no order is looked up under it, and
    // the method returns at the test below.
    const TfwContext context {.Company = company.value_or(0), .User = m_usuario};
    QObject owner;
    Reception r(&owner, m_program, context);
    bool orderFound = false;
    if (company) {
        orderFound = selectOrder(*r.cab, orderCode);
        log(QStringLiteral("Consulta cabecera: ") + QueryLogText(*r.cab->Query()), 3);
    }
    if (!orderFound) {
        log(QStringLiteral("No se ha encontrado el pedido de compra '") + orderCode
                + QStringLiteral("'. Se omite la operación."),
            3);
        return;
    }
    if (r.cab->Estado->AsInteger() == kHistorico) {
        log(QStringLiteral("El pedido está en estado Histórico. Se omite la operación."), 3);
        return;
    }

    // The reception check: every line and container examined, every problem logged.
    if (reception.Source.isEmpty() || lineCount == 0) {
        log(QStringLiteral("Recepción sin código de empresa o sin líneas. Se omite la operación."), 2);
        return;
    }
    // A flag is used instead of an early return so that the log names every incomplete line and
    // container in one pass. The check runs before any write, because the split relies on the
    // order reference, quantity, unit, lot and expiry date it confirms.
    bool complete = true;
    for (int l = 0; l < lineCount; ++l) {
        potential.Select({{QStringLiteral("IdParent = ?"), {lines.Id}}}, QStringLiteral("Id"));
        containers.Select({{QStringLiteral("IdParent = ?"), {lines.Id}}}, QStringLiteral("Id"));
        if (potential.RecordCount() == 0 || containers.RecordCount() == 0 || potential.LneRecOrderCode.isEmpty()
            || potential.LneRecOrderNumber == 0) {
            log(QStringLiteral("Línea de recepción sin datos asociados. Se omite la operación."), 2);
            complete = false;
        }
        for (int c = 0, cc = containers.RecordCount(); c < cc; ++c) {
            if (containers.LneStockQty.raw() == 0 || containers.LneStockUoMCode.isEmpty()
                || containers.LneStockAttLot.isEmpty() || !containers.LneStockAttExpDate.isValid()) {
                log(QStringLiteral("Contenedor sin información de lote. Se omite la operación."), 2);
                complete = false;
            }
            containers.Next();
        }
        lines.Next();
    }
    if (!complete)
        return;

    // The reception as a whole, or nothing of it.
    TfwTransaction transaction(m_program);
    TdcDocumentosComprasCab &cab = *r.cab;
    TdcDocumentosComprasLin &orderLines = *r.lines;

    // Zero the order.
    selectOrderLines(orderLines, orderCode);
    log(QStringLiteral("Consulta lineas: ") + QueryLogText(*orderLines.Query()), 3);
    int lastLine = 0;
    // Clears the received quantities on the order's existing lines, so that when it is served the
    // quantities of this reception stand on the rows split off below.
    for (orderLines.First(); !orderLines.Eof(); orderLines.Next()) {
        orderLines.Edit();
        orderLines.CantRecibida->setAsCurrency(Currency());
        orderLines.CantAFacturar->setAsCurrency(Currency());
        orderLines.UnidadesRecibidas->setAsCurrency(Currency());
        orderLines.EnvasesRecibidos->setAsFloat(0);
        orderLines.Post();
        lastLine = qMax(lastLine, orderLines.Linea->AsInteger());
    }
    log(QStringLiteral("Líneas del pedido de compra puestas a 0."), 3);

    // Split each order line by the containers received.
    TdcDocumentosComprasLin &line = *r.line;
    TdcDocumentosComprasLin &split = *r.split;
    lines.First();
    for (int l = 0; l < lineCount; ++l, lines.Next()) {
        potential.Select({{QStringLiteral("IdParent = ?"), {lines.Id}}}, QStringLiteral("Id"));
        containers.Select({{QStringLiteral("IdParent = ?"), {lines.Id}}}, QStringLiteral("Id"));
        const QString lineCode = potential.LneRecOrderCode;
        // A line missing from its order is logged and passed over, and the reception goes on with
        // the other lines.
        const bool found = selectOrderLine(line, lineCode, potential.LneRecOrderNumber);
        log(QStringLiteral("Consulta linea: ") + QueryLogText(*line.Query()), 3);
        if (!found) {
            log(QStringLiteral("No se ha encontrado la línea del pedido de compra"), 2);
            continue;
        }
        // The header the line's amounts and lot follow.
        TdcDocumentosComprasCab *header = &cab;
        // Amounts and lot depend on the header the line belongs to, so a line of another order
        // needs that order's own header. If it can't be found, the exception undoes the reception.
        if (lineCode != orderCode) {
            if (!selectOrder(*r.lineOrder, lineCode))
                throw EfwException(
                    QStringLiteral("No se ha encontrado el pedido de compra '") + lineCode + QStringLiteral("'."));
            header = r.lineOrder;
        }
        line.Edit();
        for (int c = 0, cc = containers.RecordCount(); c < cc; ++c, containers.Next()) {
            // The lot number is drawn once per order line and put on it before the copy is taken,
            // so each container's row inherits the same lot. A line that already has one keeps it,
            // and the counter isn't advanced.
            if (line.NumeroSerie->AsString().trimmed().isEmpty()) {
                QString lot;
                r.counters->NextNumber(ccLoteCompras, header->Serie->AsInteger(), header->Fecha->AsDateTime().date(),
                    false, QString(), context.Company, lot);
                line.NumeroSerie->setAsString(lot);
            }
            // Taken afresh for each container. From the second container on, the copy holds the
            // quantities already reduced and the marker text, so the fields that must differ are
            // overwritten below.
            const auto copied = rowValues(*line.DataSet());
            split.OpenAndAppend();
            for (const auto &[name, value] : copied)
                split.DataSet()->FieldByName(name)->setValue(value);

            lastLine += 10000;
            const Currency cantidad = containers.LneStockQty;
            const Currency cantPorUnidad = ValueOf(split.CantPorUnidadMedida);
            const Currency unidades = CalcUnidadesFromCantidad(
                split.UnidadMedida->AsString(), cantidad, cantidad, cantPorUnidad, floatOf(split.CantPorEnvase));
            const double cantPorEnvase = floatOf(split.CantPorEnvase);
            // With 60 units and 12 per package this gives 5 packages. Without a package size the
            // unit count itself is used, which also avoids dividing by zero.
            const double envases = cantPorEnvase != 0 ? unidades.toDouble() / cantPorEnvase : unidades.toDouble();
            split.Linea->setAsInteger(lastLine);
            // The warehouse's lot goes here, while the program's own lot stays in NumeroSerie. It
            // also replaces the marker copied from a line already reduced; with the marker left
            // in, the later passes would take this row for an affected line.
            split.LibreTexto1->setAsString(containers.LneStockAttLot);
            split.FechaCaducidad->setAsDateTime(containers.LneStockAttExpDate);
            split.Cantidad->setAsCurrency(cantidad);
            split.CantRecibida->setAsCurrency(cantidad);
            split.CantAFacturar->setAsCurrency(cantidad);
            // The copy brought along the original line's running totals. They start from zero on
            // the new row, so that earlier receptions aren't counted a second time.
            split.TotCantRecibida->setAsCurrency(Currency());
            split.Unidades->setAsCurrency(unidades);
            split.UnidadesRecibidas->setAsCurrency(unidades);
            split.TotUnidadesRecibidas->setAsCurrency(Currency());
            split.Envases->setAsFloat(envases);
            split.EnvasesRecibidos->setAsFloat(envases);
            split.TotEnvasesRecibidos->setAsFloat(0);
            split.CalculateAmounts(header);
            log(QStringLiteral("Línea del pedido de compra '") + line.Linea->AsString()
                    + QStringLiteral("' duplicada a '") + QString::number(lastLine) + QStringLiteral("' con '")
                    + unitsText(unidades) + QStringLiteral("' unidades."),
                3);

            // What remains after this container is the base for the next one. For 100 ordered and
            // containers of 40 and 30, the line goes to 60 and then to 30. For 100 ordered and 120
            // received the remainder would be -20, so quantity, units and packages are all set to
            // 0; the quantity alone decides this.
            Currency restCantidad = ValueOf(line.Cantidad) - cantidad;
            Currency restUnidades = ValueOf(line.Unidades) - unidades;
            double restEnvases = floatOf(line.Envases) - envases;
            if (restCantidad.raw() < 0) {
                restCantidad = Currency();
                restUnidades = Currency();
                restEnvases = 0;
            }
            line.Cantidad->setAsCurrency(restCantidad);
            line.Unidades->setAsCurrency(restUnidades);
            line.Envases->setAsFloat(restEnvases);
            line.CalculateAmounts(header);
            // Marks the line as reduced by this reception. The delete pass and the restore pass
            // find their lines by this text.
            line.LibreTexto1->setAsString(LineaAfectada);
            log(QStringLiteral("Línea del pedido de compra afectada '") + line.Linea->AsString()
                    + QStringLiteral("' disminuida en '") + unitsText(unidades)
                    + QStringLiteral("' unidades y quedan '") + unitsText(restUnidades)
                    + QStringLiteral("' unidades pendientes."),
                3);
            split.Post();
        }
        // Posted once, after the last container, so the stored line shows the remainder of them
        // all.
        line.Post();
    }

    // Remove the lines the reception completed.
    selectOrderLines(orderLines, orderCode);
    // Both conditions are needed: a line that had no quantity before and wasn't touched by this
    // reception has no marker and stays. Delete() leaves the cursor on the following row, so
    // Next() is called just when nothing was deleted; calling it in both cases would skip a row.
    for (orderLines.First(); !orderLines.Eof();) {
        if (ValueOf(orderLines.Cantidad).raw() == 0 && orderLines.LibreTexto1->AsString() == LineaAfectada)
            orderLines.Delete();
        else
            orderLines.Next();
    }
    log(QStringLiteral("Líneas del pedido de compra completadas eliminadas."), 3);

    // Serve the order into a purchase delivery note, inside this transaction.
    kvPV290::TpuServirPedido serving(&owner, m_program, context);
    // The import runs unattended, so incidences aren't shown at the end; they are collected into
    // the exception text below if serving fails.
    serving.ShowIncidencesAtEnd = false;
    serving.OrderNumber = orderCode;
    serving.DeliveryDate = QDate::currentDate();
    serving.SupplierNote = reception.Document;
    const bool served = serving.Execute(true);
    // A missing note number counts as a failure even when Execute() reports success, because the
    // rest of the method depends on that number. The exception also undoes the zeroing and the
    // split, leaving the order as it was.
    if (!served || serving.DeliveryNote.isEmpty()) {
        QStringList problems;
        for (int i = 0; i < serving.Incidences()->Count(); ++i)
            if (!serving.Incidences()->Items(i)->Text.isEmpty())
                problems << serving.Incidences()->Items(i)->Text;
        throw EfwException(QStringLiteral("No se ha podido recibir el pedido de compra '") + orderCode
            + QStringLiteral("': ") + problems.join(QStringLiteral("; ")));
    }
    const QString note = serving.DeliveryNote;
    log(QStringLiteral("Pedido de compra recibido."), 3);
    log(QStringLiteral("Albaran de compra '") + note + QStringLiteral("' generado"), 3);

    // Restore the reduced lines: fully pending again.
    selectOrderLines(orderLines, orderCode);
    // Runs after serving, so the quantities set here aren't part of the note just made. A line
    // reduced from 100 to 60 gets 60 as both received and to invoice, ready for its next delivery.
    // Clearing the marker matters, because a later reception would otherwise take the line for one
    // it had reduced itself.
    for (orderLines.First(); !orderLines.Eof(); orderLines.Next()) {
        if (orderLines.LibreTexto1->AsString() != LineaAfectada)
            continue;
        orderLines.Edit();
        orderLines.CantRecibida->setAsCurrency(ValueOf(orderLines.Cantidad));
        orderLines.CantAFacturar->setAsCurrency(ValueOf(orderLines.Cantidad));
        orderLines.UnidadesRecibidas->setAsCurrency(ValueOf(orderLines.Unidades));
        orderLines.EnvasesRecibidos->setAsFloat(floatOf(orderLines.Envases));
        orderLines.LibreTexto1->Clear();
        orderLines.CalculateAmounts(&cab);
        orderLines.Post();
    }
    log(QStringLiteral("Líneas del pedido de compra afectadas restablecidas."), 3);

    // Into the master company's stock.
    if (reception.Source != m_run.Params().EmpresaMaestros) {
        // Two companies are involved from here on: the note is read in the reception's company,
        // while the journal is created in the master company. Both use the run's program
        // connection and so stay inside this transaction.
        const int masterCompany = MasterCompanyOf(m_run.Params());
        auto *noteCab = TfwDataComponent::Create<TdcAlbaranesComprasCab>(
            &owner, QStringLiteral("AlbaranesComprasCab"), &m_program, context);
        auto *noteLin = TfwDataComponent::Create<TdcAlbaranesComprasLin>(
            &owner, QStringLiteral("AlbaranesComprasLin"), &m_program, context);
        noteCab->SelectByPKOrRaise(note);
        noteLin->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), note, QStringLiteral("="));

        TStockJournalDocument journal(&owner, m_program, TfwContext {.Company = masterCompany, .User = m_usuario});
        TdcDiarioMovProductosCab &jcab = *journal.Cab();
        TdcDiarioMovProductosLin &jlin = *journal.Lin();
        // The new document is started before its header fields are filled in, and the lines are
        // appended to it afterwards.
        journal.NewDocument();
        jcab.CodDiario->setAsInteger(0);
        jcab.Serie->setAsInteger(noteCab->Serie->AsInteger());
        jcab.Fecha->setValue(noteCab->Fecha->Value());
        jcab.Centro->setValue(noteCab->Centro->Value());
        jcab.Motivo->setAsString(QStringLiteral("Compra de ") + companyName(m_program, context.Company));
        jcab.DocumentoExterno->setAsString(note);
        jcab.Estado->setAsInteger(0);
        jcab.OrigenEmpresa->setAsInteger(context.Company);
        jcab.OrigenTipoDoc->setAsInteger(kOrigenAlbaranCompra);
        // The origin's number as the stock documents keep a purchase note's.
        jcab.OrigenNumDoc->setAsInteger(StockDocumentNumber(note));
        // Read once, so that the created and updated times of the journal are identical.
        const QDateTime now = QDateTime::currentDateTime();
        jcab.FechaCreado->setValue(now);
        jcab.FechaActualizado->setValue(now);

        // The header is written with its first line.
        int linea = 0;
        for (noteLin->First(); !noteLin->Eof(); noteLin->Next()) {
            // The journal numbers its lines for itself, 10000, 20000 and so on, whatever numbers
            // the note's lines have.
            linea += 10000;
            jlin.DataSet()->Append();
            jlin.Linea->setAsInteger(linea);
            jlin.Tipo->setAsInteger(0);
            // Copied by name, so each of these fields has to exist under the same name in both the
            // note's lines and the journal's lines. The price is set separately because the note
            // calls it PrecioCompra.
            for (const char *name : {"Producto", "Descripcion", "Atributo1", "Atributo2", "Atributo3", "Atributo4",
                     "UnidadMedida", "Almacen", "NumeroSerie", "FechaCaducidad", "Unidades", "Cantidad",
                     "CantPorEnvase", "Envases", "CantPorUnidadMedida"})
                jlin.DataSet()
                    ->FieldByName(QLatin1String(name))
                    ->setValue(noteLin->DataSet()->FieldByName(QLatin1String(name))->Value());
            jlin.Precio->setAsCurrency(ValueOf(noteLin->PrecioCompra));
            jlin.LibreTexto1->setAsString(jcab.Numero->AsString());
            jlin.DataSet()->Post();
        }
        const QString journalNumber = jcab.Numero->AsString();
        log(QStringLiteral("Movimiento de almacén '") + journalNumber + QStringLiteral("' creado."), 3);

        noteCab->StampUpdates = false;
        noteCab->Edit();
        // Completes the link in both directions: the journal already names the note as its origin,
        // and the note now names the journal and its company as its destination.
        noteCab->DestinoEmpresa->setAsInteger(masterCompany);
        noteCab->DestinoNumDoc->setAsString(journalNumber);
        noteCab->DestinoTipoDoc->setAsInteger(0);
        noteCab->Post();
        log(QStringLiteral("Albarán '") + note + QStringLiteral("' vinculado con el movimiento de almacén '")
                + journalNumber + QStringLiteral("'."),
            3);
    }

    // Recorded in the transaction of the order, note and journal, so an error before the commit
    // leaves the reception open to be taken again.
    taken.Registrar(FilaRecepcion, batch, reception.Id);
    transaction.Commit();
}

// No taken record is kept for closings. If a batch is repeated after an error, the orders closed
// the first time are found in the historic state by close() and skipped. An error is logged and
// raised again, which leaves this batch and those after it in the queue.
void TmxRecepciones::ImportOrderClosings()
{
    m_run.AddMessage(QStringLiteral("Cerrando pedidos de compra..."));
    try {
        TakePendingBatches(m_wms, TmxMensaje::mxmAlbaranCompra, [this](const QString &batch) {
            log(QStringLiteral("Pedidos del batch '") + batch + u'\'', 1);
            TmxTablaRof closings(m_wms);
            closings.Select({{QStringLiteral("Batch = ?"), {batch}}}, QStringLiteral("Id"));
            for (int c = 0, count = closings.RecordCount(); c < count; ++c) {
                close(closings.Source, closings.RorCode);
                closings.Next();
            }
        });
    } catch (const std::exception &e) {
        log(ErrorText(e), 0);
        throw;
    }
}

// Changes a single header, so it opens no transaction of its own. A closing without a company, or
// one whose order isn't found, is logged and skipped, and the batch continues with the next row.
void TmxRecepciones::close(const QString &source, const QString &order)
{
    log(QStringLiteral("Procesando pedido de compra '") + order + u'\'', 2);
    if (source.isEmpty()) {
        log(QStringLiteral("Faltan datos. Se omite la operación."), 3);
        return;
    }
    const std::optional<int> company = CompanyNumber(source);
    QObject owner;
    auto *cab = TfwDataComponent::Create<TdcDocumentosComprasCab>(&owner, QStringLiteral("DocumentosComprasCab"),
        &m_program, TfwContext {.Company = company.value_or(0), .User = m_usuario});
    cab->SetTipoDoc(kPedido);
    bool found = false;
    if (company) {
        found = selectOrder(*cab, order);
        log(QStringLiteral("Consulta cabecera: ") + QueryLogText(*cab->Query()), 3);
    }
    if (!found) {
        log(QStringLiteral("No se ha encontrado el pedido de compra '") + order
                + QStringLiteral("'. Se omite la operación."),
            3);
        return;
    }
    // This test makes a second closing of the same order do nothing, so its update time and
    // operator stay those of the first.
    if (cab->Estado->AsInteger() == kHistorico) {
        log(QStringLiteral("El pedido ya se encuentra en histórico. Se omite la operación."), 3);
        return;
    }
    // The run's user, whoever holds the session.
    cab->StampUpdates = false;
    // With the component's own stamping switched off above, the update time and the operator are
    // set by hand along with the state, and they are written in the same post.
    cab->Edit();
    cab->Estado->setAsInteger(kHistorico);
    cab->FechaActualizado->setValue(QDateTime::currentDateTime());
    cab->Operador->setAsInteger(m_usuario);
    cab->Post();
    log(QStringLiteral("Pedido pasado a histórico."), 3);
}

} // namespace talvo::warehouse
