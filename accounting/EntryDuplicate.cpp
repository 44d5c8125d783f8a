/*
 * Writes new journal entries, either as a copy of an existing one or as a single line built from
 * its arguments. Both ways first get a header from appendNumberedHeader, which finds the fiscal
 * year of the date, checks the date against it and takes the number from that year's counter. The
 * lines are then posted under the header's (Ejercicio, Numero), and one commit at the end covers
 * header, lines and counter. FirstLine supplies the texts and amount that Duplicate later compares
 * with the request to decide which lines change.
 */
#include "accounting/EntryDuplicate.h"

#include <QDateTime>
#include <QVariantList>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/AccountCodes.h"

namespace talvo {

namespace {

// Sorted by Linea, so First() lands on the lowest line number; firstLineOf and the copy loop rely
// on that order.
void selectLines(TdcLDGAsientosLin *lines, int ejercicio, int numero)
{
    lines->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
        QVariantList {ejercicio, numero}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

// Moves the cursor of `lines` to the first record. An entry without lines gives empty texts and a
// zero amount instead of an error.
TEntryFirstLine firstLineOf(TdcLDGAsientosLin *lines)
{
    TEntryFirstLine first;
    if (lines->IsEmpty())
        return first;
    lines->DataSet()->First();
    first.Concepto = lines->Concepto->AsString();
    first.Documento = lines->Documento->AsString();
    first.Importe = lines->Importe->AsCurrency();
    return first;
}

} // namespace

TEntryDuplicator::TEntryDuplicator(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    // The connection made here has this object as its QObject parent and is released with it; one
    // passed in stays the caller's.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
}

TEntryFirstLine TEntryDuplicator::FirstLine(int ejercicio, int numero)
{
    std::unique_ptr<TdcLDGAsientosCab> source(
        TfwDataComponent::Create<TdcLDGAsientosCab>(nullptr, QStringLiteral("Origen"), m_connection, m_context));
    // Raises for an unknown entry before its lines are read, so empty values from here mean an
    // entry without lines and not a missing one.
    source->SelectByPKOrRaise(QVariantList {ejercicio, numero});
    std::unique_ptr<TdcLDGAsientosLin> lines(
        TfwDataComponent::Create<TdcLDGAsientosLin>(nullptr, QStringLiteral("OrigenLin"), m_connection, m_context));
    selectLines(lines.get(), ejercicio, numero);
    return firstLineOf(lines.get());
}

namespace {

// A new header of the fiscal year of `fecha`, numbered from that year's
// counter and posted.
int appendNumberedHeader(TdcLDGAsientosCab *target, TdcLDGEjercicios *years, TLDGBuscarEjercicio &findYear,
    const QDate &fecha, int tipo, TdcLDGAsientosCab *source)
{
    const int year = findYear.Execute(true, fecha);
    // The year's record must be current before the steps below: the date check, the month and the
    // counter all read it.
    years->SelectByPKOrRaise(QVariantList {year});
    years->CheckEntryDate(year, tipo, fecha);
    target->OpenAndAppend();
    target->Ejercicio->setAsInteger(year);
    target->Fecha->setAsDateTime(QDateTime(fecha, QTime(0, 0)));
    target->Tipo->setAsInteger(tipo);
    // The month depends on the type as well as the date, so it is computed from the year's opening
    // and closing dates and not just taken from `fecha`.
    target->Mes->setAsInteger(CalcEntryMonth(
        tipo, fecha, years->FechaApertura->AsDateTime().date(), years->FechaCierre->AsDateTime().date()));
    if (source) {
        if (!source->Justificante->IsNull())
            target->Justificante->setValue(source->Justificante->Value());
        target->Comentario->setAsString(source->Comentario->AsString());
    }
    // The number is taken last, right before the post, and inside the caller's transaction. A
    // failure before the commit therefore undoes the counter together with the header.
    target->Numero->setAsInteger(years->NextEntryNumber());
    target->Post();
    return year;
}

} // namespace

QVariantList TEntryDuplicator::CreateSingleLineEntry(const QString &cuenta, const QString &concepto, Currency importe,
    const QString &signo, const QString &documento, const QString &centro, const QDate &fecha)
{
    // Owns the data components below. Being declared first it is destroyed last, so the
    // transaction has ended before they go.
    QObject scope;
    auto *target
        = TfwDataComponent::Create<TdcLDGAsientosCab>(&scope, QStringLiteral("Destino"), m_connection, m_context);
    auto *lines
        = TfwDataComponent::Create<TdcLDGAsientosLin>(&scope, QStringLiteral("DestinoLin"), m_connection, m_context);
    auto *years
        = TfwDataComponent::Create<TdcLDGEjercicios>(&scope, QStringLiteral("Ejercicios"), m_connection, m_context);
    TLDGBuscarEjercicio findYear(&scope, m_connection, m_context.Company);

    TfwTransaction transaction(*m_connection);
    const int year = appendNumberedHeader(target, years, findYear, fecha, 1, nullptr);
    const int numero = target->Numero->AsInteger();
    lines->OpenAndAppend();
    lines->Ejercicio->setAsInteger(year);
    lines->Numero->setAsInteger(numero);
    lines->Linea->setAsInteger(10000);
    lines->Cuenta->setAsString(cuenta);
    lines->Concepto->setAsString(concepto);
    // Without a centre the field is left untouched instead of being given an empty text.
    if (!centro.isEmpty())
        lines->Centro->setAsString(centro);
    lines->Documento->setAsString(documento);
    lines->Signo->setAsString(signo);
    lines->Importe->setAsCurrency(importe);
    lines->Post();
    transaction.Commit();
    return {year, numero};
}

QVariantList TEntryDuplicator::Duplicate(const TEntryDuplicateRequest &r)
{
    QObject scope;
    auto *source
        = TfwDataComponent::Create<TdcLDGAsientosCab>(&scope, QStringLiteral("Origen"), m_connection, m_context);
    auto *sourceLines
        = TfwDataComponent::Create<TdcLDGAsientosLin>(&scope, QStringLiteral("OrigenLin"), m_connection, m_context);
    auto *target
        = TfwDataComponent::Create<TdcLDGAsientosCab>(&scope, QStringLiteral("Destino"), m_connection, m_context);
    auto *targetLines
        = TfwDataComponent::Create<TdcLDGAsientosLin>(&scope, QStringLiteral("DestinoLin"), m_connection, m_context);
    auto *years
        = TfwDataComponent::Create<TdcLDGEjercicios>(&scope, QStringLiteral("Ejercicios"), m_connection, m_context);
    TLDGBuscarEjercicio findYear(&scope, m_connection, m_context.Company);

    // The source is read before the transaction starts, so a missing entry raises with nothing
    // written.
    source->SelectByPKOrRaise(QVariantList {r.Ejercicio, r.Numero});
    selectLines(sourceLines, r.Ejercicio, r.Numero);
    const TEntryFirstLine first = firstLineOf(sourceLines);
    // The request is compared with the first line: a value equal to what that line already holds
    // means no change, and the lines then keep their own.
    const bool newConcept = r.NuevoConcepto != first.Concepto;
    const bool newDocument = r.NuevoDocumento != first.Documento;
    const bool newAmount = r.NuevoImporte != first.Importe;

    TfwTransaction transaction(*m_connection);
    const int year = appendNumberedHeader(target, years, findYear, r.NuevaFecha, source->Tipo->AsInteger(), source);
    const int numero = target->Numero->AsInteger();

    dataset::DataSet *from = sourceLines->DataSet();
    for (from->First(); !from->Eof(); from->Next()) {
        // The first pass has to open the target set; the later ones append to the set already
        // open.
        if (targetLines->Active())
            targetLines->Append();
        else
            targetLines->OpenAndAppend();
        // The new key is set before the copy, whose list names Ejercicio and Numero as fields to
        // leave alone. Linea is not in that list, so the copy keeps the source's line numbers.
        targetLines->Ejercicio->setAsInteger(year);
        targetLines->Numero->setAsInteger(numero);
        CopyRecordFields(
            from, targetLines->DataSet(), QStringLiteral("Ejercicio;Numero;FacturaNumero;Debe;Haber"), false);
        // The copied tick belongs to the source line; the new one starts without it.
        targetLines->Punteo->setAsInteger(0);
        // Only lines that shared the first line's concept take the new one. With lines "Rent",
        // "Rent", "VAT" and a new concept "Lease", the third stays "VAT". Documents follow the
        // same rule.
        if (newConcept && sourceLines->Concepto->AsString() == first.Concepto)
            targetLines->Concepto->setAsString(r.NuevoConcepto);
        if (newDocument && sourceLines->Documento->AsString() == first.Documento)
            targetLines->Documento->setAsString(r.NuevoDocumento);
        if (newAmount) {
            const Currency amount = sourceLines->Importe->AsCurrency();
            // A new amount of zero clears every line. A line equal to the first takes the new
            // amount exactly, and the others are scaled and rounded: with a first line of 100
            // changed to 250, a line of 40 becomes 40 / 100 * 250 = 100. When the first line is
            // zero there is no ratio, so lines with another amount keep theirs.
            if (r.NuevoImporte == Currency())
                targetLines->Importe->setAsCurrency(Currency());
            else if (amount == first.Importe)
                targetLines->Importe->setAsCurrency(r.NuevoImporte);
            else if (first.Importe != Currency())
                targetLines->Importe->setAsCurrency(RoundCurrency(r.Decimales,
                    Currency::fromDouble(amount.toDouble() / first.Importe.toDouble() * r.NuevoImporte.toDouble())));
        }
        // The target line is filled but not yet posted here. An exception from the hook leaves the
        // loop before the commit, so nothing of the copy is kept.
        if (BeforeLinePost)
            BeforeLinePost(sourceLines->Linea->AsInteger());
        targetLines->Post();
    }
    transaction.Commit();
    return {year, numero};
}

} // namespace talvo
