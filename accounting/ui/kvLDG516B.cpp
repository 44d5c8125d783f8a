/*
 * Searches the fixed assets and either returns the chosen key or opens its card. mfOnCreate
 * prepares the design query and a state option, BuildQuery copies the design into the run maker
 * and adds the condition of that state, and RowChosen acts on the current row according to the
 * link's mode.
 */
#include "accounting/ui/kvLDG516B.h"

#include "accounting/AssetCard.h"
#include "accounting/dmLDGCentros.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"

namespace talvo {

namespace {
const QString kAssetSearch = QStringLiteral("LDGInmovilizado");
// BuildQuery looks the option up by this name and uses the result without a null check, so the
// name must match the one given when the option is added.
const QString kAssetStateNode = QStringLiteral("Estado");
} // namespace

TkvLDG516B::TkvLDG516B(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvLDG516B::mfOnCreate()
{
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Inmovilizado"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_assets = TfwDataComponent::Create<TdcLDGInmovilizado>(this, kAssetSearch, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_assets, kAssetSearch);
    design->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // Default columns, filters and order go in together, and just when the design has no columns,
    // so an existing design is not altered.
    if (design->Cols().Count() == 0) {
        for (const char *f :
            {"Codigo", "Nombre", "Categoria", "FechaCompra", "ValorCompra", "ValorPendiente", "CuentaInmovilizado"})
            design->Cols().Add(kAssetSearch, QLatin1String(f));
        for (const char *f : {"Codigo", "Nombre", "Categoria", "FechaCompra", "CuentaInmovilizado"})
            design->Filters().Add(kAssetSearch, QLatin1String(f));
        design->Order().Add(kAssetSearch, QStringLiteral("Codigo"));
    }
    TfwInputField *state = Options()->Add(QStringLiteral("Estado"), kAssetStateNode, TfwInputField::vtList);
    state->GetItems() = AssetStateChoices();
    // The list starts at value 0, the number BuildQuery passes to AssetStateCondition until the
    // user picks another state.
    state->SetValue(0);
}

void TkvLDG516B::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    TfwQueryMaker *design = DesignMaker();
    run->Close();
    for (const auto &s : design->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(design->Filters());
    run->Cols().AddFieldsOf(design->Cols());
    run->Order().AddCopiesOf(design->Order());
    run->KeyCols().AssignKeyFields(m_assets);
    const QString condition = AssetStateCondition(Options()->FindField(kAssetStateNode)->GetValue().toInt());
    // A state without a condition adds no filter, so the design's filters alone decide the rows.
    if (!condition.isEmpty()) {
        TfwQueryFilter *state = run->Filters().Add(QString(), QString());
        state->Raw = true;
        state->Expression = condition;
    }
    run->Prepare();
    run->Open();
}

void TkvLDG516B::RowChosen()
{
    TfwQuery *result = RunMaker()->QueryData();
    // With no open result or no rows there is no key to read, and the window stays as it is.
    if (!result || !result->Active() || result->IsEmpty())
        return;
    QVariant key;
    RunMaker()->KeyCols().GetFieldValues(key);
    // In LOOKUP mode, set by the asset card's Find, the key goes into the link before closing with
    // mrOk, since the caller reads ResultValue once it sees that result. In other modes a new card
    // opens on the same key and the search stays open.
    if (Link()->Mode() == QStringLiteral("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvLDG516"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

void RegisterAssetSearch()
{
    // The asset card's Find creates the search by this name.
    RegisterModuleClass<TkvLDG516B>(
        QStringLiteral("TkvLDG516B"), {TfwModuleAccess::Catalogue, QStringLiteral("LDG516B"), QString()});
}

} // namespace talvo
