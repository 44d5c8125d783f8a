/*
 * Turns one period of a fixed asset's schedule into a two-line draft entry and records that period
 * on the asset's own row. CreateEntry finds the fiscal year of the date, moves to the first open
 * year when that one is closed and the user agrees, has TLDGAsiento write the lines, then updates
 * the asset. Both writes happen inside transaction scopes, so an exception before the commits
 * undoes them. The outcome reaches the members only after the commits.
 */
#include "accounting/kvLDGAsientoInmovilizado.h"

#include <QTime>
#include <optional>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/AccountCodes.h"

namespace talvo {

QString AmortizationClosedYearQuestion(
    int codigo, const QString &nombre, const QDate &fecha, int ejercicio, const QDate &fechaApertura)
{
    return QString::number(codigo) + QStringLiteral(": ") + nombre + QStringLiteral("\n\n")
        + QStringLiteral("No es posible crear el asiento con fecha ") + DateToStr(fecha)
        + QStringLiteral(" porque el ejercicio ") + QString::number(ejercicio)
        + QStringLiteral(" esta cerrado. ¿Desea crear el asiento con fecha ") + DateToStr(fechaApertura)
        + QStringLiteral("?");
}

// A connection made here belongs to this object and is opened here; one passed in is neither owned
// nor opened. The writer and the year lookups share it, so they work inside the transaction
// CreateEntry opens.
TAsientoInmovilizado::TAsientoInmovilizado(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection ? connection : new TfwConnection(this))
{
    if (!connection)
        m_connection->Open();
    m_writer = new TLDGAsiento(this, m_connection);
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QString(), m_connection, TfwContext {});
    // Both finders start on company 0; CreateEntry gives them the asset's company before each
    // search.
    m_findYear = new TLDGBuscarEjercicio(this, m_connection, 0);
    m_firstOpenYear = new TLDGBuscarPrimerEjercicioActivo(this, m_connection, 0);
}

TAsientoInmovilizado::~TAsientoInmovilizado() = default;

bool TAsientoInmovilizado::CreateEntry(
    TdcLDGInmovilizado &asset, Currency cuota, Currency pendiente, const QDate &fecha)
{
    // Reset first, so that a refusal or an exception leaves Numero 0 and no date from the call
    // before.
    m_asiento.Clear();
    m_result = TResultadoAsiento {};
    m_entryDate = QDate();
    const int company = asset.Company();
    const int codigo = asset.Codigo->AsInteger();
    const QString nombre = asset.Nombre->AsString();

    m_years->SetContext(TfwContext {.Company = company});
    m_findYear->SetCompany(company);
    m_firstOpenYear->SetCompany(company);

    // The asset's change and the entry are one unit of work; a second scope
    // when the asset lives on another connection.
    std::optional<TfwTransaction> assetScope;
    if (asset.Connection() && asset.Connection() != m_connection)
        assetScope.emplace(*asset.Connection());
    TfwTransaction scope(*m_connection);

    const qint16 year = m_findYear->Execute(false, fecha);
    m_years->SelectByPKOrRaise(year);
    QDate entryDate = fecha;
    if (m_years->Estado->AsInteger() == 1) {
        const qint16 open = m_firstOpenYear->Execute();
        m_years->SelectByPKOrRaise(open);
        const QDate opening = m_years->FechaApertura->AsDateTime().date();
        // Nothing has been written when the question is put, so a "No" only leaves the scopes
        // uncommitted.
        if (!AskYes(Ask, AmortizationClosedYearQuestion(codigo, nombre, fecha, year, opening), 1))
            return false;
        entryDate = opening;
    }

    m_asiento.SetFecha(entryDate);
    const TEntryCheckParameters parameters = EntryCheckParameters(*m_connection, company);
    const QString centro = asset.Centro->AsString();
    const QString documento = asset.CuentaInmovilizado->AsString();
    // Both lines carry the same amount on opposite sides, so the entry balances: an instalment of
    // 100 gives 100 on H and 100 on D.
    const auto addLine = [&](const QString &cuenta, QChar signo) {
        TLineaAsiento *line = m_asiento.AddLine();
        line->Cuenta = cuenta;
        line->Signo = signo;
        line->Importe = cuota;
        line->Concepto = nombre;
        line->Documento = documento;
        if (IsAnalyticAccount(cuenta, parameters.accounts))
            line->Centro = centro;
    };
    addLine(asset.CuentaAcumulado->AsString(), QLatin1Char('H'));
    addLine(asset.CuentaDotacion->AsString(), QLatin1Char('D'));

    TResultadoAsiento result;
    m_writer->Write(
        company, m_asiento, static_cast<quint8>(TOrigenAsiento::Amortizacion), QString::number(codigo), result);

    // The period itself becomes the last posted one, also when the entry
    // took the opening date of a later year: each period is posted once.
    const QDate last = asset.UltimaFechaAmort->IsNull() ? QDate() : asset.UltimaFechaAmort->AsDateTime().date();
    // A period no later than the last posted one still gets its entry, but the asset keeps its
    // date, pending value and entry number. With UltimaFechaAmort at 31 March, posting 28 February
    // leaves the asset as it is.
    if (!last.isValid() || fecha > last) {
        // An edit the caller had already begun is left open for the caller if posting fails; only
        // one begun here is cancelled.
        const bool wasEditing = asset.IsEditing();
        if (!wasEditing)
            asset.Edit();
        try {
            asset.UltimaFechaAmort->setAsDateTime(QDateTime(fecha, QTime(0, 0)));
            asset.ValorPendiente->setAsCurrency(pendiente - cuota);
            asset.AsientoEjercicio->setAsInteger(result.Ejercicio);
            asset.AsientoNumero->setAsInteger(result.Numero);
            asset.Post();
        } catch (...) {
            // The entry is undone with the scope; the row shows what is stored.
            if (!wasEditing && asset.IsEditing())
                asset.Cancel();
            throw;
        }
    }
    scope.Commit();
    if (assetScope)
        assetScope->Commit();
    m_result = result;
    m_entryDate = entryDate;
    return result.Numero != 0;
}

} // namespace talvo
