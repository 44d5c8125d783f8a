#include "customisation/host/ScriptFileGate.h"
#include "customisation/host/ScriptImports.h"
#include "customisation/host/ScriptObjects.h"
#include "customisation/host/uScriptCompiler.h"
#include "framework/data/fwFilterParser.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/util/fwExecut.h"
#include "platform/core/FormatFloat.h"

// The engine brings the date and time routines, COM automation and outside
// libraries (both absent here: they compile and fail when reached); the host
// adds the system's own routines.
namespace talvo::scripthost {

void ImportDateTime(Environment &env)
{
    env.addRoutine(QStringLiteral("procedure DecodeDateRange(const Range: string; var FromDate, ToDate: TDateTime);"),
        guarded([](CallContext &ctx) {
            static const QDate dayZero(1899, 12, 30);
            QDate from;
            QDate to;
            ParseDateRangeText(ResolvePeriodName(ctx.arg(0).toString()), from, to);
            ctx.setArg(1, Value::dateTime(from.isValid() ? double(dayZero.daysTo(from)) : 0.0));
            ctx.setArg(2, Value::dateTime(double(dayZero.daysTo(to))));
        }));
}

void ImportHostRoutines(Environment &env)
{
    env.addRoutine(QStringLiteral("procedure ShowMessage(const Msg: string);"), guarded([](CallContext &ctx) {
        Tell(ScriptHostServices().ask, ctx.arg(0).toString(), TfwRuleLook::Information);
    }));
    env.addRoutine(QStringLiteral("function FormatFloat(const Formatting : string; Value : Extended): string;"),
        guarded([](CallContext &ctx) { ctx.setResult(FormatFloat(ctx.arg(0).toString(), ctx.arg(1).toDouble())); }));
    env.addRoutine(QStringLiteral("function FormatCurr(const Formatting : string; Value : Currency): string;"),
        guarded([](CallContext &ctx) { ctx.setResult(FormatCurr(ctx.arg(0).toString(), ctx.arg(1).toCurrency())); }));
    env.addRoutine(QStringLiteral("function QuotedStr(const S: string): string;"), [](CallContext &ctx) {
        ctx.setResult(QString(u'\'' + ctx.arg(0).toString().replace(u'\'', QStringLiteral("''")) + u'\''));
    });
    env.addRoutine(QStringLiteral("function OpenDialog(Caption :string; FileName: string): string;"),
        guarded([](CallContext &ctx) {
            // The caption is not shown: the dialog takes the program's.
            TfwFileRequest request;
            request.fileName = ctx.arg(1).toString();
            const QString chosen = AskFile(ScriptHostServices().askFile, request).value_or(request.fileName);
            if (chosen != request.fileName && !chosen.isEmpty())
                ScriptFileGate()->Check(TScriptFileGate::Picked, chosen);
            ctx.setResult(chosen);
        }));
    env.addRoutine(
        QStringLiteral("function SelectFolder(const Caption, Root: string): string;"), guarded([](CallContext &ctx) {
            TfwFileRequest request;
            request.kind = TfwFileRequest::Folder;
            request.title = ctx.arg(0).toString();
            request.fileName = ctx.arg(1).toString();
            const QString chosen = AskFile(ScriptHostServices().askFile, request).value_or(QString());
            if (!chosen.isEmpty())
                ScriptFileGate()->Check(TScriptFileGate::Picked, chosen);
            ctx.setResult(chosen);
        }));
    env.addRoutine(
        QStringLiteral("function Confirm(const Caption, Msg: string): Boolean;"), guarded([](CallContext &ctx) {
            ctx.setResult(
                AskYes(ScriptHostServices().ask, ctx.arg(1).toString(), 1, TfwRuleLook::Usual, ctx.arg(0).toString()));
        }));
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
