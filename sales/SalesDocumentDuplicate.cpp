/*
 * Copies a quote or an order, with its lines and their kit components, to a new number in the same
 * company or another one. Run opens the transaction and hands the work to duplicate, which posts
 * the header first, then each line followed by its components. References that the target company
 * lacks are collected as incidences while the loop goes on, and a single one makes the whole copy
 * fail. Missing key records, such as the source document or the customer, raise instead.
 */
#include "sales/SalesDocumentDuplicate.h"

#include <QDateTime>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/core/fwSelectOrNote.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"
#include "shell/core/CompanyOpening.h"

namespace talvo::sales {

using namespace controller;

namespace {

// Columns a copied line does not take from its source. Linea is not among them, so the copy keeps
// the source's line numbers.
const char kLineExclusions[] = "Numero;UnidadesEnviadas;CantEnviada;NumeroOP;TPVUniVendidas;TPVUniTraspasos;"
                               "TPVUniDevueltas;TPVUniEncargosEsp;PedidoCompraNumero";

// The comment followed by ". " when it has text, then the note.
QString withNote(const QString &comment, const QString &note)
{
    // "Urgente" and "Duplicado del Nº: 12" give "Urgente. Duplicado del Nº: 12"; an empty comment
    // gives the note alone.
    return comment.isEmpty() ? note : comment + QStringLiteral(". ") + note;
}

} // namespace

// Source and copy get separate components, so the source stays on its row while the copy is
// appended. All of them work on the connection that Run opens its transaction on.
TSalesDocumentDuplicate::TSalesDocumentDuplicate(
    QObject *owner, TfwConnection *connection, int currentCompany, int currentUser, const QString &userGroup)
    : QObject(owner)
    , m_connection(connection)
    , m_company(currentCompany)
    , m_user(currentUser)
    , m_group(userGroup)
    , m_incidences(std::make_unique<TfwIncidenceCollection>())
{
    const TfwContext context {.Company = currentCompany, .User = currentUser};
    m_empresas = TfwDataComponent::Create<TdcEmpresa>(this, QString(), connection, context);
    m_cabOrigen = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, QString(), connection, context);
    m_cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, QString(), connection, context);
    // The copy carries its own stamps; the source keeps its own.
    m_cabOrigen->KeepChangeTime = true;
    m_cab->KeepChangeTime = true;
    m_linOrigen = TfwDataComponent::Create<TdcDocumentosVentasLin>(this, QString(), connection, context);
    m_lin = TfwDataComponent::Create<TdcDocumentosVentasLin>(this, QString(), connection, context);
    m_compOrigen = TfwDataComponent::Create<TdcDocumentosVentasLinComponentes>(this, QString(), connection, context);
    m_comp = TfwDataComponent::Create<TdcDocumentosVentasLinComponentes>(this, QString(), connection, context);
    m_productos = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, context);
    m_almacenes = TfwDataComponent::Create<TdcAlmacenes>(this, QString(), connection, context);
    m_centros = TfwDataComponent::Create<TdcCentros>(this, QString(), connection, context);
    m_clientes = TfwDataComponent::Create<TdcClientes>(this, QString(), connection, context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
}

TSalesDocumentDuplicate::~TSalesDocumentDuplicate() = default;

QDate TSalesDocumentDuplicate::today() const
{
    // The Today hook, when set, replaces the system date.
    return Today ? Today() : QDate::currentDate();
}

int TSalesDocumentDuplicate::TargetCompany(const TSalesDuplicateRequest &request) const
{
    // EmpresaDestino 0 stands for the current company.
    return request.EmpresaDestino != 0 ? request.EmpresaDestino : m_company;
}

bool TSalesDocumentDuplicate::Run(const TSalesDuplicateRequest &request, QString &newNumber)
{
    // Cleared up front, so a false return or an exception leaves the caller with an empty number
    // and only this run's incidences.
    newNumber.clear();
    m_incidences->Clear();
    if (!m_connection->Connected())
        m_connection->Open();
    TfwTransaction transaction(*m_connection);
    QString made;
    if (!duplicate(request, made))
        return false; // rolled back by the scope
    transaction.Commit();
    // Handed over only after the commit, so the caller never receives the number of a copy that
    // was rolled back.
    newNumber = made;
    return true;
}

bool TSalesDocumentDuplicate::existsIn(TfwDataComponent &dc, int company, const QString &code)
{
    return SelectInCompanyOrNote(dc, company, code, *m_incidences);
}

bool TSalesDocumentDuplicate::duplicate(const TSalesDuplicateRequest &request, QString &newNumber)
{
    const int target = TargetCompany(request);
    const QString centro = request.Centro.trimmed();
    m_empresas->SelectByPKOrRaise(target);
    // Writing into another company needs the user's access to it, as
    // opening it would.
    if (target != m_company && !IsCompanyAllowed(*m_connection, m_group, target))
        throw EStop(CompanyNotAllowedText());

    const int kind = request.TipoDoc;
    m_cabOrigen->SetTipoDoc(kind);
    m_cab->SetTipoDoc(kind);
    m_cabOrigen->SelectByPKInCompanyOrRaise(m_company, QVariantList {kind, request.Numero});
    // SerieDestino 0 keeps the source's series.
    const int serie = request.SerieDestino != 0 ? request.SerieDestino : m_cabOrigen->Serie->AsInteger();
    m_linOrigen->SelectWhere(m_company, QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {kind, request.Numero},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    // The customer must exist in the target company under the same code; otherwise this raises
    // before anything is written.
    m_clientes->SelectByPKInCompanyOrRaise(target, m_cabOrigen->VenCliente->Value());

    m_cab->OpenAndAppend();
    // Serie and Numero are left out because the copy gets its own below. The company has to be set
    // after the copying, as do the other values that differ from the source.
    CopyRecordFields(m_cabOrigen->DataSet(), m_cab->DataSet(), QStringLiteral("Serie;Numero"), true);
    m_cab->GetCompanyField()->setAsInteger(target);
    m_cab->Serie->setAsInteger(serie);
    QString number;
    // The counter is that of the target company and the chosen series, and it is asked with
    // today's date, not with request.Fecha, which only dates the document.
    m_contadores->NextNumber(
        kind == sdkQuote ? ccPresupuestoVentas : ccPedidoVentas, serie, today(), false, QString(), target, number);
    m_cab->Numero->setAsString(number);
    m_cab->Fecha->setAsDateTime(QDateTime(request.Fecha, QTime()));
    m_cab->Operador->setAsInteger(m_user);
    m_cab->FechaCreado->setAsDateTime(QDateTime::currentDateTime());

    bool ok = true;
    QString almacenDestino;
    // Without a Centro in the request, the header and lines keep the source's warehouse. With one
    // that has an Almacen, that warehouse replaces the header's and every line's.
    if (!centro.isEmpty()) {
        m_centros->SelectByPKInCompanyOrRaise(target, centro);
        const QString almacen = m_centros->DataSet()->FieldByName(QStringLiteral("Almacen"))->AsString().trimmed();
        if (!almacen.isEmpty()) {
            almacenDestino = almacen;
            // existsIn stands before "&& ok" so that the check runs even after an earlier failure.
            // A missing warehouse does not stop here; the remaining checks still add their
            // incidences.
            ok = existsIn(*m_almacenes, target, almacen) && ok;
            m_cab->Almacen->setAsString(almacen);
        }
        m_cab->Centro->setAsString(centro);
    }
    // KeepChangeTime stops the post from stamping this field, so it is set by hand, equal to the
    // creation time.
    m_cab->FechaActualizado->setValue(m_cab->FechaCreado->Value());
    m_cab->Estado->setAsInteger(0);
    m_cab->Comentario->setAsString(
        withNote(m_cab->Comentario->AsString(), QStringLiteral("Duplicado del Nº: ") + request.Numero));
    m_cab->Post();

    // Only a source still in Estado 0 gets the note pointing to its copy; in any other state it is
    // left untouched.
    if (m_cabOrigen->Estado->AsInteger() == 0) {
        m_cabOrigen->Edit();
        m_cabOrigen->Comentario->setAsString(
            withNote(m_cabOrigen->Comentario->AsString(), QStringLiteral("Generado Duplicado en el Nº: ") + number));
        m_cabOrigen->Post();
    }

    for (m_linOrigen->First(); !m_linOrigen->Eof(); m_linOrigen->Next()) {
        // Within one company the codes are not checked again. For another, the line's own
        // warehouse matters only if no destination warehouse replaces it, and blank codes are
        // passed over.
        if (target != m_company) {
            bool lineOk = true;
            if (almacenDestino.isEmpty() && !blankText(m_linOrigen->Almacen))
                lineOk = existsIn(*m_almacenes, target, m_linOrigen->Almacen->AsString()) && lineOk;
            if (!blankText(m_linOrigen->Producto))
                lineOk = existsIn(*m_productos, target, m_linOrigen->Producto->AsString()) && lineOk;
            // The line is skipped but the loop continues, so one run reports the missing codes of
            // all lines. The gap is never stored, since ok is now false and Run will not commit.
            if (!lineOk) {
                ok = false;
                continue;
            }
        }
        m_lin->OpenAndAppend();
        CopyRecordFields(m_linOrigen->DataSet(), m_lin->DataSet(), QString::fromLatin1(kLineExclusions), true);
        m_lin->Numero->setAsString(number);
        m_lin->GetCompanyField()->setAsInteger(target);
        if (!almacenDestino.isEmpty())
            m_lin->Almacen->setAsString(almacenDestino);
        // Calculated against the new header, which is still the current row of m_cab, and before
        // the post so that the amounts are stored with the line.
        m_lin->CalculateAmounts(*m_cab);
        m_lin->Post();

        // Components are read per source line. Their Linea and LineaComponente are copied
        // unchanged, which ties them to the copied line of the same number.
        m_compOrigen->SelectWhere(m_company,
            QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
            QStringLiteral("LineaComponente"), QVariantList {kind, request.Numero, m_linOrigen->Linea->Value()},
            QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
        for (m_compOrigen->First(); !m_compOrigen->Eof(); m_compOrigen->Next()) {
            m_comp->OpenAndAppend();
            CopyRecordFields(m_compOrigen->DataSet(), m_comp->DataSet(), QStringLiteral("Numero"), true);
            m_comp->Numero->setAsString(number);
            m_comp->GetCompanyField()->setAsInteger(target);
            m_comp->Post();
        }
    }
    if (ok)
        newNumber = number;
    // False makes Run leave without committing, which also undoes the note written on the source.
    return ok;
}

} // namespace talvo::sales
