#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

namespace talvo::hr {

class TZK;
class TkvMarcajes;

// A terminal as the reception works on it (a row of RHTerminales).
struct TReceptionTerminal {
    int Codigo = 0;
    QString Descripcion = {};
    QString IP = {};
};

// Downloads, registers and clears the punches of terminals. A terminal is
// cleared only when a read just before clearing holds nothing the
// registration has not stored, and never while a user of its punches is
// still without an employee: what is left is taken by the next run.
class TPunchReception {
public:
    TPunchReception(TZK &zk, TkvMarcajes &punches);

    // One terminal; true when it was cleared.
    bool ReceiveTerminal(const TReceptionTerminal &terminal, bool setClock);
    // Every terminal in order after resetting the registration dates; true
    // when any punch was stored or changed.
    bool Receive(const QList<TReceptionTerminal> &terminals, bool setClock);

    // How many punches the last terminal's first read gave.
    int LastRead = 0;

private:
    TZK &m_zk;
    TkvMarcajes &m_punches;
};

// The terminal picker's simple search: digits find the codes beginning with
// them; any other text the terminals whose code or description holds it,
// each blank matching anything.
QString TerminalSearchCondition(const QString &text);

// "No se han encontrado nuevos marcajes para procesar."
QString NoNewPunchesText();

// The period the presence report opens on: the end moved back a day when it
// is `today` and differs from the start.
std::pair<QDate, QDate> ReceivedPeriod(const QDate &first, const QDate &last, const QDate &today);

// What the presence report opens with after a reception: its field filters
// (table, field, value) and its two options.
struct TPresenceReportPreset {
    struct Filter {
        QString Table;
        QString Field;
        QString Value;
    };
    QList<Filter> Filters;
    QString Periodo; // the report's period option
    bool SoloTotales = false;
    bool SoloIncidencias = true;
};
// Employees whose punches are controlled and who are active, on the received
// period ("first..last" in the short date format, the end as ReceivedPeriod).
TPresenceReportPreset PresenceReportPreset(const QDate &first, const QDate &last, const QDate &today);

} // namespace talvo::hr
