#include "accounting/LedgerReports.h"

#include "accounting/AccountSearch.h"
#include "accounting/LedgerFieldHelpers.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"

namespace talvo {

namespace {

const QString kReportAccounts = QStringLiteral("LDGCuentas");
const QString kReportHeaders = QStringLiteral("LDGAsientosCab");
const QString kReportLines = QStringLiteral("LDGAsientosLin");
const QString kLevelsOption = QStringLiteral("Niveles");
const QString kTotalsOption = QStringLiteral("SoloTotales");

TfwConnection *reportConnection(QObject *owner, TfwConnection *given)
{
    if (given)
        return given;
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

// A key of a clicked line: null for a total line.
bool hasKey(const QVariant &key)
{
    if (key.typeId() == QMetaType::QVariantList) {
        const QVariantList values = key.toList();
        return !values.isEmpty() && !values.first().isNull() && !values.first().toString().isEmpty();
    }
    return key.isValid() && !key.isNull() && !key.toString().isEmpty();
}

} // namespace

// ---- chart listing

TqrLDGListadoCuentas::TqrLDGListadoCuentas(QObject *owner, TfwConnection *connection)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *c = reportConnection(this, connection);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kReportAccounts, c);
    Cuentas->SetGroupMode(true);
    GetSources().Add(Cuentas);
    GetKeyCols().AssignKeyFields(Cuentas);
    DrillDownColumns()->AssignKeyFields(Cuentas);
    SelectColumns()->Add(kReportAccounts, QStringLiteral("Cuenta"));
    SelectColumns()->Add(kReportAccounts, QStringLiteral("Titulo"));
    DesignTitle << QStringLiteral("Listado Plan Contable");

    reports::TfwQueryReportCol *pyramid = CalculatedColumns()->Add(QStringLiteral("_CuentaPiramidal"));
    pyramid->Title()->SetCaption(QStringLiteral("Cuenta Piramidal"));
    pyramid->Width = 300;
    pyramid->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level != reports::TLineSummaryLevel::slNone)
            return;
        const TfwQueryCol *code = SelectColumns()->Find(kReportAccounts, QStringLiteral("Cuenta"));
        const TfwQueryCol *title = SelectColumns()->Find(kReportAccounts, QStringLiteral("Titulo"));
        column.SetValueAsString(
            PyramidAccountText(code->Field()->AsString().trimmed(), title->Field()->AsString(), AccountParameters()));
    };
    reports::TfwQueryReportCol *shown = DesignColumns()->Add(QStringLiteral("_CuentaPiramidal"));
    shown->Title()->SetCaption(QStringLiteral("Cuenta Piramidal"));
    shown->Width = 300;
    GetOrder().Add(kReportAccounts, QStringLiteral("Cuenta"));

    TfwInputField *levels = Options()->Add(kLevelsOption, kLevelsOption, TfwInputField::vtTextButton);
    levels->SetValue(QString());
    levels->OnButtonClick = [this](TfwInputField &) { ChooseLevels(); };
}

QString TqrLDGListadoCuentas::Niveles() const
{
    const TfwInputField *option = Options()->FindField(kLevelsOption);
    return option ? option->GetValue().toString() : QString();
}

void TqrLDGListadoCuentas::SetNiveles(const QString &levels)
{
    Options()->FindField(kLevelsOption)->SetValue(levels);
}

void TqrLDGListadoCuentas::ChooseLevels()
{
    const QVariant chosen = OpenModuleWindow(QStringLiteral("TkvLDGNiveles"), Niveles(), true);
    if (chosen.typeId() == QMetaType::QVariantList)
        SetNiveles(chosen.toList().value(0).toString());
}

void TqrLDGListadoCuentas::DoSetupQuery(TfwQueryMaker *maker)
{
    AddAccountLevelsFilter(*maker, Niveles(), AccountParameters());
}

void TqrLDGListadoCuentas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    if (hasKey(key))
        OpenModuleWindow(QStringLiteral("TkvLDG511"), key);
}

// ---- balance drill-down

TqrLDGBalancesDrillDown::TqrLDGBalancesDrillDown(QObject *owner, TfwConnection *connection)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *c = reportConnection(this, connection);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kReportAccounts, c);
    Cabecera = TfwDataComponent::Create<TdcLDGAsientosCab>(this, kReportHeaders, c);
    Lineas = TfwDataComponent::Create<TdcLDGAsientosLin>(this, kReportLines, c);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Cuentas, Cabecera, Lineas})
        GetSources().Add(source);
    GetKeyCols().AssignKeyFields(Lineas);
    DrillDownColumns()->AssignKeyFields(Lineas);
    SelectColumns()->Add(kReportLines, QStringLiteral("Debe"));
    SelectColumns()->Add(kReportLines, QStringLiteral("Haber"));
    DesignTitle << QStringLiteral("Detalle Saldo");

    reports::TfwQueryReportCol *balance = CalculatedColumns()->Add(QStringLiteral("_Saldo"));
    balance->Title()->SetCaption(QStringLiteral("Saldo"));
    balance->ContentsType = reports::TLineContentsType::ctCurrency;
    balance->Alignment = reports::TTextAlignment::taRightJustify;
    balance->Format = ledger::AmountFormat();
    balance->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        column.SetValueAsCurrency(Balance(level));
    };
    for (const char *f : {"Ejercicio", "Numero", "Fecha"})
        DesignColumns()->Add(QLatin1String(f), kReportHeaders);
    for (const char *f : {"Cuenta", "Concepto", "Debe", "Haber"})
        DesignColumns()->Add(QLatin1String(f), kReportLines);
    DesignColumns()->Add(QStringLiteral("_Saldo"))->Title()->SetCaption(QStringLiteral("Saldo"));
    GetOrder().Add(kReportHeaders, QStringLiteral("Fecha"));
    GetOrder().Add(kReportLines, QStringLiteral("Numero"));
    GetOrder().Add(kReportLines, QStringLiteral("Linea"));
    Options()->Add(QStringLiteral("Solo Totales"), kTotalsOption, TfwInputField::vtBoolean)->SetValue(false);
}

bool TqrLDGBalancesDrillDown::SoloTotales() const
{
    const TfwInputField *option = Options()->FindField(kTotalsOption);
    return option && option->GetValue().toBool();
}

void TqrLDGBalancesDrillDown::SetSoloTotales(bool value)
{
    Options()->FindField(kTotalsOption)->SetValue(value);
}

Currency TqrLDGBalancesDrillDown::Balance(reports::TLineSummaryLevel level) const
{
    const int i = qBound(0, int(level), 5);
    return m_debe[i] - m_haber[i];
}

void TqrLDGBalancesDrillDown::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kReportAccounts, QStringLiteral("Cuenta"), kReportLines, QStringLiteral("Cuenta"), jtInner);
    maker->Joins().Add(
        kReportLines, QStringLiteral("Ejercicio;Numero"), kReportHeaders, QStringLiteral("Ejercicio;Numero"), jtInner);
    // Drafts never count in a balance.
    TfwQueryFilter *posted = maker->Filters().Add(QString(), QString());
    posted->Raw = true;
    posted->Expression = QStringLiteral("LDGAsientosCab.Estado = 1");
}

void TqrLDGBalancesDrillDown::DoBeforeGenerate(reports::TLineReport *)
{
    for (int i = 0; i < 6; ++i) {
        m_debe[i] = Currency();
        m_haber[i] = Currency();
    }
    if (SoloTotales())
        SetTotalsOnly(true);
}

void TqrLDGBalancesDrillDown::AccumulateTotals()
{
    const Currency debe = SelectColumns()->Find(kReportLines, QStringLiteral("Debe"))->Field()->AsCurrency();
    const Currency haber = SelectColumns()->Find(kReportLines, QStringLiteral("Haber"))->Field()->AsCurrency();
    for (int i = 0; i < 6; ++i) {
        m_debe[i] += debe;
        m_haber[i] += haber;
    }
}

void TqrLDGBalancesDrillDown::ResetTotals(reports::TLineSummaryLevel level)
{
    const int i = qBound(0, int(level), 5);
    m_debe[i] = Currency();
    m_haber[i] = Currency();
}

void TqrLDGBalancesDrillDown::DoDrillDown(
    reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (!band && hasKey(key))
        OpenModuleWindow(QStringLiteral("TkvLDG521"), key);
}

} // namespace talvo
