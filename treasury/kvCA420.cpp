/*
 * Prints the bills of one side, side 0 being the collections and side 1 the payments. The
 * constructor creates the data components, columns, filters and options; SetCartera then sets
 * side, title and source list. On a run DoSetupQuery turns side and options into SQL conditions,
 * DoBeforeGenerate clears the totals, and AccumulateTotals feeds m_totals, which the _Acumulado
 * column reads back. The flag m_openPortfolio is fixed at construction and decides whether that
 * column and the option for settled bills exist, so later methods test it first.
 */
#include "treasury/kvCA420.h"

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProveedores.h"
#include "masterdata/dmVendedores.h"
#include "platform/dataset/core/Field.h"
#include "treasury/dmEfectos.h"

namespace talvo::treasury::kvCA420 {

namespace {

const QString kEfectos = QStringLiteral("Efectos");
const QString kAcumulado = QStringLiteral("_Acumulado");
const QString kIncluirCancelados = QStringLiteral("IncluirCancelados");
const QString kSoloTotales = QStringLiteral("SoloTotales");

// An option that was not added reads as off, so callers need no check of their own.
bool optionOn(const TfwInputFields &options, const QString &name)
{
    const TfwInputField *f = options.FindField(name);
    return f && f->GetValue().toBool();
}

} // namespace

TqrEfectos::TqrEfectos(
    int cartera, bool openPortfolio, const TfwContext &context, TfwConnection *connection, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_openPortfolio(openPortfolio)
{
    if (!connection) {
        connection = new TfwConnection(this);
        connection->Open();
    }
    Efectos = TfwDataComponent::Create<TdcEfectos>(this, kEfectos, connection, context);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), connection, context);
    Bancos = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("Bancos"), connection, context);
    TiposEfecto = TfwDataComponent::Create<TdcTiposEfecto>(this, QStringLiteral("TiposEfecto"), connection, context);
    FormasPago = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), connection, context);
    Vendedores = TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("Vendedores"), connection, context);
    GetKeyCols().Add(kEfectos, QStringLiteral("Numero"));
    DrillDownColumns()->Add(kEfectos, QStringLiteral("Numero"));
    for (const char *f : {"Numero", "Documento", "Cuenta", "Nombre", "FechaVto", "ImportePdte"})
        DesignColumns()->Add(QLatin1String(f), kEfectos);
    for (const char *f : {"Cuenta", "FechaVto", "Documento", "Banco", "Remesa"})
        Filters()->Add(kEfectos, QLatin1String(f));
    if (m_openPortfolio) {
        Options()
            ->Add(QStringLiteral("Incluir Cancelados"), kIncluirCancelados, TfwInputField::vtBoolean)
            ->SetValue(false);
        // The running total reads the pending amount of every line.
        SelectColumns()->Add(kEfectos, QStringLiteral("ImportePdte"));
        reports::TfwQueryReportCol *acumulado
            = AddMoneyColumn(*this, kAcumulado, QStringLiteral("Acumulado"), 0, kZeroBlankMoney, true);
        acumulado->Total = true;
        // The level number is the index into m_totals here and in ResetTotals, so both must keep
        // the same cast. Detail lines take this path too, which is what makes the column a running
        // total.
        acumulado->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            column.SetValueAsCurrency(m_totals.At(int(level)));
        };
    }
    Options()->Add(QStringLiteral("Solo Totales"), kSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
    // Comes last because it writes to Efectos and puts the components created above into the
    // source list.
    SetCartera(cartera);
}

// May be called again later: component, title and sources are all set anew, and DoSetupQuery reads
// m_cartera when it builds the query.
void TqrEfectos::SetCartera(int cartera)
{
    m_cartera = cartera;
    Efectos->SetCartera(cartera);
    DesignTitle = QStringList {m_cartera == 0
            ? QStringLiteral("Listado de Cartera Cobros")
            : (m_openPortfolio ? QStringLiteral("Listado de Pagos") : QStringLiteral("Listado de Cartera Pagos"))};
    rebuildSources();
}

// Starts from an empty list, since a change of side would otherwise leave the former party table
// in it and add the others twice.
void TqrEfectos::rebuildSources()
{
    GetSources().Clear();
    GetSources().Add(Efectos);
    GetSources().Add(Cuentas);
    if (m_cartera == 0)
        GetSources().Add(Clientes);
    else
        GetSources().Add(Proveedores);
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {Bancos, TiposEfecto, FormasPago, Vendedores})
        GetSources().Add(dc);
}

QString TqrEfectos::CardClass() const
{
    return m_cartera == 1 ? QStringLiteral("TkvCA401") : QStringLiteral("TkvCA601");
}

void TqrEfectos::DoSetupQuery(TfwQueryMaker *maker)
{
    AddPortfolioJoins(maker, m_cartera);
    AddRawFilter(maker, QStringLiteral("Efectos.Cartera = %1").arg(m_cartera));
    // Side 1 with the open portfolio and the option off gives Efectos.Cartera = 1 plus
    // Efectos.Cancelado = 0. With the option on, or without the open portfolio, settled bills stay
    // in the list.
    if (m_openPortfolio && !optionOn(*Options(), kIncluirCancelados))
        AddRawFilter(maker, QStringLiteral("Efectos.Cancelado = 0"));
}

void TqrEfectos::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(optionOn(*Options(), kSoloTotales));
    m_totals.Clear();
}

void TqrEfectos::AccumulateTotals()
{
    if (!m_openPortfolio)
        return;
    // Reads the pending amount of the current line. If the column or its field is absent, the line
    // adds nothing to the totals.
    const TfwQueryCol *pending = SelectColumns()->Find(kEfectos, QStringLiteral("ImportePdte"));
    if (pending && pending->Field())
        m_totals.Add(pending->Field()->AsCurrency());
}

void TqrEfectos::ResetTotals(reports::TLineSummaryLevel level)
{
    m_totals.ResetLevel(int(level));
}

void TqrEfectos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // A key that is invalid, null or empty names no bill, so no window opens.
    if (key.isValid() && !key.isNull() && !key.toString().isEmpty())
        OpenModuleWindow(CardClass(), key);
}

} // namespace talvo::treasury::kvCA420
