/*
 * Fills, reads and empties the personnel tables of a PostgreSQL test database. The write functions
 * turn their arguments into INSERT statements with bound values and send them through one helper,
 * where optional texts become NULL on the way. The row functions join the columns in SQL itself,
 * so a test compares plain strings. Nothing is kept here between calls: the tables are the shared
 * state, and clearPersonnel empties them.
 */
#include "tests/support/PersonnelBuilders.h"

#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

void personnelRowsWith(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    testsupport::QueryRowsWith(db.connection(), sql, values);
}

// An empty text becomes a null that still has the string type, so the column gets NULL and not '',
// which CAST(? AS timestamp) would refuse.
QVariant personnelText(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// Zero stands for no number: 0 is stored as NULL, 5 as 5.
QVariant personnelInt(int value)
{
    return value == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(value);
}

} // namespace

void writeEmployee(TestDatabase &db, const FxEmployee &e)
{
    const QString alias = e.alias.isEmpty() ? e.name + u' ' + e.surname : e.alias;
    // A negative number means the employee code, so code 5 with the default -1 gets terminal 5; 0
    // stays 0 here and personnelInt makes it NULL.
    const int terminal = e.terminalId < 0 ? e.code : e.terminalId;
    // One date serves two columns: status 1 puts it in FechaInactividad, status 2 in FechaBaja,
    // and with another status both stay NULL even when `since` is given.
    const QVariant since = personnelText(e.since);
    personnelRowsWith(db,
        QStringLiteral(
            "INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Apellido1, Alias, Estatus, ControlMarcajes,"
            " TerminalID, Horario, CausaInactividad, FechaInactividad, FechaBaja, FechaAlta, FechaContrato, Centro)"
            " VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, CAST(? AS timestamp), CAST(? AS timestamp), now(),"
            " CAST(? AS timestamp), ?)"),
        {e.company, e.code, e.name, personnelText(e.surname), alias, e.status, personnelInt(terminal),
            personnelText(e.schedule), personnelText(e.cause), e.status == 1 ? since : personnelText(QString()),
            e.status == 2 ? since : personnelText(QString()), personnelText(e.contract), personnelText(e.centre)});
}

void writeSchedule(TestDatabase &db, const FxSchedule &s)
{
    // An existing header is kept, so a second call with the same code and another `from` adds a
    // period to that schedule.
    personnelRowsWith(db,
        QStringLiteral("INSERT INTO RHHorariosCab (Empresa, Codigo, Descripcion, CalcularHorasExtras, Creado)"
                       " VALUES (?, ?, ?, 1, now()) ON CONFLICT DO NOTHING"),
        {s.company, s.code, QString(QStringLiteral("Horario ") + s.code)});
    // `from` skips the empty-to-NULL step and must hold a date; an empty `to` leaves HastaFecha
    // NULL.
    personnelRowsWith(db,
        QStringLiteral("INSERT INTO RHHorariosLin (Empresa, Codigo, DesdeFecha, HastaFecha)"
                       " VALUES (?, ?, CAST(? AS timestamp), CAST(? AS timestamp))"),
        {s.company, s.code, s.from, personnelText(s.to)});
    for (const FxScheduleDay &d : s.days) {
        personnelRowsWith(db,
            QStringLiteral("INSERT INTO RHHorariosLinDia (Empresa, Codigo, DesdeFecha, Dia, Tipo, HoraEntrada1,"
                           " HoraSalida1, TotalHoras, HoraEntrada2, HoraSalida2, HoraEntrada3) VALUES (?, ?,"
                           " CAST(? AS timestamp), ?, ?, ?, ?, CAST(? AS NUMERIC), ?, ?, ?)"),
            {s.company, s.code, s.from, d.day, d.kind, personnelText(d.in1), personnelText(d.out1), d.hours,
                personnelText(d.in2), personnelText(d.out2), personnelText(d.pause1)});
    }
}

void writeWorkWeek(TestDatabase &db, const QString &code)
{
    FxSchedule week {.code = code};
    // Days 6 and 7 get no row. The hours come from the defaults of FxScheduleDay, so the week adds
    // up to 5 x 8 = 40 hours.
    for (int d = 1; d <= 5; ++d)
        week.days.append(FxScheduleDay {.day = d});
    writeSchedule(db, week);
}

void writeHoliday(TestDatabase &db, const FxHoliday &h)
{
    personnelRowsWith(db,
        QStringLiteral("INSERT INTO RHCalendarioFiestas (Empresa, Fecha, Centro, Descripcion, Tipo)"
                       " VALUES (?, CAST(? AS timestamp), ?, ?, ?)"),
        {h.company, h.date, personnelText(h.centre), h.description, h.kind});
}

void writeTerminal(TestDatabase &db, const FxTerminal &t)
{
    personnelRowsWith(db,
        QStringLiteral("INSERT INTO RHTerminales (Empresa, Codigo, Descripcion, IP, Activa, Creado)"
                       " VALUES (?, ?, ?, ?, ?, now())"),
        {t.company, t.code,
            t.description.isEmpty() ? QString(QStringLiteral("Terminal ") + QString::number(t.code)) : t.description,
            t.address, t.active ? 1 : 0});
}

QStringList punchRows(TestDatabase &db)
{
    // Joining with || gives NULL as soon as one part is NULL, hence the coalesce calls. An entry
    // of employee 1 with IDTerminal NULL reads "1 2026-03-02 0900 0 0 0 0".
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Empleado || ' ' || to_char(Fecha, 'YYYY-MM-DD') || ' ' || Hora || ' ' || Operacion"
                       " || ' ' || coalesce(IDTerminal, 0) || ' ' || Modo || ' ' || coalesce(Incidencia, 0)"
                       " FROM RHMarcajes ORDER BY Empresa, Empleado, Fecha, Hora"));
}

QStringList presenceHoursRows(TestDatabase &db)
{
    // FM drops the padding blanks: 8 reads "8.00" and NULL reads "0.00". The company orders the
    // rows but is not in the text.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Empleado || ' ' || to_char(Fecha, 'YYYY-MM-DD') || ' '"
                       " || to_char(coalesce(HorasReales, 0), 'FM990.00') FROM RHPresencia"
                       " ORDER BY Empresa, Empleado, Fecha"));
}

QStringList fingerprintRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Empleado || ' ' || Codigo || ' ' || coalesce(Template, '')"
                       " FROM RHEmpleadosIdentificacion WHERE Tipo = 0 ORDER BY Empresa, Empleado, Codigo"));
}

QString storedTerminalPassword(TestDatabase &db, int code, int company)
{
    // value(0) gives an empty string when no terminal matches, so a missing row and a NULL
    // password read alike.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT coalesce(Contrasenya, '') FROM RHTerminales WHERE Empresa = ? AND Codigo = ?"),
        {company, code})
        .value(0);
}

void writePunch(TestDatabase &db, const FxPunch &p)
{
    // FechaJornada is the punch date unless workDay names another, as for an exit at 0200 that
    // counts for the day before.
    personnelRowsWith(db,
        QStringLiteral("INSERT INTO RHMarcajes (Empresa, Empleado, Fecha, Hora, Operacion, Incidencia, FechaJornada,"
                       " Modo, Puntual, Creado) VALUES (?, ?, CAST(? AS timestamp), ?, ?, 0, CAST(? AS timestamp),"
                       " 0, 1, now())"),
        {p.company, p.employee, p.date, p.time, p.operation, p.workDay.isEmpty() ? p.date : p.workDay});
}

void writePresence(TestDatabase &db, const FxPresence &p)
{
    personnelRowsWith(db,
        QStringLiteral("INSERT INTO RHPresencia (Empresa, Empleado, Fecha, Tipo, HorasJornada, HorasReales,"
                       " FaltasPuntualidad, Creado) VALUES (?, ?, CAST(? AS timestamp), 0, CAST(? AS NUMERIC),"
                       " CAST(? AS NUMERIC), 0, now())"),
        {p.company, p.employee, p.date, p.scheduled, p.present});
}

void writeEmployeeCounter(TestDatabase &db, const FxEmployeeCounter &c)
{
    personnelRowsWith(db,
        QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
                       " VALUES (?, 0, 0, CAST(? AS timestamp), ?, 1, 1)"),
        {c.company, c.start, c.last});
}

void clearPersonnel(TestDatabase &db)
{
    // Punches and presence go before the employees they name. The table names are fixed literals
    // because SQL cannot bind a table name.
    for (const char *table : {"RHMarcajes", "RHPresencia", "RHEmpleados", "RHHorariosCab", "RHCalendarioFiestas",
             "RHTerminales", "RHCentros", "RHDepartamentos", "RHCausasInactividad", "RHMotivosAusencia",
             "RHCategoriasTarifas", "RHCategorias", "Estados"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // Only the code that writeEmployeeCounter inserts is removed; counters with another code stay.
    db.exec(QStringLiteral("DELETE FROM Contadores WHERE Codigo = 0"));
}

} // namespace talvo::test
