/*
 * Runs three wizards that change many product or supplier rows at once. Each mfOnCreate opens the
 * window's connection and then seeds DesignMaker through setUp, which hands that connection to
 * both query makers, so the order matters. BuildQuery copies the design into RunMaker and opens
 * it. ProcessSelected reads the keys of the ticked rows back from that open query, passes them
 * with the chosen options to a run object that reports through TPriceRunProgress, shows the count
 * and returns to the filters page.
 */
#include "products/ui/kvPR040.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "products/TariffTools.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

const QString kProducts = QStringLiteral("Productos");
const QString kSupplierRows = QStringLiteral("ProductosProveedores");
const QString kKind = QStringLiteral("TarifaACambiar");
const QString kPercent = QStringLiteral("Porcentaje");
const QString kRounding = QStringLiteral("Redondear");
const QString kRecostKits = QStringLiteral("RecalcularEscandallos");

// The progress window for the length of a run, closed on every exit.
class TPriceRunProgress final {
public:
    // The callers pass the number of keys they hand to the run as steps, so the bar is scaled to
    // the selection.
    explicit TPriceRunProgress(int steps)
    {
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        bar.BeginProcess();
        bar.BeginProgress(steps);
        bar.SetProcessTask(QStringLiteral("Iniciando..."));
    }
    ~TPriceRunProgress() { TfwModuleStatusBar::Instance().EndProcess(); }
    TPriceRunProgress(const TPriceRunProgress &) = delete;
    TPriceRunProgress &operator=(const TPriceRunProgress &) = delete;

    // Static, so its address can be assigned directly to the OnProduct and OnRow callbacks. It
    // needs no object because the status bar is a single shared instance.
    static void Step(const QString &task)
    {
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        bar.SetProcessTask(task);
        bar.StepProgress();
    }
};

const TfwInputField *option(TfwInputFields *options, const QString &name)
{
    return options->FindField(name);
}

// A list option holds the chosen item's index or its text.
int listIndex(TfwInputFields *options, const QString &name)
{
    // A missing option counts as index 0, the first choice of the list.
    const TfwInputField *field = option(options, name);
    if (!field)
        return 0;
    const QVariant value = field->GetValue();
    bool isIndex = false;
    // Numeric text also converts, so "2" is returned as index 2, while a text such as "abc" goes
    // on to the lookup below. The index is not checked against the list here.
    const int index = value.toInt(&isIndex);
    if (isIndex)
        return index;
    auto *f = const_cast<TfwInputField *>(field);
    // A text that is not in the list gives -1 from indexOf, which max raises to 0, so it falls
    // back to the first item.
    return f->HasItems() ? std::max(0, int(f->GetItems().indexOf(value.toString()))) : 0;
}

QString listText(TfwInputFields *options, const QString &name)
{
    auto *field = const_cast<TfwInputField *>(option(options, name));
    if (!field || !field->HasItems())
        return QString();
    // Going through listIndex gives the item's text whether the field holds an index or the text
    // itself. value() returns an empty string for an index outside the list.
    return field->GetItems().value(listIndex(options, name));
}

Currency percentOption(TfwInputFields *options)
{
    const TfwInputField *field = option(options, kPercent);
    return field ? Currency::fromDouble(field->GetValue().toDouble()) : Currency();
}

// The run receives only the index of the choice, so the order of choices carries the meaning. The
// two callers pass different lists, and an index is valid only with the list of its own wizard.
void addRounding(TfwInputFields *options, const QStringList &choices)
{
    TfwInputField *rounding = options->Add(QStringLiteral("Redondear"), kRounding, TfwInputField::vtList);
    rounding->GetItems() = choices;
    rounding->SetValue(0);
}

} // namespace

// ---- TkvProductBulkWizard

TkvProductBulkWizard::TkvProductBulkWizard(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

// Call openConnection first: m_connection is null until then, and both makers take it from here.
void TkvProductBulkWizard::setUp(TfwDataComponent *source, const QString &alias, const QStringList &columns,
    const QStringList &filters, const QString &order)
{
    DesignMaker()->Sources().Add(source, alias);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // A design that already has columns is left as it is; columns, filters and order are seeded
    // together or not at all.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const QString &f : columns)
            DesignMaker()->Cols().Add(alias, f);
        for (const QString &f : filters)
            DesignMaker()->Filters().Add(alias, f);
        DesignMaker()->Order().Add(alias, order);
    }
}

// Fills RunMaker from DesignMaker and opens it. The key columns and conditions are added to the
// run maker alone, so they do not turn up in the design the user edits.
void TkvProductBulkWizard::buildRun(TfwDataComponent *source, const QString &alias, const QStringList &keys,
    const QList<QPair<QString, QString>> &conditions)
{
    TfwQueryMaker *run = RunMaker();
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    for (const auto &j : DesignMaker()->Joins())
        run->Joins().Add(j->LeftTable, j->LeftFields, j->RightTable, j->RightFields, j->JoinType);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // These filters come on top of the copied ones. TkvPR041 uses this to add CodBarras with the
    // expression NULO.
    for (const auto &[field, expression] : conditions)
        run->Filters().Add(alias, field)->Expression = expression;
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // selectedValues reads the keys by field name, so they must be in the query even if the user
    // took them out of the view. With Codigo already among the columns nothing is added; without
    // it, it is appended.
    for (const QString &key : keys)
        if (!run->Cols().Find(alias, key))
            run->Cols().Add(alias, key);
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(source);
    run->Prepare();
    run->Open();
}

TfwConnection *TkvProductBulkWizard::openConnection()
{
    // The window is passed as parent and the pointer is kept in m_connection, so call this once,
    // at the start of mfOnCreate.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    return m_connection;
}

// The selection holds bookmarks as text, and the query is moved to each one in turn, so its cursor
// ends on the last ticked row. Two calls walk the selection in the same order, so their lists
// match index by index. A query that is not open gives an empty list.
QVariantList TkvProductBulkWizard::selectedValues(const QString &field)
{
    QVariantList values;
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active())
        return values;
    for (int i = 0; i < Selection()->Count(); ++i) {
        q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
        values << q->FieldByName(field)->Value();
    }
    return values;
}

// The field differs by wizard because the product code is Codigo in the product rows and Producto
// in the supplier rows.
void TkvProductBulkWizard::openProductCard(const QString &field)
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvPR002"), q->FieldByName(field)->AsString());
}

// ---- TkvPR040

void TkvPR040::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Aumentar Tarifas Productos"));
    HasFinishPage = true;
    TfwConnection *connection = openConnection();
    m_products = TfwDataComponent::Create<TdcProductos>(this, kProducts, connection, SessionContext());
    // Traceability is no price: it is kept out of the column choice.
    if (dataset::Field *f = m_products->DataSet()->FindField(QStringLiteral("Trazabilidad")))
        f->setVisible(false);
    setUp(m_products, kProducts, {"Codigo", "Nombre", "TCCosteEstandard", "TVTarifaVenta"},
        {"Codigo", "Nombre", "Categoria"}, QStringLiteral("Codigo"));

    QStringList tariffs;
    {
        // The tariff component exists only to read the codes. It is owned by this local object and
        // goes away at the end of the block, leaving just the strings.
        QObject owner;
        auto *codes = TfwDataComponent::Create<TdcTarifas>(&owner, QString(), connection, SessionContext());
        if (codes->SelectAll(QStringLiteral("Codigo")))
            for (codes->First(); !codes->Eof(); codes->Next())
                tariffs << codes->DataSet()->FieldByName(QStringLiteral("Codigo"))->AsString();
    }
    TfwInputField *kind = FinishOptions()->Add(QStringLiteral("Tarifa a Aumentar"), kKind, TfwInputField::vtList);
    // ProcessSelected compares the index in this list with tiNamedTariff, so the order given by
    // TariffIncreaseKinds must agree with those constants.
    kind->GetItems() = TariffIncreaseKinds(tariffs);
    kind->SetValue(0);
    FinishOptions()->Add(QStringLiteral("% Porcentaje Aumento"), kPercent, TfwInputField::vtFloat)->SetValue(0.0);
    addRounding(FinishOptions(), PriceRoundingChoices());
    FinishOptions()
        ->Add(QStringLiteral("Recalcular Escandallos"), kRecostKits, TfwInputField::vtBoolean)
        ->SetValue(false);
}

void TkvPR040::BuildQuery()
{
    buildRun(m_products, kProducts, {QStringLiteral("Codigo")});
}

// The keys are collected before the options, and an empty selection ends here without a run or a
// message.
void TkvPR040::ProcessSelected()
{
    const QVariantList codes = selectedValues(QStringLiteral("Codigo"));
    if (codes.isEmpty())
        return;
    TTariffIncreaseOptions options;
    options.kind = listIndex(FinishOptions(), kKind);
    // Kinds from tiNamedTariff upwards stand for one tariff, whose code is taken from the item's
    // text. For lower kinds options.tariff keeps its default.
    if (options.kind >= tiNamedTariff)
        options.tariff = TariffCodeOfKind(listText(FinishOptions(), kKind));
    options.percent = percentOption(FinishOptions());
    options.rounding = listIndex(FinishOptions(), kRounding);
    const TfwInputField *kits = option(FinishOptions(), kRecostKits);
    options.recalculateKits = kits && kits->GetValue().toBool();
    int count = 0;
    {
        // The block closes the progress window and drops the hourglass before the result message
        // is shown.
        TfwHourglass hourglass;
        TPriceRunProgress progress(int(codes.size()));
        TTariffIncrease increase(nullptr, connection(), SessionContext());
        increase.OnProduct = &TPriceRunProgress::Step;
        QStringList list;
        for (const QVariant &c : codes)
            list << c.toString();
        count = increase.Run(list, options);
    }
    ShowMessageOfType(TariffsChangedText(count), QString(), mtInformation);
    ShowFiltersPage();
}

void TkvPR040::ShowDetail()
{
    openProductCard(QStringLiteral("Codigo"));
}

// ---- TkvPR041

void TkvPR041::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Generar Códigos EAN"));
    TfwConnection *connection = openConnection();
    m_products = TfwDataComponent::Create<TdcProductos>(this, kProducts, connection, SessionContext());
    setUp(m_products, kProducts, {"Codigo", "Nombre", "Categoria"}, {"Codigo", "Nombre", "Categoria"},
        QStringLiteral("Codigo"));
}

void TkvPR041::BuildQuery()
{
    // Only products without barcode, whatever the user's filters.
    buildRun(
        m_products, kProducts, {QStringLiteral("Codigo")}, {{QStringLiteral("CodBarras"), QStringLiteral("NULO")}});
}

void TkvPR041::ProcessSelected()
{
    if (Selection()->Count() == 0)
        return;
    {
        TfwHourglass hourglass;
        GenerateEANCodes();
    }
    ShowFiltersPage();
}

// ProcessSelected has already turned away an empty selection before calling this.
void TkvPR041::GenerateEANCodes()
{
    QStringList codes;
    for (const QVariant &c : selectedValues(QStringLiteral("Codigo")))
        codes << c.toString();
    // The text goes on to the run as it was read. The call after it is made only for its check,
    // and its result is not kept.
    const QString manufacturer
        = GetCompanyParameter(connection(), CurrentCompany, QStringLiteral("NumeroEANFabricante"));
    // Checked before the progress window opens: a wrong number changes nothing.
    ManufacturerEANDigits(manufacturer);
    int count = 0;
    {
        // Declared before the generation, so it is destroyed after it and the progress window is
        // still open when a failed save raises a warning.
        TPriceRunProgress progress(int(codes.size()));
        TEANGeneration generation(nullptr, connection());
        generation.OnProduct = &TPriceRunProgress::Step;
        generation.OnSaveFailed = [](const QString &text) { ShowWarning(text); };
        count = generation.Run(codes, manufacturer, CurrentCompany);
    }
    ShowInformation(EANGeneratedText(count));
}

void TkvPR041::ShowDetail()
{
    openProductCard(QStringLiteral("Codigo"));
}

// ---- TkvPR042

void TkvPR042::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Aumentar Tarifas Proveedores"));
    HasFinishPage = true;
    TfwConnection *connection = openConnection();
    m_costs = TfwDataComponent::Create<TdcProductosProveedores>(this, kSupplierRows, connection, SessionContext());
    m_products = TfwDataComponent::Create<TdcProductos>(this, kProducts, connection, SessionContext());
    DesignMaker()->Sources().Add(m_products, kProducts);
    // With the left join a supplier row stays in the list even when no product matches its code.
    // The product source is there for the design to draw on; the default columns come from the
    // supplier rows alone.
    DesignMaker()->Joins().Add(kSupplierRows, QStringLiteral("Producto"), kProducts, QStringLiteral("Codigo"), jtLeft);
    setUp(m_costs, kSupplierRows, {"Producto", "Proveedor", "Referencia", "TCCosteEstandard"},
        {"Producto", "Proveedor"}, QStringLiteral("Producto"));
    FinishOptions()->Add(QStringLiteral("% Porcentaje Aumento"), kPercent, TfwInputField::vtFloat)->SetValue(0.0);
    addRounding(FinishOptions(), SupplierCostRoundingChoices());
}

void TkvPR042::BuildQuery()
{
    // A supplier cost is identified by product and supplier together, so both columns must be in
    // the query for ProcessSelected.
    buildRun(m_costs, kSupplierRows, {QStringLiteral("Producto"), QStringLiteral("Proveedor")});
}

void TkvPR042::ProcessSelected()
{
    const QVariantList products = selectedValues(QStringLiteral("Producto"));
    const QVariantList suppliers = selectedValues(QStringLiteral("Proveedor"));
    if (products.isEmpty())
        return;
    QList<TSupplierCostIncrease::Row> rows;
    // The two lists are paired by position: products "A1", "A1" with suppliers 7, 9 give the rows
    // (A1, 7) and (A1, 9). value(i) yields an empty variant beyond the end, which toInt turns into
    // 0.
    for (qsizetype i = 0; i < products.size(); ++i)
        rows.append({.product = products.at(i).toString(), .supplier = suppliers.value(i).toInt()});
    int count = 0;
    {
        TfwHourglass hourglass;
        TPriceRunProgress progress(int(rows.size()));
        TSupplierCostIncrease increase(nullptr, connection(), SessionContext());
        increase.OnRow = &TPriceRunProgress::Step;
        // The rounding index refers to SupplierCostRoundingChoices, the list given to addRounding
        // in mfOnCreate.
        count = increase.Run(rows, percentOption(FinishOptions()), listIndex(FinishOptions(), kRounding));
    }
    ShowMessageOfType(TariffsChangedText(count), QString(), mtInformation);
    ShowFiltersPage();
}

void TkvPR042::ShowDetail()
{
    openProductCard(QStringLiteral("Producto"));
}

} // namespace talvo
