/*
 * Runs the VAT check of one period and the steps that close it. The card embeds invoice and
 * account summaries for both books, and its menus print them, drill into them or open the
 * settlement windows. Those windows all pass through OpenPeriodWindow, which saves, checks the
 * period where asked, creates the window by name and hands it the period. The grids choose their
 * calculator by the issued flag, and drilling into an invoice summary turns the current row into
 * preset filters for a listing.
 */
#include "tax/ui/kvLDG568.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/store/fwResetModules.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/Field.h"
#include "tax/kvLDGTotalesFacturas.h"
#include "tax/ui/kvLDG564.h"
#include "tax/ui/kvLDG568A.h"
#include "tax/ui/kvLDG568L.h"
#include "tax/ui/kvLDG568M.h"
#include "tax/ui/kvLDG568M3.h"

namespace talvo::tax {

namespace {

// ReloadVatForms resets exactly these classes. Other windows registered below, such as TkvLDG568A,
// are not touched, so a new window takes part only if its name is added here.
const char *const kVatFormClasses[]
    = {"TkvLDG561", "TkvLDG565", "TkvLDG568", "TkvLDG568L", "TkvLDG568SF", "TkvLDG568SC", "TkvLDG568RF", "TkvLDG568RC"};

// The period of the window, through the SetPeriod of its class.
void handPeriod(TfwModuleForm *form, const QString &period)
{
    // The first matching cast wins, so a class derived from another one in this chain would have
    // to be tested before its base. The last branch calls SetPeriod by name, which needs a slot or
    // invokable method taking one QString.
    if (auto *entry = qobject_cast<TkvLDG568A *>(form))
        entry->SetPeriod(period);
    else if (auto *close = qobject_cast<TkvLDG568C *>(form))
        close->SetPeriod(period);
    else if (auto *model = qobject_cast<TkvLDG568M3 *>(form))
        model->SetPeriod(period);
    else if (auto *model340 = qobject_cast<TkvLDG568M *>(form))
        model340->SetPeriod(period);
    else if (auto *settlement = qobject_cast<TkvLDG568L *>(form))
        settlement->SetPeriod(period);
    else if (auto *summary = qobject_cast<TkvLDG568R *>(form))
        summary->SetPeriod(period);
    else
        QMetaObject::invokeMethod(form, "SetPeriod", Q_ARG(QString, period));
}

QString rateText(const dataset::Field *field)
{
    // Null and zero must stay apart: a null rate becomes an empty text, which
    // InvoiceSummaryFilters turns into NULO, while a zero rate keeps its number.
    return field->IsNull() ? QString() : CurrToStr(field->AsCurrency());
}

} // namespace

// ---- the card

TkvLDG568::TkvLDG568(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGPeriodCard(owner, embedded, master, QStringLiteral("Cuadre y Liquidación IVA"),
        {QStringLiteral("TkvLDG568SF"), QStringLiteral("TkvLDG568RF"), QStringLiteral("TkvLDG568SC"),
            QStringLiteral("TkvLDG568RC")})
{
}

void TkvLDG568::mfOnCreate()
{
    TkvLDGPeriodCard::mfOnCreate();
    // The step is captured by value, because the menu handler runs long after this method and its
    // arguments are gone.
    const auto action = [this](QMenu *menu, const char *caption, const char *name, std::function<void()> step) {
        AddAction(QString::fromUtf8(caption), menu, 0, -1, QLatin1String(name), QString(),
            [this, step](QAction *) { guarded(step); });
    };
    // Without a module menu the reload entry is simply left out.
    if (QMenu *module = ModuleMenu()) {
        AddMenuSeparator(module);
        action(module, "Recargar Formularios IVA", "RecargarItem", [this] { ReloadVatForms(); });
    }
    // The first pass builds the menu of the received book, the second that of the issued one. The
    // class names are local to each pass, so the handlers capture copies.
    for (const bool issued : {false, true}) {
        QMenu *menu = AddMenu(issued ? QStringLiteral("Repercutido") : QStringLiteral("Soportado"),
            issued ? QStringLiteral("maRepercutido") : QStringLiteral("maSoportado"));
        const QString invoices = issued ? QStringLiteral("TkvLDG568RF") : QStringLiteral("TkvLDG568SF");
        const QString accounts = issued ? QStringLiteral("TkvLDG568RC") : QStringLiteral("TkvLDG568SC");
        action(menu, "Imprimir Resumen", issued ? "ImprimirRItem" : "ImprimirSItem",
            [this, invoices] { PrintSummary(invoices); });
        AddMenuSeparator(menu);
        action(menu, "Detalle Facturas", issued ? "FacturasRItem" : "FacturasSItem",
            [this, invoices] { Detail(invoices); });
        action(
            menu, "Detalle Cuentas", issued ? "CuentasRItem" : "CuentasSItem", [this, accounts] { Detail(accounts); });
    }
    QMenu *settlement = AddMenu(QStringLiteral("&Liquidación"), QStringLiteral("maLiquidacion"));
    action(settlement, "Imprimir Liquidación", "LiquidacionItem",
        [this] { OpenPeriodWindow(QStringLiteral("TkvLDG568L")); });
    // Passing false skips CheckPeriod, so the summary opens for a free range of dates without a
    // question.
    action(settlement, "Imprimir Resumen ", "ResumenItem",
        [this] { OpenPeriodWindow(QStringLiteral("TkvLDG568R"), false); });
    AddMenuSeparator(settlement);
    action(settlement, "Generar Fichero Modelo 303 ", "Modelo303Item",
        [this] { OpenPeriodWindow(QStringLiteral("TkvLDG568M3")); });
    action(settlement, "Generar Fichero Modelo 340 ", "Modelo340Item",
        [this] { OpenPeriodWindow(QStringLiteral("TkvLDG568M")); });
    AddMenuSeparator(settlement);
    action(settlement, "Generar Asiento ", "AsientoItem", [this] { OpenPeriodWindow(QStringLiteral("TkvLDG568A")); });
    AddMenuSeparator(settlement);
    action(settlement, "Cerrar Periodo ", "CerrarItem", [this] { OpenPeriodWindow(QStringLiteral("TkvLDG568C")); });
}

void TkvLDG568::CheckPeriod()
{
    TDeclarationPeriod period;
    // A range that matches a declaration period passes without a question. For other ranges the
    // user decides, and a refusal ends in Abort(), which leaves OpenPeriodWindow before a window
    // is created.
    if (GetDeclarationPeriod(Period(), period))
        return;
    if (!ConfirmYes(QStringLiteral("El rango de fechas: ") + Period()
            + QStringLiteral(" no corresponde con un periodo valido para la declaración. ¿Confirma la declaración?")))
        Abort();
}

void TkvLDG568::OpenPeriodWindow(const QString &className, bool checkPeriod)
{
    // Pending changes are stored before the period is checked and handed on.
    SaveChanges();
    if (checkPeriod)
        CheckPeriod();
    TfwModuleForm *form = CreateModule(className);
    // If presetting the filters or the period throws, the form is freed here and the error passed
    // on. Showing it stays outside the try, so an error from there does not free the form at this
    // point.
    try {
        // Only the settlement and the summary are preset to the current company, and only if the
        // form offers preset filters.
        if (className == QLatin1String("TkvLDG568L") || className == QLatin1String("TkvLDG568R"))
            if (TfwFieldFilters *filters = PresetFiltersOf(form))
                filters->Add(QStringLiteral("Empresa"), QStringLiteral("Id"), QString::number(CurrentCompany));
        handPeriod(form, Period());
    } catch (...) {
        form->Free();
        throw;
    }
    ShowModuleModalOwned(form);
}

void TkvLDG568::PrintSummary(const QString &className)
{
    // The name must belong to a class derived from TkvLDGTotalsGrid, since the cast is not checked
    // at run time; the same holds in Detail.
    for (TfwModuleForm *form : Embedded(className))
        static_cast<TkvLDGTotalsGrid *>(form)->GridPanel()->PrintGrid();
}

void TkvLDG568::Detail(const QString &className)
{
    for (TfwModuleForm *form : Embedded(className))
        static_cast<TkvLDGTotalsGrid *>(form)->DrillDown();
}

void TkvLDG568::ReloadVatForms()
{
    TfwModuleStatusBar &status = TfwModuleStatusBar::Instance();
    const QString previous = status.GetStatusText();
    try {
        // The hourglass lives inside the try block, so it is gone before the status text is
        // restored and the card closes.
        TfwHourglass hourglass;
        status.ShowStatus(QStringLiteral("Importando Modulos IVA"));
        TResetearModulos reset;
        for (const char *className : kVatFormClasses)
            reset.ResetModule(QLatin1String(className));
    } catch (...) {
        status.ShowStatus(previous);
        // The card is itself among the reset classes, so it closes after a failure too, and only
        // then passes the error on.
        CloseModule();
        throw;
    }
    status.ShowStatus(previous);
    CloseModule();
}

// ---- invoice summaries

QList<TPresetFilter> InvoiceSummaryFilters(
    const QString &period, int kind, int rectifying, const QString &vatRate, const QString &surchargeRate)
{
    const QString cab = QStringLiteral("LDGFacturasCab");
    const QString iva = QStringLiteral("LDGFacturasIVA");
    QList<TPresetFilter> filters {
        {cab, QStringLiteral("Fecha"), period}, {cab, QStringLiteral("Tipo"), QString::number(kind)}};
    // A value of 1 selects by Naturaleza 1 alone, whatever the sign of the base. The others select
    // Naturaleza 0 and split by sign: 2 takes lines with a base below zero, 0 those from zero up.
    if (rectifying == 1) {
        filters.append({cab, QStringLiteral("Naturaleza"), QStringLiteral("1")});
    } else {
        filters.append({iva, QStringLiteral("Base"), rectifying == 2 ? QStringLiteral("<0") : QStringLiteral(">=0")});
        filters.append({cab, QStringLiteral("Naturaleza"), QStringLiteral("0")});
    }
    // A missing rate is filtered as NULO instead of being dropped, because without the filter
    // lines with other rates would come in. Kind 3, rectifying 2, rate "21" and no surcharge give
    // Tipo 3, Base <0, Naturaleza 0, PorcIVA 21 and PorcRE NULO.
    filters.append({iva, QStringLiteral("PorcIVA"), vatRate.isEmpty() ? QStringLiteral("NULO") : vatRate});
    filters.append({iva, QStringLiteral("PorcRE"), surchargeRate.isEmpty() ? QStringLiteral("NULO") : surchargeRate});
    return filters;
}

TkvLDG568FBase::TkvLDG568FBase(QWidget *owner, bool embedded, QObject *master, bool issued)
    : TkvLDGTotalsGrid(owner, embedded, master)
    , m_issued(issued)
{
}

TkvLDG568SF::TkvLDG568SF(QWidget *owner, bool embedded, QObject *master)
    : TkvLDG568FBase(owner, embedded, master, false)
{
}

TkvLDG568RF::TkvLDG568RF(QWidget *owner, bool embedded, QObject *master)
    : TkvLDG568FBase(owner, embedded, master, true)
{
}

void TkvLDG568FBase::mfOnCreate()
{
    TkvLDGTotalsGrid::mfOnCreate();
    // The flag selects the calculator, which must exist before Bind reads its table. Caption and
    // columns are the same for both books.
    if (m_issued)
        m_totals = new TLDGTotalesFacturaIVARepercutido(this, OwnConnection(), CurrentCompany);
    else
        m_totals = new TLDGTotalesFacturaIVASoportado(this, OwnConnection(), CurrentCompany);
    Bind(QStringLiteral("Resumen Facturas"),
        QStringLiteral("PorcIVA;TipoNombre;Base;CuotaIVA;PorcRE;CuotaRE;TotalCuotas;Total;Contador;Rectificativa;"),
        m_totals->Table(), [this](const QString &period, bool totals) { m_totals->Calculate(period, totals); });
}

void TkvLDG568FBase::DrillDown()
{
    TfwMemoryDataSet *t = Table();
    // The detail needs a Tipo to filter on, so a closed or empty table or a row without one brings
    // only a hint. The tests run in this order so that the field is read only when there is a row.
    if (!t->Active() || t->IsEmpty() || t->FieldByName(QStringLiteral("Tipo"))->IsNull()) {
        ShowInformation(QStringLiteral("Haga Doble clic sobre una línea con Tipo de IVA"));
        return;
    }
    // A null Rectificativa counts as 0, which leads to the filters for Naturaleza 0 with a base
    // from zero up.
    const dataset::Field *rectifying = t->FieldByName(QStringLiteral("Rectificativa"));
    ShowLinesReportModal(m_issued ? QStringLiteral("TkvLDG567D") : QStringLiteral("TkvLDG563D"),
        InvoiceSummaryFilters(Period(), t->FieldByName(QStringLiteral("Tipo"))->AsInteger(),
            rectifying->IsNull() ? 0 : rectifying->AsInteger(), rateText(t->FieldByName(QStringLiteral("PorcIVA"))),
            rateText(t->FieldByName(QStringLiteral("PorcRE")))));
}

// ---- account summaries

TkvLDG568CBase::TkvLDG568CBase(QWidget *owner, bool embedded, QObject *master, bool issued)
    : TkvLDGTotalsGrid(owner, embedded, master)
    , m_issued(issued)
{
}

TkvLDG568SC::TkvLDG568SC(QWidget *owner, bool embedded, QObject *master)
    : TkvLDG568CBase(owner, embedded, master, false)
{
}

TkvLDG568RC::TkvLDG568RC(QWidget *owner, bool embedded, QObject *master)
    : TkvLDG568CBase(owner, embedded, master, true)
{
}

void TkvLDG568CBase::mfOnCreate()
{
    TkvLDGTotalsGrid::mfOnCreate();
    if (m_issued)
        m_totals = new TLDGTotalesCuentasIVARepercutido(this, OwnConnection(), CurrentCompany);
    else
        m_totals = new TLDGTotalesCuentasIVASoportado(this, OwnConnection(), CurrentCompany);
    // The caption names the book here, while the columns do not depend on it.
    Bind(m_issued ? QStringLiteral("Cuentas IVA Repercutido") : QStringLiteral("Cuentas IVA Soportado"),
        QStringLiteral("Cuenta;Titulo;Debe;Haber;Saldo;Contador"), m_totals->Table(),
        [this](const QString &period, bool totals) { m_totals->Calculate(period, totals); });
}

void TkvLDG568CBase::DrillDown()
{
    ShowAccountLines();
}

// ---- registration

void RegisterVatCheckWindows()
{
    // The embedded grids and the period windows carry the same code as their card, so one
    // permission covers the whole group. The names must match the strings with which the windows
    // are embedded or created.
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvLDG568>(QStringLiteral("TkvLDG568"), menu("LDG568"));
    RegisterModuleClass<TkvLDG568SF>(QStringLiteral("TkvLDG568SF"), menu("LDG568"));
    RegisterModuleClass<TkvLDG568RF>(QStringLiteral("TkvLDG568RF"), menu("LDG568"));
    RegisterModuleClass<TkvLDG568SC>(QStringLiteral("TkvLDG568SC"), menu("LDG568"));
    RegisterModuleClass<TkvLDG568RC>(QStringLiteral("TkvLDG568RC"), menu("LDG568"));
    RegisterModuleClass<TkvLDG568A>(QStringLiteral("TkvLDG568A"), menu("LDG568"));
    RegisterModuleClass<TkvLDG568C>(QStringLiteral("TkvLDG568C"), menu("LDG568"));
    RegisterModuleClass<TkvLDG568M3>(QStringLiteral("TkvLDG568M3"), menu("LDG568"));
    RegisterModuleClass<TkvLDG568L>(QStringLiteral("TkvLDG568L"), menu("LDG568"));
    RegisterModuleClass<TkvLDG568R>(QStringLiteral("TkvLDG568R"), menu("LDG568"));
    // The IRPF card and its two grids are registered here too, under a code of their own.
    RegisterModuleClass<TkvLDG564>(QStringLiteral("TkvLDG564"), menu("LDG564"));
    RegisterModuleClass<TkvLDG564F>(QStringLiteral("TkvLDG564F"), menu("LDG564"));
    RegisterModuleClass<TkvLDG564C>(QStringLiteral("TkvLDG564C"), menu("LDG564"));
}

} // namespace talvo::tax
