#include <QDateTime>
#include <cmath>
#include <limits>

#include "customisation/host/ScriptFileGate.h"
#include "customisation/host/ScriptImports.h"
#include "customisation/host/ScriptObjects.h"
#include "customisation/host/uScriptCompiler.h"
#include "framework/data/fwFilterParser.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/util/fwExecut.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

namespace talvo::scripthost {

namespace {

const QDate kDayZero(1899, 12, 30);

double dateDays(const QDate &d)
{
    return double(kDayZero.daysTo(d));
}

QDateTime dateTimeArg(CallContext &ctx, int index)
{
    return fromDays(ctx.arg(index).toDouble());
}

std::optional<double> encodeDate(std::int64_t y, std::int64_t m, std::int64_t d)
{
    if (y < 1 || y > 9999 || !QDate::isValid(int(y), int(m), int(d)))
        return std::nullopt;
    return dateDays(QDate(int(y), int(m), int(d)));
}

std::optional<double> encodeTime(std::int64_t h, std::int64_t n, std::int64_t s, std::int64_t ms)
{
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        return std::nullopt;
    return double(((h * 60 + n) * 60 + s) * 1000 + ms) / 86400000.0;
}

// COM automation and outside libraries are absent on this system: the
// routines compile, and fail when a script reaches them.
NativeFn unavailable(const QString &what)
{
    return [what](CallContext &) {
        throw ScriptException(
            QStringLiteral("EOleError"), what + QStringLiteral(" no está disponible en este sistema"));
    };
}

} // namespace

void ImportComAndLibraries(Environment &env)
{
    auto comObject = [](CallContext &ctx) {
        throw ScriptException(QStringLiteral("EOleError"),
            QStringLiteral("El objeto COM \"%1\" no está disponible en este sistema").arg(ctx.arg(0).toString()));
    };
    env.addRoutine(QStringLiteral("function CreateOleObject(const ClassName: string): Variant;"), comObject);
    env.addRoutine(QStringLiteral("function GetActiveOleObject(const ClassName: string): Variant;"), comObject);
    env.addRoutine(QStringLiteral("function CreateComObject(const ClassID: string): Variant;"), comObject);
    env.addRoutine(QStringLiteral("function StringToGUID(const S: string): string;"),
        unavailable(QStringLiteral("La función StringToGUID")));
    env.addRoutine(
        QStringLiteral("procedure OleCheck(Result: Integer);"), unavailable(QStringLiteral("La función OleCheck")));
    env.addRoutine(QStringLiteral("function UnloadDll(Name: string): Boolean;"),
        unavailable(QStringLiteral("La función UnloadDll")));
    env.addRoutine(QStringLiteral("function DllGetLastError: Longint;"),
        unavailable(QStringLiteral("La función DllGetLastError")));
}

void ImportDateTime(Environment &env)
{
    env.addRoutine(
        QStringLiteral("function EncodeDate(Year, Month, Day: Word): TDateTime;"), guarded([](CallContext &ctx) {
            const auto d = encodeDate(ctx.arg(0).toInt(), ctx.arg(1).toInt(), ctx.arg(2).toInt());
            if (!d)
                throw ScriptException(
                    QStringLiteral("EConvertError"), QStringLiteral("Argumento no válido para codificar fecha"));
            ctx.setResult(Value::dateTime(*d));
        }));
    env.addRoutine(
        QStringLiteral("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;"), guarded([](CallContext &ctx) {
            const auto t = encodeTime(ctx.arg(0).toInt(), ctx.arg(1).toInt(), ctx.arg(2).toInt(), ctx.arg(3).toInt());
            if (!t)
                throw ScriptException(
                    QStringLiteral("EConvertError"), QStringLiteral("Argumento no válido para codificar hora"));
            ctx.setResult(Value::dateTime(*t));
        }));
    env.addRoutine(QStringLiteral("function TryEncodeDate(Year, Month, Day: Word; var Date: TDateTime): Boolean;"),
        guarded([](CallContext &ctx) {
            const auto d = encodeDate(ctx.arg(0).toInt(), ctx.arg(1).toInt(), ctx.arg(2).toInt());
            if (d)
                ctx.setArg(3, Value::dateTime(*d));
            ctx.setResult(d.has_value());
        }));
    env.addRoutine(QStringLiteral("function TryEncodeTime(Hour, Min, Sec, MSec: Word; var Time: TDateTime): Boolean;"),
        guarded([](CallContext &ctx) {
            const auto t = encodeTime(ctx.arg(0).toInt(), ctx.arg(1).toInt(), ctx.arg(2).toInt(), ctx.arg(3).toInt());
            if (t)
                ctx.setArg(4, Value::dateTime(*t));
            ctx.setResult(t.has_value());
        }));
    env.addRoutine(QStringLiteral("procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word);"),
        guarded([](CallContext &ctx) {
            const QDate d = dateTimeArg(ctx, 0).date();
            ctx.setArg(1, d.year());
            ctx.setArg(2, d.month());
            ctx.setArg(3, d.day());
        }));
    env.addRoutine(QStringLiteral("procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word);"),
        guarded([](CallContext &ctx) {
            const QTime t = dateTimeArg(ctx, 0).time();
            ctx.setArg(1, t.hour());
            ctx.setArg(2, t.minute());
            ctx.setArg(3, t.second());
            ctx.setArg(4, t.msec());
        }));
    env.addRoutine(QStringLiteral("function DayOfWeek(const DateTime: TDateTime): Word;"),
        guarded([](CallContext &ctx) { ctx.setResult(dateTimeArg(ctx, 0).date().dayOfWeek() % 7 + 1); }));
    env.addRoutine(QStringLiteral("function Date: TDateTime;"),
        [](CallContext &ctx) { ctx.setResult(Value::dateTime(dateDays(QDate::currentDate()))); });
    env.addRoutine(QStringLiteral("function Time: TDateTime;"), [](CallContext &ctx) {
        ctx.setResult(Value::dateTime(double(QTime(0, 0).msecsTo(QTime::currentTime())) / 86400000.0));
    });
    env.addRoutine(QStringLiteral("function Now: TDateTime;"),
        [](CallContext &ctx) { ctx.setResult(Value::dateTime(toDays(QDateTime::currentDateTime()))); });
    env.addRoutine(QStringLiteral("function DateTimeToUnix(D: TDateTime): Int64;"), guarded([](CallContext &ctx) {
        const double seconds = (ctx.arg(0).toDouble() - 25569.0) * 86400.0;
        if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e15)
            throw ScriptException(QStringLiteral("EConvertError"), QStringLiteral("Fecha fuera de rango"));
        ctx.setResult(std::int64_t(std::llround(seconds)));
    }));
    env.addRoutine(QStringLiteral("function UnixToDateTime(U: Int64): TDateTime;"),
        [](CallContext &ctx) { ctx.setResult(Value::dateTime(double(ctx.arg(0).toInt()) / 86400.0 + 25569.0)); });
    env.addRoutine(QStringLiteral("function DateToStr(D: TDateTime): string;"),
        guarded([](CallContext &ctx) { ctx.setResult(DateToStr(dateTimeArg(ctx, 0).date())); }));
    env.addRoutine(QStringLiteral("function StrToDate(const S: string): TDateTime;"),
        guarded([](CallContext &ctx) { ctx.setResult(Value::dateTime(dateDays(StrToDate(ctx.arg(0).toString())))); }));
    env.addRoutine(QStringLiteral("function FormatDateTime(const fmt: string; D: TDateTime): string;"),
        guarded([](CallContext &ctx) { ctx.setResult(FormatDateTime(ctx.arg(0).toString(), dateTimeArg(ctx, 1))); }));
    env.addRoutine(QStringLiteral("procedure DecodeDateRange(const Range: string; var FromDate, ToDate: TDateTime);"),
        guarded([](CallContext &ctx) {
            QDate from;
            QDate to;
            ParseDateRangeText(ResolvePeriodName(ctx.arg(0).toString()), from, to);
            ctx.setArg(1, Value::dateTime(from.isValid() ? dateDays(from) : 0.0));
            ctx.setArg(2, Value::dateTime(dateDays(to)));
        }));
}

void ImportHostRoutines(Environment &env)
{
    env.addConstant(QStringLiteral("NaN: Extended"), Value(std::numeric_limits<double>::quiet_NaN()));
    env.addConstant(QStringLiteral("Infinity: Extended"), Value(std::numeric_limits<double>::infinity()));

    env.addRoutine(QStringLiteral("procedure ShowMessage(const Msg: string);"),
        guarded([](CallContext &ctx) { ShowMessageOfType(ctx.arg(0).toString(), QString(), mtInformation); }));
    env.addRoutine(QStringLiteral("function FormatFloat(const Formatting : string; Value : Extended): string;"),
        guarded([](CallContext &ctx) { ctx.setResult(FormatFloat(ctx.arg(0).toString(), ctx.arg(1).toDouble())); }));
    env.addRoutine(QStringLiteral("function FormatCurr(const Formatting : string; Value : Currency): string;"),
        guarded([](CallContext &ctx) { ctx.setResult(FormatCurr(ctx.arg(0).toString(), ctx.arg(1).toCurrency())); }));
    env.addRoutine(QStringLiteral("function QuotedStr(const S: string): string;"), [](CallContext &ctx) {
        ctx.setResult(QString(u'\'' + ctx.arg(0).toString().replace(u'\'', QStringLiteral("''")) + u'\''));
    });
    env.addRoutine(QStringLiteral("function OpenDialog(Caption :string; FileName: string): string;"),
        guarded([](CallContext &ctx) {
            const QString fileName = ctx.arg(1).toString();
            const QString chosen = OpenDialog(ctx.arg(0).toString(), fileName);
            if (chosen != fileName && !chosen.isEmpty())
                ScriptFileGate()->Check(TScriptFileGate::Picked, chosen);
            ctx.setResult(chosen);
        }));
    env.addRoutine(
        QStringLiteral("function SelectFolder(const Caption, Root: string): string;"), guarded([](CallContext &ctx) {
            const QString chosen = SelectFolder(ctx.arg(0).toString(), ctx.arg(1).toString());
            if (!chosen.isEmpty())
                ScriptFileGate()->Check(TScriptFileGate::Picked, chosen);
            ctx.setResult(chosen);
        }));
    env.addRoutine(QStringLiteral("function Confirm(const Caption, Msg: string): Boolean;"),
        guarded([](CallContext &ctx) { ctx.setResult(ConfirmYes(ctx.arg(1).toString(), ctx.arg(0).toString(), 1)); }));
    env.addRoutine(QStringLiteral("procedure ShowModule(const Module: string);"), guarded([](CallContext &ctx) {
        const QString module = ctx.arg(0).toString();
        CheckModulePermission(module);
        if (ScriptHostServices().openModule)
            ScriptHostServices().openModule(module);
    }));
    env.addRoutine(QStringLiteral("procedure SendEMail(const ToAddress, CCAddress, Subject, Body, FileName: string);"),
        guarded([](CallContext &ctx) {
            QString attachment = ctx.arg(4).toString();
            if (!attachment.trimmed().isEmpty())
                attachment = ScriptFileGate()->Check(TScriptFileGate::Attach, attachment);
            SendMail(false, ctx.arg(0).toString(), ctx.arg(1).toString(), ctx.arg(2).toString(), ctx.arg(3).toString(),
                attachment);
        }));
}

} // namespace talvo::scripthost
