/*
 * Turns rental contracts into sales delivery notes in two stages. ComputeRentals counts what is
 * due on each contract line and stores it as rental records; CreateDeliveryNote writes the records
 * that carry no note number yet and stamps them, so a later run skips them. ConfirmContract
 * activates a contract and charges its deposit, and RunBilling takes many contracts through both
 * stages in one transaction. The methods talk through the current records of the shared
 * components, so the select or loop before a helper call decides what the helper works on.
 */
#include "rental/ContractBilling.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/dmALquilerDocumentos.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranVenta.h"

namespace talvo::rental {

namespace {

// Line and header link of the notes a contract writes.
constexpr int kNoteHeaderOrigin = 2;
constexpr int kNoteLineOrigin = 3;

// Text of spaces counts as blank. On an Albaran field, blank means not yet put on a delivery note.
bool blank(const dataset::Field *field)
{
    return field->AsString().trimmed().isEmpty();
}

QDate dateOf(const dataset::Field *field)
{
    // A null field gives an invalid date, which RentalPeriodText tests for.
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

QVariant dateValue(const QDate &date)
{
    // Qt turns the invalid time into midnight when the date is valid.
    return QDateTime(date, QTime());
}

bool dayCounted(const QDate &day, int mode)
{
    // Monday is 1 and Sunday 7, so <= 5 leaves out the weekend and <= 6 only Sunday. Other modes
    // count each day.
    const int weekday = DayOfWeekMondayFirst(day);
    switch (mode) {
    case daLunesViernes:
        return weekday <= 5;
    case daLunesSabado:
        return weekday <= 6;
    default:
        return true;
    }
}

// An hhmm smallint as hours and minutes; anything that is not a time of day
// counts as 00:00.
THourMinute hourOf(int hhmm)
{
    return HHMMToHourMinute(IntToHHMM(hhmm));
}

Currency fractionOf(qint64 days, int periodDays)
{
    // The share of a period that some days make up, with ties rounded to even: 15 days of 30 give
    // 0.5.
    return Currency::fromInt(days).divRoundEven(periodDays);
}

} // namespace

const QString TpuFacturacionContratos::NothingPendingText = QStringLiteral("No hay nada pendiente para facturar");

// ---- texts

const QList<TDeliveryNoteTextDef> &DeliveryNoteTextDefs()
{
    // The first column is the key in the user store, so a changed spelling no longer finds the
    // texts already saved. The last column names the member the text is loaded into; a new text
    // needs a member and a row here.
    static const QList<TDeliveryNoteTextDef> defs {
        {QStringLiteral("TextoContratoAlquiler"), QStringLiteral("Contrato Alquiler"),
            QStringLiteral("Texto Contrato Alquiler"), &TParametrosAlbaran::TextoContratoAlquiler},
        {QStringLiteral("TextoServicios"), QStringLiteral("Servicios"), QStringLiteral("Texto Servicios"),
            &TParametrosAlbaran::TextoServicios},
        {QStringLiteral("TextoCargoFianza"), QStringLiteral("Fianza"), QStringLiteral("Texto Cargo Fianza"),
            &TParametrosAlbaran::TextoCargoFianza},
        {QStringLiteral("TextoAbonoFianza"), QStringLiteral("Abono Fianza"), QStringLiteral("Texto Abono Fianza"),
            &TParametrosAlbaran::TextoAbonoFianza},
        {QStringLiteral("TextoImdenizacion"), QStringLiteral("Imdenización"), QStringLiteral("Texto Imdenización"),
            &TParametrosAlbaran::TextoImdenizacion},
        {QStringLiteral("TextoSeguro"), QStringLiteral("Seguro"), QStringLiteral("Texto Seguro"),
            &TParametrosAlbaran::TextoSeguro},
    };
    return defs;
}

void LoadDeliveryNoteTexts(TParametrosAlbaran &texts, const TfwModuleUserStore &store)
{
    // A text that was never stored falls back to the default in the table.
    for (const TDeliveryNoteTextDef &def : DeliveryNoteTextDefs())
        texts.*def.Member = store.Exists(def.VarName) ? store.ReadString(def.VarName, def.Default) : def.Default;
}

TParametrosAlbaran ReadDeliveryNoteTexts(TfwConnection *connection)
{
    if (!connection->Connected())
        connection->Open();
    // Read under the common user, so the texts are the same for whoever runs the billing.
    TfwModuleUserStore store(&connection->ADOConnection(), RentalBillingModuleId, TfwModuleUserStore::CommonUser);
    store.Load();
    TParametrosAlbaran texts;
    LoadDeliveryNoteTexts(texts, store);
    return texts;
}

// ---- counting

TRentalCount CountRentalDays(
    const QDate &from, const QDate &to, int mode, int contractHour, int returnHour, const QList<QDate> &holidays)
{
    // The range leaves out from and includes to, because from is the last day already billed: from
    // the 1st to the 5th gives four days when each weekday counts.
    qint64 n = 0;
    for (QDate d = from.addDays(1); d <= to; d = d.addDays(1))
        if (dayCounted(d, mode))
            ++n;
    // Only holidays that fell on a counted day of the range take one off.
    for (const QDate &h : holidays)
        if (h > from && h <= to && dayCounted(h, mode))
            --n;
    n = std::max<qint64>(n, 0);
    // A return two hours or more past the contract's hour costs one more day: 900 to 1100 adds it,
    // 900 to 1030 does not. A zero hour means none was given and turns the check off, and a count
    // of zero stays zero.
    if (n > 0 && contractHour != 0 && returnHour != 0) {
        const Currency hours = HoursBetween(hourOf(contractHour), hourOf(returnHour));
        if (hours >= Currency::fromInt(2))
            ++n;
    }
    // The end is to even if no day counted; computeLinePeriod then writes no record, so the billed
    // end does not move.
    return {Currency::fromInt(n), to};
}

namespace {

// Step moves a date on by one period. The result holds the number of periods and the date they
// reach, which becomes the start of the next count. A closing, or a contract billed at the end of
// its periods, counts completed periods; other contracts count a period as soon as it begins.
template<class Step>
TRentalCount countPeriods(const QDate &from, const QDate &to, bool closing, int tipoContrato, Step step, int periodDays)
{
    qint64 n = 0;
    QDate boundary = from;
    if (closing || tipoContrato == tcFinalPeriodo) {
        // Weeks from 1 to 20 March: the boundary moves to the 8th and the 15th, and the 22nd is
        // too late, so two weeks ending on 15 March.
        while (step(boundary) <= to) {
            boundary = step(boundary);
            ++n;
        }
        TRentalCount count {Currency::fromInt(n), boundary};
        // Only a closing charges the unfinished rest. In the same example 5 days of 7 are added to
        // the two weeks and the end becomes 20 March. Without a closing those days wait for a
        // later run.
        if (closing && to > boundary) {
            count.Cantidad += fractionOf(boundary.daysTo(to), periodDays);
            count.Fin = to;
        }
        return count;
    }
    // Billing in advance: from 9 March with a billing date of 10 March gives one week, ending on
    // the 16th. The comparison includes equality, so a run on the 16th already bills the week
    // after it.
    while (boundary <= to) {
        boundary = step(boundary);
        ++n;
    }
    return {Currency::fromInt(n), boundary};
}

} // namespace

TRentalCount CountRentalWeeks(const QDate &from, const QDate &to, bool closing, int tipoContrato)
{
    // The divisor 7 matters only for the unfinished week of a closing.
    return countPeriods(
        from, to, closing, tipoContrato, [](const QDate &d) { return d.addDays(7); }, 7);
}

TRentalCount CountRentalMonthPeriods(const QDate &from, const QDate &to, int months, bool closing, int tipoContrato)
{
    // Whole periods follow the calendar; the 30-day month only measures the rest at a closing. On
    // a quarterly rate 45 leftover days are 45 / 90, half a period.
    return countPeriods(
        from, to, closing, tipoContrato, [months](const QDate &d) { return d.addMonths(months); }, 30 * months);
}

int RentalPeriodMonths(int tarifaPeriodo)
{
    // The codes are not month counts: 5 stands for four months, 6 for six and 7 for twelve. Codes
    // 0 and 1 are days and weeks, which computeLinePeriod handles without calling this.
    switch (tarifaPeriodo) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 6;
    case 7:
        return 12;
    default:
        return 0;
    }
}

QString RentalPeriodText(const QDate &first, const QDate &from, const QDate &end)
{
    // from is the last billed day, so the text begins one day later, except for the first period,
    // where from is the first billing date itself. With a first date of 1 March, a period to the
    // 31st reads 1 to 31 March, and the next one, from 31 March, begins on 1 April.
    if (from == end)
        return DateToStr(from);
    const QDate start = (!first.isValid() || first == from) ? from : from.addDays(1);
    return DateToStr(start) + QStringLiteral("..") + DateToStr(end);
}

// ---- result list

void TDSAlbaranesAlquiler::CreateFields()
{
    Serie = AddSmallintField(QStringLiteral("Serie"));
    Serie->setDisplayLabel(QStringLiteral("Serie"));
    Numero = AddStringField(QStringLiteral("Numero"), 15);
    Numero->setDisplayLabel(QStringLiteral("Número Albarán"));
    NombreCliente = AddStringField(QStringLiteral("NombreCliente"), 50);
    NombreCliente->setDisplayLabel(QStringLiteral("Nombre Cliente"));
    MensajeAviso = AddStringField(QStringLiteral("MensajeAviso"), 255);
    MensajeAviso->setDisplayLabel(QStringLiteral("Mensaje Aviso"));
}

void TDSAlbaranesAlquiler::AddResult(
    int serie, const QString &numero, const QString &mensajeAviso, const QString &nombreCliente)
{
    dataset::DataSet *ds = DataSet();
    // The list is opened by its first result.
    if (!ds->Active())
        ds->Open();
    ds->Append();
    Serie->setAsInteger(serie);
    Numero->setAsString(numero);
    // Cut to the field sizes declared in CreateFields.
    NombreCliente->setAsString(nombreCliente.left(50));
    MensajeAviso->setAsString(mensajeAviso.left(255));
    ds->Post();
}

int TDSAlbaranesAlquiler::Count() const
{
    dataset::DataSet *ds = DataSet();
    // A list that was never opened counts as empty, which ShowResults reads as nothing to bill.
    return ds && ds->Active() ? ds->RecordCount() : 0;
}

void TDSAlbaranesAlquiler::Clear()
{
    if (TfwMemoryDataSet *ds = DataSet(); ds && ds->Active())
        ds->EmptyTable();
}

// ---- the process

// One delivery note being written.
struct TpuFacturacionContratos::NoteState {
    bool closing = false;
    QDate fecha;
    // Stays null until something needs a line. The ensure methods create the header then, so a
    // contract with nothing due gets no empty note.
    sales::TdcAlbaranesVentasCab *header = nullptr;
    QString warning;
    // The four counters tell later sections whether a blank line or a heading has to come first.
    int rentals = 0;
    int services = 0;
    int deposits = 0;
    int indemnities = 0;
};

TpuFacturacionContratos::TpuFacturacionContratos(QObject *owner, TfwConnection *connection, const TfwContext &context,
    const sales::TSalesDocumentEnvironment &environment)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    // These components and the note creator work on the same connection, so one transaction covers
    // contract and delivery note together. The result list is in memory and has to be cleared
    // separately when a run fails.
    m_cab = TfwDataComponent::Create<TdcALContratosCab>(this, QStringLiteral("ALContratosCab"), connection, context);
    m_lin = TfwDataComponent::Create<TdcALContratosLin>(this, QStringLiteral("ALContratosLin"), connection, context);
    m_servicios = TfwDataComponent::Create<TdcALContratoServicios>(
        this, QStringLiteral("ALContratoServicios"), connection, context);
    m_alquileres = TfwDataComponent::Create<TdcALContratosAlquileres>(
        this, QStringLiteral("ALContratosAlquileres"), connection, context);
    m_contadores = TfwDataComponent::Create<TdcALContratosLinContadores>(
        this, QStringLiteral("ALContratosLinContadores"), connection, context);
    m_fiestas = TfwDataComponent::Create<TdcRHCalendarioFiestas>(
        this, QStringLiteral("RHCalendarioFiestas"), connection, context);
    m_creator = new sales::TpuAlbaranVenta(this, connection, environment);
    m_results = TfwMemoryDataComponent::Create<TDSAlbaranesAlquiler>(this, QStringLiteral("DSResultado"));
    m_texts = {};
}

TpuFacturacionContratos::~TpuFacturacionContratos() = default;

QString TpuFacturacionContratos::ExpiredText(const QString &numero)
{
    return QStringLiteral("El Contrato: ") + numero
        + QStringLiteral(" ha expirado. Finalice el contrato para que no vuelva ha aparecer este aviso.");
}

void TpuFacturacionContratos::LoadTexts()
{
    m_texts = ReadDeliveryNoteTexts(m_connection);
}

void TpuFacturacionContratos::ClearResults()
{
    m_results->Clear();
}

QStringList TpuFacturacionContratos::ResultNumbers() const
{
    QStringList numbers;
    dataset::DataSet *ds = m_results->DataSet();
    if (!ds || !ds->Active())
        return numbers;
    // Moves the list's cursor and leaves it at the end.
    for (ds->First(); !ds->Eof(); ds->Next())
        numbers << m_results->Numero->AsString();
    return numbers;
}

void TpuFacturacionContratos::notice(const QString &text)
{
    // With DeferNotices set, the texts are collected until ShowNotices instead of being told in
    // the middle of a run.
    if (DeferNotices)
        m_notices << text;
    else
        Tell(Ask, text);
}

void TpuFacturacionContratos::ShowNotices()
{
    // Taken over and cleared before the first one is told, so an exception on the way does not
    // bring them up again next time.
    const QStringList notices = m_notices;
    m_notices.clear();
    for (const QString &text : notices)
        Tell(Ask, text);
}

void TpuFacturacionContratos::selectContract(const QString &numero)
{
    m_cab->SelectByPKOrRaise(numero);
}

void TpuFacturacionContratos::selectLines(const QString &numero)
{
    // The order by Linea matters: lastLineVAT takes the last row of this selection.
    m_lin->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
}

QList<QDate> TpuFacturacionContratos::Holidays(const QDate &from, const QDate &to)
{
    QList<QDate> days;
    // Fecha is named twice to form a range with both ends included. A holiday on the from day does
    // no harm, since CountRentalDays ignores it.
    m_fiestas->SelectWhere(QVariantList {QStringLiteral("Fecha"), QStringLiteral("Fecha")}, 0, QStringLiteral("Fecha"),
        QVariantList {dateValue(from), dateValue(to)}, QVariantList {QStringLiteral(">="), QStringLiteral("<=")});
    for (m_fiestas->First(); !m_fiestas->Eof(); m_fiestas->Next())
        days << dateOf(m_fiestas->Fecha);
    return days;
}

// ---- accumulated rentals

bool TpuFacturacionContratos::ComputeRentals(
    const QString &numero, int horaDevolucion, bool closing, const QDate &fecha)
{
    // Adds at most one rental record to each line of an active contract and returns true if any
    // was added. Any other contract state returns false and changes nothing.
    LoadTexts();
    selectContract(numero);
    if (m_cab->Estado->AsInteger() != ecVigente)
        return false;
    // Records of an earlier closing go first, so a closing can be computed again. Left in place,
    // they would count as history below and leave too little to bill.
    DeleteClosingRentals(numero);
    bool written = false;
    selectLines(numero);
    for (m_lin->First(); !m_lin->Eof(); m_lin->Next()) {
        // start is the day after which counting begins. Without history it is the first billing
        // date, or the contract date if that is null.
        QDate start = m_cab->PrimeraFechaFactura->IsNull() ? dateOf(m_cab->Fecha) : dateOf(m_cab->PrimeraFechaFactura);
        // Counting leaves out its start day, so a contract billed in advance from 10 March has to
        // start at the 9th.
        if (m_cab->TipoContrato->AsInteger() == tcInicioPeriodo)
            start = start.addDays(-1);
        // The line's history: the last billed end and the units billed.
        Currency billed;
        m_alquileres->SelectWhere(QVariantList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
            QStringLiteral("Fecha"), QVariantList {numero, m_lin->Linea->AsInteger()},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
        // Read in date order, so the last record's end wins as the start, while the quantities add
        // up for the minimum check.
        for (m_alquileres->First(); !m_alquileres->Eof(); m_alquileres->Next()) {
            start = dateOf(m_alquileres->Fecha);
            billed += m_alquileres->Cantidad->AsCurrency();
        }
        // computeLinePeriod returns nothing; a grown record count shows that it wrote a record.
        const int before = m_alquileres->DataSet()->RecordCount();
        computeLinePeriod(billed, start, horaDevolucion, closing, fecha);
        written = written || m_alquileres->DataSet()->RecordCount() > before;
    }
    return written;
}

void TpuFacturacionContratos::computeLinePeriod(
    Currency billed, const QDate &start, int horaDevolucion, bool closing, const QDate &to)
{
    const int periodo = m_lin->TarifaPeriodo->AsInteger();
    const int tipo = m_cab->TipoContrato->AsInteger();
    TRentalCount count;
    Currency seguro;
    // Rate 0 counts days, 1 weeks, and the others periods of months.
    if (periodo == 0) {
        const QList<QDate> holidays = Holidays(start, to);
        // The hours count only at a closing; zeros switch off the extra day for a late return.
        const int hora = closing ? m_cab->Hora->AsInteger() : 0;
        const int devolucion = closing ? horaDevolucion : 0;
        count = CountRentalDays(start, to, m_cab->DiasAfacturar->AsInteger(), hora, devolucion, holidays);
        // Insurance runs on all weekdays even if the rental does not. From one Friday to the next,
        // a Monday to Friday contract bills 5 days and insures 7, before holidays.
        seguro = CountRentalDays(start, to, daTodos, hora, devolucion, holidays).Cantidad;
    } else {
        count = periodo == 1 ? CountRentalWeeks(start, to, closing, tipo)
                             : CountRentalMonthPeriods(start, to, RentalPeriodMonths(periodo), closing, tipo);
        seguro = count.Cantidad;
    }
    // A period that would end after the contract's expiry is not written, only reported. A closing
    // skips this check, so an expired contract can still be finished.
    if (!closing && !m_cab->FechaExpiracion->IsNull() && dateOf(m_cab->FechaExpiracion) < count.Fin) {
        notice(ExpiredText(m_cab->Numero->AsString()));
        return;
    }
    Currency cantidad = count.Cantidad;
    const Currency minimo = Currency::fromInt(m_lin->Minimo->AsInteger());
    // At a closing the line is raised to its minimum, counting what was billed before: with a
    // minimum of 10, 6 billed and 2 counted now, 4 are charged. The insured quantity is not
    // raised.
    if (closing && minimo > billed + cantidad)
        cantidad = minimo - billed;
    // Without a record the last billed end stays where it was, and the next run counts these days
    // again.
    if (cantidad <= Currency())
        return;

    m_alquileres->Append();
    m_alquileres->Numero->setAsString(m_lin->Numero->AsString());
    m_alquileres->Linea->setAsInteger(m_lin->Linea->AsInteger());
    // The end of the period is stored as the record's date; the next ComputeRentals starts from
    // it.
    m_alquileres->Fecha->setValue(dateValue(count.Fin));
    m_alquileres->Cantidad->setAsCurrency(cantidad);
    m_alquileres->CantidadSeguro->setAsCurrency(seguro);
    // The quantity here counts periods, so the price covers all units of the line: 3 units at 5
    // make 15 per period.
    m_alquileres->Precio->setAsCurrency(
        m_lin->Precio->AsCurrency().mulRoundEven(m_lin->Cantidad->AsCurrency().toDouble()));
    m_alquileres->DtoLinea1->setAsCurrency(m_lin->DtoLinea1->AsCurrency());
    m_alquileres->DtoLinea2->setAsCurrency(m_lin->DtoLinea2->AsCurrency());
    m_alquileres->DtoCliente->setAsCurrency(m_lin->DtoCliente->AsCurrency());
    m_alquileres->PorcSeguro->setAsCurrency(m_lin->PorcSeguro->AsCurrency());
    m_alquileres->Comentario->setAsString(RentalPeriodText(dateOf(m_cab->PrimeraFechaFactura), start, count.Fin));
    // Needs the quantities, price and discounts set above, and supplies ImporteCalculado for the
    // next line.
    m_alquileres->CalcImportes(m_cab);
    m_alquileres->Importe->setAsCurrency(m_alquileres->ImporteCalculado->AsCurrency());
    // The mark by which DeleteClosingRentals finds the record again.
    m_alquileres->Cierre->setAsInteger(closing ? 1 : 0);
    m_alquileres->Post();
}

void TpuFacturacionContratos::DeleteClosingRentals(const QString &numero)
{
    m_alquileres->SelectWhere(QVariantList {QStringLiteral("Numero"), QStringLiteral("Cierre")}, 0,
        QStringLiteral("Linea,Fecha"), QVariantList {numero, 1},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    // Each delete shrinks the selection, so the loop takes the first record until none is left
    // instead of stepping on.
    while (!m_alquileres->IsEmpty()) {
        m_alquileres->First();
        m_alquileres->Delete();
    }
}

// ---- delivery notes

void TpuFacturacionContratos::CreateDeliveryNote(const QString &numero, bool closing, const QDate &fecha)
{
    // Fills one note in a fixed order: rentals and meters line by line, then services, and at a
    // closing the deposit refund and the indemnities. A contract that is not active is left alone.
    LoadTexts();
    selectContract(numero);
    if (m_cab->Estado->AsInteger() != ecVigente)
        return;
    NoteState state;
    state.closing = closing;
    state.fecha = fecha;
    selectLines(numero);
    for (m_lin->First(); !m_lin->Eof(); m_lin->Next())
        billLine(state);
    billServices(state, false);
    if (!closing)
        return;
    addDepositRefund(state);
    // The refund has walked through the lines and may have left them on the last one, so they are
    // selected afresh.
    selectLines(numero);
    for (m_lin->First(); !m_lin->Eof(); m_lin->Next())
        if (m_lin->Imdemnizacion->AsCurrency() != Currency())
            addIndemnityLines(state);
}

void TpuFacturacionContratos::billLine(NoteState &state)
{
    m_alquileres->SelectWhere(QVariantList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
        QStringLiteral("Fecha"), QVariantList {m_lin->Numero->AsString(), m_lin->Linea->AsInteger()},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    // A line without any rental record ends here, and its meters are not billed either.
    if (m_alquileres->IsEmpty())
        return;
    for (m_alquileres->First(); !m_alquileres->Eof(); m_alquileres->Next())
        if (blank(m_alquileres->Albaran))
            addRentalLines(state);
    if (!state.closing)
        return;
    m_contadores->SelectWhere(QVariantList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
        QStringLiteral("CodContador"), QVariantList {m_lin->Numero->AsString(), m_lin->Linea->AsInteger()},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    for (m_contadores->First(); !m_contadores->Eof(); m_contadores->Next()) {
        // A meter needs both a product to bill it under and a quantity other than zero.
        if (blank(m_contadores->CodProducto) || m_contadores->CantAFacturar->AsCurrency() == Currency())
            continue;
        const Currency importe = addMeterLine(
            state, m_contadores->CodProducto->AsString().trimmed(), m_contadores->CantAFacturar->AsCurrency());
        // A difference meter keeps the amount it was read with.
        if (importe != Currency() && m_contadores->Tipo->AsInteger() != 1) {
            m_contadores->Edit();
            m_contadores->Importe->setAsCurrency(importe);
            m_contadores->Post();
        }
    }
}

void TpuFacturacionContratos::addDescriptionLine(const QString &text, const QString &grupoContable)
{
    // Without an accounting group a plain text line will do; with one, a line with zero amounts is
    // written so that it can carry the group.
    if (grupoContable.isEmpty()) {
        m_creator->AddTextLine(text);
        return;
    }
    sales::TdcAlbaranesVentasLin *line = m_creator->AddLine(QString(), QString(), QString(), QString(), text, QString(),
        Currency(), Currency(), Currency(), Currency(), Currency(), Currency(), Currency(), QString());
    line->GrupoContable->setAsString(grupoContable);
    line->Post();
}

void TpuFacturacionContratos::addAmountLine(const QString &descripcion, Currency cantidad, Currency precio,
    const QString &tipoIVA, Currency iva, Currency re, const QString &grupoContable)
{
    // Leaves the line unposted, so the caller can still set discounts or amounts; each caller has
    // to post it.
    sales::TdcAlbaranesVentasLin *line = m_creator->AddLine(QString(), QString(), QString(), QString(), descripcion,
        QString(), cantidad, cantidad, cantidad, precio, Currency(), Currency(), Currency(), tipoIVA);
    // Set after AddLine, so that the contract's tax values and group stand on the line.
    line->TipoIVA->setAsString(tipoIVA);
    line->IVA->setAsCurrency(iva);
    line->RE->setAsCurrency(re);
    line->GrupoContable->setAsString(grupoContable);
    line->VinculoOrigen->setAsInteger(kNoteLineOrigin);
    line->SetPrecioVenta(*m_creator->Header(), precio);
    m_creator->RecalculateLine();
}

void TpuFacturacionContratos::addRentalLines(NoteState &state)
{
    ensureDeliveryNote(state);
    addDescriptionLine(QStringLiteral(" · ") + FloatToStr(m_lin->CantAFacturar->AsCurrency().toDouble())
            + QStringLiteral(" ") + m_lin->Descripcion->AsString(),
        m_lin->GrupoContable->AsString());
    ++state.rentals;

    // The creator has one lines component, so this pointer follows to the line that the next call
    // adds.
    sales::TdcAlbaranesVentasLin *line = m_creator->Lines();
    addAmountLine(QStringLiteral("   ") + m_alquileres->Comentario->AsString(), m_alquileres->Cantidad->AsCurrency(),
        m_alquileres->Precio->AsCurrency(), m_lin->TipoIVA->AsString(), m_lin->IVA->AsCurrency(),
        m_lin->RE->AsCurrency(), m_lin->GrupoContable->AsString());
    line->DtoLinea1->setAsCurrency(m_alquileres->DtoLinea1->AsCurrency());
    line->DtoLinea2->setAsCurrency(m_alquileres->DtoLinea2->AsCurrency());
    line->DtoCliente->setAsCurrency(m_alquileres->DtoCliente->AsCurrency());
    m_creator->RecalculateLine();
    line->Post();
    ++state.rentals;

    // Stamped once the line is posted and before an insurance line is added, since Linea would
    // then give the number of that other line. The stamp is what keeps the record off later notes.
    m_alquileres->Edit();
    m_alquileres->Albaran->setAsString(state.header->Numero->AsString());
    m_alquileres->AlbaranLinea->setAsInteger(line->Linea->AsInteger());
    m_alquileres->Post();

    // A line of its own, because the insured quantity can differ from the billed one: 7 days
    // against 5 in a working-day contract.
    if (m_lin->PorcSeguro->AsCurrency() != Currency()) {
        addAmountLine(QStringLiteral("   ") + m_texts.TextoSeguro, m_alquileres->CantidadSeguro->AsCurrency(),
            m_alquileres->PrecioSeguroUnidad(), m_lin->TipoIVA->AsString(), m_lin->IVA->AsCurrency(),
            m_lin->RE->AsCurrency(), m_lin->GrupoContable->AsString());
        line->Post();
        ++state.rentals;
    }
}

Currency TpuFacturacionContratos::addMeterLine(NoteState &state, const QString &producto, Currency cantidad)
{
    ensureDeliveryNote(state);
    ++state.rentals;
    // No price is passed in; the amount the line ends up with is returned, and billLine stores it
    // on the meter.
    m_creator->PricedMode = true;
    sales::TdcAlbaranesVentasLin *line = m_creator->AddLine(producto, QString(), QString(), QString(), QString(),
        QString(), cantidad, cantidad, cantidad, Currency(), Currency(), Currency(), Currency(), QString());
    line->VinculoOrigen->setAsInteger(kNoteLineOrigin);
    m_creator->RecalculateLine();
    line->Post();
    return line->Importe->AsCurrency();
}

void TpuFacturacionContratos::billServices(NoteState &state, bool confirmation)
{
    m_servicios->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("Linea"), m_cab->Numero->AsString(), QStringLiteral("="));
    // Services already stamped with a note number are passed over, so calling this twice does not
    // bill one twice.
    for (m_servicios->First(); !m_servicios->Eof(); m_servicios->Next())
        if (blank(m_servicios->Albaran))
            addServiceLines(state, confirmation);
}

void TpuFacturacionContratos::addServiceLines(NoteState &state, bool confirmation)
{
    if (confirmation)
        ensureConfirmationNote(state);
    else
        ensureDeliveryNote(state);
    // The heading comes once, before the first service, with a blank line above it if the note
    // already holds rentals or, on a confirmation note, a deposit.
    if (state.services == 0) {
        if ((confirmation ? state.deposits : state.rentals) > 0)
            addDescriptionLine(QString());
        addDescriptionLine(m_texts.TextoServicios);
    }
    const Currency cantidad = Currency::fromDouble(m_servicios->Cantidad->AsFloat());
    addAmountLine(DateToStr(dateOf(m_servicios->Fecha)) + QStringLiteral(": ") + m_servicios->Descripcion->AsString(),
        cantidad, m_servicios->Precio->AsCurrency(), m_servicios->TipoIVA->AsString(), m_servicios->IVA->AsCurrency(),
        m_servicios->RE->AsCurrency(), m_servicios->GrupoContable->AsString());
    sales::TdcAlbaranesVentasLin *line = m_creator->Lines();
    // The quantity to invoice, the discounts and the amount come from the service itself and
    // replace what addAmountLine set, so they must follow it.
    line->CantAFacturar->setAsCurrency(Currency::fromDouble(m_servicios->CantidadAFacturar->AsFloat()));
    line->DtoLinea1->setAsCurrency(Currency::fromDouble(m_servicios->Dto1->AsFloat()));
    line->DtoLinea2->setAsCurrency(Currency::fromDouble(m_servicios->Dto2->AsFloat()));
    line->LibreTexto1->setAsString(m_servicios->LibreTexto1->AsString());
    line->Importe->setAsCurrency(m_servicios->Importe->AsCurrency());
    m_creator->RecalculateLine();
    line->Post();
    ++state.services;

    // Stamped after the line is posted, as for rentals.
    m_servicios->Edit();
    m_servicios->Albaran->setAsString(state.header->Numero->AsString());
    m_servicios->AlbaranLinea->setAsInteger(line->Linea->AsInteger());
    m_servicios->Post();
}

Currency TpuFacturacionContratos::depositTotal()
{
    Currency total;
    selectLines(m_cab->Numero->AsString());
    // The deposit is per unit: 50 on a line of 3 units adds 150. The walk moves the line cursor,
    // so callers cannot count on their old position.
    for (m_lin->First(); !m_lin->Eof(); m_lin->Next())
        total += m_lin->Fianza->AsCurrency().mulRoundEven(m_lin->Cantidad->AsCurrency().toDouble());
    return total;
}

void TpuFacturacionContratos::lastLineVAT(QString &tipoIVA, Currency &iva, Currency &re, QString &grupoContable)
{
    // Relies on depositTotal having just selected the contract's lines. The deposit is a single
    // amount for the whole contract, so the last line lends it tax type, rates and group.
    m_lin->Last();
    tipoIVA = m_lin->TipoIVA->AsString();
    iva = m_lin->IVA->AsCurrency();
    re = m_lin->RE->AsCurrency();
    grupoContable = m_lin->GrupoContable->AsString();
}

void TpuFacturacionContratos::addDepositCharge(NoteState &state)
{
    const Currency total = depositTotal();
    // Tested before the note is ensured, so a contract without deposits creates none here.
    if (total == Currency())
        return;
    ensureConfirmationNote(state);
    QString tipoIVA;
    QString grupo;
    Currency iva;
    Currency re;
    lastLineVAT(tipoIVA, iva, re, grupo);
    addAmountLine(m_texts.TextoCargoFianza, Currency::fromInt(1), total, tipoIVA, iva, re, grupo);
    m_creator->Lines()->Importe->setAsCurrency(total);
    m_creator->RecalculateLine();
    m_creator->Lines()->Post();
    ++state.deposits;
}

void TpuFacturacionContratos::addDepositRefund(NoteState &state)
{
    const Currency total = depositTotal();
    // As with the charge, no deposit means no note is opened for it.
    if (total == Currency())
        return;
    ensureDeliveryNote(state);
    if (state.rentals > 0 || state.services > 0)
        addDescriptionLine(QString());
    QString tipoIVA;
    QString grupo;
    Currency iva;
    Currency re;
    lastLineVAT(tipoIVA, iva, re, grupo);
    // The refund is a quantity of -1 at the positive total: a deposit of 150 comes back as -1
    // times 150.
    addAmountLine(m_texts.TextoAbonoFianza, Currency::fromInt(-1), total, tipoIVA, iva, re, grupo);
    m_creator->RecalculateLine();
    m_creator->Lines()->Post();
    ++state.deposits;
}

void TpuFacturacionContratos::addIndemnityLines(NoteState &state)
{
    ensureDeliveryNote(state);
    // The blank line separates each indemnified line from what stands above it, while the heading
    // below is written only for the first.
    if (state.rentals > 0 || state.services > 0)
        addDescriptionLine(QString());
    if (state.indemnities == 0)
        addDescriptionLine(m_texts.TextoImdenizacion);
    addDescriptionLine(QStringLiteral(" · ") + FloatToStr(m_lin->CantAFacturar->AsCurrency().toDouble())
        + QStringLiteral(" ") + m_lin->Descripcion->AsString());
    ++state.indemnities;
    const Currency importe = m_lin->Imdemnizacion->AsCurrency();
    addAmountLine(QStringLiteral("   ") + m_lin->ObservacionesRecepcion->AsString(), Currency::fromInt(1), importe,
        m_lin->TipoIVA->AsString(), m_lin->IVA->AsCurrency(), m_lin->RE->AsCurrency(),
        m_lin->GrupoContable->AsString());
    m_creator->Lines()->Post();
    ++state.indemnities;
}

void TpuFacturacionContratos::createNoteHeader(NoteState &state, const QDate &fecha, bool checkCustomer)
{
    // The header is posted before any line is added. Number, customer and warning go to the result
    // list at the same time, from which ShowResults later opens the note.
    state.header
        = m_creator->CreateHeader(m_cab->Serie->AsInteger(), m_cab->VenCliente->AsInteger(), fecha, checkCustomer);
    m_creator->GetCustomerWarning(state.warning);
    copyContractToDeliveryNote();
    state.header->Post();
    m_results->AddResult(state.header->Serie->AsInteger(), state.header->Numero->AsString(), state.warning,
        state.header->VenNombre->AsString());
    addDescriptionLine(m_texts.TextoContratoAlquiler + QStringLiteral(": ") + m_cab->Numero->AsString());
}

void TpuFacturacionContratos::ensureDeliveryNote(NoteState &state)
{
    if (state.header)
        return;
    createNoteHeader(state, state.fecha, false);
    if (!blank(m_cab->LibreTexto1)) {
        m_creator->AddTextLine(m_cab->LibreTexto1->AsString().trimmed());
        m_creator->AddTextLine(QString());
    }
    // The last billing date moves only when a note is really created, not for each contract a run
    // passes over.
    m_cab->Edit();
    m_cab->FechaUltimaFacturacion->setValue(dateValue(state.fecha));
    m_cab->Post();
}

void TpuFacturacionContratos::ensureConfirmationNote(NoteState &state)
{
    if (state.header)
        return;
    // Dated with the contract's own date and created with the customer check on, unlike the
    // periodic note. It also leaves the last billing date as it was.
    createNoteHeader(state, dateOf(m_cab->Fecha), true);
    // The delivery address is printed only when it has a name; its parts are trimmed and joined
    // into one line.
    if (!blank(m_cab->EnvNombre)) {
        QStringList parts;
        for (const TfwStringField *f :
            {m_cab->EnvNombre, m_cab->EnvDirec1, m_cab->EnvDirec2, m_cab->EnvCPostal, m_cab->EnvPoblacion})
            parts << f->AsString().trimmed();
        addDescriptionLine(parts.join(u' ').trimmed());
        addDescriptionLine(QString());
    }
    if (!blank(m_cab->LibreTexto1)) {
        m_creator->AddTextLine(m_cab->LibreTexto1->AsString().trimmed());
        m_creator->AddTextLine(QString());
    }
}

void TpuFacturacionContratos::copyContractToDeliveryNote()
{
    // Copied by name wherever both tables have the field. A name missing on either side is skipped
    // without an error, so a misspelt entry goes unnoticed.
    static const char *const fields[] = {"Centro", "VenNombre", "VenDirec1", "VenDirec2", "VenPoblacion", "VenCPostal",
        "VenEstado", "VenPais", "VenResponsable", "VenTelefono", "TipoNIF", "NIF", "SuReferencia", "Proyecto",
        "FraCliente", "EnvCodigo", "EnvNombre", "EnvDirec1", "EnvDirec2", "EnvPoblacion", "EnvCPostal", "EnvEstado",
        "EnvPais", "EnvResponsable", "FormaPago", "CtaPago", "RegimenIVA", "GrupoContable", "TipoFra", "Zona",
        "Almacen", "Transportista", "TransMatricula", "TransNombre", "TransNIF", "TransTelefono", "TransLocalizador",
        "Moneda", "Cotizacion", "MonedaDecimales", "LibreClave1", "LibreTexto1", "LibreFecha1", "LibreEntero1",
        "LibreNumerico1"};
    dataset::DataSet *source = m_cab->DataSet();
    dataset::DataSet *target = m_creator->Header()->DataSet();
    for (const char *name : fields) {
        const QString field = QString::fromLatin1(name);
        dataset::Field *from = source->FindField(field);
        dataset::Field *to = target->FindField(field);
        if (from && to)
            to->setValue(from->Value());
    }
    sales::TdcAlbaranesVentasCab *header = m_creator->Header();
    // The customer discount is taken line by line from the rental records, so the header must not
    // carry one too.
    header->DataSet()->FieldByName(QStringLiteral("DtoCliente"))->setAsCurrency(Currency());
    // Ties the note back to its contract by origin code and contract number.
    header->VinculoOrigen->setAsInteger(kNoteHeaderOrigin);
    header->VinculoDocumento->setAsString(m_cab->Numero->AsString());
}

// ---- confirmation

void TpuFacturacionContratos::ConfirmContract(const QString &numero, bool invoiceServices)
{
    LoadTexts();
    TfwTransaction transaction(*m_connection);
    selectContract(numero);
    // Only a contract still being edited can be confirmed; a second call finds another state and
    // writes nothing.
    if (m_cab->Estado->AsInteger() != ecEdicion)
        return;
    m_cab->Edit();
    // Has to be posted before the calls below, since ComputeRentals and CreateDeliveryNote do
    // nothing for a contract that is not active.
    m_cab->Estado->setAsInteger(ecVigente);
    m_cab->Post();

    NoteState state;
    state.fecha = dateOf(m_cab->Fecha);
    addDepositCharge(state);
    // A contract billed in advance owes its first period at once. CreateDeliveryNote keeps a state
    // of its own, so that period goes on another note than the deposit.
    if (m_cab->TipoContrato->AsInteger() == tcInicioPeriodo) {
        const QDate fecha = dateOf(m_cab->Fecha);
        ComputeRentals(numero, 0, false, fecha);
        CreateDeliveryNote(numero, false, fecha);
        selectContract(numero);
        billServices(state, true);
    } else if (invoiceServices) {
        billServices(state, true);
    }
    transaction.Commit();
}

// ---- the periodic run

const QString TpuFacturacionContratos::EmptyDateText
    = QStringLiteral("Debe indicar la Fecha Facturación antes de facturar los contratos.");

void TpuFacturacionContratos::CheckBillingDate(const QDate &fecha)
{
    // Raised before anything is cleared or written.
    if (!fecha.isValid())
        RaiseStop(EmptyDateText);
}

void TpuFacturacionContratos::RunBilling(
    const QStringList &numeros, const QDate &fecha, const std::function<void(const QString &numero)> &onContract)
{
    CheckBillingDate(fecha);
    if (numeros.isEmpty())
        return;
    ClearResults();
    try {
        // One transaction for the whole list: if the last contract fails, the notes of those
        // before it are undone as well.
        TfwTransaction transaction(*m_connection);
        for (const QString &numero : numeros) {
            if (onContract)
                onContract(numero);
            // The rental records must exist before the note is written, because CreateDeliveryNote
            // only reads what is stored.
            ComputeRentals(numero, 0, false, fecha);
            CreateDeliveryNote(numero, false, fecha);
        }
        transaction.Commit();
    } catch (...) {
        // The notes listed were undone with the run.
        ClearResults();
        // Collected notices belong to the undone run and would otherwise appear with the next one.
        m_notices.clear();
        throw;
    }
}

// ---- results

void TpuFacturacionContratos::ShowResults()
{
    const int count = m_results->Count();
    if (count == 0) {
        Tell(Ask, NothingPendingText, TfwRuleLook::Information);
        return;
    }
    dataset::DataSet *ds = m_results->DataSet();
    // A single note is opened directly, after its warning has been told under the customer's name;
    // several are shown as a list.
    if (count == 1) {
        ds->First();
        const QString aviso = m_results->MensajeAviso->AsString();
        if (!aviso.trimmed().isEmpty())
            Tell(Ask, aviso, TfwRuleLook::Usual, m_results->NombreCliente->AsString());
        OpenModuleWindow(QStringLiteral("TkvVE302"), m_results->Numero->AsString(), true);
        return;
    }
    // The result component itself travels as the key value, so the list window receives the live
    // object, not a copy of its rows.
    OpenModuleWindow(QStringLiteral("TkvAL310A"), QVariant::fromValue<QObject *>(m_results), true);
}

} // namespace talvo::rental
