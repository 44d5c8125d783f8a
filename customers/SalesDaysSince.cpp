/*
 * Builds three reports on how long ago a customer, a customer within a product category, or a
 * product last had a sale. One base class holds the behaviour and branches on m_kind; the classes
 * at the end only choose the kind. SalesDatesText writes a subquery with the first and last note
 * date per key, DoSetupQuery joins it to the customer or product table, and the server counts the
 * days from the last date. The constructor's columns refer to that subquery by name, so both sides
 * must agree on it. DoDrillDown opens the sales history of the clicked key.
 */
#include "customers/SalesDaysSince.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/dataset/core/Field.h"
#include "sales/dmAlbaranesVentas.h"

namespace talvo::customers {

namespace {

// The day count in the constructor spells this name out inside its SQL text, so a change here has
// to be repeated there.
const QString dsFechas = QStringLiteral("#FECHAS_VENTA");
const QString dsPeriodo = QStringLiteral("PeriodoActual");
const QString dsSoloConMov = QStringLiteral("SoloConMov");
const QString dsSoloTotales = QStringLiteral("SoloTotales");
const QString dsDays = QStringLiteral("DIAS_DESDE_ULTIMA_VENTA");

} // namespace

// periodCondition is written straight after the company test, so it must be empty or start with "
// AND", as SalesFilterCondition makes it. It limits the dates themselves: with sales in January
// and March and the period set to January, UltimaVenta is the January sale and the days are
// counted from that one.
QString SalesDatesText(TDaysSinceKind kind, int company, const QString &periodCondition)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    switch (kind) {
    case TDaysSinceKind::Customers:
        text = QStringLiteral(
            "      SELECT AlbaranesVentasCab.VenCliente, PrimeraVenta = Min(AlbaranesVentasCab.Fecha),");
        break;
    case TDaysSinceKind::CustomerCategories:
        text = QStringLiteral("      SELECT AlbaranesVentasCab.VenCliente, Productos.Categoria, PrimeraVenta = "
                              "Min(AlbaranesVentasCab.Fecha),");
        break;
    case TDaysSinceKind::Products:
        text
            = QStringLiteral("      SELECT AlbaranesVentasLin.Producto, PrimeraVenta = Min(AlbaranesVentasCab.Fecha),");
        break;
    }
    text += crlf + QStringLiteral("      UltimaVenta = Max(AlbaranesVentasCab.Fecha)") + crlf;
    text += QStringLiteral("      FROM AlbaranesVentasCab") + crlf;
    // The left join keeps notes without lines, so they still count towards a customer's dates. A
    // note with five lines appears five times here, which changes neither Min nor Max.
    text += QStringLiteral(
                "      LEFT JOIN AlbaranesVentasLin ON (AlbaranesVentasLin.Empresa = AlbaranesVentasCab.Empresa "
                "AND AlbaranesVentasLin.Numero = AlbaranesVentasCab.Numero)")
        + crlf;
    // Only this kind selects and groups by Productos.Categoria, so only it needs the table. A line
    // whose product row is missing stays, under a null category.
    if (kind == TDaysSinceKind::CustomerCategories)
        text += QStringLiteral("      LEFT JOIN Productos ON (Productos.Empresa = AlbaranesVentasCab.Empresa AND "
                               "AlbaranesVentasLin.Producto = Productos.Codigo)")
            + crlf;
    text += QStringLiteral("      WHERE (AlbaranesVentasCab.Empresa = ") + QString::number(company)
        + QStringLiteral(" )") + periodCondition + crlf;
    // Each GROUP BY must name the same plain columns as the SELECT chosen above, because SQL
    // Server refuses a selected column that is neither grouped nor aggregated.
    switch (kind) {
    case TDaysSinceKind::Customers:
        text += QStringLiteral("      GROUP BY AlbaranesVentasCab.VenCliente");
        break;
    case TDaysSinceKind::CustomerCategories:
        text += QStringLiteral("      GROUP BY AlbaranesVentasCab.VenCliente, Productos.Categoria");
        break;
    case TDaysSinceKind::Products:
        text += QStringLiteral("      GROUP BY AlbaranesVentasLin.Producto");
        break;
    }
    return text + crlf;
}

TqrDaysSinceBase::TqrDaysSinceBase(TDaysSinceKind kind, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_kind(kind)
{
    // The report works on a connection of its own, opened before the data components are created
    // on it. DoSetupQuery gives the same connection to the query.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    const bool products = kind == TDaysSinceKind::Products;
    Cabecera = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, kSalesNotes, m_connection, context);
    Lineas = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(this, kSalesNoteLines, m_connection, context);
    if (products) {
        Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), m_connection, context);
        ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
            this, QStringLiteral("ProductosCategorias"), m_connection, context);
        GetSources().Add(Productos);
        GetSources().Add(ProductosCategorias);
        GetKeyCols().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
        DrillDownColumns()->Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    } else {
        Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), m_connection, context);
        ClientesCategorias = TfwDataComponent::Create<TdcClientesCategorias>(
            this, QStringLiteral("ClientesCategorias"), m_connection, context);
        Zonas = TfwDataComponent::Create<TdcZonas>(this, QStringLiteral("Zonas"), m_connection, context);
        GetSources().Add(Clientes);
        GetSources().Add(Zonas);
        GetSources().Add(ClientesCategorias);
        GetKeyCols().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
        DrillDownColumns()->Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
        if (kind == TDaysSinceKind::CustomerCategories) {
            ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
                this, QStringLiteral("ProductosCategorias"), m_connection, context);
            GetSources().Add(ProductosCategorias);
            // The category becomes the second value of the drill-down key, after the customer;
            // DoDrillDown reads it at index 1. It is not added to the key columns.
            DrillDownColumns()->Add(QStringLiteral("ProductosCategorias"), QStringLiteral("Codigo"));
        }
    }

    ExpressionColumns()->AddExpression(QStringLiteral("PrimeraVenta"), dsFechas + QStringLiteral(".PrimeraVenta"),
        QStringLiteral("Fecha Primera Venta"), FilterFieldType::DateTime);
    ExpressionColumns()->AddExpression(QStringLiteral("UltimaVenta"), dsFechas + QStringLiteral(".UltimaVenta"),
        QStringLiteral("Fecha Última Venta"), FilterFieldType::DateTime);
    if (kind == TDaysSinceKind::CustomerCategories)
        ExpressionColumns()->AddExpression(QStringLiteral("Categoria"), dsFechas + QStringLiteral(".Categoria"),
            QStringLiteral("Categoria Producto"), FilterFieldType::String);
    // The days come from the server's date; a line without sales has none.
    SelectColumns()->AddExpression(dsDays, QStringLiteral("DATEDIFF(day, #FECHAS_VENTA.UltimaVenta, getdate())"),
        dsDays, FilterFieldType::Integer);
    const QString daysName = products ? QStringLiteral("DiasSinVender") : QStringLiteral("DiasSinComprar");
    reports::TfwQueryReportCol *days = CalculatedColumns()->Add(daysName);
    days->Title()->SetCaption(products ? QStringLiteral("Dias sin Vender") : QStringLiteral("Dias sin Comprar"));
    days->ContentsType = reports::TLineContentsType::ctInteger;
    days->Alignment = reports::TTextAlignment::taRightJustify;
    days->Title()->Alignment = reports::TTextAlignment::taRightJustify;
    // Copies the server's count into the printed column. DATEDIFF counts midnights passed, not
    // full 24-hour spans: a sale at 23:00 yesterday gives 1 at 01:00 today. For a null count or a
    // summary level nothing is set, so a missing sale is never written as 0 days.
    days->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        const TfwQueryCol *c = SelectColumns()->Find(QString(), dsDays);
        const dataset::Field *f = c ? c->Field() : nullptr;
        if (level == reports::TLineSummaryLevel::slNone && f && !f->IsNull())
            column.SetValueAsInteger(f->AsInteger());
    };

    ListPeriodNames(Options()->Add(QStringLiteral("Periodo"), dsPeriodo, TfwInputField::vtText)->GetItems());
    Options()->Add(QStringLiteral("Solo con Movimiento"), dsSoloConMov, TfwInputField::vtBoolean)->SetValue(true);
    if (kind != TDaysSinceKind::Customers)
        Options()->Add(QStringLiteral("Solo Totales"), dsSoloTotales, TfwInputField::vtBoolean)->SetValue(false);

    const QString table = products ? QStringLiteral("Productos") : QStringLiteral("Clientes");
    DesignColumns()->Add(QStringLiteral("Codigo"), table);
    DesignColumns()->Add(QStringLiteral("Nombre"), table);
    // Given without a table, this name means the expression column over the subquery's category,
    // declared above for this kind only.
    if (kind == TDaysSinceKind::CustomerCategories)
        DesignColumns()->Add(QStringLiteral("Categoria"));
    DesignColumns()->Add(QStringLiteral("PrimeraVenta"));
    DesignColumns()->Add(QStringLiteral("UltimaVenta"));
    DesignColumns()->Add(daysName);
}

TqrDaysSinceBase::~TqrDaysSinceBase() = default;

// The joins depend on the kind and on the options as they stand now. A period text the parser
// refuses stops the setup before any join is added.
void TqrDaysSinceBase::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(m_connection);
    const QString period = SalesFilterCondition(m_parser, SalesOptionText(*Options(), dsPeriodo),
        QStringLiteral("AlbaranesVentasCab.Fecha"), FilterFieldType::DateTime);
    const bool products = m_kind == TDaysSinceKind::Products;
    // With the option on, the right join keeps the codes that have a sale in the period. With it
    // off, the full join adds the customers or products that have none, and their dates and day
    // count stay null. Both joins also keep a subquery row whose code has no master row.
    TfwQueryJoin *join = maker->Joins().Add(products ? QStringLiteral("Productos") : QStringLiteral("Clientes"),
        QStringLiteral("Codigo"), dsFechas, products ? QStringLiteral("Producto") : QStringLiteral("VenCliente"),
        SalesOptionOn(*Options(), dsSoloConMov) ? jtRight : jtFull);
    join->SubQuery = SalesDatesText(m_kind, Maker()->CompanyNumber, period);
    // The category name is looked up from the subquery's own Categoria, since a customer has one
    // row per category here. The products report below reaches the same table through the
    // product's category instead.
    if (m_kind == TDaysSinceKind::CustomerCategories)
        maker->Joins().Add(dsFechas, QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
            QStringLiteral("Codigo"), jtLeft);
    if (products) {
        maker->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Categoria"),
            QStringLiteral("ProductosCategorias"), QStringLiteral("Codigo"), jtLeft);
    } else {
        maker->Joins().Add(QStringLiteral("Clientes"), QStringLiteral("Categoria"),
            QStringLiteral("ClientesCategorias"), QStringLiteral("Codigo"), jtLeft);
        maker->Joins().Add(QStringLiteral("Clientes"), QStringLiteral("Zona"), QStringLiteral("Zonas"),
            QStringLiteral("Codigo"), jtLeft);
    }
}

// The option exists only for the kinds tested here; the constructor adds it under the same
// condition, so the two tests must stay alike.
void TqrDaysSinceBase::DoBeforeGenerate(reports::TLineReport *)
{
    if (m_kind != TDaysSinceKind::Customers)
        SetTotalsOnly(SalesOptionOn(*Options(), dsSoloTotales));
}

// The clicked column and band play no part: the keys and the period option alone decide what
// opens. For products the customer is left empty, and the other way round.
void TqrDaysSinceBase::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    TfwHourglass hourglass;
    TSalesHistoryKey history;
    history.Periodo = SalesOptionText(*Options(), dsPeriodo);
    if (m_kind == TDaysSinceKind::Products) {
        history.Producto = SalesKeyText(key);
        OpenModuleWindow(QStringLiteral("TkvPR002V"), history.ToVariant(), true);
        return;
    }
    history.Cliente = SalesKeyText(key, 0);
    // The history key has no member for a category, so it travels as a filter on
    // Productos.Categoria. The code gets an asterisk at its end: category 01 is passed as "01*".
    if (m_kind == TDaysSinceKind::CustomerCategories)
        history.FieldFilters << QStringList {
            QStringLiteral("Productos"), QStringLiteral("Categoria"), SalesKeyText(key, 1) + u'*'};
    OpenModuleWindow(QStringLiteral("TkvVE002H"), history.ToVariant(), true);
}

namespace kvVE511 {
// kvVE512 has a class of the same name, so the namespace is what tells the two apart. This one
// gives one line per customer.
TqrEstadisticasClientes::TqrEstadisticasClientes(const TfwContext &context, QObject *owner)
    : TqrDaysSinceBase(TDaysSinceKind::Customers, context, owner)
{
}
} // namespace kvVE511

namespace kvVE512 {
// One line per customer and product category, so a customer can appear several times, each with
// its own dates.
TqrEstadisticasClientes::TqrEstadisticasClientes(const TfwContext &context, QObject *owner)
    : TqrDaysSinceBase(TDaysSinceKind::CustomerCategories, context, owner)
{
}
} // namespace kvVE512

namespace kvVE514 {
// One line per product; the base class then leaves the customer members null and creates the
// product ones.
TqrEstadisticasProductos::TqrEstadisticasProductos(const TfwContext &context, QObject *owner)
    : TqrDaysSinceBase(TDaysSinceKind::Products, context, owner)
{
}
} // namespace kvVE514

} // namespace talvo::customers
