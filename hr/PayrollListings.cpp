/*
 * Builds three payroll listings on one shared report base. Each constructor registers its data
 * sources, options and starting columns; when a listing runs, DoSetupQuery supplies the joins and
 * DoBeforeGenerate passes the totals option to the report. A click goes through DoDrillDown to the
 * virtual OpenKey. Two listings start from a header table and reach the employee through its
 * lines, while the one in kvPE154 starts from RHEmpleados and joins a summed subquery aliased
 * #NOMINAS. The base constructor opens the connection, so derived constructors can create their
 * sources on it.
 */
#include "hr/PayrollListings.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/EmployeeListing.h"
#include "hr/dmNominas.h"
#include "hr/dmPersonal.h"

namespace talvo::hr {

// Each name is used three ways: as an alias in PayrollPeriodSubquery, as a field of the payroll
// lines whose label is read, and as the name of an expression column. A name added here therefore
// also needs its Sum in the subquery.
const QStringList kPayrollPeriodAmounts
    = {QStringLiteral("Bruto"), QStringLiteral("Incentivos"), QStringLiteral("Gratificacion"),
        QStringLiteral("HorasExtras"), QStringLiteral("Comisiones"), QStringLiteral("PlusActividad"),
        QStringLiteral("Prestamo"), QStringLiteral("Anticipos"), QStringLiteral("Embargos"),
        QStringLiteral("SSEmpresa"), QStringLiteral("SSEmpleado"), QStringLiteral("IRPF"), QStringLiteral("Neto")};

namespace {

// Both the join's table name and the prefix of the amount expressions, so the two have to stay the
// same text.
const QString kNominas = QStringLiteral("#NOMINAS");
const QString kTotalsOnly = QStringLiteral("SoloTotales");
const QString kPeriod = QStringLiteral("PeriodoCalculo");

// The report is passed as the component's owner, and sources are listed in the order of the calls.
template<class Dc>
void addSource(
    reports::TfwQueryLineReport &report, TfwConnection *connection, const TfwContext &context, const char *name)
{
    report.GetSources().Add(TfwDataComponent::Create<Dc>(&report, QLatin1String(name), connection, context));
}

// An option that was never added reads as off, so a caller need not know which options a listing
// has.
bool optionOn(const TfwInputFields &options, const QString &name)
{
    const TfwInputField *f = options.FindField(name);
    return f && f->GetValue().toBool();
}

// A missing option gives an empty text, which PayrollPeriodSubquery takes as no restriction on the
// date.
QString optionText(const TfwInputFields &options, const QString &name)
{
    const TfwInputField *f = options.FindField(name);
    return f ? f->GetValue().toString() : QString();
}

} // namespace

// Gives one row per CodEmpleado. For company 3 and a blank period the WHERE is just
// "RHEmpleadosNomina.Empresa = 3", so the sums run over all of that company's payrolls.
QString PayrollPeriodSubquery(int company, const QString &period)
{
    QString condition;
    if (!period.trimmed().isEmpty()) {
        TfwFieldFilterParser parser;
        parser.SetUseFieldNameAsIs(true);
        if (!parser.Parse(period.trimmed(), QStringLiteral("RHEmpleadosNomina.Fecha"), FilterFieldType::DateTime))
            RaiseStop(parser.ErrorText());
        // The parser can accept a text and still produce no SQL; adding it regardless would leave
        // " AND ()", which is not valid. The parentheses keep an OR inside the filter from
        // escaping the company condition.
        if (!parser.SQLText().trimmed().isEmpty())
            condition = QStringLiteral(" AND (") + parser.SQLText() + u')';
    }
    // The join needs both Empresa and Numero, or lines of another company with the same number
    // would be added in. A payroll without lines yields a group with a null CodEmpleado, which
    // matches no employee in the outer join.
    return QStringLiteral(
               "   SELECT CodEmpleado,  \r\n"
               "      Bruto = Sum(Bruto), Incentivos = Sum(Incentivos),  Gratificacion = Sum(Gratificacion),  "
               "HorasExtras = Sum(HorasExtras), \r\n"
               "      Comisiones = Sum(Comisiones), PlusActividad = Sum(PlusActividad), Prestamo = Sum(Prestamo),  "
               "Anticipos = Sum(Anticipos), \r\n"
               "      Embargos = Sum(Embargos), SSEmpresa = Sum(SSEmpresa), SSEmpleado = Sum(SSEmpleado), IRPF = "
               "Sum(IRPF), Neto = Sum(Neto)\r\n"
               "   FROM\r\n"
               "      RHEmpleadosNomina\r\n"
               "      LEFT JOIN RHEmpleadosNominaLineas ON (RHEmpleadosNomina.Empresa = "
               "RHEmpleadosNominaLineas.Empresa) AND\r\n"
               "      \t (RHEmpleadosNomina.Numero = RHEmpleadosNominaLineas.Numero)\r\n"
               "   WHERE      RHEmpleadosNomina.Empresa = ")
        + QString::number(company) + condition + QStringLiteral("\r\n") + QStringLiteral("   GROUP BY CodEmpleado")
        + QStringLiteral("\r\n");
}

} // namespace talvo::hr

namespace talvo::hr {

TqrPayrollListing::TqrPayrollListing(
    QObject *owner, const QString &title, const QString &header, const QString &lines, const QString &drillClass)
    : reports::TfwQueryLineReport(owner)
    , m_header(header)
    , m_lines(lines)
    , m_drillClass(drillClass)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // An empty header switches the key to the employee: kvPE153 gets RHEmpleadosNomina.Numero,
    // kvPE154 gets RHEmpleados.Codigo.
    const QString keyTable = header.isEmpty() ? QStringLiteral("RHEmpleados") : header;
    const QString keyField = header.isEmpty() ? QStringLiteral("Codigo") : QStringLiteral("Numero");
    // The same single field goes into both column sets, which is why DoDrillDown takes the first
    // key value and OpenKey receives one integer.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(keyTable, keyField);
    DesignTitle << title;
}

void TqrPayrollListing::AddEmployeeSources(const TfwContext &context)
{
    addSource<TdcRHEmpleados>(*this, m_connection, context, "RHEmpleados");
    addSource<TdcRHCentros>(*this, m_connection, context, "RHCentros");
    addSource<TdcRHDepartamentos>(*this, m_connection, context, "RHDepartamentos");
    addSource<TdcRHHorariosCab>(*this, m_connection, context, "RHHorariosCab");
    addSource<TdcRHCausasInactividad>(*this, m_connection, context, "RHCausasInactividad");
    addSource<TdcRHCategorias>(*this, m_connection, context, "RHCategorias");
    // Added here, so a listing has this option only if its constructor calls this method.
    Options()->Add(QStringLiteral("Solo Totales"), kTotalsOnly, TfwInputField::vtBoolean)->SetValue(false);
}

// The joins form a chain: header to lines, lines to employee, employee to its small tables. Each
// step relies on the table brought in by the one before. Left joins keep a header without lines
// and a line whose employee is not found.
void TqrPayrollListing::DoSetupQuery(TfwQueryMaker *maker)
{
    if (!m_header.isEmpty()) {
        const QString number = QStringLiteral("Numero");
        maker->Joins().Add(m_header, number, m_lines, number, jtLeft);
        maker->Joins().Add(
            m_lines, QStringLiteral("CodEmpleado"), QStringLiteral("RHEmpleados"), QStringLiteral("Codigo"), jtLeft);
    }
    JoinEmployeeTables(maker);
}

void TqrPayrollListing::DoBeforeGenerate(reports::TLineReport *)
{
    // Read at each generation, so a change of the option takes effect on the next run.
    SetTotalsOnly(optionOn(*Options(), kTotalsOnly));
}

void TqrPayrollListing::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariant value = KeyValues(key).value(0);
    // A call that carries a band opens nothing. The validity tests matter because an invalid or
    // null variant converts to 0, and a window would be opened on key 0.
    if (band || !value.isValid() || value.isNull())
        return;
    OpenKey(value.toInt());
}

void TqrPayrollListing::OpenKey(int key)
{
    OpenModuleWindow(m_drillClass, key, false);
}

} // namespace talvo::hr

namespace talvo::hr::kvPE153 {

TqrNominas::TqrNominas(const TfwContext &context, QObject *owner)
    : TqrPayrollListing(owner, QStringLiteral("Listado Nóminas"), QStringLiteral("RHEmpleadosNomina"),
        QStringLiteral("RHEmpleadosNominaLineas"), QStringLiteral("TkvPE151"))
{
    addSource<TdcRHEmpleadosNomina>(*this, Connection(), context, "RHEmpleadosNomina");
    addSource<TdcRHEmpleadosNominaLineas>(*this, Connection(), context, "RHEmpleadosNominaLineas");
    AddEmployeeSources(context);
    DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("RHEmpleadosNomina"));
    DesignColumns()->Add(QStringLiteral("Fecha"), QStringLiteral("RHEmpleadosNomina"));
    // Nombre is taken from the payroll line, not from the employee's record, so the listing shows
    // the name stored with the payroll.
    for (const char *f : {"CodEmpleado", "Nombre", "Bruto", "SSEmpresa", "SSEmpleado", "IRPF", "Neto"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("RHEmpleadosNominaLineas"));
}

} // namespace talvo::hr::kvPE153

namespace talvo::hr::kvPE154 {

TqrNominas::TqrNominas(const TfwContext &context, QObject *owner)
    : TqrPayrollListing(owner, QStringLiteral("Listado Nóminas"), QString(), QString(), QString())
    , m_company(context.Company)
{
    AddEmployeeSources(context);
    // The amounts are titled as the payroll lines show them.
    QObject labels;
    // Serves only to read display labels. It belongs to the local owner, so it is gone when the
    // constructor ends and is not one of the report's sources.
    auto *lines = TfwDataComponent::Create<TdcRHEmpleadosNominaLineas>(&labels, QString(), Connection(), context);
    for (const QString &amount : kPayrollPeriodAmounts) {
        // For "Bruto" this adds a column Bruto with the expression "#NOMINAS.Bruto".
        ExpressionColumns()->AddExpression(amount, kNominas + u'.' + amount,
            lines->DataSet()->FieldByName(amount)->DisplayLabel(), FilterFieldType::BCD);
    }
    Options()->Add(QStringLiteral("Periodo Calculo"), kPeriod, TfwInputField::vtText);
    for (const char *f : {"Codigo", "Nombre", "Apellido1", "Apellido2"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("RHEmpleados"));
    // No table is given because these are expression columns. The other eight amounts are defined
    // too but are not in the starting design.
    for (const char *f : {"Bruto", "SSEmpresa", "SSEmpleado", "IRPF", "Neto"})
        DesignColumns()->Add(QLatin1String(f));
}

void TqrNominas::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(Connection());
    // The left join keeps employees with no payroll in the period; their amounts are null. The
    // base call afterwards adds only the employee's tables, since the header is empty here.
    TfwQueryJoin *join = maker->Joins().Add(
        QStringLiteral("RHEmpleados"), QStringLiteral("Codigo"), kNominas, QStringLiteral("CodEmpleado"), jtLeft);
    join->SubQuery = PayrollPeriodSubquery(m_company, optionText(*Options(), kPeriod));
    TqrPayrollListing::DoSetupQuery(maker);
}

// Replaces the base's window, as this listing passes no drill class. Without a handler a click
// does nothing; calling an empty std::function would throw.
void TqrNominas::OpenKey(int key)
{
    if (OpenEmployeeLines)
        OpenEmployeeLines(key, optionText(*Options(), kPeriod));
}

} // namespace talvo::hr::kvPE154

namespace talvo::hr::kvPE163 {

TqrNominas::TqrNominas(const TfwContext &context, QObject *owner)
    : TqrPayrollListing(owner, QStringLiteral("Listado Remesas Nóminas"), QStringLiteral("RHRemesasNominas"),
        QStringLiteral("RHRemesasNominasLineas"), QStringLiteral("TkvPE161"))
{
    addSource<TdcRHRemesasNominas>(*this, Connection(), context, "RHRemesasNominas");
    addSource<TdcRHRemesasNominasLineas>(*this, Connection(), context, "RHRemesasNominasLineas");
    AddEmployeeSources(context);
    DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("RHRemesasNominas"));
    // Nombre and IBAN are those held on the transfer line, which can differ from the employee's
    // current ones.
    for (const char *f : {"CodEmpleado", "Nombre", "IBAN", "Importe"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("RHRemesasNominasLineas"));
}

} // namespace talvo::hr::kvPE163
