/*
 * Copies one production order into a new one, table by table, through pairs of source and target
 * components on one connection. Run opens the transaction and commits only when duplicate returns
 * true. duplicate checks rights and state, loads the source lines, posts the new header and passes
 * its number on to the copy methods. These share the ok flag and the incidence collection: a line
 * that fails is noted and the loop goes on, so that one run can report several problems, while an
 * exception ends the run at once.
 */
#include "manufacturing/kvPR550D.h"

#include <QDateTime>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/core/fwSelectOrNote.h"
#include "framework/forms/data/fwDBUtils.h"
#include "manufacturing/PalletSSCC.h"
#include "manufacturing/dmProduccion.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyOpening.h"
#include "stock/kvStock.h"

namespace talvo {

namespace {

bool blankDuplicateText(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

// A null field gives an invalid QDate; otherwise the time of day is dropped, since the period and
// stock checks work on dates.
QDate dateOf(const dataset::Field *field)
{
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

} // namespace

QString DuplicateNeedsClosedOrderText()
{
    return QStringLiteral("La OP debe estar Cerrada si desea incluir el consumo");
}

QString DuplicatedIntoCompanyText(const QString &numero, int company)
{
    return QStringLiteral("Se ha creado la OP : ") + numero + QStringLiteral(" en la Empresa: ")
        + QString::number(company);
}

TOrderDuplicate::TOrderDuplicate(
    QObject *owner, TfwConnection *connection, const TfwContext &context, const QString &userGroup)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
    , m_group(userGroup)
    , m_incidences(std::make_unique<TfwIncidenceCollection>())
{
    m_empresas = TfwDataComponent::Create<TdcEmpresa>(this, QString(), connection, context);
    // Source and target of each table are separate components, because the source must stay on its
    // row while the target appends and posts the copy.
    m_cabOrigen = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, QString(), connection, context);
    m_cab = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, QString(), connection, context);
    // The copy carries its own creation time as its update time.
    m_cab->KeepUpdateStamp = true;
    m_compOrigen = TfwDataComponent::Create<TdcOrdenesProduccionCabComponentes>(this, QString(), connection, context);
    m_comp = TfwDataComponent::Create<TdcOrdenesProduccionCabComponentes>(this, QString(), connection, context);
    // Copies carry every value of their source, the restricted ones too.
    const TProductionRights all {.AccesoAreasRestingidas = true};
    m_conOrigen = TdcOrdenesProduccionCon::CreateWithRights(this, QString(), connection, context, all);
    m_con = TdcOrdenesProduccionCon::CreateWithRights(this, QString(), connection, context, all);
    m_entOrigen = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(this, QString(), connection, context);
    m_ent = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(this, QString(), connection, context);
    m_paletsOrigen = TfwDataComponent::Create<TdcOrdenesProduccionPalets>(this, QString(), connection, context);
    m_palets = TfwDataComponent::Create<TdcOrdenesProduccionPalets>(this, QString(), connection, context);
    m_productos = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, context);
    m_almacenes = TfwDataComponent::Create<TdcAlmacenes>(this, QString(), connection, context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
    m_periodo = new TkvPeriodoProtegidoAlmacen2(this, connection);
}

TOrderDuplicate::~TOrderDuplicate() = default;

QDate TOrderDuplicate::today() const
{
    return Today ? Today() : QDate::currentDate();
}

int TOrderDuplicate::TargetCompany(const TOrderDuplicateRequest &request) const
{
    // With EmpresaDestino 0 and a context for company 3 this gives 3; with EmpresaDestino 5 it
    // gives 5.
    return request.EmpresaDestino != 0 ? request.EmpresaDestino : m_context.Company;
}

bool TOrderDuplicate::Run(const TOrderDuplicateRequest &request, QString &newNumber)
{
    // Cleared first and filled only after the commit, so the caller cannot be left with the number
    // of an order that was rolled back, even when the commit itself raises.
    newNumber.clear();
    m_incidences->Clear();
    const int target = TargetCompany(request);
    if (!m_connection->Connected())
        m_connection->Open();
    TfwTransaction transaction(*m_connection);
    QString made;
    if (!duplicate(request, target, made))
        return false; // rolled back by the scope
    transaction.Commit();
    newNumber = made;
    return true;
}

bool TOrderDuplicate::existsIn(TfwDataComponent &dc, int company, const QString &code)
{
    return SelectInCompanyOrNote(dc, company, code, *m_incidences);
}

bool TOrderDuplicate::linesExistIn(int target, const QString &almacen, const QString &producto)
{
    // Within the same company the codes come from its own lines, so nothing is looked up and no
    // incidence is added here.
    if (target == m_context.Company)
        return true;
    // Each lookup stands before the && so that it runs even when ok is already false: a line whose
    // warehouse and product are both missing reports both. A blank code is skipped and counts as
    // present.
    bool ok = true;
    if (!almacen.trimmed().isEmpty())
        ok = existsIn(*m_almacenes, target, almacen) && ok;
    if (!producto.trimmed().isEmpty())
        ok = existsIn(*m_productos, target, producto) && ok;
    return ok;
}

bool TOrderDuplicate::duplicate(const TOrderDuplicateRequest &request, int target, QString &newNumber)
{
    const int company = m_context.Company;
    m_empresas->SelectByPKOrRaise(target);
    // Writing into another company needs the user's access to it, as
    // opening it would.
    if (target != company && !IsCompanyAllowed(*m_connection, m_group, target))
        throw EStop(CompanyNotAllowedText());
    // The source is read from the context's company, whatever the target is.
    m_cabOrigen->SelectByPKInCompanyOrRaise(company, request.Numero);
    if (request.IncluirConsumo && m_cabOrigen->Estado->AsInteger() != poCerrada)
        throw EStop(DuplicateNeedsClosedOrderText());

    const QStringList byNumber {QStringLiteral("Numero")};
    const QVariantList number {request.Numero};
    const QStringList equal {QStringLiteral("=")};
    // The three sets of lines are read by the source number before the new header is written, and
    // stay open for the copy methods to walk through.
    m_compOrigen->SelectWhere(company, byNumber, 0, QStringLiteral("LineaComponente"), number, equal);
    m_conOrigen->SelectWhere(company, byNumber, 0, QStringLiteral("Linea"), number, equal);
    m_entOrigen->SelectWhere(company, byNumber, 0, QStringLiteral("Linea"), number, equal);

    m_cab->OpenAndAppend();
    CopyRecordFields(m_cabOrigen->DataSet(), m_cab->DataSet(), QStringLiteral("Numero"), true);
    // Set after the field copy, so that the target company stands whatever the copy brought over.
    m_cab->GetCompanyField()->setAsInteger(target);
    QString numero;
    // The number comes from the target company's counter for the source order's series, dated
    // today and not with the date of the new order.
    m_contadores->NextNumber(
        ccOrdenProduccion, m_cabOrigen->Serie->AsInteger(), today(), false, QString(), target, numero);
    m_cab->Numero->setAsString(numero);
    // A planned copy takes the requested date at midnight. With consumption the request's date is
    // not used: the copy keeps the source's date and its closed state.
    if (!request.IncluirConsumo)
        m_cab->Fecha->setAsDateTime(QDateTime(request.Fecha, QTime(0, 0)));
    // Operador: the post stamps the connection's user.
    m_cab->FechaCreado->setAsDateTime(QDateTime::currentDateTime());
    // Taken from the field just written and not from a second clock reading, so that both stamps
    // are equal.
    m_cab->FechaActualizado->setValue(m_cab->FechaCreado->Value());
    if (!request.IncluirConsumo)
        m_cab->Estado->setAsInteger(poPlanificada);
    // Needs the final date, so it follows the assignment above. No result is read: a refusal can
    // only arrive as an exception, before the header is posted.
    m_periodo->Check(target, dateOf(m_cab->Fecha));
    m_cab->Post();

    bool ok = true;
    copyComponents(target, numero, ok);
    // Consumption is tried even when a component has already failed, to gather its incidences too.
    // Output and pallets are copied only while ok still holds.
    if (request.IncluirConsumo) {
        copyConsumption(target, numero, ok);
        if (ok) {
            copyOutput(target, numero, ok);
            copyPallets(target, numero);
        }
    }
    if (ok)
        newNumber = numero;
    return ok;
}

void TOrderDuplicate::copyComponents(int target, const QString &numero, bool &ok)
{
    for (m_compOrigen->First(); !m_compOrigen->Eof(); m_compOrigen->Next()) {
        // Components are checked by product alone; the blank warehouse skips that lookup.
        if (!linesExistIn(target, QString(), m_compOrigen->Producto->AsString())) {
            ok = false;
            continue;
        }
        m_comp->OpenAndAppend();
        CopyRecordFields(m_compOrigen->DataSet(), m_comp->DataSet(), QStringLiteral("Numero"), true);
        m_comp->Numero->setAsString(numero);
        m_comp->GetCompanyField()->setAsInteger(target);
        m_comp->Post();
    }
}

void TOrderDuplicate::copyConsumption(int target, const QString &numero, bool &ok)
{
    // Bound to the target company, whose stock has to cover the copied consumption.
    TkvStock stock(nullptr, m_connection, target);
    for (m_conOrigen->First(); !m_conOrigen->Eof(); m_conOrigen->Next()) {
        if (!linesExistIn(target, m_conOrigen->Almacen->AsString(), m_conOrigen->Producto->AsString())) {
            ok = false;
            continue;
        }
        m_con->OpenAndAppend();
        CopyRecordFields(m_conOrigen->DataSet(), m_con->DataSet(), QStringLiteral("Numero"), true);
        m_con->Numero->setAsString(numero);
        m_con->GetCompanyField()->setAsInteger(target);
        // Lines without a product or with a zero quantity skip the stock check but are still
        // copied. A negative quantity is checked as well.
        if (!blankDuplicateText(m_con->Producto) && m_con->CantConsumida->AsCurrency() != Currency()) {
            const bool passed = stock.Check(m_con->Producto->AsString(), m_con->Almacen->AsString(),
                m_con->NumeroSerie->AsString(), m_con->Atributo1->AsString(), m_con->Atributo2->AsString(),
                m_con->Atributo3->AsString(), dateOf(m_con->FechaCaducidad), m_con->CantConsumida->AsCurrency(),
                dateOf(m_con->Fecha), m_con->DimVariantes->AsInteger(), false, true);
            // A message may come with a check that passed; it is then kept as a warning and does
            // not stop the copy.
            if (!stock.Message().isEmpty())
                m_incidences->Add(stock.Message(), passed ? ikWarning : ikError);
            // The line is still posted, and the loop goes on to the next ones; the rollback in Run
            // discards them all.
            if (!passed)
                ok = false;
        }
        // The copy is no purchase: its cost is spread again when it is closed.
        m_con->Precio->setAsCurrency(Currency());
        m_periodo->Check(target, dateOf(m_con->Fecha));
        // Has to follow the price reset and precede the post, so that the stored amount matches
        // the zero price.
        m_con->CalcImporte();
        m_con->Post();
    }
}

void TOrderDuplicate::copyOutput(int target, const QString &numero, bool &ok)
{
    for (m_entOrigen->First(); !m_entOrigen->Eof(); m_entOrigen->Next()) {
        if (!linesExistIn(target, m_entOrigen->Almacen->AsString(), m_entOrigen->Producto->AsString())) {
            ok = false;
            continue;
        }
        m_ent->OpenAndAppend();
        CopyRecordFields(m_entOrigen->DataSet(), m_ent->DataSet(), QStringLiteral("Numero"), true);
        m_ent->Numero->setAsString(numero);
        m_ent->GetCompanyField()->setAsInteger(target);
        m_periodo->Check(target, dateOf(m_ent->Fecha));
        // As with consumption, the source's price is not carried over, and the amount is worked
        // out again from zero before the post.
        m_ent->Precio->setAsCurrency(Currency());
        m_ent->CalcImporte();
        m_ent->Post();
    }
}

void TOrderDuplicate::copyPallets(int target, const QString &numero)
{
    // Read only here because a planned copy has no pallets to take over. The source header must
    // still be on its record, as its number selects them.
    m_paletsOrigen->SelectWhere(m_context.Company, QStringList {QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea, NumeroOrden"), QVariantList {m_cabOrigen->Numero->Value()},
        QStringList {QStringLiteral("=")});
    for (m_paletsOrigen->First(); !m_paletsOrigen->Eof(); m_paletsOrigen->Next()) {
        m_palets->OpenAndAppend();
        CopyRecordFields(m_paletsOrigen->DataSet(), m_palets->DataSet(), QStringLiteral("Numero;SSCC;Estado"), true);
        m_palets->Numero->setAsString(numero);
        m_palets->GetCompanyField()->setAsInteger(target);
        // A pallet's code is unique: the copy is a new pallet of company D,
        // not yet labelled or shipped. The counter number goes back with the
        // transaction when the copy fails.
        manufacturing::THeldSSCCNumber held;
        const QString sscc
            = manufacturing::BuildSSCC(*m_contadores, target, manufacturing::kPalletSSCCExtension, today(), held);
        // The field is read-only to everyone else; the lock is lifted for this one assignment and
        // put back before the post.
        m_palets->SSCC->setReadOnly(false);
        m_palets->SSCC->setAsString(sscc);
        m_palets->SSCC->setReadOnly(true);
        m_palets->Estado->setAsInteger(0);
        m_palets->Post();
        // Comes after the post, so that a number is kept only for a pallet that was stored. The
        // holder is local to the loop: one number for each pallet.
        manufacturing::KeepSSCCNumber(held);
    }
}

} // namespace talvo
