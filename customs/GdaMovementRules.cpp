/*
 * Decides whether a container movement may be stored, changed or deleted, working only on values
 * the caller hands in. The storing checks run through one collector that remembers the first
 * refusal, so the order of the calls in the function is the order in which the user meets the
 * errors. The functions keep no state between calls: refusals and decisions come back as values,
 * and raising them is left to the caller. The last functions prepare the driver's tax identifier
 * and the label's bar code and count.
 */
#include "customs/GdaMovementRules.h"

#include "documents/DocumentReports.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/core/Currency.h"
#include "platform/core/FormatDateTime.h"

namespace talvo::customs {

namespace {

const QString kGdaZero = QStringLiteral("No puede ser 0");
// The %s is no placeholder of QString::arg. It leaves here untouched, with the name of the field
// whose label replaces it in `labelOf`.
const QString kGdaNotBefore = QStringLiteral("El valor de este campo no puede ser inferior al campo %s");

// Dates as stored: an empty one is the earliest of all.
bool gdaLaterThan(const QDateTime &a, const QDateTime &b)
{
    // Equal dates are not later, so a movement on the very day and time of the limit passes. With
    // `a` empty the answer is false whatever `b` is; with only `b` empty it is true.
    if (!a.isValid())
        return false;
    if (!b.isValid())
        return true;
    return a > b;
}

bool gdaBlankText(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Walks the checks in order and keeps the first refusal.
class TGdaChecks {
public:
    // Each check tests this before writing to it, so a later failure can't replace an earlier one.
    // Code that sets it directly must make the same test.
    std::optional<TGdaRefusal> first;

    void filled(const char *field, const QString &value)
    {
        if (!first && gdaBlankText(value))
            first = TGdaRefusal {QString::fromLatin1(field), GDANotFilledText(), {}};
    }
    void filledDate(const char *field, const QDateTime &value)
    {
        if (!first && !value.isValid())
            first = TGdaRefusal {QString::fromLatin1(field), GDANotFilledText(), {}};
    }
    void positive(const char *field, double value)
    {
        // Written as a negated comparison so that NaN is refused too, along with zero and negative
        // values.
        if (!first && !(value > 0))
            first = TGdaRefusal {QString::fromLatin1(field), kGdaZero, {}};
    }
    void stop(bool refused, const QString &text)
    {
        // The empty field name marks the refusal as a stop message instead of an error on one
        // field. The caller's text is built even when nothing is refused.
        if (!first && refused)
            first = TGdaRefusal {{}, text, {}};
    }
    void notBeforeLatest(const TGdaMovementValues &m, const TGdaMovementSetting &s)
    {
        // When the container has no other movement, `latestOther` is null and never counts as
        // later, so nothing is refused.
        stop(gdaLaterThan(s.latestOther, m.fecha), GdaLatestDateMessage(s.latestOther));
    }
    void loadingCrew(const TGdaMovementValues &m)
    {
        positive("OperarioControl", m.operarioControl);
        filled("Operarios", m.operarios);
    }
    void transport(const TGdaMovementValues &m)
    {
        filled("Transportista", m.transportista);
        filled("Matricula", m.matricula);
        filled("Conductor", m.conductor);
        filled("ConductorNIF", m.conductorNIF);
    }
};

} // namespace

// These constants are visible to other sources only because the header declares them extern; a
// plain const at namespace scope would stay private to this one. They are built at start-up, so
// static initialisers elsewhere can't rely on them.
const QString kGdaStockMismatch = QStringLiteral("Movimiento no permitido porque el Stock no cuadra");
const QString kGdaTransactionInProgress = QStringLiteral("Debido a un error en una Transaccion de SQL Server, es "
                                                         "necesario que salga de este formulario sin poder guardar "
                                                         "los cambios");
const QString kGdaConfirmChange = QStringLiteral("¿Confirma el cambio?");

QString GdaLatestDateMessage(const QDateTime &latest)
{
    return QStringLiteral("La Fecha no puede ser inferior a la fecha del último movimiento de este contendor: ")
        + DateTimeToStr(latest);
}

std::optional<TGdaRefusal> FirstMovementRefusal(const TGdaMovementValues &m, const TGdaMovementSetting &s)
{
    // From here the order matters: moving a call changes which error is shown when several values
    // are wrong.
    TGdaChecks c;
    c.filled("Producto", m.producto);
    c.filled("PartidaArencelaria", m.partidaArencelaria);
    c.filled("Ubicacion", m.ubicacion);
    c.positive("Bultos", m.bultos);
    c.positive("Unidades", m.unidades);
    c.positive("Cantidad", m.cantidad);

    if (m.fechaAutorizado.isValid()) {
        if (!m.fechaSolicitudAutorizacion.isValid() && !c.first)
            c.first = TGdaRefusal {QStringLiteral("FechaSolicitudAutorizacion"), kGdaZero, {}};
        if (!c.first && gdaLaterThan(m.fechaSolicitudAutorizacion, m.fechaAutorizado))
            c.first = TGdaRefusal {
                QStringLiteral("FechaAutorizado"), kGdaNotBefore, QStringLiteral("FechaSolicitudAutorizacion")};
        // An entry not coming from RPA can't be dated before its authorisation. An empty `fecha`
        // counts as earliest, so an authorised entry without a movement date is refused here as
        // well.
        if (!c.first && m.tipo == kGDAEntrada && m.origenDestino != kGDARPA && gdaLaterThan(m.fechaAutorizado, m.fecha))
            c.first = TGdaRefusal {QStringLiteral("Fecha"), kGdaNotBefore, QStringLiteral("FechaAutorizado")};
    }

    const bool dated = m.fecha.isValid();
    if (m.origenDestino == kGDATraspaso) {
        c.filledDate("Fecha", m.fecha);
        // A missing date has already been refused on the line above, so this comparison only has
        // an effect with a real one.
        c.notBeforeLatest(m, s);
        c.filled("AlmacenOrigenDestino", m.almacenOrigenDestino);
        if (!c.first && !m.almacenOrigenDestinoZonaSet)
            c.first = TGdaRefusal {QStringLiteral("AlmacenOrigenDestinoZona"), GDANotFilledText(), {}};
        // The linked entry takes it as its own location, which it cannot
        // be stored without.
        c.filled("AlmacenOrigenDestinoUbicacion", m.almacenOrigenDestinoUbicacion);
    }
    if (m.tipo == kGDAEntrada && dated) {
        c.loadingCrew(m);
        c.notBeforeLatest(m, s);
        if (m.origenDestino != kGDARPA)
            c.transport(m);
    }
    if (m.tipo == kGDASalida) {
        if (!gdaBlankText(m.producto)) {
            for (const TGdaRpaReturn &r : s.rpaReturns) {
                if (r.producto.compare(m.producto, Qt::CaseInsensitive) != 0)
                    continue;
                // Applies to undated exits too: one unauthorised RPA return of the same product,
                // compared without regard to case, blocks the exit. The date comparison that
                // follows needs a dated movement.
                c.stop(!r.fechaAutorizado.isValid(),
                    QStringLiteral("No es posible la Salida porque la Entrada de RPA Número: %1 esta pendiente de "
                                   "Autorizar")
                        .arg(r.linea));
                c.stop(dated && gdaLaterThan(r.fechaAutorizado, m.fecha),
                    QStringLiteral("La Fecha del movimiento no puede ser inferior a la fecha Autorización de la "
                                   "Entrada RPA: %1")
                        .arg(r.linea));
            }
        }
        // A pending exit, one without a date, stops here: crew, transport and recipient are
        // demanded only once it is dated.
        if (dated) {
            c.loadingCrew(m);
            c.notBeforeLatest(m, s);
            if (m.origenDestino == kGDADestinatario) {
                c.transport(m);
                if (s.containerOrigen == kGDAExtraComunitario) {
                    c.filled("DVDSalida", m.dvdSalida);
                    c.filledDate("FechaAutorizado", m.fechaAutorizado);
                }
                c.filled("DestinatarioNombre", m.destinatarioNombre);
                c.filled("DestinatarioDireccion", m.destinatarioDireccion);
                c.filled("DestinatarioPoblacion", m.destinatarioPoblacion);
                c.filled("DestinatarioCP", m.destinatarioCP);
            } else if (m.origenDestino == kGDARPA && s.containerOrigen == kGDAExtraComunitario) {
                c.filledDate("FechaAutorizado", m.fechaAutorizado);
            }
        }
    }
    return c.first;
}

TGdaRpaLink ChooseRpaExit(const QList<TGdaRpaExit> &rpaExits)
{
    if (rpaExits.isEmpty())
        return {0, QStringLiteral("No hay ninguna salida con destino RPA para este contenedor")};
    const TGdaRpaExit &last = rpaExits.last();
    // Only the last exit counts. If exit 2 is dated and exit 5 is not, the result is a refusal,
    // not a link to 2.
    if (!last.fecha.isValid())
        return {0, QStringLiteral("La Salida RPA no tiene fecha de Movimiento")};
    return {last.linea, {}};
}

TGdaChangeDecision DecideMovementChange(const TGdaMovementValues &stored, bool deleting)
{
    TGdaChangeDecision d;
    const bool transfer = stored.origenDestino == kGDATraspaso;
    if (stored.fecha.isValid()) {
        // Transfers pass this test, so a dated transfer exit can be deleted after confirmation,
        // unless it is invoiced.
        if (deleting && !transfer)
            return {TGdaChangeStep::Refuse,
                QStringLiteral("No es posible borrar los movimientos con Fecha de Movimiento"), false};
        if (stored.facturado != 0)
            return {TGdaChangeStep::Refuse, QStringLiteral("No es posible Modificar/Borrar los movimientos facturados"),
                false};
        d.step = TGdaChangeStep::Confirm;
    }
    if (transfer) {
        // Overrides a Confirm set above and holds for undated movements too: the entry side of a
        // transfer is handled through its initial movement, whose number goes into the text.
        if (stored.tipo == kGDAEntrada)
            return {TGdaChangeStep::Refuse,
                QStringLiteral("En los traspasos debe borrar el movimiento inicial. Nº Movimiento Inicial: %1")
                    .arg(stored.traspasoVinculado),
                false};
        d.remakeTransferEntry = true;
    }
    return d;
}

TGdaTaxIdEntry GdaDriverTaxId(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    // Normalised before validation, so the verdict is about the very text that gets stored. Typing
    // "12345678-z" stores "12345678Z", which is recognised.
    const QString stored = NormalizeTaxId(text);
    return {stored, ValidateTaxIdOfType(1, QStringLiteral("ES"), stored)};
}

QString GdaLabelBarCode(int numero, const QString &producto)
{
    // Container 42 with product "ABC" gives "00042ABC" followed by seven blanks, 15 characters in
    // all.
    return ZeroPadInt(5, numero) + PadRight(10, producto);
}

int GdaLabelCount(double unidades)
{
    return documents::LineLabelCount(Currency::fromDouble(unidades));
}

} // namespace talvo::customs
