#include "hr/PunchReception.h"

#include <QSet>

#include "framework/forms/core/fwFindRules.h"
#include "hr/PunchRegistration.h"
#include "hr/TimeClock.h"
#include "platform/core/FormatDateTime.h"

namespace talvo::hr {

namespace {

// What a punch is stored by: its user, minute and incident.
QString receivedKey(const TMarcaje &p)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(p.IDUsuario)
        .arg(p.Fecha.toString(Qt::ISODate), p.Hora.toString(QStringLiteral("hhmm")))
        .arg(p.Incidencia);
}

} // namespace

QString TerminalSearchCondition(const QString &text)
{
    const QString code = QStringLiteral("CAST(RHTerminales.Codigo AS VARCHAR(12))");
    const QString trimmed = text.trimmed();
    if (DigitsOnly(trimmed))
        return SimpleSearchCondition({{code, false}}, trimmed);
    const QString condition
        = SimpleSearchCondition({{code, false}, {QStringLiteral("RHTerminales.Descripcion"), false}}, trimmed, true);
    return condition.isEmpty() ? condition : u'(' + condition + u')';
}

QString NoNewPunchesText()
{
    return QStringLiteral("No se han encontrado nuevos marcajes para procesar.");
}

std::pair<QDate, QDate> ReceivedPeriod(const QDate &first, const QDate &last, const QDate &today)
{
    if (last != first && last == today)
        return {first, last.addDays(-1)};
    return {first, last};
}

TPresenceReportPreset PresenceReportPreset(const QDate &first, const QDate &last, const QDate &today)
{
    const auto [from, to] = ReceivedPeriod(first, last, today);
    TPresenceReportPreset preset;
    for (const char *field : {"Codigo", "Alias", "Apellido1", "Apellido2"})
        preset.Filters.append({QStringLiteral("RHEmpleados"), QLatin1String(field), QString()});
    preset.Filters.append({QStringLiteral("RHEmpleados"), QStringLiteral("ControlMarcajes"), QStringLiteral("Si")});
    preset.Filters.append({QStringLiteral("RHEmpleados"), QStringLiteral("Estatus"), QStringLiteral("Activo")});
    preset.Periodo = DateToStr(from) + QStringLiteral("..") + DateToStr(to);
    return preset;
}

TPunchReception::TPunchReception(TZK &zk, TkvMarcajes &punches)
    : m_zk(zk)
    , m_punches(punches)
{
}

bool TPunchReception::ReceiveTerminal(const TReceptionTerminal &terminal, bool setClock)
{
    m_zk.IP = terminal.IP;
    m_zk.TerminalName = terminal.Descripcion;
    TMarcajes read;
    m_zk.ReadPunches(terminal.Codigo, read, setClock);
    LastRead = int(read.size());
    m_punches.Register(read);
    if (m_punches.SkippedTerminals.contains(terminal.Codigo))
        return false;
    // A punch made while the others were being stored is on the terminal
    // only: store it and leave the clearing to the next run.
    TMarcajes again;
    m_zk.ReadPunches(terminal.Codigo, again, false);
    QSet<QString> stored;
    for (const TMarcaje &p : std::as_const(read))
        stored.insert(receivedKey(p));
    bool unstored = false;
    for (const TMarcaje &p : std::as_const(again))
        unstored = unstored || !stored.contains(receivedKey(p));
    if (unstored) {
        m_punches.Register(again);
        return false;
    }
    if (read.isEmpty())
        return false;
    m_zk.ClearPunches();
    return true;
}

bool TPunchReception::Receive(const QList<TReceptionTerminal> &terminals, bool setClock)
{
    m_punches.ResetDates();
    for (const TReceptionTerminal &terminal : terminals)
        ReceiveTerminal(terminal, setClock);
    return m_punches.FechaMinima.isValid() || m_punches.FechaMaxima.isValid();
}

} // namespace talvo::hr
