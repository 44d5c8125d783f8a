/*
 * Lists purchase document headers and hands the number of the chosen one to ImportPurchaseLines.
 * mfOnCreate fills the design query, PrepareShow takes the inputs from the link, BuildQuery turns
 * the design into the query that runs, and RowChosen imports and closes. The design, the run query
 * and the import share the one connection opened in mfOnCreate.
 */
#include "purchases/ui/kvPV202L.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwClass.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/PurchaseOrderWindowRules.h"
#include "purchases/dmDocumentosCompras.h"

namespace talvo::purchases {

namespace {
const QString kHeaders = QStringLiteral("DocumentosComprasCab");
} // namespace

TkvPV202L::TkvPV202L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

TkvPV202L::~TkvPV202L() = default;

void TkvPV202L::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Importar Líneas"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_documents = TfwDataComponent::Create<TdcDocumentosComprasCab>(this, kHeaders, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_documents, kHeaders);
    design->SetConnection(m_connection);
    // Defaults go only into a design without columns, so one that is already filled gets no
    // duplicates.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "ComProveedor", "ComNombre", "Estado"})
            design->Cols().Add(kHeaders, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "ComProveedor", "Estado"})
            design->Filters().Add(kHeaders, QString::fromLatin1(f));
        design->Order().Add(kHeaders, QStringLiteral("Numero"));
    }
    RunMaker()->SetConnection(m_connection);
}

void TkvPV202L::PrepareShow()
{
    TfwModuleQuery::PrepareShow();
    if (m_presetDone)
        return;
    // Set before the work below, so a later show neither reads the link again nor adds the
    // supplier filter twice.
    m_presetDone = true;
    const QVariantList key = Link()->KeyValue.toList();
    // A key that is not empty replaces all three inputs. Items it lacks become 0 or empty: with
    // the number alone, DocumentKind turns from 2 to 0, and Supplier 0 adds no filter.
    if (!key.isEmpty()) {
        TargetNumber = key.value(0).toString();
        DocumentKind = key.value(1).toInt();
        Supplier = key.value(2).toInt();
    }
    if (Supplier != 0)
        GetPresetFilters()->Add(kHeaders, QStringLiteral("ComProveedor"), QString::number(Supplier));
}

void TkvPV202L::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    TfwQueryMaker *design = DesignMaker();
    run->Close();
    for (const auto &s : design->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(design->Filters());
    // Added on top of the copied design filters, so the list keeps to DocumentKind whatever the
    // design holds.
    run->Filters().Add(kHeaders, QStringLiteral("TipoDoc"))->Expression = QString::number(DocumentKind);
    run->Cols().AddFieldsOf(design->Cols());
    // RowChosen reads Numero from the result, so it is added when the design's columns leave it
    // out.
    if (!run->Cols().Find(kHeaders, QStringLiteral("Numero")))
        run->Cols().Add(kHeaders, QStringLiteral("Numero"));
    run->Order().AddCopiesOf(design->Order());
    run->KeyCols().AssignKeyFields(m_documents);
    run->Prepare();
    run->Open();
}

void TkvPV202L::RowChosen()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    {
        TfwHourglass hourglass;
        Imported = ImportLines(q->FieldByName(QStringLiteral("Numero"))->AsString());
    }
    // The window closes with mrOk for either outcome. Whether lines were imported is told by this
    // value and by Imported.
    Link()->ResultValue = Imported;
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

bool TkvPV202L::ImportLines(const QString &sourceKey)
{
    return ImportPurchaseLines(m_connection, SessionContext(), DocumentKind, TargetNumber, sourceKey);
}

} // namespace talvo::purchases
