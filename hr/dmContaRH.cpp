#include "hr/dmContaRH.h"

#include "framework/util/fwException.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/Routines.h"

namespace talvo::hr {

void TdcContadores::GetParams(TfwDCParams &params)
{
    talvo::TdcContadores::GetParams(params);
    // What is changed here is audited like any table when the audit is on.
    AuditEnabled = true;
}

void TdcContadores::DefineFields()
{
    talvo::TdcContadores::DefineFields();
    Codigo->SetEnumText(MakeEnumText({QStringLiteral("Empleados")}));
}

QString TdcContadores::CounterName(int code, int series) const
{
    QString text = u'[' + (code == EmployeeCounterCode ? QStringLiteral("Empleados") : QString());
    if (series != 0)
        text += QStringLiteral(" Serie \"") + SeriesLetter(series) + u'"';
    return text + u']';
}

void TdcContadores::NextNumber(int code, int series, QString &number, bool checkChronology, QDate date)
{
    if (date.isNull())
        date = TodayProvider ? TodayProvider() : QDate::currentDate();
    const QStringList numbers = NextNumbers(code, series, date, checkChronology, QString(), 0, 1);
    // The common counter leaves a number of series 0 unchanged when no row is
    // in force; the employees' card must be told.
    if (numbers.isEmpty())
        throw EfwException(QStringLiteral("No hay contador de ") + CounterName(code, series)
            + QStringLiteral(" disponible para esta fecha: ") + DateToStr(date)
            + QStringLiteral(". Si es necesario puede ampliar el contador o crear uno nuevo."));
    number = numbers.constFirst();
}

bool TdcContadores::HasActiveCounter(int code, int series, QDate date)
{
    return talvo::TdcContadores::HasActiveCounter(code, series, date);
}

bool TdcContadores::UndoLastNumber(int code, int series, const QString &number, QDate date)
{
    return talvo::TdcContadores::UndoLastNumber(code, series, date, number, Company());
}

QString TdcContadores::NormalizeNumber(const QString &text)
{
    return NormalizeDocumentNumber(text);
}

} // namespace talvo::hr
