/*
 * Lets the user find a delivery note through a query and copies its lines into the note named
 * first in the link's key. mfOnCreate fills the design query, PrepareShow adds the customer
 * filter, and BuildQuery copies the design into the run query that RowChosen reads. The outcome
 * travels back as a map that TLineImportResult both writes and reads.
 */
#include "sales/ui/kvVE302L.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/DeliveryNoteDuplicate.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/ui/SalesDuplicateSheet.h"

namespace talvo::sales {

namespace {

const QString kNoteHeaders = QStringLiteral("AlbaranesVentasCab");
const QString kNoteTarifas = QStringLiteral("ActualizarTarifas");

} // namespace

TLineImportResult TLineImportResult::Of(const QVariant &value)
{
    // A value that is no map, or lacks the entries, reads as nothing imported and tariffs to be
    // updated, the same as the struct's defaults.
    const QVariantMap map = value.toMap();
    return {.Importado = map.value(QStringLiteral("Importado")).toBool(),
        .ActualizarTarifas = map.value(QStringLiteral("ActualizarTarifas"), true).toBool()};
}

QVariant TLineImportResult::ToVariant() const
{
    return QVariantMap {
        {QStringLiteral("Importado"), Importado}, {QStringLiteral("ActualizarTarifas"), ActualizarTarifas}};
}

TkvVE302L::TkvVE302L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

TkvVE302L::~TkvVE302L() = default;

void TkvVE302L::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Importar Líneas Albaranes Venta"));
    m_notes = TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, kNoteHeaders, SessionConnection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_notes, kNoteHeaders);
    design->SetConnection(SessionConnection);
    // The defaults go in only while the design has no columns, so a design that already has some
    // keeps its own filters and order too.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre", "Estado"})
            design->Cols().Add(kNoteHeaders, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "VenCliente", "Estado"})
            design->Filters().Add(kNoteHeaders, QString::fromLatin1(f));
        design->Order().Add(kNoteHeaders, QStringLiteral("Numero"));
    }
    RunMaker()->SetConnection(SessionConnection);
    Options()->Add(QStringLiteral("Actualizar Tarifas"), kNoteTarifas, TfwInputField::vtBoolean)->SetValue(true);
    m_import = new TDeliveryNoteLineImport(this, SessionConnection, CurrentCompany);
}

void TkvVE302L::PrepareShow()
{
    TfwModuleQuery::PrepareShow();
    // The flag keeps a second show from adding the customer filter again.
    if (m_presetDone)
        return;
    m_presetDone = true;
    const int cliente = Link()->KeyValue.toList().value(1).toInt();
    if (cliente != 0)
        GetPresetFilters()->Add(kNoteHeaders, QStringLiteral("VenCliente"), QString::number(cliente));
}

void TkvVE302L::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    TfwQueryMaker *design = DesignMaker();
    run->Close();
    for (const auto &s : design->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(design->Filters());
    run->Cols().AddFieldsOf(design->Cols());
    // RowChosen reads Numero from the run query, so the column must be there even when the design
    // leaves it out.
    if (!run->Cols().Find(kNoteHeaders, QStringLiteral("Numero")))
        run->Cols().Add(kNoteHeaders, QStringLiteral("Numero"));
    run->Order().AddCopiesOf(design->Order());
    run->KeyCols().AssignKeyFields(m_notes);
    run->Prepare();
    run->Open();
}

bool TkvVE302L::UpdateTariffs() const
{
    const TfwInputField *field = Options()->FindField(kNoteTarifas);
    // A missing option counts as true, the value the option starts with.
    return !field || field->GetValue().toBool();
}

void TkvVE302L::RowChosen()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    ImportFrom(q->FieldByName(QStringLiteral("Numero"))->AsString());
    // Closes with OK even when no line was imported; the caller has to look at Importado.
    CloseWithModalResult(this, mrOk);
}

bool TkvVE302L::ImportFrom(const QString &source)
{
    TfwHourglass hourglass;
    // Import stands first in the expression on purpose: after one success the reverse order would
    // skip the call. The old flag is joined so that a later import that brings nothing does not
    // hide an earlier one.
    m_imported = m_import->Import(source, Link()->KeyValue.toList().value(0).toString()) || m_imported;
    Link()->ResultValue = TLineImportResult {.Importado = m_imported, .ActualizarTarifas = UpdateTariffs()}.ToVariant();
    return m_imported;
}

} // namespace talvo::sales
