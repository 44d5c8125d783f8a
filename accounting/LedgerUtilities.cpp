/*
 * Holds the rules and database work behind the ledger's maintenance tasks: deleting or forcing a
 * fiscal year, finding an unbalanced entry, and moving entries from one account to another. The
 * checks raise a stop with the text for the user and otherwise return normally, while the text
 * functions only build a question and ask nothing. The functions that write neither run those
 * checks nor ask, so the caller does both first. Deleting a year and swapping a subaccount each
 * commit all their steps in one transaction.
 */
#include "accounting/LedgerUtilities.h"

#include <QDateTime>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/kvCierreEjercicio.h"
#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/kvLDGIntercambioCuentas.h"
#include "framework/data/fwFilterParser.h"
#include "platform/core/FormatDateTime.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

// All three conditions must hold; missing any one of them stops with the same text.
void CheckFiscalYearRights(const TFiscalYearUser &user)
{
    if (!user.Administrator || !user.MayDelete || !user.RestrictedAreas)
        RaiseStop(LedgerNoPermissionText());
}

QString FiscalYearDeleteWarning()
{
    return QStringLiteral("ATENCIÓN: \r\n\r\nEl borrado de un ejercicio comporta también el borrado de todos sus "
                          "asientos. Una vez borrado no sera posible recuperarlo por lo que recomendamos realizar "
                          "una copia de seguridad antes de continuar\r\n\r\n¿Ha realizado la copia de seguridad?");
}

QString FiscalYearDeleteConfirmation(int year)
{
    return QStringLiteral("¿Confirma el Borrado del Ejercicio: ") + QString::number(year) + u'?';
}

QString FiscalYearForceWarning()
{
    return QStringLiteral("ATENCIÓN: \r\n\r\nEsta opción fuerza el cambio de estado del ejercicio sin crear/borrar "
                          "los asientos de cierre.\r\n\r\n¡¡¡¡ SOLO DEBE EFECTUAR ESTA ACCIÓN POR INDICACIÓN DEL "
                          "SERVICIO TÉCNICO !!!\r\n\r\n¿Desea continuar?");
}

QString FiscalYearForceConfirmation(const QString &caption, int year)
{
    return QStringLiteral("¿Confirma la acción de \"") + caption + QStringLiteral("\" para el ejercicio ")
        + QString::number(year) + u'?';
}

// Names the action that leaves the present state, so it has to agree with `ForceFiscalYearState`:
// 0 offers the closing, any other value the opening.
QString FiscalYearForceCaption(int estado)
{
    return estado != 0 ? QStringLiteral("Forzar Apertura") : QStringLiteral("Forzar Cierre");
}

// The counter may equal the highest number in use but not fall below it: with 120 as the last
// entry, 120 passes and 119 stops.
void CheckEntryCounter(TfwConnection &connection, int company, int year, int counter)
{
    TLDGBuscarUltimoNumeroAsiento last(nullptr, &connection, company);
    const int highest = last.Execute(qint16(year));
    if (counter < highest)
        RaiseStop(QStringLiteral("Número Incorrecto. El último número de asiento que ya existe es el número: ")
            + QString::number(highest));
}

// A single entry in the year is enough to refuse the change.
void CheckDateChange(TfwConnection &connection, int company, int year)
{
    TLDGContarAsientos entries(nullptr, &connection, company);
    if (entries.Execute(qint16(year)) > 0)
        RaiseStop(QStringLiteral("Solo es posible modificar la fecha si no hay asientos"));
}

void DeleteFiscalYear(TfwConnection &connection, int company, int year)
{
    // One set of parameters serves the three statements, since each table is filtered by the same
    // two columns.
    const sql::SqlParams key {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("EJERCICIO"), year}};
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    TfwTransaction transaction(connection);
    // Lines before headers, headers before the year: nothing cascades.
    for (const char *table : {"LDGAsientosLin", "LDGAsientosCab", "LDGEjercicios"}) {
        // A table name cannot be a bound parameter; it comes from the fixed list above, while
        // company and year are bound.
        command.SetCommandText(QStringLiteral("DELETE FROM ") + QLatin1String(table)
            + QStringLiteral(" WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO"));
        command.Execute(key);
    }
    transaction.Commit();
}

// Acts on the year `years` is positioned on, so the caller selects it first. It changes the state
// and stamps the moment of the forcing, and neither creates nor removes closing entries.
void ForceFiscalYearState(TdcLDGEjercicios &years)
{
    years.Edit();
    // A switch between two values: 0 becomes 1, and anything else becomes 0.
    years.Estado->setAsInteger(years.Estado->AsInteger() == 0 ? 1 : 0);
    years.UltimaFechaCierreForzoso->setAsDateTime(QDateTime::currentDateTime());
    years.Post();
}

// Sets up the three data components and the diagnosis on one shared connection. A connection
// passed in is used as it is; one made here is opened at once and has this object as its owner.
TLDGBuscarDescuadres::TLDGBuscarDescuadres(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("Ejercicios"), m_connection, m_context);
    m_header = TfwDataComponent::Create<TdcLDGAsientosCab>(this, QStringLiteral("Asiento"), m_connection, m_context);
    m_lines = TfwDataComponent::Create<TdcLDGAsientosLin>(this, QStringLiteral("Lineas"), m_connection, m_context);
    m_diagnosis = new TkvDiagnosisAsiento(this, m_connection);
    // The diagnosis examines whatever these two components hold, so `Run` only has to load an
    // entry into them before calling `CheckEntry`.
    m_diagnosis->SetEntry(m_header, m_lines);
}

// Goes through the year's entries in number order and returns the first one that fails, so a
// further run is needed after correcting it. It can also write: see the time of day below.
TUnbalancedEntry TLDGBuscarDescuadres::Run(int ejercicio)
{
    // Raises for a year that does not exist, instead of reporting that nothing is unbalanced.
    m_years->SelectByPKOrRaise(QVariantList {ejercicio});
    // The numbers are read into a list and the query is closed before the walk, which loads and
    // may post the same headers. Entries with Estado 0 or below are left out.
    QList<int> numbers;
    {
        TfwQuery q;
        q.SetDBConnection(m_connection);
        q.SetSQLText(QStringLiteral("SELECT Numero FROM LDGAsientosCab WHERE Empresa = :EMPRESA AND Ejercicio = "
                                    ":EJERCICIO AND Estado > 0 ORDER BY Ejercicio, Numero"));
        q.ParamByName(QStringLiteral("EMPRESA"))->setValue(m_context.Company);
        q.ParamByName(QStringLiteral("EJERCICIO"))->setValue(ejercicio);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            numbers << q.Fields().at(0)->AsInteger();
    }
    if (Begin)
        Begin(int(numbers.size()), QStringLiteral("Verificando Asientos ") + QString::number(ejercicio));
    for (const int numero : std::as_const(numbers)) {
        // An entry that can no longer be found since the list was read is passed over, without a
        // `Step` call.
        if (!m_header->SelectByPK(QVariantList {ejercicio, numero}))
            continue;
        const QDateTime fecha = m_header->Fecha->AsDateTime();
        // A time of day in the entry's date is removed and saved: 5 March 14:30 becomes 5 March
        // 00:00. This happens before the check and stays even if the entry turns out to be
        // correct.
        if (fecha.time() != QTime(0, 0)) {
            m_header->Edit();
            m_header->Fecha->setAsDateTime(QDateTime(fecha.date(), QTime(0, 0)));
            m_header->Post();
        }
        if (Step)
            Step(QStringLiteral("Asiento: ") + QString::number(numero));
        // Loads the lines of this same entry, so that the diagnosis does not compare the header
        // with the previous entry's lines.
        m_lines->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Linea"), QVariantList {ejercicio, numero},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
        if (m_diagnosis->CheckEntry(false))
            continue;
        // The result points at the entry being checked unless the first error carries a key of at
        // least two values, whose year and number then replace it. With no error listed, the text
        // stays empty.
        TUnbalancedEntry found {.Found = true, .Ejercicio = ejercicio, .Numero = numero, .Error = QString()};
        if (m_diagnosis->Errors().Count() > 0) {
            const TAsientoErrorItem &first = m_diagnosis->Errors().GetItem(0);
            found.Error = first.GetText();
            const QVariantList key = first.Clave.toList();
            if (key.size() >= 2) {
                found.Ejercicio = key.at(0).toInt();
                found.Numero = key.at(1).toInt();
            }
        }
        return found;
    }
    return {};
}

// Validates the request and returns its period already parsed. The order matters: blank accounts
// are reported first, under the captions given, and the later tests rely on the earlier ones.
TAccountSwapPeriod CheckAccountSwap(const TAccountSwapRequest &request, int subaccountLength,
    const QString &originCaption, const QString &destinationCaption)
{
    const QString blank = QStringLiteral(" No puede quedarse sin rellenar.");
    if (request.Origen.trimmed().isEmpty())
        RaiseStop(originCaption + blank);
    if (request.Destino.trimmed().isEmpty())
        RaiseStop(destinationCaption + blank);
    if (request.Origen == request.Destino)
        RaiseStop(QStringLiteral("La Cuenta Destino no puede ser igual a la Cuenta Origen"));
    // Equal lengths are settled here, which is why the tests below look at the origin's length
    // alone and still cover the destination.
    if (request.Origen.size() != request.Destino.size())
        RaiseStop(QStringLiteral("La Cuenta Origen debe tener el mismo número de digitos que la Cuenta Destino"));
    const bool period = !request.Periodo.trimmed().isEmpty();
    // Tipo 0 moves a subaccount and needs the full length; any other value moves a group and needs
    // a different one. With a length of 8, 43000001 to 43000002 is accepted for Tipo 0, and 430 to
    // 431 for a group.
    if (request.Tipo == 0) {
        if (request.Origen.size() != subaccountLength)
            RaiseStop(QStringLiteral("El Origen y el Destino debe ser una subcuenta"));
    } else {
        if (request.Origen.size() == subaccountLength)
            RaiseStop(QStringLiteral("El Origen o el Destino no puede ser una subcuenta"));
        if (period)
            RaiseStop(QStringLiteral("En el intercambio de Grupos de cuentas no se admite indicar un Periodo"));
    }
    TAccountSwapPeriod out;
    // `Given` tells the later steps whether the two dates count; a blank period leaves them unset
    // and the swap unrestricted.
    if (period) {
        out.Given = true;
        ParseDateRangeText(ResolvePeriodName(request.Periodo.trimmed()), out.From, out.To);
    }
    return out;
}

// Only the wording changes between a group and a single account. The dates are shown as parsed, so
// a period given by name appears as its actual first and last day.
QString AccountSwapQuestion(const TAccountSwapRequest &request, const QString &originTitle,
    const QString &destinationTitle, const TAccountSwapPeriod &period)
{
    const bool group = request.Tipo != 0;
    QString text = QStringLiteral("¿Confirma el traspaso de los movimientos? \r\n\r\n")
        + (group ? QStringLiteral("Del Grupo") : QStringLiteral("De ")) + QStringLiteral(": ") + request.Origen + u' '
        + originTitle + QStringLiteral(" \r\n") + (group ? QStringLiteral("Al Grupo  ") : QStringLiteral("A   "))
        + QStringLiteral(": ") + request.Destino + u' ' + destinationTitle;
    if (period.Given)
        text += QStringLiteral("\r\n\r\nDesde el ") + DateToStr(period.From) + QStringLiteral(" Hasta el ")
            + DateToStr(period.To);
    return text;
}

// Returns what the exchange reports as changed. The new account and the moved entries are
// committed together, so an account is not kept for a swap that failed.
int SwapSubaccount(TfwConnection &connection, int company, const QString &origin, const QString &destination,
    const TAccountSwapPeriod &period)
{
    TfwTransaction transaction(connection);
    TLDGIntercambioGrupoCuentas accounts(nullptr, &connection);
    // Comes before the exchange so that the destination is in place when that runs with its
    // account check on.
    accounts.CreateTargetAccount(company, origin, destination);
    TLDGIntercambioCuentas exchange(nullptr, &connection);
    const int changed = period.Given
        ? exchange.ExchangeInPeriod(origin, destination, company, period.From, period.To, TAccountCheck::Check)
        : exchange.Exchange(origin, destination, company, TAccountCheck::Check);
    transaction.Commit();
    return changed;
}

} // namespace talvo
