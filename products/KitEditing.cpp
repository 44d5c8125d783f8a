/*
 * Keeps a kit's product record, its component lines and a row of computed totals in step while the
 * user edits them. The constructor builds the data components and hangs the rules on dataset and
 * field events, so much of the code runs in answer to an edit, not to a direct call. Changes to
 * lines or cost fields lead to UpdateCostSums, which fills the totals and ends in
 * UpdateKitPriceWithVAT. Because events set off further events, boolean flags mark work under way
 * and keep handlers from repeating it. A pending kit edit is posted before its lines change.
 */
#include "products/KitEditing.h"

#include <QScopedValueRollback>
#include <cmath>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductCardRules.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"

namespace talvo {

namespace {

using dataset::DataSet;
using dataset::DataSetEvent;

bool editing(const DataSet *ds)
{
    return ds->Active() && DataSet::isEditState(ds->State());
}

// Rounds to four decimals, with halves going away from zero: 1.23456 becomes 1.2346.
double round4(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

} // namespace

void TdcKitTotals::CreateFields()
{
    const QString &costFormat = m_costFormat;
    const auto labelled = [&](dataset::Field *f, const char *label, bool formatted) {
        f->setDisplayLabel(QString::fromUtf8(label));
        if (formatted)
            f->setDisplayFormat(costFormat);
        return f;
    };
    SumaEscandalloCoste = labelled(AddFloatField(QStringLiteral("SumaEscandalloCoste")), "Suma Coste Escandallo", true);
    DiferenciaCoste = labelled(AddBCDField(QStringLiteral("DiferenciaCoste")), "Diferencia Coste", true);
    PrecioConIVA = labelled(AddBCDField(QStringLiteral("PrecioConIVA")), "Tarifa Venta con IVA (Lote)", false);
    TotalAUltimoCoste = labelled(AddFloatField(QStringLiteral("TotalAUltimoCoste")), "Total a Último Coste", true);
    DiferenciaAUltimoCoste
        = labelled(AddBCDField(QStringLiteral("DiferenciaAUltimoCoste")), "Diferencia A Último Coste", true);
}

// Values less than 0.0001 apart count as equal, so floating-point noise is not shown as a
// difference. Otherwise the total is the components' sum, and the difference is positive when the
// kit's value is the higher: 12.5 against 10 gives total 10 and difference 2.5, while 10 against
// 12.5 gives total 12.5 and difference -2.5.
TKitCostComparison CompareKitCost(double kitValue, double componentsTotal)
{
    if (std::fabs(kitValue - componentsTotal) < 0.0001)
        return {kitValue, 0};
    return {componentsTotal, round4(kitValue - componentsTotal)};
}

QString DeleteLineQuestion()
{
    return QStringLiteral("¿Borrar Línea?");
}

QString UnknownKitCodeText(const QString &code)
{
    return QStringLiteral("Codigo Inexistente: ") + code;
}

TpcEdicionConjuntos::TpcEdicionConjuntos(QObject *owner, const TfwContext &context)
    : QObject(owner)
    , m_connection(new TfwConnection(this))
{
    m_connection->Open();
    m_kit = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Conjunto"), m_connection, context);
    m_lines = m_kit->CreateCompanion<TdcProductosConjuntos>(this, QStringLiteral("Lineas"));
    m_lines->CalcComponentData = true;
    m_lines->SetMasterDataSet(m_kit->DataSet());
    // A second set of lines lets the sums run through a kit without moving the cursor of the lines
    // on show.
    m_sumLines = m_kit->CreateCompanion<TdcProductosConjuntos>(this, QStringLiteral("SumaLineas"));
    m_sumLines->CalcComponentData = true;
    m_sumLines->DisableControls();
    m_totals = new TdcKitTotals(this, QStringLiteral("Variables"), CompanySettings(*m_kit)->FmtPrecioCoste);
    m_totals->BuildFields();
    m_totals->DataSet()->Open();
    // The totals need a row in an edit state before a value can be set in them.
    m_totals->DataSet()->Append();

    m_kitMenu = {
        {QStringLiteral("Ficha"),
            [this] {
                // The window about to open works on the stored kit, so pending changes are saved
                // first.
                if (m_window)
                    m_window->SaveKitChanges();
                openOnKit(QStringLiteral("TkvPR002"));
            },
            true},
        {QStringLiteral("Imagen"), [this] { openOnKit(QStringLiteral("TkvPR008I")); }},
        {QStringLiteral("Usado en"), [this] { openOnKit(QStringLiteral("TkvPR002X")); }},
    };
    m_componentMenu = {
        {QStringLiteral("Ficha"), [this] { openOnComponent(QStringLiteral("TkvPR002")); }, true},
        {QStringLiteral("Componentes"), [this] { openOnComponent(QStringLiteral("TkvPR101")); }},
        {QStringLiteral("Usado en"), [this] { openOnComponent(QStringLiteral("TkvPR002X")); }},
    };
    // Bound last, when the data components that the handlers use all exist.
    bindKit();
    bindLines();
}

TpcEdicionConjuntos::~TpcEdicionConjuntos() = default;

bool TpcEdicionConjuntos::userMaySeeRestricted() const
{
    return CurrentUserHoldsRestrictedAreaRight();
}

void TpcEdicionConjuntos::message(const QString &text)
{
    if (m_window)
        m_window->ShowKitMessage(text);
}

void TpcEdicionConjuntos::bindKit()
{
    DataSet *ds = m_kit->DataSet();
    // Products are neither created nor deleted from the kit card.
    const auto refuse = [](DataSet &) { Abort(); };
    ds->setEvent(DataSetEvent::BeforeInsert, refuse);
    ds->setEvent(DataSetEvent::BeforeDelete, refuse);
    ds->setEvent(DataSetEvent::BeforeEdit, [this](DataSet &) {
        if (m_kit->AccesoRestringido->AsInteger() == 1 && !userMaySeeRestricted()) {
            message(RestrictedProductText());
            Abort();
        }
    });
    const auto reload = [this](DataSet &) {
        // KitCodeChanged cancels the edit itself and then loads the lines of the kit it settles
        // on. Without this test its cancel would load them here as well.
        if (!m_codeNavigating)
            LoadKitLines();
    };
    ds->setEvent(DataSetEvent::AfterInsert, reload);
    ds->setEvent(DataSetEvent::AfterDelete, reload);
    ds->setEvent(DataSetEvent::AfterCancel, reload);
    ds->setEvent(DataSetEvent::AfterPost, [this](DataSet &) { UpdateKitPriceWithVAT(); });

    const auto cost = [this](dataset::Field &) { costFieldChanged(); };
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {m_kit->TCCosteEstandard, m_kit->TCDto1,
             m_kit->TCDto2, m_kit->TCRecargo1, m_kit->TCRecargo2, m_kit->UltimoCoste})
        f->OnChange = cost;
    const auto tariff = [this](dataset::Field &) { recalculateTariffIfBased(); };
    for (dataset::Field *f :
        std::initializer_list<dataset::Field *> {m_kit->TVBaseCalculo, m_kit->TVMargen, m_kit->TVRedondeo})
        f->OnChange = tariff;
    m_kit->TVMargen->OnValidate = [this](dataset::Field &) { m_kit->CheckMarginLimit(); };
    // The counterpart of the margin's handler: a new tariff recalculates the margin, while a new
    // margin recalculates the tariff if the kit has a price base.
    m_kit->TVTarifaVenta->OnChange = [this](dataset::Field &) { m_kit->RecalculateMargin(); };
    m_kit->Codigo->OnChange = [this](dataset::Field &) { KitCodeChanged(); };
}

void TpcEdicionConjuntos::bindLines()
{
    DataSet *ds = m_lines->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](DataSet &lines) {
        if (!lines.Sort().isEmpty()) {
            lines.setSort(QString());
            lines.Last();
        }
        // The number is worked out while the cursor still stands among the existing lines;
        // OnNewRecord then only writes it into the new one.
        m_nextLine = NextLineNumber(m_lines->Linea);
        postKitWhenEditing();
    });
    m_lines->OnNewRecord = [this](TfwDataComponent &) {
        m_lines->Linea->setAsInteger(m_nextLine);
        m_lines->Conjunto->setValue(m_kit->Codigo->Value());
    };
    const auto postKit = [this](DataSet &) { postKitWhenEditing(); };
    ds->setEvent(DataSetEvent::BeforeEdit, postKit);
    ds->setEvent(DataSetEvent::BeforeDelete, postKit);
    const auto sums = [this](DataSet &) { UpdateCostSums(); };
    ds->setEvent(DataSetEvent::AfterPost, sums);
    ds->setEvent(DataSetEvent::AfterDelete, sums);
    m_lines->Elemento->OnValidate = [this](dataset::Field &) { componentValidate(); };
    m_lines->Elemento->OnChange = [this](dataset::Field &) { componentChanged(); };
}

void TpcEdicionConjuntos::postKitWhenEditing()
{
    // Called from the lines' Before events, so the kit is stored before a line is inserted, edited
    // or deleted. A kit that is only being browsed is left alone.
    if (editing(m_kit->DataSet()))
        m_kit->Post();
}

void TpcEdicionConjuntos::GoToKit(const QVariant &key)
{
    m_kit->SelectByPK(key);
    LoadKitLines();
}

bool SelectVisibleKitLines(TdcProductosConjuntos &lines, const TdcProductos &kit)
{
    // Returns false only for a restricted kit and a user without the right. The selection runs
    // even then, so the lines of the kit shown before do not stay on screen.
    const bool right = CurrentUserHoldsRestrictedAreaRight();
    const bool kitShown = kit.Active() && !kit.IsEmpty();
    const bool withheld = kit.AccesoRestringido->AsInteger() == 1 && !right;
    // No line has the code "  ": a withheld kit shows none.
    const QString code = withheld ? QStringLiteral("  ") : kitShown ? kit.Codigo->AsString() : QString();
    lines.SelectWhere(QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), code, QStringLiteral("="));
    // In a kit the user may see, the lines marked 1 are still read but filtered out of view.
    if (!right) {
        DataSet *ds = lines.DataSet();
        ds->setFilter(lines.AccesoRestringido->FieldName() + QStringLiteral("<>1"));
        ds->setFiltered(true);
    }
    return !withheld;
}

void TpcEdicionConjuntos::LoadKitLines()
{
    if (!SelectVisibleKitLines(*m_lines, *m_kit))
        message(RestrictedProductText());
    UpdateCostSums();
}

void TpcEdicionConjuntos::UpdateCostSums()
{
    TfwHourglass hourglass;
    DataSet *shown = m_lines->DataSet();
    // The kit of the line shown: with no line shown the kit counts as empty.
    const QString kit = shown->Active() && !shown->IsEmpty() ? m_lines->Conjunto->AsString() : QString();
    double net = 0;
    double last = 0;
    if (!kit.isEmpty()) {
        // The filter that hides restricted lines is set on the lines shown, not on this set, so
        // the sums count the hidden ones too. Lines with net costs of 4 and 6 against a kit net
        // cost of 12 give total 10 and difference 2.
        m_sumLines->SelectWhere(QStringLiteral("Conjunto"), 0, QString(), kit, QStringLiteral("="));
        DataSet *ds = m_sumLines->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            net += m_sumLines->CALImporteCosteNeto->AsFloat();
            last += m_sumLines->CALImporteCosteUltimo->AsFloat();
        }
        m_sumLines->Close();
    }
    const bool kitShown = m_kit->Active() && !m_kit->IsEmpty();
    const double kitNet = kitShown ? m_kit->CALCosteNeto->AsFloat() : 0;
    const double kitLast = kitShown ? m_kit->UltimoCoste->AsFloat() : 0;
    const TKitCostComparison netCost = CompareKitCost(kitNet, net);
    const TKitCostComparison lastCost = CompareKitCost(kitLast, last);
    DataSet *totals = m_totals->DataSet();
    // The totals row is kept in an edit state between updates, so a new one is appended only when
    // that state has been lost.
    if (!editing(totals))
        totals->Append();
    m_totals->SumaEscandalloCoste->setAsFloat(netCost.total);
    m_totals->DiferenciaCoste->setAsCurrency(Currency::fromDouble(netCost.difference));
    m_totals->TotalAUltimoCoste->setAsFloat(lastCost.total);
    m_totals->DiferenciaAUltimoCoste->setAsCurrency(Currency::fromDouble(lastCost.difference));
    UpdateKitPriceWithVAT();
}

void TpcEdicionConjuntos::UpdateKitPriceWithVAT()
{
    DataSet *totals = m_totals->DataSet();
    if (!editing(totals))
        totals->Append();
    if (!m_kit->Active() || m_kit->IsEmpty()) {
        m_totals->PrecioConIVA->setAsCurrency(Currency());
        return;
    }
    m_totals->PrecioConIVA->setAsCurrency(
        m_kit->HasKitVATType() ? m_kit->KitPriceWithVAT() : m_kit->CALPrecioConIVA->AsCurrency());
}

void TpcEdicionConjuntos::UpdateKitCost()
{
    if (m_costUpdating)
        return;
    // A line still being edited is posted first, so that its amount is part of the sum carried
    // into the kit.
    if (editing(m_lines->DataSet()))
        m_lines->Post();
    if (!editing(m_kit->DataSet()))
        m_kit->Edit();
    // This refreshes SumaEscandalloCoste, which is read just below, and so must come before the
    // kit's cost is set.
    UpdateCostSums();
    // Setting the cost fires costFieldChanged, which would work out the sums again while they are
    // being carried over. The flag prevents that, and the rollback restores it even when an
    // exception leaves the method.
    const QScopedValueRollback<bool> running(m_costUpdating, true);
    if (editing(m_kit->DataSet()))
        m_kit->TCCosteEstandard->setAsCurrency(Currency::fromDouble(round4(m_totals->SumaEscandalloCoste->AsFloat())));
    m_kit->RecalculateSalesTariff(true, true);
    m_kit->RecalculateSpecialTariffs(true);
}

void TpcEdicionConjuntos::costFieldChanged()
{
    if (!m_costUpdating)
        UpdateCostSums();
    // The tariff follows a cost change even while UpdateKitCost is running; only a price base of 0
    // leaves it alone.
    if (m_kit->PriceBase() != 0)
        m_kit->RecalculateSalesTariff(true, true);
}

void TpcEdicionConjuntos::recalculateTariffIfBased()
{
    if (m_kit->PriceBase() != 0)
        m_kit->RecalculateSalesTariff(true, true);
}

void TpcEdicionConjuntos::OpenSpecialTariffs()
{
    postKitWhenEditing();
    OpenModuleWindow(QStringLiteral("TkvPR006"), m_kit->Codigo->Value());
}

void TpcEdicionConjuntos::KitCodeChanged()
{
    DataSet *ds = m_kit->DataSet();
    if (m_codeNavigating)
        return;
    // Taken before the Cancel below, which puts the old code back into the field.
    const QString code = m_kit->Codigo->AsString();
    const QScopedValueRollback<bool> navigating(m_codeNavigating, true);
    if (!m_codeCheck)
        m_codeCheck = m_kit->CreateCompanion<TdcProductos>(this, QStringLiteral("CodigoConjunto"));
    // Closes the lookup set on every way out, exceptions included.
    struct TCloseCheck {
        TdcProductos *check;
        ~TCloseCheck() { check->Close(); }
    } closeCheck {m_codeCheck};
    // A code typed over an existing kit means going to that kit, not renaming this one: the edit
    // is cancelled first, and then the code is looked up.
    if (ds->State() == dataset::DataSetState::Edit) {
        ds->Cancel();
        if (m_codeCheck->SelectByPK(code)) {
            m_kit->SelectByPKOrRaise(code);
            LoadKitLines();
        } else {
            // The cancel did not reload the lines, because the navigating flag is set, so the kit
            // that stays gets them here.
            LoadKitLines();
            Tell(Ask, UnknownKitCodeText(code));
            if (m_window)
                m_window->FocusKitCode();
        }
    } else if (ds->State() == dataset::DataSetState::Insert && !code.isEmpty() && m_codeCheck->SelectByPK(code)) {
        // A new record whose code already exists gives way to the existing kit; a blank or unused
        // code stays in the insert.
        ds->Cancel();
        m_kit->SelectByPKOrRaise(code);
        LoadKitLines();
    }
}

void TpcEdicionConjuntos::loadComponentProduct()
{
    TfwHourglass hourglass;
    if (!m_component)
        m_component = m_kit->CreateCompanion<TdcProductos>(this, QStringLiteral("Componente"));
    // While this flag is set, the component's validate and change handlers do not start another
    // load.
    const QScopedValueRollback<bool> loading(m_loadingComponent, true);
    m_component->SelectByPKOrRaise(m_lines->Elemento->Value());
}

void TpcEdicionConjuntos::componentValidate()
{
    TfwHourglass hourglass;
    if (m_lines->Elemento->AsString().isEmpty() || m_checkingComponent || m_loadingComponent)
        return;
    const QScopedValueRollback<bool> checking(m_checkingComponent, true);
    // An unknown code raises here, which refuses the value before the change handler can run.
    loadComponentProduct();
    m_component->CheckUseInDocument();
}

void TpcEdicionConjuntos::componentChanged()
{
    TfwHourglass hourglass;
    if (!m_loadingComponent && !m_lines->Elemento->AsString().isEmpty())
        loadComponentProduct();
    // The quantity is always entered after the component.
    m_lines->Cantidad->setAsFloat(0);
}

void TpcEdicionConjuntos::InsertLine()
{
    DataSet *ds = m_lines->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    int number = -1;
    {
        // The inner block turns the controls on again before the reload below, and also if the
        // numbering raises.
        ds->DisableControls();
        struct TEnable {
            DataSet *ds;
            ~TEnable() { ds->EnableControls(); }
        } enable {ds};
        number = InsertLineNumber(m_lines->Linea, true);
    }
    if (number > 0)
        reloadKeepingLine(number);
}

void TpcEdicionConjuntos::reloadKeepingLine(int number)
{
    m_kit->SelectByPK(m_kit->Codigo->Value());
    LoadKitLines();
    DataSet *ds = m_lines->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        if (m_lines->Linea->AsInteger() >= number)
            return;
}

void TpcEdicionConjuntos::MoveLine(bool up)
{
    if (m_window)
        m_window->SaveKitChanges();
    DataSet *ds = m_lines->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    const int b = m_lines->Linea->AsInteger();
    int show = b;
    ds->DisableControls();
    // Declared before the transaction and so destroyed after it: the refresh comes once the move
    // is committed or dropped. It holds show by reference and thus finds the final number, b if
    // the move failed and d if it went through. Errors are held back because a destructor must not
    // throw while another exception is passing.
    struct TShowAgain {
        TpcEdicionConjuntos *editor;
        DataSet *ds;
        const int &show;
        ~TShowAgain()
        {
            try {
                if (ds->State() != dataset::DataSetState::Browse)
                    ds->Cancel();
                editor->m_lines->Refresh();
                ds->Locate(QStringLiteral("Linea"), show);
            } catch (...) {
                // The move's own error is the one the user sees.
            }
            ds->EnableControls();
        }
    } showAgain {this, ds, show};
    m_lines->Refresh();
    if (!ds->Locate(QStringLiteral("Linea"), b))
        return;
    // With the user's sort still on, the neighbour would be the next line on screen and not the
    // next by number. The line is then located again, since its position may have changed.
    ds->setSort(QString());
    if (!ds->Locate(QStringLiteral("Linea"), b))
        return;
    const int recNo = ds->RecNo();
    if (up ? recNo <= 1 : recNo >= ds->RecordCount())
        return;
    TfwTransaction transaction(*m_connection);
    ds->Edit();
    m_lines->Linea->setAsInteger(-b);
    ds->Post();
    if (up)
        ds->Prior();
    else
        ds->Next();
    const int d = m_lines->Linea->AsInteger();
    ds->Edit();
    m_lines->Linea->setAsInteger(b);
    ds->Post();
    // The cursor is on the neighbour by now, so the moved line is found by its temporary number.
    // If it is not there, the stop leaves the transaction uncommitted.
    if (!ds->Locate(QStringLiteral("Linea"), -b))
        RaiseStop(QStringLiteral("Error"));
    ds->Edit();
    m_lines->Linea->setAsInteger(d);
    ds->Post();
    transaction.Commit();
    show = d;
}

bool TpcEdicionConjuntos::NavigateKit(int direction)
{
    // The navigator runs over the kit codes of the component lines, so products without components
    // are passed over. Directions 0 to 3 are first, previous, next and last; any other finds
    // nothing, as do previous and next when no kit is shown. The strict comparison skips the other
    // lines of the same kit: from "B", next goes to the first code above "B".
    TfwSQLNavigator *nav = m_sumLines->GetNavigator();
    const QList<dataset::Field *> keys {m_sumLines->Conjunto};
    const bool shown = m_kit->Active() && !m_kit->IsEmpty();
    const QVariant code = shown ? m_kit->Codigo->Value() : QVariant();
    bool found = false;
    switch (direction) {
    case 0:
        found = nav->First(keys, QVariant(), QVariant());
        break;
    case 1:
        found = shown && nav->Prior(keys, code, QStringLiteral("<"));
        break;
    case 2:
        found = shown && nav->Next(keys, code, QStringLiteral(">"));
        break;
    case 3:
        found = nav->Last(keys, QVariant(), QVariant());
        break;
    default:
        break;
    }
    if (found && m_kit->SelectByPK(nav->KeyValues())) {
        LoadKitLines();
        return true;
    }
    return false;
}

void TpcEdicionConjuntos::DuplicateKit()
{
    TfwHourglass hourglass;
    if (m_window)
        m_window->SaveKitChanges();
    OpenModuleWindow(QStringLiteral("TkvPR101D"), m_kit->Codigo->Value(), true);
    if (m_window)
        m_window->RefreshKitData();
}

QString TpcEdicionConjuntos::GetDeleteConfirmation(const DataSet *dataSet) const
{
    return dataSet == m_lines->DataSet() ? DeleteLineQuestion() : QString();
}

void TpcEdicionConjuntos::openOnKit(const QString &className)
{
    if (m_kit->Active() && !m_kit->IsEmpty())
        OpenModuleWindow(className, m_kit->Codigo->Value());
}

void TpcEdicionConjuntos::openOnComponent(const QString &className)
{
    const DataSet *ds = m_lines->DataSet();
    const QString code = ds->Active() && !ds->IsEmpty() ? m_lines->Elemento->AsString() : QString();
    // Without a line or a component code the window is still opened, with a null key, whereas
    // openOnKit does nothing when there is no kit.
    OpenModuleWindow(className, code.isEmpty() ? QVariant() : QVariant(code));
}

} // namespace talvo
