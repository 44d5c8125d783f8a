/*
 * Turns the shipments the warehouse system has closed into packages and content rows on the
 * program's sales delivery notes. The installed step goes through the pending batches, selects
 * each batch's shipments and hands them one by one to ship(), which reads lines and containers on
 * the warehouse connection and writes on the program connection. Inside a shipment the package of
 * a container is found or made first, because its content row is keyed by the package's position.
 * The record that the shipment was taken shares the transaction of the packaging, so a batch that
 * comes round again passes over it.
 */
#include "warehouse/MecaluxExpediciones.h"

#include <QVariantList>
#include <cmath>
#include <optional>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwTransaction.h"
#include "platform/core/FormatFloat.h"
#include "sales/dmAlbaranesVentas.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/MecaluxImportacion.h"
#include "warehouse/MecaluxRun.h"
#include "warehouse/dmMecaluxTablaSof.h"

namespace talvo::warehouse {

using sales::TdcAlbaranesVentasCab;
using sales::TdcAlbaranesVentasEmbalajes;
using sales::TdcAlbaranesVentasEmbalajesContenido;
using sales::TdcAlbaranesVentasLin;

namespace {

// The gap between package positions within a note: the first package gets 10000, and after a
// highest position of 20000 the next gets 30000.
constexpr int kPaso = 10000;

QVariantList list(std::initializer_list<QVariant> values)
{
    return QVariantList(values);
}

// One "=" for each key field of a SelectWhere; the count has to match the fields and values passed
// beside it.
QVariantList equals(int count)
{
    QVariantList operators;
    for (int i = 0; i < count; ++i)
        operators << QStringLiteral("=");
    return operators;
}

// The packages a shipped quantity fills: by the note line's quantity per
// package (four decimals) when it has one, else the quantity itself.
double packagesOf(double shipped, double perPackage)
{
    // 10 shipped at 3 per package gives 3.3333. With 0 per package, which ship() also passes for a
    // null CantPorEnvase, the result is 10 and no division by zero takes place.
    if (perPackage > 0)
        return std::round(shipped / perPackage * 10000.0) / 10000.0;
    return shipped;
}

} // namespace

TmxExpediciones::TmxExpediciones(TmxRun &run, TmxConexion &wms, TfwConnection &program, int usuario, QObject *owner)
    : QObject(owner)
    , m_run(run)
    , m_wms(wms)
    , m_program(program)
    , m_usuario(usuario)
{
}

TmxExpediciones::~TmxExpediciones() = default;

void TmxExpediciones::Install()
{
    // The step captures this object, so the object has to live for as long as the run may execute
    // the step.
    m_run.SetStep(TmxPaso::ImportShipments, [this] { ImportShipments(); });
}

void TmxExpediciones::log(const QString &text, int indent)
{
    m_run.WriteWarehouseLog(text, indent);
}

void TmxExpediciones::ImportShipments()
{
    m_run.AddMessage(QStringLiteral("Recibiendo expediciones..."));
    try {
        TakePendingBatches(m_wms, TmxMensaje::mxmExpedicion, [this](const QString &batch) {
            log(QStringLiteral("Expediciones del batch '") + batch + u'\'', 1);
            TmxTablaSof shipments(m_wms);
            shipments.Select({{QStringLiteral("Batch = ?"), {batch}}, {QStringLiteral("Status = ?"), {EstadoCerrado}},
                                 {QStringLiteral("CstAtt01 = ?"), {DocumentoAlbaranVenta}}},
                QStringLiteral("Id"));
            // ship() reads the current row through a reference, so the cursor moves on after it
            // has returned.
            for (int s = 0, count = shipments.RecordCount(); s < count; ++s) {
                ship(batch, shipments);
                shipments.Next();
            }
        });
    } catch (const std::exception &e) {
        log(ErrorText(e), 0);
        throw;
    }
}

// The checks come before the transaction. A shipment with no company, one already taken, or one
// whose note isn't found is logged and left by a plain return with nothing written, and the batch
// goes on to its next shipment.
void TmxExpediciones::ship(const QString &batch, const TmxTablaSof &shipment)
{
    const QString note = shipment.SorCode;
    log(QStringLiteral("Procesando expedicion del albaran de venta '") + note + u'\'', 2);
    if (shipment.Source.isEmpty()) {
        log(QStringLiteral("Faltan datos. Se omite la operación."), 3);
        return;
    }
    const TmxFilasTratadas taken(m_program);
    if (taken.Tratada(FilaExpedicion, batch, shipment.Id)) {
        log(QStringLiteral("La expedición ya se había recibido. Se omite la operación."), 3);
        return;
    }
    const std::optional<int> company = CompanyNumber(shipment.Source);
    // Without a company number the context gets 0, but the header lookup below is then skipped and
    // the method returns before a query runs under that company.
    const TfwContext context {.Company = company.value_or(0), .User = m_usuario};
    QObject owner;
    auto *cab = TfwDataComponent::Create<TdcAlbaranesVentasCab>(
        &owner, QStringLiteral("AlbaranesVentasCab"), &m_program, context);
    bool found = false;
    if (company) {
        found = cab->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Numero"), note, QStringLiteral("="));
        log(QStringLiteral("Consulta cabecera: ") + QueryLogText(*cab->Query()), 3);
    }
    if (!found) {
        log(QStringLiteral("No se ha encontrado el albaran de venta '") + note
                + QStringLiteral("'. Se omite la operación."),
            3);
        return;
    }

    auto *noteLine = TfwDataComponent::Create<TdcAlbaranesVentasLin>(
        &owner, QStringLiteral("AlbaranesVentasLin"), &m_program, context);
    auto *packages = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajes>(
        &owner, QStringLiteral("AlbaranesVentasEmbalajes"), &m_program, context);
    auto *content = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajesContenido>(
        &owner, QStringLiteral("AlbaranesVentasEmbalajesContenido"), &m_program, context);

    // The shipment as a whole, or nothing of it.
    TfwTransaction transaction(m_program);
    TmxTablaSofLines lines(m_wms);
    TmxTablaSofLineDetails containers(m_wms);
    lines.Select({{QStringLiteral("IdParent = ?"), {shipment.Id}}}, QStringLiteral("Id"));
    for (int l = 0, count = lines.RecordCount(); l < count; ++l, lines.Next()) {
        // The product is part of the key, so a line with the right number but another item code
        // counts as not found. Such a line is skipped, while the rest of the shipment is still
        // written and committed.
        const bool lineFound = noteLine->SelectWhere(
            list({QStringLiteral("Numero"), QStringLiteral("Linea"), QStringLiteral("Producto")}), 0,
            QStringLiteral("Numero"), list({note, lines.LneNumber, lines.LneItemCode}), equals(3));
        log(QStringLiteral("Consulta linea: ") + QueryLogText(*noteLine->Query()), 3);
        if (!lineFound) {
            log(QStringLiteral("No se ha encontrado la línea '") + QString::number(lines.LneNumber)
                    + QStringLiteral("' - '") + lines.LneItemCode + QStringLiteral("'. Se omite la operación."),
                3);
            continue;
        }
        const double perPackage = noteLine->CantPorEnvase->IsNull() ? 0 : noteLine->CantPorEnvase->AsFloat();
        containers.Select({{QStringLiteral("IdParent = ?"), {lines.Id}}}, QStringLiteral("Id"));
        for (int c = 0, cc = containers.RecordCount(); c < cc; ++c, containers.Next()) {
            const QString code = containers.LneDClientContCode;
            // The package of the container, made when the note has none.
            const bool packageFound = packages->SelectWhere(list({QStringLiteral("Numero"), QStringLiteral("EAN")}), 0,
                QStringLiteral("Numero"), list({note, code}), equals(2));
            log(QStringLiteral("Consulta embalajes: ") + QueryLogText(*packages->Query()), 3);
            int pos = 0;
            if (packageFound) {
                pos = packages->Pos->AsInteger();
            } else {
                // Sorting by position downwards puts the highest one on the current row, from
                // which the new position is counted. An empty result means this is the note's
                // first package.
                packages->SelectWhere(
                    QStringLiteral("Numero"), 0, QStringLiteral("Pos DESC"), note, QStringLiteral("="));
                log(QStringLiteral("Consulta último embalaje: ") + QueryLogText(*packages->Query()), 3);
                pos = packages->IsEmpty() ? kPaso : packages->Pos->AsInteger() + kPaso;
                packages->OpenAndAppend();
                packages->Numero->setAsString(note);
                packages->Pos->setAsInteger(pos);
                packages->Nivel->setAsInteger(0);
                packages->TipoEmbalaje->setAsInteger(0);
                packages->TipoCodigoEAN->setAsInteger(0);
                packages->EAN->setAsString(code);
                packages->Post();
                log(QStringLiteral("Embalaje para el contenedor '") + code + QStringLiteral("' creado."), 3);
            }

            // The content row names the note line it holds, as the packaging
            // window reads it; the same line shipped again in the container
            // adds to its row.
            const int linea = lines.LneNumber;
            const bool contentFound
                = content->SelectWhere(list({QStringLiteral("Numero"), QStringLiteral("Pos"), QStringLiteral("Linea")}),
                    0, QStringLiteral("Linea"), list({note, pos, linea}), equals(3));
            log(QStringLiteral("Consulta embalaje contenido: ") + QueryLogText(*content->Query()), 3);
            const double shipped = packagesOf(containers.LneDQtyShipped.toDouble(), perPackage);
            // Container rows with the same code and note line add up in one content row. At 12 per
            // package, 24 shipped writes 2; a further 12 then finds that row and writes 2 + 1 = 3.
            const double cantidad = contentFound ? content->Cantidad->AsFloat() + shipped : shipped;
            // The row's total is what was shipped.
            content->GivenTotal = cantidad;
            if (contentFound) {
                content->Edit();
            } else {
                content->OpenAndAppend();
                content->Numero->setAsString(note);
                content->Pos->setAsInteger(pos);
                content->Linea->setAsInteger(linea);
            }
            content->Cantidad->setAsFloat(cantidad);
            content->Post();
            // The component is reused for the next container, so the given total is cleared to
            // keep it from carrying over to another row.
            content->GivenTotal.reset();
            log(QStringLiteral("Linea de contenido de embalaje '") + QString::number(linea)
                    + QStringLiteral("' creada con '") + FloatToStr(cantidad) + QStringLiteral(" envases."),
                3);
        }
    }
    // Written last but before the commit: an exception on the way here leaves neither the
    // packaging nor this record, and the next run can take the shipment again.
    taken.Registrar(FilaExpedicion, batch, shipment.Id);
    transaction.Commit();
}

} // namespace talvo::warehouse
