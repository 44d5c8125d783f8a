/*
 * Copies delivery notes record by record: a source component is walked while a second component on
 * the same table appends the copy, and fields that must not carry over are excluded and then set
 * by hand. In the duplicate, Run opens the transaction and duplicate does the work, header first,
 * then each line followed by its components, all under one new number. Missing codes and failed
 * stock checks are collected as incidences and only lower a flag, which at the end decides between
 * commit and rollback. The line import shares the copying technique but posts into an existing
 * note.
 */
#include "sales/DeliveryNoteDuplicate.h"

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
#include "sales/SalesEditorPrivate.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyOpening.h"
#include "stock/kvStock.h"

namespace talvo::sales {

using namespace controller;

namespace {

// Serie and Numero are set by hand after the copy; the other fields stay as the append left them.
const char kHeaderExclusions[] = "Serie;Numero;VinculoOrigen;VinculoDocumento;NumFactura;ImpresoPackingList";
// Linea is not listed, so a copied line keeps its number and the components, which are copied with
// theirs, still match it.
const char kLineExclusions[] = "Numero;UnidadesPdtes;CantPdte;EnvasesPdtes;VinculoOrigen;NumeroOP;NumPresupuesto";
// Linea is listed here because the import renumbers the lines to follow those already in the
// destination.
const char kImportExclusions[] = "Numero;Linea;UnidadesPdtes;CantPdte";

void selectLines(TdcAlbaranesVentasLin &lines, int company, const QString &numero)
{
    lines.SelectWhere(company, QStringList {QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
        QVariantList {numero}, QStringList {QStringLiteral("=")});
}

} // namespace

// "Urgente" with the note "Duplicado del Nº: 15" becomes "Urgente. Duplicado del Nº: 15"; an empty
// comment becomes the note alone.
QString CommentWithNote(const QString &comment, const QString &note)
{
    return comment.isEmpty() ? note : comment + QStringLiteral(". ") + note;
}

TDeliveryNoteDuplicate::TDeliveryNoteDuplicate(
    QObject *owner, TfwConnection *connection, int currentCompany, int currentUser, const QString &userGroup)
    : QObject(owner)
    , m_connection(connection)
    , m_company(currentCompany)
    , m_user(currentUser)
    , m_group(userGroup)
    , m_incidences(std::make_unique<TfwIncidenceCollection>())
{
    // Header, lines and components each get a source and a copy component, so appending the copy
    // does not move the cursor that walks the source.
    const TfwContext context {.Company = currentCompany, .User = currentUser};
    m_empresas = TfwDataComponent::Create<TdcEmpresa>(this, QString(), connection, context);
    m_cabOrigen = TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, QString(), connection, context);
    m_cab = TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, QString(), connection, context);
    // The copy carries its own stamps; the source keeps its own.
    m_cabOrigen->KeepChangeTime = true;
    m_cab->KeepChangeTime = true;
    m_linOrigen = TfwDataComponent::Create<TdcAlbaranesVentasLin>(this, QString(), connection, context);
    m_lin = TfwDataComponent::Create<TdcAlbaranesVentasLin>(this, QString(), connection, context);
    m_compOrigen = TfwDataComponent::Create<TdcAlbaranesVentasLinComponentes>(this, QString(), connection, context);
    m_comp = TfwDataComponent::Create<TdcAlbaranesVentasLinComponentes>(this, QString(), connection, context);
    m_productos = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, context);
    m_almacenes = TfwDataComponent::Create<TdcAlmacenes>(this, QString(), connection, context);
    m_centros = TfwDataComponent::Create<TdcCentros>(this, QString(), connection, context);
    m_clientes = TfwDataComponent::Create<TdcClientes>(this, QString(), connection, context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
}

// Defined here because the header only forward-declares the incidence collection, and the
// unique_ptr needs the complete type to destroy it.
TDeliveryNoteDuplicate::~TDeliveryNoteDuplicate() = default;

QDate TDeliveryNoteDuplicate::today() const
{
    return Today ? Today() : QDate::currentDate();
}

int TDeliveryNoteDuplicate::TargetCompany(const TDeliveryNoteDuplicateRequest &request) const
{
    return request.EmpresaDestino != 0 ? request.EmpresaDestino : m_company;
}

// One checker is kept and reused while the company stays the same. Asking for another company
// deletes it, so a pointer from an earlier call must not be held across calls.
TkvStock *TDeliveryNoteDuplicate::stock(int company)
{
    // The check works on the target company's own products, warehouses and
    // stock; the session's current company is never switched, so nothing
    // has to be put back when the check fails or raises.
    if (!m_stock || m_stockCompany != company) {
        delete m_stock;
        m_stock = new TkvStock(this, m_connection, company);
        m_stockCompany = company;
    }
    return m_stock;
}

// The number reaches the caller only after Commit, so an exception or a false return leaves it
// empty. The incidences are cleared at the start, not at the end, and can be read after either
// outcome.
bool TDeliveryNoteDuplicate::Run(const TDeliveryNoteDuplicateRequest &request, QString &newNumber)
{
    newNumber.clear();
    m_incidences->Clear();
    if (!m_connection->Connected())
        m_connection->Open();
    TfwTransaction transaction(*m_connection);
    QString made;
    if (!duplicate(request, made))
        return false; // rolled back by the scope
    transaction.Commit();
    newNumber = made;
    return true;
}

// Turns a missing code into an incidence and a false result, where the OrRaise selections would
// end the run.
bool TDeliveryNoteDuplicate::existsIn(TfwDataComponent &dc, int company, const QString &code)
{
    return SelectInCompanyOrNote(dc, company, code, *m_incidences);
}

bool TDeliveryNoteDuplicate::duplicate(const TDeliveryNoteDuplicateRequest &request, QString &newNumber)
{
    const int target = TargetCompany(request);
    // Access and the existence of warehouses and products are checked only when this is true; a
    // copy within the company reuses codes as they stand.
    const bool otherCompany = target != m_company;
    const QString centro = request.Centro.trimmed();
    m_empresas->SelectByPKOrRaise(target);
    // Writing into another company needs the user's access to it, as
    // opening it would.
    if (otherCompany && !IsCompanyAllowed(*m_connection, m_group, target))
        throw EStop(CompanyNotAllowedText());

    // The source is read from the current company, whatever the target. It must be selected before
    // the series and the customer are taken from it.
    m_cabOrigen->SelectByPKInCompanyOrRaise(m_company, request.Numero);
    const int serie = request.SerieDestino != 0 ? request.SerieDestino : m_cabOrigen->Serie->AsInteger();
    selectLines(*m_linOrigen, m_company, request.Numero);
    // Selected only for the check: the copied header keeps the customer code, so that code has to
    // exist in the target company.
    m_clientes->SelectByPKInCompanyOrRaise(target, m_cabOrigen->VenCliente->Value());

    m_cab->OpenAndAppend();
    CopyRecordFields(m_cabOrigen->DataSet(), m_cab->DataSet(), QString::fromLatin1(kHeaderExclusions), true);
    m_cab->GetCompanyField()->setAsInteger(target);
    m_cab->Serie->setAsInteger(serie);
    QString number;
    // The counter in force today, whatever the new note's date.
    m_contadores->NextNumber(ccAlbaranVentas, serie, today(), false, QString(), target, number);
    // The same number goes on every copied line and component, which ties them to this header.
    m_cab->Numero->setAsString(number);
    const QDate fecha = request.Fecha;
    m_cab->Fecha->setAsDateTime(QDateTime(fecha, QTime()));
    m_cab->Operador->setAsInteger(m_user);
    m_cab->FechaCreado->setAsDateTime(QDateTime::currentDateTime());

    bool ok = true;
    QString almacenCentro;
    if (!centro.isEmpty()) {
        m_centros->SelectByPKInCompanyOrRaise(target, centro);
        const QString almacen = m_centros->DataSet()->FieldByName(QStringLiteral("Almacen"))->AsString().trimmed();
        if (!almacen.isEmpty()) {
            // The lookup stands before "&& ok" so that it runs, and records its incidence, even
            // when an earlier check has already failed.
            if (otherCompany)
                ok = existsIn(*m_almacenes, target, almacen) && ok;
            // From here on a non-empty value replaces the warehouse of the header and of every
            // line. A centre without a warehouse leaves it empty, and the lines keep their own.
            almacenCentro = almacen;
            m_cab->Almacen->setAsString(almacen);
        }
        m_cab->Centro->setAsString(centro);
    }
    m_cab->FechaActualizado->setValue(m_cab->FechaCreado->Value());
    m_cab->Estado->setAsInteger(0);
    // The source's comment was copied before the source gets its own mark below, so the copy does
    // not inherit "Generado Duplicado".
    m_cab->Comentario->setAsString(
        CommentWithNote(m_cab->Comentario->AsString(), QStringLiteral("Duplicado del Nº: ") + request.Numero));
    m_cab->Post();

    // Invoiced and historical notes are left as they are.
    if (m_cabOrigen->Estado->AsInteger() < 2) {
        // Part of the same transaction: if a later line fails, this mark is rolled back with the
        // copy.
        m_cabOrigen->Edit();
        m_cabOrigen->Comentario->setAsString(CommentWithNote(
            m_cabOrigen->Comentario->AsString(), QStringLiteral("Generado Duplicado en al Nº: ") + number));
        m_cabOrigen->Post();
    }

    for (m_linOrigen->First(); !m_linOrigen->Eof(); m_linOrigen->Next()) {
        if (otherCompany) {
            bool lineOk = true;
            // The line's own warehouse matters only when the centre gives none, since otherwise it
            // is overwritten below.
            if (almacenCentro.isEmpty() && !blankText(m_linOrigen->Almacen))
                lineOk = existsIn(*m_almacenes, target, m_linOrigen->Almacen->AsString()) && lineOk;
            if (!blankText(m_linOrigen->Producto))
                lineOk = existsIn(*m_productos, target, m_linOrigen->Producto->AsString()) && lineOk;
            // The line is left out but the loop goes on, so one run reports the missing codes of
            // all the lines. The incomplete copy is never committed, because the flag is now
            // false.
            if (!lineOk) {
                ok = false;
                continue;
            }
        }
        m_lin->OpenAndAppend();
        CopyRecordFields(m_linOrigen->DataSet(), m_lin->DataSet(), QString::fromLatin1(kLineExclusions), true);
        m_lin->Numero->setAsString(number);
        m_lin->GetCompanyField()->setAsInteger(target);
        // Has to come before the stock check, which must look at the warehouse the new line will
        // really use.
        if (!almacenCentro.isEmpty())
            m_lin->Almacen->setAsString(almacenCentro);
        // Lines without a product, such as plain text, and lines with zero units have no stock to
        // check.
        if (!blankText(m_lin->Producto) && m_lin->Unidades->AsCurrency().raw() != 0) {
            TkvStock *check = stock(target);
            const bool passed = check->Check(m_lin->Producto->AsString(), m_lin->Almacen->AsString(),
                m_lin->NumeroSerie->AsString(), m_lin->Atributo1->AsString(), m_lin->Atributo2->AsString(),
                m_lin->Atributo3->AsString(), m_lin->FechaCaducidad->AsDateTime().date(), m_lin->Unidades->AsCurrency(),
                fecha, m_lin->DimVariantes->AsInteger(), false, true);
            // A check may pass and still have something to say: that is kept as a warning and does
            // not stop the commit. A failed one is an error, yet the line is still posted so that
            // the rest can be checked before the rollback.
            if (!check->Message().isEmpty())
                m_incidences->Add(check->Message(), passed ? ikWarning : ikError);
            if (!passed)
                ok = false;
        }
        // Worked out against the new header, once the line's fields are final and before it is
        // stored.
        m_lin->CalculateAmounts(*m_cab);
        m_lin->Post();

        // Looked up by the source's company, number and line, not by the copy's, and so done while
        // the source cursor is still on this line.
        m_compOrigen->SelectWhere(m_company, QStringList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
            QStringLiteral("LineaComponente"), QVariantList {request.Numero, m_linOrigen->Linea->Value()},
            QStringList {QStringLiteral("="), QStringLiteral("=")});
        for (m_compOrigen->First(); !m_compOrigen->Eof(); m_compOrigen->Next()) {
            m_comp->OpenAndAppend();
            CopyRecordFields(m_compOrigen->DataSet(), m_comp->DataSet(), QStringLiteral("Numero"), true);
            m_comp->Numero->setAsString(number);
            m_comp->GetCompanyField()->setAsInteger(target);
            m_comp->Post();
        }
    }
    // The flag gathers every check of the run; false here makes Run leave without committing.
    if (ok)
        newNumber = number;
    return ok;
}

// ---- line import

TDeliveryNoteLineImport::TDeliveryNoteLineImport(QObject *owner, TfwConnection *connection, int currentCompany)
    : QObject(owner)
    , m_company(currentCompany)
{
    m_stock = new TkvStock(this, connection, currentCompany);
    const TfwContext context {.Company = currentCompany};
    m_cab = TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, QString(), connection, context);
    m_linOrigen = TfwDataComponent::Create<TdcAlbaranesVentasLin>(this, QString(), connection, context);
    m_lin = TfwDataComponent::Create<TdcAlbaranesVentasLin>(this, QString(), connection, context);
}

TDeliveryNoteLineImport::~TDeliveryNoteLineImport() = default;

bool TDeliveryNoteLineImport::Import(const QString &source, const QString &destination)
{
    // This header is only read, for its state and its date; the import does not change it.
    if (!m_cab->SelectByPKInCompany(m_company, destination) || m_cab->Estado->AsInteger() != 0)
        return false;
    // The stock checks use the destination's date, not the source note's.
    const QDate fecha = m_cab->Fecha->AsDateTime().date();
    // Sorted downwards so that the first row holds the highest line number.
    m_lin->SelectWhere(m_company, QStringList {QStringLiteral("Numero")}, 1, QStringLiteral("Linea DESC"),
        QVariantList {destination}, QStringList {QStringLiteral("=")});
    int linea = m_lin->IsEmpty() ? 0 : m_lin->Linea->AsInteger();
    // Read in full before the first append: a note imported into itself
    // copies its own lines once.
    selectLines(*m_linOrigen, m_company, source);
    bool imported = false;
    for (m_linOrigen->First(); !m_linOrigen->Eof(); m_linOrigen->Next()) {
        m_lin->OpenAndAppend();
        CopyRecordFields(m_linOrigen->DataSet(), m_lin->DataSet(), QString::fromLatin1(kImportExclusions), true);
        linea += 10000;
        m_lin->Numero->setAsString(destination);
        m_lin->Linea->setAsInteger(linea);
        m_lin->GetCompanyField()->setAsInteger(m_company);
        // Twelve units with no packs become 12 packs of 1, so packs times quantity per pack still
        // gives the units. Lines that already have packs are left alone.
        if (m_lin->Envases->AsFloat() == 0 && m_lin->Unidades->AsCurrency().raw() != 0) {
            m_lin->Envases->setAsFloat(m_lin->Unidades->AsCurrency().toDouble());
            m_lin->CantPorEnvase->setAsFloat(1);
        }
        // The result is not read because a refusal leaves by exception, before this line's Post.
        m_stock->Check(m_lin->Producto->AsString(), m_lin->Almacen->AsString(), m_lin->NumeroSerie->AsString(),
            m_lin->Atributo1->AsString(), m_lin->Atributo2->AsString(), m_lin->Atributo3->AsString(),
            m_lin->FechaCaducidad->AsDateTime().date(), m_lin->Unidades->AsCurrency(), fecha,
            m_lin->DimVariantes->AsInteger(), true, true);
        m_lin->Post();
        imported = true;
    }
    // False after a source without lines, as well as after the early exit above, so the caller
    // cannot tell the two apart.
    return imported;
}

} // namespace talvo::sales
