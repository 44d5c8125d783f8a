// The container movement rules without a database: which check refuses a
// movement first, the RPA exit a return comes from,
// what a change or deletion of a stored movement meets, the driver's tax
// identifier and the label's bar code and count.
#include <functional>

#include <gtest/gtest.h>

#include "customs/GdaMovementRules.h"

namespace talvo::customs {
namespace {

// Gives a moment in March 2026, at 10:00 unless an hour is passed, so the cases can be read by day
// alone: at(9) comes before at(9, 12), which comes before at(10). A default QDateTime, written {}
// in the cases, stands for a movement without a date.
QDateTime at(int day, int hour = 10)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
}

// A dated deposit entry that passes every check.
TGdaMovementValues entry()
{
    TGdaMovementValues m;
    m.linea = 2;
    m.tipo = kGDAEntrada;
    m.origenDestino = kGDAPropietario;
    // Day 10 lies after the latest other movement of extraCommunity(), day 5, so the unchanged
    // entry passes the date rule. Moving either day changes what the date cases below prove.
    m.fecha = at(10);
    m.producto = QStringLiteral("ABC");
    m.partidaArencelaria = QStringLiteral("0101");
    m.ubicacion = QStringLiteral("U1");
    m.bultos = 2;
    m.unidades = 4;
    m.cantidad = 100;
    m.operarioControl = 7;
    m.operarios = QStringLiteral("Equipo A");
    m.transportista = QStringLiteral("T1");
    m.matricula = QStringLiteral("1234ABC");
    m.conductor = QStringLiteral("Juan");
    m.conductorNIF = QStringLiteral("12345678Z");
    return m;
}

// A dated exit to a consignee of an extra-community container, complete.
TGdaMovementValues exitToConsignee()
{
    // Starts from entry(), so product, location, crew, carrier and driver are already filled, and
    // a case that clears one of them meets no other gap.
    TGdaMovementValues m = entry();
    m.tipo = kGDASalida;
    m.origenDestino = kGDADestinatario;
    m.dvdSalida = QStringLiteral("DVD-9");
    // Request on day 9 at 10:00, authorisation the same day at 12:00 and movement on day 10 keep
    // the order request, authorisation, movement. The same-day pair leaves two hours between the
    // first two.
    m.fechaSolicitudAutorizacion = at(9);
    m.fechaAutorizado = at(9, 12);
    m.destinatarioNombre = QStringLiteral("Destino SL");
    m.destinatarioDireccion = QStringLiteral("Calle 1");
    m.destinatarioPoblacion = QStringLiteral("Valencia");
    m.destinatarioCP = QStringLiteral("46001");
    return m;
}

// A dated transfer is an exit whose destination is kGDATraspaso, with the target warehouse, zone
// and location filled. It carries no authorisation dates or release document, and still passes in
// the extra-community setting used by the cases.
TGdaMovementValues transfer()
{
    TGdaMovementValues m = entry();
    m.tipo = kGDASalida;
    m.origenDestino = kGDATraspaso;
    m.almacenOrigenDestino = QStringLiteral("A2");
    // The zone counts as given through this flag and not through a value, so the case without a
    // target zone turns the flag off instead of clearing a text.
    m.almacenOrigenDestinoZonaSet = true;
    m.almacenOrigenDestinoUbicacion = QStringLiteral("U2");
    return m;
}

// The surroundings a movement is checked against: an extra-community container whose latest other
// movement is on day 5. The list of RPA returns stays empty, so an exit is held up by one only
// where a case adds it.
TGdaMovementSetting extraCommunity()
{
    TGdaMovementSetting s;
    s.containerOrigen = kGDAExtraComunitario;
    s.latestOther = at(5);
    return s;
}

// Builds a refusal tied to a field. Where the text holds %s, labelOf names the second field whose
// label belongs there; the rules hand back the text with %s still in it, so the expected text
// keeps it too. The message is read as UTF-8 because it may hold accents, while the field names
// are plain ASCII.
TGdaRefusal fieldError(const char *field, const char *text, const char *labelOf = "")
{
    return {QString::fromLatin1(field), QString::fromUtf8(text), QString::fromLatin1(labelOf)};
}

// Builds a refusal that belongs to no field: the message stands alone, and the field and label
// names stay empty. QString compares null and empty as equal, so either form matches.
TGdaRefusal stopWith(const QString &text)
{
    return {{}, text, {}};
}

// Where a case breaks two things at once, the expected refusal fixes which check comes first.
// Reordering the checks in FirstMovementRefusal can therefore fail a case even though the movement
// is still refused.
TEST(GdaMovementChecks, TheFirstRefusalInOrder)
{
    // The 3 at the end is the line number of the RPA return set up in the case that expects this
    // text.
    const QString lateRpa = QStringLiteral("La Fecha del movimiento no puede ser inferior a la fecha Autorización de "
                                           "la Entrada RPA: 3");
    const struct {
        const char *name;
        // A function and not a ready value, so that a case names its starting movement and the
        // loop builds it anew.
        std::function<TGdaMovementValues()> base;
        // Receives the setting as well as the movement, because some refusals depend on the
        // container's origin or on its RPA returns.
        std::function<void(TGdaMovementValues &, TGdaMovementSetting &)> change;
        // std::nullopt means that the movement is accepted.
        std::optional<TGdaRefusal> expected;
    } cases[] = {
        {"complete entry", entry, [](auto &, auto &) {}, std::nullopt},
        {"complete exit", exitToConsignee, [](auto &, auto &) {}, std::nullopt},
        {"complete transfer", transfer, [](auto &, auto &) {}, std::nullopt},
        {"product before packages", entry,
            [](auto &m, auto &) {
                // Two blanks count as not filled. The packages are wrong as well, so the refusal
                // naming Producto shows that the product is looked at first.
                m.producto = QStringLiteral("  ");
                m.bultos = 0;
            },
            fieldError("Producto", "No puede quedarse sin rellenar.")},
        {"location blank", entry, [](auto &m, auto &) { m.ubicacion.clear(); },
            fieldError("Ubicacion", "No puede quedarse sin rellenar.")},
        {"negative units", entry, [](auto &m, auto &) { m.unidades = -1; }, fieldError("Unidades", "No puede ser 0")},
        {"authorised without request", entry,
            [](auto &m, auto &) {
                m.fechaAutorizado = at(9);
                // Clearing the crew adds a second fault to a dated entry; the missing
                // authorisation request is still the one reported.
                m.operarios.clear();
            },
            fieldError("FechaSolicitudAutorizacion", "No puede ser 0")},
        {"request after authorisation", entry,
            [](auto &m, auto &) {
                // Request at 12:00 and authorisation at 11:00 on the same day: the comparison
                // takes the time into account, since the dates alone would be equal.
                m.fechaSolicitudAutorizacion = at(9, 12);
                m.fechaAutorizado = at(9, 11);
            },
            fieldError("FechaAutorizado", "El valor de este campo no puede ser inferior al campo %s",
                "FechaSolicitudAutorizacion")},
        {"entry authorised after it happened", entry,
            [](auto &m, auto &) {
                m.fechaSolicitudAutorizacion = at(9);
                // Authorised on day 11 while the entry is dated day 10, so the refusal falls on
                // Fecha and names FechaAutorizado as the field it may not precede.
                m.fechaAutorizado = at(11);
            },
            fieldError("Fecha", "El valor de este campo no puede ser inferior al campo %s", "FechaAutorizado")},
        {"undated entry authorised", entry,
            [](auto &m, auto &) {
                // A missing date counts as earlier than the authorisation, so an entry from the
                // owner cannot carry an authorisation while it is still undated. The refusal is
                // the same as for a date that is too early.
                m.fecha = {};
                m.fechaSolicitudAutorizacion = at(9);
                m.fechaAutorizado = at(11);
            },
            fieldError("Fecha", "El valor de este campo no puede ser inferior al campo %s", "FechaAutorizado")},
        {"RPA return authorised after it happened", entry,
            [](auto &m, auto &) {
                // The same dates as in the refused entry above, day 10 and authorisation on day
                // 11, but a return from RPA may be authorised after it has arrived.
                m.origenDestino = kGDARPA;
                m.fechaSolicitudAutorizacion = at(9);
                m.fechaAutorizado = at(11);
            },
            std::nullopt},
        {"undated entry needs no crew", entry,
            [](auto &m, auto &) {
                // The date is what brings in the checks on control operator and carrier; a pending
                // entry may leave both open.
                m.fecha = {};
                m.operarioControl = 0;
                m.transportista.clear();
            },
            std::nullopt},
        {"dated entry without control operator", entry, [](auto &m, auto &) { m.operarioControl = 0; },
            fieldError("OperarioControl", "No puede ser 0")},
        {"entry before the latest movement", entry, [](auto &m, auto &) { m.fecha = at(4); },
            stopWith(GdaLatestDateMessage(at(5)))},
        {"entry at the latest movement's moment", entry, [](auto &m, auto &) { m.fecha = at(5); }, std::nullopt},
        {"entry without driver's tax id", entry, [](auto &m, auto &) { m.conductorNIF.clear(); },
            fieldError("ConductorNIF", "No puede quedarse sin rellenar.")},
        {"RPA return needs no carrier", entry,
            [](auto &m, auto &) {
                // The entry stays dated, so what lifts the demand for carrier and driver here is
                // the origin.
                m.origenDestino = kGDARPA;
                m.transportista.clear();
                m.conductor.clear();
            },
            std::nullopt},
        {"undated extra-community exit needs no release document", exitToConsignee,
            [](auto &m, auto &) {
                // With no date, the release document, the authorisation and the consignee's name
                // may all be missing at once. The cases that follow keep the date and take one
                // requirement away.
                m.fecha = {};
                m.fechaSolicitudAutorizacion = {};
                m.fechaAutorizado = {};
                m.dvdSalida.clear();
                m.destinatarioNombre.clear();
            },
            std::nullopt},
        {"dated extra-community exit needs the release document", exitToConsignee,
            [](auto &m, auto &) { m.dvdSalida.clear(); }, fieldError("DVDSalida", "No puede quedarse sin rellenar.")},
        {"dated extra-community exit needs the authorisation", exitToConsignee,
            [](auto &m, auto &) {
                // Request and authorisation are both missing, and the refusal names
                // FechaAutorizado. The request is reported as missing only when an authorisation
                // stands without it, as in the entry case above.
                m.fechaSolicitudAutorizacion = {};
                m.fechaAutorizado = {};
            },
            fieldError("FechaAutorizado", "No puede quedarse sin rellenar.")},
        {"community exit needs neither", exitToConsignee,
            [](auto &m, auto &s) {
                // Only the container's origin differs in kind from the refused cases above: the
                // exit is still dated and its consignee complete, yet neither document nor
                // authorisation is asked for.
                s.containerOrigen = 1;
                m.dvdSalida.clear();
                m.fechaSolicitudAutorizacion = {};
                m.fechaAutorizado = {};
            },
            std::nullopt},
        {"carrier before release document", exitToConsignee,
            [](auto &m, auto &) {
                // Both the vehicle's plate and the release document are missing; the plate is
                // reported, so the carrier's data is checked before the document.
                m.matricula.clear();
                m.dvdSalida.clear();
            },
            fieldError("Matricula", "No puede quedarse sin rellenar.")},
        {"consignee's postcode", exitToConsignee, [](auto &m, auto &) { m.destinatarioCP.clear(); },
            fieldError("DestinatarioCP", "No puede quedarse sin rellenar.")},
        {"RPA return of the product pending authorisation", exitToConsignee,
            [](auto &m, auto &s) {
                // The exit has no date and is refused all the same, so an unauthorised return
                // blocks a pending exit too. The return is for "abc" and the exit for "ABC":
                // products are matched without regard to case.
                m.fecha = {};
                s.rpaReturns = {{3, QStringLiteral("abc"), {}}};
            },
            stopWith(QStringLiteral("No es posible la Salida porque la Entrada de RPA Número: 3 esta pendiente de "
                                    "Autorizar"))},
        {"RPA return of another product", exitToConsignee,
            [](auto &, auto &s) {
                // This return is also unauthorised, but it concerns XYZ while the exit takes ABC,
                // so it does not hold the exit up.
                s.rpaReturns = {{3, QStringLiteral("XYZ"), {}}};
            },
            std::nullopt},
        {"RPA return authorised after the exit", exitToConsignee,
            [](auto &, auto &s) {
                // The return was authorised on day 11 and the exit is dated day 10, so the goods
                // would leave before their return was authorised.
                s.rpaReturns = {{3, QStringLiteral("ABC"), at(11)}};
            },
            stopWith(lateRpa)},
        {"RPA exit of an extra-community container needs authorisation", exitToConsignee,
            [](auto &m, auto &) {
                m.origenDestino = kGDARPA;
                m.fechaSolicitudAutorizacion = {};
                m.fechaAutorizado = {};
                // The release document and the consignee's name are blank as well, and the
                // authorisation is still what gets reported for an exit to RPA.
                m.dvdSalida.clear();
                m.destinatarioNombre.clear();
            },
            fieldError("FechaAutorizado", "No puede quedarse sin rellenar.")},
        {"undated transfer", transfer, [](auto &m, auto &) { m.fecha = {}; },
            fieldError("Fecha", "No puede quedarse sin rellenar.")},
        {"transfer before the latest movement", transfer, [](auto &m, auto &) { m.fecha = at(4); },
            stopWith(GdaLatestDateMessage(at(5)))},
        {"transfer without target zone", transfer, [](auto &m, auto &) { m.almacenOrigenDestinoZonaSet = false; },
            fieldError("AlmacenOrigenDestinoZona", "No puede quedarse sin rellenar.")},
        {"transfer without target location", transfer, [](auto &m, auto &) { m.almacenOrigenDestinoUbicacion.clear(); },
            fieldError("AlmacenOrigenDestinoUbicacion", "No puede quedarse sin rellenar.")},
        {"transfer without crew", transfer, [](auto &m, auto &) { m.operarios.clear(); },
            fieldError("Operarios", "No puede quedarse sin rellenar.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Movement and setting are built anew on each pass, so a change made by one case cannot
        // reach the next.
        TGdaMovementValues m = c.base();
        TGdaMovementSetting s = extraCommunity();
        c.change(m, s);
        // Compares the whole refusal, field, text and label name, so a right message on the wrong
        // field also fails.
        EXPECT_EQ(FirstMovementRefusal(m, s), c.expected);
    }
}

// The last exit in the list decides alone. If it has no date the return is refused, even when an
// earlier exit is dated; if it is dated, an undated earlier one does no harm.
TEST(GdaMovementChecks, AnRpaReturnComesFromTheLastRpaExit)
{
    EXPECT_EQ(ChooseRpaExit({}).refusal, QStringLiteral("No hay ninguna salida con destino RPA para este contenedor"));
    EXPECT_EQ(
        ChooseRpaExit({{2, at(3)}, {5, {}}}).refusal, QStringLiteral("La Salida RPA no tiene fecha de Movimiento"));
    const TGdaRpaLink link = ChooseRpaExit({{2, {}}, {5, at(3)}});
    EXPECT_TRUE(link.refusal.isEmpty());
    EXPECT_EQ(link.linea, 5);
}

TEST(GdaMovementChecks, ChangingOrDeletingAStoredMovement)
{
    TGdaMovementValues pending = entry();
    pending.fecha = {};
    // Invoiced and dated at the same time. Changing a dated movement would merely ask for
    // confirmation, so the refusal shows that invoicing outweighs that.
    TGdaMovementValues invoiced = entry();
    invoiced.facturado = 1;
    TGdaMovementValues exitHalf = transfer();
    exitHalf.traspasoVinculado = 3;
    TGdaMovementValues entryHalf = transfer();
    entryHalf.tipo = kGDAEntrada;
    entryHalf.linea = 3;
    entryHalf.traspasoVinculado = 2;
    const struct {
        const char *name;
        TGdaMovementValues stored;
        bool deleting;
        TGdaChangeStep step;
        const char *refusal;
        // Expected true only for the exit half, whether changed or deleted, because the entry half
        // has to follow it.
        bool remake;
    } cases[] = {
        {"pending deleted", pending, true, TGdaChangeStep::Free, "", false},
        {"dated changed", entry(), false, TGdaChangeStep::Confirm, "", false},
        {"dated deleted", entry(), true, TGdaChangeStep::Refuse,
            "No es posible borrar los movimientos con Fecha de Movimiento", false},
        {"invoiced changed", invoiced, false, TGdaChangeStep::Refuse,
            "No es posible Modificar/Borrar los movimientos facturados", false},
        {"transfer exit deleted", exitHalf, true, TGdaChangeStep::Confirm, "", true},
        {"transfer exit changed", exitHalf, false, TGdaChangeStep::Confirm, "", true},
        {"transfer entry deleted", entryHalf, true, TGdaChangeStep::Refuse,
            "En los traspasos debe borrar el movimiento inicial. Nº Movimiento Inicial: 2", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting a dated movement is refused in general, but the exit half of a transfer is
        // dated too and gets Confirm, so the transfer rule has to be applied before the ban on
        // dated ones.
        const TGdaChangeDecision d = DecideMovementChange(c.stored, c.deleting);
        EXPECT_EQ(d.step, c.step);
        EXPECT_EQ(d.refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(d.remakeTransferEntry, c.remake);
    }
}

// Spaces around the number and hyphens are dropped and letters become capitals. A number that is
// not recognised is still stored and merely flagged, and a blank one is stored empty without being
// flagged.
TEST(GdaMovementChecks, TheDriversTaxIdIsStoredNormalised)
{
    const struct {
        const char *typed;
        const char *stored;
        // Recognition includes the check letter, picked by the remainder of dividing by 23:
        // 12345678 leaves 14, which gives Z, so the same digits with A fail. For a number starting
        // with X the X counts as 0: 01234567 leaves 19, which gives L.
        bool recognised;
    } cases[] = {
        {"  ", "", true},
        {" 12345678-z ", "12345678Z", true},
        {"12345678A", "12345678A", false},
        {"x-1234567-l", "X1234567L", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const TGdaTaxIdEntry e = GdaDriverTaxId(QString::fromLatin1(c.typed));
        EXPECT_EQ(e.stored, QString::fromLatin1(c.stored));
        EXPECT_EQ(e.recognised, c.recognised);
    }
}

// The code has a fixed 15 characters: the number padded with zeros to five, then the product
// padded with blanks or cut to ten. So 42 and ABC end in seven blanks, and PRODUCTO-LARGO keeps
// PRODUCTO-L.
TEST(GdaMovementLabels, BarCodeAndCount)
{
    EXPECT_EQ(GdaLabelBarCode(42, QStringLiteral("ABC")), QStringLiteral("00042ABC       "));
    EXPECT_EQ(GdaLabelBarCode(7, QStringLiteral("PRODUCTO-LARGO")), QStringLiteral("00007PRODUCTO-L"));
    // Units are rounded to the nearest whole number, with halves going to the even one: 12.5 gives
    // 12 but 13.5 gives 14. A negative figure gives 0 labels, not a negative count.
    const struct {
        double units;
        int labels;
    } cases[] = {{12.4, 12}, {12.5, 12}, {13.5, 14}, {0, 0}, {-2, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(GdaLabelCount(c.units), c.labels);
    }
}

} // namespace
} // namespace talvo::customs
