#include "shell/core/Routines.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwException.h"
#include "framework/util/fwServices.h"
#include "framework/util/fwUiThread.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"

namespace talvo {

void FillSeriesLetters(QStringList *list)
{
    if (!list)
        return;
    list->append(QString());
    for (int n = 1; n <= 26; ++n)
        list->append(SeriesLetter(n));
}

QString SeriesEnumText()
{
    QString text = QStringLiteral("| ");
    for (int n = 1; n <= 26; ++n)
        text += u'|' + SeriesLetter(n);
    return text;
}

QString SeriesLetter(int series)
{
    if (series < 1 || series > 26)
        return QString();
    return QString(QChar(u'A' + series - 1));
}

int SeriesFromLetter(const QString &letter)
{
    if (letter.size() != 1)
        return 0;
    const QChar c = letter.at(0);
    if (c < u'A' || c > u'Z')
        return 0;
    return c.unicode() - u'A' + 1;
}

int SeriesLetterToNumber(const QString &text)
{
    return SeriesFromLetter(text);
}

bool ChooseSeries(const TfwAsk &ask, const QString &message, int current, int &chosen)
{
    QStringList options;
    for (int serie = 1; serie <= 26; ++serie)
        options << SeriesLetter(serie) + (serie == current ? QStringLiteral(" (Serie Actual)") : QString());
    TfwRuleNotes notes;
    const int answer = AskNote(ask,
        notes.Ask(message, options)
            .Default(current >= 1 && current <= 26 ? current - 1 : 0)
            .Cancelled(-1)
            .Shown(TfwRuleLook::Usual, QStringLiteral("Canviar la Serie")));
    if (answer < 0)
        return false;
    const int serie = answer + 1;
    if (serie == current || serie < 1 || serie > 26)
        return false;
    chosen = serie;
    return true;
}

QString SeriesName(const TkvRegistroEmpresa &r, int series)
{
    QString name = series >= 1 && series <= 26 ? r.SerieFmtDoc[series] : QString();
    if (name.isEmpty())
        name = r.SerieFmtDoc[1];
    if (name.isEmpty())
        name = QStringLiteral("Estandard");
    return name;
}

void CheckPeriodLock(const TkvRegistroEmpresa &company, const QDate &date)
{
    const QDate lock = company.PeriodoProtegido;
    if (!lock.isValid())
        return;
    // A missing date counts as the platform's zero date, which every lock covers.
    const QDate day = date.isValid() ? date : QDate(1899, 12, 30);
    if (day <= lock)
        throw EfwException(DateToStr(day) + QStringLiteral(": Periodo Bloqueado"));
}

int PaymentDayFromText(const QString &text, int index)
{
    if (index < 1 || index > 3)
        return 0;
    bool ok = false;
    const int day = text.mid((index - 1) * 2, 2).trimmed().toInt(&ok);
    return ok ? day : 0;
}

bool IsWeightBarcode(const TkvRegistroEmpresa &company, const QString &code)
{
    return IsWeightBarcode(TBarcodeReading::Of(company), code);
}

bool IsWeightBarcode(const TBarcodeReading &reading, const QString &code)
{
    const QString &prefix = reading.WeightPrefix;
    return !prefix.isEmpty() && code.startsWith(prefix, Qt::CaseSensitive) && IsValidEAN13(code);
}

TBarcodeReading TBarcodeReading::Of(const TkvRegistroEmpresa &company)
{
    return TBarcodeReading {.ReaderPrefix = company.TPVCharLectorOptico,
        .WeightPrefix = company.EANPesoDigitosPrefijo,
        .CodeLength = company.EANPesoCodigoLong,
        .WeightLength = company.EANPesoPesoLong,
        .WeightDecimalsAt = company.EANPesoPesoPosDecimales};
}

TTypedCode ReadWeightBarcode(const TBarcodeReading &reading, const QString &code)
{
    TTypedCode typed;
    typed.Kind = TTypedCodeKind::Weight;
    typed.Code = code;
    const qsizetype start = reading.WeightPrefix.size();
    typed.Product = code.mid(start, reading.CodeLength);
    QString weight = code.mid(start + reading.CodeLength, reading.WeightLength);
    if (reading.WeightDecimalsAt > 0 && reading.WeightDecimalsAt <= weight.size())
        weight.insert(reading.WeightDecimalsAt - 1, u'.');
    typed.WeightRead = Currency::tryParse(weight, &typed.Weight);
    return typed;
}

TTypedCode ReadTypedCode(const TBarcodeReading &reading, const QString &text)
{
    TTypedCode typed;
    typed.Code = text;
    if (!reading.ReaderPrefix.isEmpty() && text.startsWith(reading.ReaderPrefix)) {
        typed.Kind = TTypedCodeKind::Reader;
        typed.Code = text.mid(1, 20);
        return typed;
    }
    if (!IsValidEANCode(text))
        return typed;
    const QString code = text.trimmed();
    if (IsWeightBarcode(reading, code))
        return ReadWeightBarcode(reading, code);
    typed.Kind = TTypedCodeKind::EAN;
    typed.Code = code;
    return typed;
}

Currency MultiplyByFactor(Currency factor, Currency value)
{
    if (factor.raw() <= 0)
        return value.raw() < 0 ? -value : value;
    // Exact product in ten-thousandths squared, then back to four decimals.
    __int128 product = static_cast<__int128>(factor.raw()) * value.raw();
    if (product < 0)
        product = -product;
    __int128 quotient = product / Currency::Scale;
    const __int128 remainder = product % Currency::Scale;
    if (remainder * 2 > Currency::Scale || (remainder * 2 == Currency::Scale && (quotient & 1) != 0))
        ++quotient;
    if (quotient > std::numeric_limits<std::int64_t>::max())
        throw CurrencyError(QStringLiteral("Desbordamiento en la multiplicación de importes"));
    return Currency::fromRaw(static_cast<std::int64_t>(quotient));
}

void CheckCustomerVisibility(const QString &agentCode)
{
    const UserSessionRights &rights = State().UserRights();
    if (rights.crmUser.isEmpty() || !rights.crmCustomers)
        return;
    if (agentCode.trimmed().compare(rights.crmUser, Qt::CaseInsensitive) != 0)
        throw EStop(QStringLiteral("No Tiene Permiso para Ver este Cliente o Prospecto"));
}

void ShowFieldTextForm(dataset::DataSet *dataSet, const QString &fieldName, bool enterInsertsLines)
{
    // The framework's zoom window decides about line breaks itself.
    Q_UNUSED(enterInsertsLines);
    dataset::Field *field = dataSet ? dataSet->FindField(fieldName) : nullptr;
    const auto zoom = Service(&TfwServices::zoomText);
    if (field && zoom)
        zoom(field);
}

bool EditTextDialog(const QString &caption, const QString &text, QString &newText, bool enterInsertsLines)
{
    newText.clear();
    const TEditTextRunner runner = ShellServices::Get(&TShellServices::editTextRunner);
    QString edited;
    if (!runner || !runner(caption, text, enterInsertsLines, &edited))
        return false;
    newText = edited;
    return edited.compare(text, Qt::CaseInsensitive) != 0;
}

} // namespace talvo
