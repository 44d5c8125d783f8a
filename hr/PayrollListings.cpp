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

const QStringList kPayrollPeriodAmounts
    = {QStringLiteral("Bruto"), QStringLiteral("Incentivos"), QStringLiteral("Gratificacion"),
        QStringLiteral("HorasExtras"), QStringLiteral("Comisiones"), QStringLiteral("PlusActividad"),
        QStringLiteral("Prestamo"), QStringLiteral("Anticipos"), QStringLiteral("Embargos"),
        QStringLiteral("SSEmpresa"), QStringLiteral("SSEmpleado"), QStringLiteral("IRPF"), QStringLiteral("Neto")};

namespace {

const QString kNominas = QStringLiteral("#NOMINAS");
const QString kTotalsOnly = QStringLiteral("SoloTotales");
const QString kPeriod = QStringLiteral("PeriodoCalculo");

template<class Dc>
void addSource(
    reports::TfwQueryLineReport &report, TfwConnection *connection, const TfwContext &context, const char *name)
{
    report.GetSources().Add(TfwDataComponent::Create<Dc>(&report, QLatin1String(name), connection, context));
}

// The employee and its small tables, as every listing of the area joins them.
void addEmployeeSources(reports::TfwQueryLineReport &report, TfwConnection *connection, const TfwContext &context)
{
    addSource<TdcRHEmpleados>(report, connection, context, "RHEmpleados");
    addSource<TdcRHCentros>(report, connection, context, "RHCentros");
    addSource<TdcRHDepartamentos>(report, connection, context, "RHDepartamentos");
    addSource<TdcRHHorariosCab>(report, connection, context, "RHHorariosCab");
    addSource<TdcRHCausasInactividad>(report, connection, context, "RHCausasInactividad");
    addSource<TdcRHCategorias>(report, connection, context, "RHCategorias");
}

bool optionOn(const TfwInputFields &options, const QString &name)
{
    const TfwInputField *f = options.FindField(name);
    return f && f->GetValue().toBool();
}

QString optionText(const TfwInputFields &options, const QString &name)
{
    const TfwInputField *f = options.FindField(name);
    return f ? f->GetValue().toString() : QString();
}

} // namespace

QString PayrollPeriodSubquery(int company, const QString &period)
{
    QString condition;
    if (!period.trimmed().isEmpty()) {
        TfwFieldFilterParser parser;
        parser.SetUseFieldNameAsIs(true);
        if (!parser.Parse(period.trimmed(), QStringLiteral("RHEmpleadosNomina.Fecha"), FilterFieldType::DateTime))
            RaiseStop(parser.ErrorText());
        if (!parser.SQLText().trimmed().isEmpty())
            condition = QStringLiteral(" AND (") + parser.SQLText() + u')';
    }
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

namespace talvo::hr::kvPE153 {

TqrNominas::TqrNominas(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    addSource<TdcRHEmpleadosNomina>(*this, m_connection, context, "RHEmpleadosNomina");
    addSource<TdcRHEmpleadosNominaLineas>(*this, m_connection, context, "RHEmpleadosNominaLineas");
    addEmployeeSources(*this, m_connection, context);
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(QStringLiteral("RHEmpleadosNomina"), QStringLiteral("Numero"));
    Options()->Add(QStringLiteral("Solo Totales"), kTotalsOnly, TfwInputField::vtBoolean)->SetValue(false);
    DesignTitle << QStringLiteral("Listado Nóminas");
    DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("RHEmpleadosNomina"));
    DesignColumns()->Add(QStringLiteral("Fecha"), QStringLiteral("RHEmpleadosNomina"));
    for (const char *f : {"CodEmpleado", "Nombre", "Bruto", "SSEmpresa", "SSEmpleado", "IRPF", "Neto"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("RHEmpleadosNominaLineas"));
}

void TqrNominas::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(QStringLiteral("RHEmpleadosNomina"), QStringLiteral("Numero"),
        QStringLiteral("RHEmpleadosNominaLineas"), QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(QStringLiteral("RHEmpleadosNominaLineas"), QStringLiteral("CodEmpleado"),
        QStringLiteral("RHEmpleados"), QStringLiteral("Codigo"), jtLeft);
    JoinEmployeeTables(maker);
}

void TqrNominas::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(optionOn(*Options(), kTotalsOnly));
}

void TqrNominas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariant number = KeyValues(key).value(0);
    if (band || !number.isValid() || number.isNull())
        return;
    OpenModuleWindow(QStringLiteral("TkvPE151"), number.toInt(), false);
}

} // namespace talvo::hr::kvPE153

namespace talvo::hr::kvPE154 {

TqrNominas::TqrNominas(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_company(context.Company)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    addEmployeeSources(*this, m_connection, context);
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(QStringLiteral("RHEmpleados"), QStringLiteral("Codigo"));
    // The amounts are titled as the payroll lines show them.
    QObject labels;
    auto *lines = TfwDataComponent::Create<TdcRHEmpleadosNominaLineas>(&labels, QString(), m_connection, context);
    for (const QString &amount : kPayrollPeriodAmounts) {
        ExpressionColumns()->AddExpression(amount, kNominas + u'.' + amount,
            lines->DataSet()->FieldByName(amount)->DisplayLabel(), FilterFieldType::BCD);
    }
    Options()->Add(QStringLiteral("Periodo Calculo"), kPeriod, TfwInputField::vtText);
    Options()->Add(QStringLiteral("Solo Totales"), kTotalsOnly, TfwInputField::vtBoolean)->SetValue(false);
    DesignTitle << QStringLiteral("Listado Nóminas");
    for (const char *f : {"Codigo", "Nombre", "Apellido1", "Apellido2"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("RHEmpleados"));
    for (const char *f : {"Bruto", "SSEmpresa", "SSEmpleado", "IRPF", "Neto"})
        DesignColumns()->Add(QLatin1String(f));
}

void TqrNominas::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(m_connection);
    TfwQueryJoin *join = maker->Joins().Add(
        QStringLiteral("RHEmpleados"), QStringLiteral("Codigo"), kNominas, QStringLiteral("CodEmpleado"), jtLeft);
    join->SubQuery = PayrollPeriodSubquery(m_company, optionText(*Options(), kPeriod));
    JoinEmployeeTables(maker);
}

void TqrNominas::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(optionOn(*Options(), kTotalsOnly));
}

void TqrNominas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariant code = KeyValues(key).value(0);
    if (band || !code.isValid() || code.isNull() || !OpenEmployeeLines)
        return;
    OpenEmployeeLines(code.toInt(), optionText(*Options(), kPeriod));
}

} // namespace talvo::hr::kvPE154

namespace talvo::hr::kvPE163 {

TqrNominas::TqrNominas(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    addSource<TdcRHRemesasNominas>(*this, m_connection, context, "RHRemesasNominas");
    addSource<TdcRHRemesasNominasLineas>(*this, m_connection, context, "RHRemesasNominasLineas");
    addEmployeeSources(*this, m_connection, context);
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(QStringLiteral("RHRemesasNominas"), QStringLiteral("Numero"));
    Options()->Add(QStringLiteral("Solo Totales"), kTotalsOnly, TfwInputField::vtBoolean)->SetValue(false);
    DesignTitle << QStringLiteral("Listado Remesas Nóminas");
    DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("RHRemesasNominas"));
    for (const char *f : {"CodEmpleado", "Nombre", "IBAN", "Importe"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("RHRemesasNominasLineas"));
}

void TqrNominas::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(QStringLiteral("RHRemesasNominas"), QStringLiteral("Numero"),
        QStringLiteral("RHRemesasNominasLineas"), QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(QStringLiteral("RHRemesasNominasLineas"), QStringLiteral("CodEmpleado"),
        QStringLiteral("RHEmpleados"), QStringLiteral("Codigo"), jtLeft);
    JoinEmployeeTables(maker);
}

void TqrNominas::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(optionOn(*Options(), kTotalsOnly));
}

void TqrNominas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariant number = KeyValues(key).value(0);
    if (band || !number.isValid() || number.isNull())
        return;
    OpenModuleWindow(QStringLiteral("TkvPE161"), number.toInt(), false);
}

} // namespace talvo::hr::kvPE163
