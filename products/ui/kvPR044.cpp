/*
 * Shows the filtered products in an editable grid and keeps sales tariff, margin and special
 * tariffs in step as fields change. mfOnCreate creates one product component and hangs the
 * handlers on its fields; BuildQuery then opens the generated SQL on that same component, so the
 * handlers act on the rows the grid shows. Two flags keep the cost and price handlers from
 * entering themselves again. A pending edit is cancelled by a new query but posted before the
 * special tariffs open.
 */
#include "products/ui/kvPR044.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductCardRules.h"
#include "products/ProductQueries.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

const QString kReviewProducts = QStringLiteral("Productos");

} // namespace

TkvPR044::TkvPR044(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryBrowse(owner, embedded, master)
{
}

void TkvPR044::mfOnCreate()
{
    TfwModuleQueryBrowse::mfOnCreate();
    SetModuleCaption(QStringLiteral("Revisar Tarifas Productos Manualmente"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_products = TfwDataComponent::Create<TdcProductos>(this, kReviewProducts, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_products, kReviewProducts);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // Seeds the design only when it has no columns yet. Codigo is enough as a column here, since
    // the grid's columns are set by SetDefaultColumns.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Codigo", "Nombre", "Categoria", "TipoIVA"})
            DesignMaker()->Filters().Add(kReviewProducts, QString::fromLatin1(f));
        DesignMaker()->Cols().Add(kReviewProducts, QStringLiteral("Codigo"));
        DesignMaker()->Order().Add(kReviewProducts, QStringLiteral("Codigo"));
    }
    SetDefaultColumns(QStringLiteral("Codigo;Nombre;TipoIVA;TCCosteEstandard;TCDto1;TCDto2;CALCosteNeto;TVBaseCalculo;"
                                     "TVMargen;PrecioMinimo;TVTarifaVenta;CALPrecioConIVA;TVRedondeo;"));

    dataset::DataSet *ds = m_products->DataSet();
    // The list is the products found: none is added or deleted from it.
    const auto refuse = [](dataset::DataSet &) { Abort(); };
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, refuse);
    ds->setEvent(dataset::DataSetEvent::BeforeDelete, refuse);

    // A change in any of these six fields goes through costChanged, which also updates the special
    // tariffs.
    for (TfwBCDField *cost : {m_products->TCCosteEstandard, m_products->TCDto1, m_products->TCDto2,
             m_products->TCRecargo1, m_products->TCRecargo2, m_products->UltimoCoste})
        cost->OnChange = [this](dataset::Field &) { costChanged(); };
    for (dataset::Field *base : std::initializer_list<dataset::Field *> {
             m_products->TVBaseCalculo, m_products->TVMargen, m_products->TVRedondeo})
        base->OnChange = [this](dataset::Field &) {
            // With price base 0 the sales tariff is left as it stands, the same rule as in
            // costChanged.
            if (m_products->PriceBase() != 0)
                m_products->RecalculateSalesTariff(true, true);
        };
    m_products->TVMargen->OnValidate = [this](dataset::Field &) { m_products->CheckMarginLimit(); };
    // This is the reverse of the margin handler above: a new margin recalculates the tariff, and a
    // new tariff recalculates the margin.
    m_products->TVTarifaVenta->OnChange = [this](dataset::Field &) { m_products->RecalculateMargin(); };
    m_products->TVTarifaVenta->OnValidate = [this](dataset::Field &) { m_products->ConfirmPriceBelowCost(); };
    m_products->CALPrecioConIVA->OnSetText = [this](dataset::Field &, const QString &text) { SetPriceWithVAT(text); };
    for (dataset::Field *tariff :
        {static_cast<dataset::Field *>(m_products->TVTarifaVenta), m_products->CALPrecioConIVA})
        if (TfwFieldAnnex *annex = FieldAnnexOf(tariff))
            annex->OnButtonClick = [this](TfwFieldAnnex &) { OpenSpecialTariffs(); };
}

void TkvPR044::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    run->Close();
    // The company is set on the run maker before ProductReviewSql builds the text from it.
    run->CompanyNumber = CurrentCompany;
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Order().AddCopiesOf(DesignMaker()->Order());
    const QString text = ProductReviewSql(*run);
    // Edits left pending are dropped before the list is read again.
    if (m_products->Active())
        m_products->Cancel();
    // The SQL is opened on m_products rather than on the run maker, which keeps its typed fields
    // and their events in use for the new rows.
    m_products->OpenSQL(text);
    SetResultDataSet(m_products->DataSet());
}

void TkvPR044::costChanged()
{
    // A recalculation that writes one of the watched cost fields would call this again; the nested
    // call returns at once. The rollback object clears the flag even if a recalculation throws.
    if (m_costRunning)
        return;
    const QScopedValueRollback<bool> guard(m_costRunning, true);
    if (m_products->PriceBase() != 0)
        m_products->RecalculateSalesTariff(true, true);
    // Done for price base 0 as well, where the sales tariff is not recalculated.
    m_products->RecalculateSpecialTariffs(true);
}

void TkvPR044::SetPriceWithVAT(const QString &text)
{
    if (m_priceWithVATRunning)
        return;
    const QScopedValueRollback<bool> guard(m_priceWithVATRunning, true);
    // A field can take a value only while its record is being edited, so a row that is just being
    // browsed is put into edit first.
    if (!dataset::DataSet::isEditState(m_products->DataSet()->State()))
        m_products->Edit();
    // Only the tariff without VAT is written. Its own handlers then confirm a price below cost and
    // recalculate the margin, just as if it had been typed directly.
    m_products->TVTarifaVenta->setAsCurrency(TariffFromPriceWithVAT(text, m_products->VATPercent()));
}

void TkvPR044::OpenSpecialTariffs()
{
    dataset::DataSet *ds = m_products->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    // The edit is stored before the other window opens on the same product. If the post throws,
    // that window is not created.
    if (dataset::DataSet::isEditState(ds->State())) {
        Grid()->CloseEditor();
        ds->Post();
    }
    // m_products is passed as master and the code as key, so the new window works on the current
    // row.
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR006"), m_products);
    w->Link()->KeyValue = m_products->Codigo->AsString();
    w->ShowModule();
}

void TkvPR044::GridDblClick()
{
    OpenProductCard();
}

void TkvPR044::OpenProductCard()
{
    const dataset::DataSet *ds = m_products->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvPR002"), m_products->Codigo->AsString());
}

} // namespace talvo
