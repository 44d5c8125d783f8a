/*
 * Lists customers with what they owe or have on order and the credit they have left. The query
 * brings a customer's code, account and limit; FilterRecord then reads the remaining figures
 * through three helper objects, works out the available credit and decides whether the row stays.
 * Those figures rest in m_current, which FilterRecord fills for one customer and the calculated
 * columns read for the same line, so nothing may change it in between. RejectedBeforeReading and
 * RejectedByFigures keep the choice of rows apart from the report: the first spares the reading,
 * the second judges its result.
 */
#include "customers/CustomerCreditListing.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/kvOCartera.h"
#include "platform/dataset/core/Field.h"
#include "products/ProductListingParts.h"
#include "reports/QueryReportColumns.h"
#include "sales/cCreditoDisponibleCliente.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customers {

namespace {

const QString kCreditCustomers = QStringLiteral("Clientes");
const QString kMostrar = QStringLiteral("Mostrar");

} // namespace

// The limit alone settles these two choices, because neither accepts a limit of 0. Consumed has to
// go on to the figures: a customer without a limit may still have used credit.
bool RejectedBeforeReading(TCreditShow show, Currency limit)
{
    return (show == TCreditShow::Exceeded || show == TCreditShow::Limited) && limit == Currency();
}

bool RejectedByFigures(TCreditShow show, const TCustomerCredit &credit)
{
    switch (show) {
    case TCreditShow::Exceeded:
        // Needs a limit and a negative remainder: with a limit of 1000, an available -200 stays in
        // the list, while an available 0 is left out as used up but not exceeded.
        return credit.limit == Currency() || credit.available >= Currency();
    case TCreditShow::Consumed:
        // consumed() is the limit minus the available credit, so it works without a limit too:
        // limit 0 and available -300 give 300 and the row stays.
        return credit.consumed() == Currency();
    case TCreditShow::Limited:
        // FilterRecord has dropped these before, but the test keeps the answer right when this
        // function is called on its own.
        return credit.limit == Currency();
    case TCreditShow::All:
        break;
    }
    return false;
}

namespace kvVE024 {

TqrClientes::TqrClientes(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Clientes = TfwDataComponent::Create<TdcClientes>(this, kCreditCustomers, connection, context);
    ClientesCategorias = TfwDataComponent::Create<TdcClientesCategorias>(
        this, QStringLiteral("ClientesCategorias"), connection, context);
    Zonas = TfwDataComponent::Create<TdcZonas>(this, QStringLiteral("Zonas"), connection, context);
    Vendedores = TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("Vendedores"), connection, context);
    Actividades = TfwDataComponent::Create<TdcActividades>(this, QStringLiteral("Actividades"), connection, context);
    // The element type is spelled out because the five pointers have different classes and no
    // common type could be deduced from them.
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Clientes, ClientesCategorias, Zonas, Vendedores, Actividades})
        GetSources().Add(source);
    m_company = Maker()->CompanyNumber;
    m_toInvoice = new TkvVentasPdteFacturarConIVA(this, connection, m_company);
    m_toServe = new TkvVentasPdteServirConIVA(this, connection, m_company);
    m_portfolio = new TkvEstadoCarteraCliente(this, connection, m_company);

    GetKeyCols().Add(kCreditCustomers, QStringLiteral("Codigo"));
    DrillDownColumns()->Add(kCreditCustomers, QStringLiteral("Codigo"));
    // FilterRecord looks up CuentaContable and LimiteCredito among the selected columns. When it
    // finds no such column it goes on with an empty account or a limit of 0, without any error.
    for (const char *f : {"Codigo", "CuentaContable", "LimiteCredito"})
        SelectColumns()->Add(kCreditCustomers, QLatin1String(f));
    UseFilterRecord = true;

    TfwInputField *show = Options()->Add(kMostrar, kMostrar, TfwInputField::vtList);
    // The order of these texts must follow the numbers of TCreditShow, since Show() casts the
    // option's value straight to it: 1 is the exceeded credit, 3 the customers with a limit.
    show->GetItems() << QStringLiteral("Todos") << QStringLiteral("Solo con Crédito Excedido")
                     << QStringLiteral("Solo con Crédito Consumido") << QStringLiteral("Solo con Límite de Crédito");
    show->SetValue(int(TCreditShow::Limited));

    DesignTitle << QStringLiteral("Listado Crédito Disponible Clientes");
    for (const char *f : {"Codigo", "Nombre", "LimiteCredito"})
        DesignColumns()->Add(QLatin1String(f), kCreditCustomers);

    const QString format = CompanySettings(*Maker())->FmtMoneda;
    using L = reports::TLineSummaryLevel;
    // Adds a calculated column and its design column under the same name. The lambdas passed in
    // capture nothing and so become plain function pointers; the stored OnCalcValue keeps that
    // pointer and `this`, not the local `format`, which ends with the constructor.
    const auto figure = [this, &format](const char *name, const char *caption, quint8 red,
                            Currency (*value)(const TCustomerCredit &)) {
        products::AddListingColumn(*this,
            {.name = name, .caption = caption, .type = reports::TLineContentsType::ctBCD, .format = format, .red = red})
            ->OnCalcValue
            = [this, value](reports::TLineReportCol &column, L level) {
                  // Total lines keep the engine's sums.
                  if (level == L::slNone)
                      column.SetValueAsCurrency(value(m_current));
              };
        reports::AddDesignColumn(*this, QLatin1String(name), QString::fromUtf8(caption))->Total = true;
    };
    figure("_PdteFacturar", "Pdte. de Facturar", 0, [](const TCustomerCredit &c) { return c.toInvoice; });
    figure("_PdteCobrar", "Pdte. de Cobrar", 0, [](const TCustomerCredit &c) { return c.toCollect; });
    figure("_PdteServir", "Pdte. de Servir", 0, [](const TCustomerCredit &c) { return c.toServe; });
    figure("_PdteImpagados", "Impagados Pdtes.", 2, [](const TCustomerCredit &c) { return c.unpaid; });
    figure("_Circulante", "Circulante", 0, [](const TCustomerCredit &c) { return c.circulating; });
    figure("_PdteAbonos", "Abonos Pdtes.", 0, [](const TCustomerCredit &c) { return c.creditNotes; });
    figure("_ACuenta", "A Cuenta", 0, [](const TCustomerCredit &c) { return c.onAccount; });
    figure("_CreditoConsumido", "Crédito Consumido", 0, [](const TCustomerCredit &c) { return c.consumed(); });
    const char *available = "Crédito Disponible";
    products::AddListingColumn(*this,
        {.name = "_CreditoDisponible",
            .caption = available,
            .type = reports::TLineContentsType::ctBCD,
            .format = format,
            .red = 1})
        ->OnCalcValue
        = [this](reports::TLineReportCol &column, L level) {
              if (level != L::slNone)
                  return;
              // Without a limit there is no credit to speak of.
              if (m_current.limit == Currency())
                  column.ClearValue();
              else
                  column.SetValueAsCurrency(m_current.available);
          };
    reports::AddDesignColumn(*this, QStringLiteral("_CreditoDisponible"), QString::fromUtf8(available))->Total = true;

    for (const char *f : {"Codigo", "Nombre", "Categoria", "Zona", "Vendedor", "Actividad"})
        Filters()->Add(kCreditCustomers, QLatin1String(f));
}

TqrClientes::~TqrClientes() = default;

TCreditShow TqrClientes::Show() const
{
    const TfwInputField *f = Options()->FindField(kMostrar);
    // A missing option or a number outside 0 to 3 falls back to All: a 7 lists everybody instead
    // of becoming an undeclared TCreditShow.
    const int value = f ? f->GetValue().toInt() : 0;
    return value >= 0 && value <= 3 ? TCreditShow(value) : TCreditShow::All;
}

void TqrClientes::SetShow(TCreditShow show)
{
    Options()->FindField(kMostrar)->SetValue(int(show));
}

void TqrClientes::DoSetupQuery(TfwQueryMaker *maker)
{
    const QString codigo = QStringLiteral("Codigo");
    // Left joins, so that a customer without a category, zone, salesperson or activity still
    // appears.
    for (const auto &[field, table] : {std::pair {"Categoria", "ClientesCategorias"}, std::pair {"Zona", "Zonas"},
             std::pair {"Vendedor", "Vendedores"}, std::pair {"Actividad", "Actividades"}})
        maker->Joins().Add(kCreditCustomers, QLatin1String(field), QLatin1String(table), codigo, jtLeft);
    // Prospects have codes below 0.
    products::AddListingCondition(maker, QStringLiteral("Clientes.Codigo >= 0"));
}

void TqrClientes::DoBeforeGenerate(reports::TLineReport *engine)
{
    reports::TfwQueryLineReport::DoBeforeGenerate(engine);
    // Both are reset on each run; otherwise CustomersRead() would add up the runs.
    m_read = 0;
    m_current = {};
}

void TqrClientes::FilterRecord(const QVariant &keyValues, bool &reject)
{
    // A column that is not selected, has no field or holds NULL gives nullptr, so the callers
    // below need one test for the three cases.
    const auto value = [this](const char *field) -> const dataset::Field * {
        const TfwQueryCol *c = SelectColumns()->Find(kCreditCustomers, QLatin1String(field));
        return c && c->Field() && !c->Field()->IsNull() ? c->Field() : nullptr;
    };
    // Cleared first, so that a customer rejected early does not keep the figures of the one
    // before.
    m_current = {};
    const dataset::Field *limit = value("LimiteCredito");
    m_current.limit = limit ? limit->AsCurrency() : Currency();
    const TCreditShow show = Show();
    // Spares the three queries of the customers that cannot be listed.
    reject = RejectedBeforeReading(show, m_current.limit);
    if (reject)
        return;
    TfwHourglass hourglass;
    // The key comes as a list or as a single value; an empty list gives an invalid value and so
    // code 0.
    const QVariant code = keyValues.typeId() == QMetaType::QVariantList ? keyValues.toList().value(0) : keyValues;
    m_toInvoice->Cliente = code.toInt();
    m_toServe->Cliente = code.toInt();
    m_current.toInvoice = m_toInvoice->Execute();
    m_current.toServe = m_toServe->Execute();
    const dataset::Field *account = value("CuentaContable");
    // Execute leaves its results in the members of m_portfolio, which must be copied before the
    // next customer overwrites them.
    m_portfolio->Execute(m_company, account ? account->AsString() : QString());
    m_current.toCollect = m_portfolio->PdteCobrar;
    m_current.unpaid = m_portfolio->PdteImpagados;
    m_current.circulating = m_portfolio->Circulante;
    m_current.creditNotes = m_portfolio->PdteAbonos;
    m_current.onAccount = m_portfolio->ACuenta;
    // Comes last because it needs the limit and all seven figures read above.
    m_current.available = CalcAvailableCredit(m_current.limit, m_current.circulating, m_current.toCollect,
        m_current.unpaid, m_current.toInvoice, m_current.toServe, m_current.creditNotes, m_current.onAccount);
    ++m_read;
    reject = RejectedByFigures(show, m_current);
}

void TqrClientes::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // A line without a customer code opens nothing.
    const QVariant code = FirstKeyValue(key);
    if (code.isValid() && !code.isNull())
        OpenModuleWindow(QStringLiteral("TkvVE002"), code);
}

} // namespace kvVE024

} // namespace talvo::customers
