/*
 * Holds the invoice tables exchanged for issued and received invoices: their columns, totals,
 * classification, searches and duplicate check. The base class works on four numbered groups of
 * goods amounts and four of service amounts, reaching the fields by names built at run time. Each
 * derived class translates between a single invoice class and the tax codes stored in the row, in
 * both directions, so a change to one direction has to be matched in the other. The searches take
 * the agency's texts, convert the date first and then test row by row. The duplicate check
 * compares each row only with the one before it, so it depends on the order of the rows.
 */
#include "taxlib/exchange/dmFrasSII.h"

#include <QScopeGuard>
#include <optional>

#include "platform/core/MessageError.h"
#include "taxlib/exchange/SIIUtils.h"

namespace talvo {

using dataset::FieldType;

namespace {

// The names ending in 1 to 4 are also put together by number() in the totals and emptiness checks.
// Renaming one here, or leaving a gap in the numbering, breaks those lookups at run time and not
// at compile time.
const SIIColumn frasColumns[] = {
    {"ClaseFactura", FieldType::String, 30, "C. Fra", 10},
    {"NumFra", FieldType::String, 60, "Nº Fra.", 10},
    {"FechaExpedicion", FieldType::Date, 0, "F. Expedición", 10},
    {"SII_EstadoCuadre", FieldType::Integer, 0, "E. Cuadre", 5},
    {"TipoFra", FieldType::String, 10, "T. Fra.", 5},
    {"TipoAplicacionIVA", FieldType::Smallint, 0, "Tipo Aplicación IVA", 5},
    {"TipoNoExenta", FieldType::String, 2, "T. No Exenta", -1},
    {"Regimen", FieldType::String, 2, nullptr, -1},
    {"CausaExencion", FieldType::String, 2, "C. Exención", -1},
    {"DescripcionOperacion", FieldType::String, 500, "Desc. Operación", 30},
    {"Base1", FieldType::BCD, 0, nullptr, -1},
    {"Tipo1", FieldType::BCD, 0, nullptr, -1},
    {"Cuota1", FieldType::BCD, 0, nullptr, -1},
    {"TipoRE1", FieldType::BCD, 0, nullptr, -1},
    {"CuotaRE1", FieldType::BCD, 0, nullptr, -1},
    {"Base2", FieldType::BCD, 0, nullptr, -1},
    {"Tipo2", FieldType::BCD, 0, nullptr, -1},
    {"Cuota2", FieldType::BCD, 0, nullptr, -1},
    {"TipoRE2", FieldType::BCD, 0, nullptr, -1},
    {"CuotaRE2", FieldType::BCD, 0, nullptr, -1},
    {"Base3", FieldType::BCD, 0, nullptr, -1},
    {"Tipo3", FieldType::BCD, 0, nullptr, -1},
    {"Cuota3", FieldType::BCD, 0, nullptr, -1},
    {"TipoRE3", FieldType::BCD, 0, nullptr, -1},
    {"CuotaRE3", FieldType::BCD, 0, nullptr, -1},
    {"Base4", FieldType::BCD, 0, nullptr, -1},
    {"Tipo4", FieldType::BCD, 0, nullptr, -1},
    {"Cuota4", FieldType::BCD, 0, nullptr, -1},
    {"TipoRE4", FieldType::BCD, 0, nullptr, -1},
    {"CuotaRE4", FieldType::BCD, 0, nullptr, -1},
    {"BaseServicios1", FieldType::BCD, 0, nullptr, -1},
    {"TipoServicios1", FieldType::BCD, 0, nullptr, -1},
    {"CuotaServicios1", FieldType::BCD, 0, nullptr, -1},
    {"BaseServicios2", FieldType::BCD, 0, nullptr, -1},
    {"TipoServicios2", FieldType::BCD, 0, nullptr, -1},
    {"CuotaServicios2", FieldType::BCD, 0, nullptr, -1},
    {"BaseServicios3", FieldType::BCD, 0, nullptr, -1},
    {"TipoServicios3", FieldType::BCD, 0, nullptr, -1},
    {"CuotaServicios3", FieldType::BCD, 0, nullptr, -1},
    {"BaseServicios4", FieldType::BCD, 0, nullptr, -1},
    {"TipoServicios4", FieldType::BCD, 0, nullptr, -1},
    {"CuotaServicios4", FieldType::BCD, 0, nullptr, -1},
    {"CuotaDeducible", FieldType::BCD, 0, "Cuota Deducible", -1},
    {"NumFraResumenFin", FieldType::String, 60, "Nº Fra. Fin", 5},
    {"FechaRegContable_Operacion", FieldType::Date, 0, "F. Reg. Contab. / F. Operac.", 10},
    {"TipoRectificativa", FieldType::String, 1, "T. Rectificativa", -1},
    {"BaseRectificada", FieldType::BCD, 0, "Base Rectif.", -1},
    {"CuotaRectificada", FieldType::BCD, 0, "Cuota Rectif.", -1},
};

// Indexed directly by the enumeration's ordinal, so the order must follow TClaseFacturaEmitida
// exactly. A new class needs its name at the same position, or the ClaseFactura texts of the
// classes after it shift.
const char *const claseEmitidaNames[] = {
    "cfeDesconocida",
    "cfeComun",
    "cfeExportacion",
    "cfeIntracomunitaria",
    "cfeInversionSujetoPasivo",
    "cfeAgenciasViaje",
    "cfeExenta",
    "cfeCriterioCaja",
};

// Follows the order of TClaseFacturaRecibida in the same way. That order is not the order in which
// GetClaseFactura tests the classes.
const char *const claseRecibidaNames[] = {
    "cfrDesconocida",
    "cfrComun",
    "cfrImportacionAduana",
    "cfrIntracomunitaria",
    "cfrInversionSujetoPasivo",
    "cfrImportacionProveedor",
    "cfrAgenciasViaje",
    "cfrCriterioCaja",
};

QString number(const char *prefix, int n)
{
    // For example, number("Base", 2) gives "Base2" and number("CuotaRE", 4) gives "CuotaRE4".
    return QLatin1String(prefix) + QString::number(n);
}

// Runs `set` with the current row in an edit state, posting it afterwards
// when it was not in one before.
void inEditState(dataset::ClientDataSet *ds, const std::function<void()> &set)
{
    // A caller that is already editing keeps control: nothing is posted or cancelled here, so it
    // must post the row itself. This also lets calls nest, with the outermost one posting all
    // changes together.
    if (dataset::DataSet::isEditState(ds->State())) {
        set();
        return;
    }
    ds->Edit();
    // Post is inside the try block, so a refused post is undone just like a failure in `set`. The
    // row leaves the edit state and the error still reaches the caller.
    try {
        set();
        ds->Post();
    } catch (...) {
        ds->Cancel();
        throw;
    }
}

} // namespace

QString ClaseFacturaName(TClaseFacturaEmitida clase)
{
    return QLatin1String(claseEmitidaNames[int(clase)]);
}

QString ClaseFacturaName(TClaseFacturaRecibida clase)
{
    return QLatin1String(claseRecibidaNames[int(clase)]);
}

// ---- TdmFrasSII ------------------------------------------------------------

TdmFrasSII::TdmFrasSII(QObject *owner, const QString &name)
    : TdmSII(owner, name)
{
}

TdmFrasSII::~TdmFrasSII() = default;

void TdmFrasSII::CreateFields()
{
    TdmSII::CreateFields();
    AddColumns(frasColumns);
}

TEstadoCuadre TdmFrasSII::GetEstadoCuadre() const
{
    const dataset::Field *f = FieldByName(QStringLiteral("SII_EstadoCuadre"));
    if (f->IsNull())
        return TEstadoCuadre::ecVacio;
    const int v = f->AsInteger();
    // Only 1 to 5 are cast to the enumeration. Any other stored number, such as 0 or 7, reads as
    // ecVacio, the same as a null field.
    if (v >= 1 && v <= 5)
        return TEstadoCuadre(v);
    return TEstadoCuadre::ecVacio;
}

Currency TdmFrasSII::GetSumaBases() const
{
    Currency sum;
    // Goods and services are added together, group by group. BaseRectificada is a separate figure
    // and stays out of the total.
    for (int n = 1; n <= 4; ++n) {
        sum += FieldByName(number("Base", n))->AsCurrency();
        sum += FieldByName(number("BaseServicios", n))->AsCurrency();
    }
    return sum;
}

Currency TdmFrasSII::GetSumaCuotas() const
{
    Currency sum;
    // Each group brings up to three amounts: Cuota, CuotaRE and CuotaServicios. The service groups
    // have no CuotaRE counterpart, and CuotaDeducible and CuotaRectificada are not part of this
    // sum.
    for (int n = 1; n <= 4; ++n) {
        sum += FieldByName(number("Cuota", n))->AsCurrency();
        sum += FieldByName(number("CuotaRE", n))->AsCurrency();
        sum += FieldByName(number("CuotaServicios", n))->AsCurrency();
    }
    return sum;
}

void TdmFrasSII::checkBase(int n) const
{
    // Guards the group number before it becomes part of a field name. The message names the
    // current invoice so that the user can find the row.
    if (n < 1 || n > 4)
        throw MessageError(QStringLiteral("Solo se permiten 4 bases") + Display("NumFra") + QStringLiteral(" (")
            + Display("ContraParteNombre") + QStringLiteral(")"));
}

bool TdmFrasSII::allNull(std::initializer_list<QString> names) const
{
    for (const QString &name : names)
        if (!FieldByName(name)->IsNull())
            return false;
    return true;
}

bool TdmFrasSII::BaseEntregaIsEmpty(int n) const
{
    checkBase(n);
    // Empty means that all five fields are null. A stored zero counts as content, so a group with
    // Tipo 0 and nothing else is still a used group.
    return allNull(
        {number("Base", n), number("Tipo", n), number("Cuota", n), number("TipoRE", n), number("CuotaRE", n)});
}

bool TdmFrasSII::BaseServiciosIsEmpty(int n) const
{
    checkBase(n);
    return allNull({number("BaseServicios", n), number("TipoServicios", n), number("CuotaServicios", n)});
}

int TdmFrasSII::CalcularBasesEntrega() const
{
    int count = 0;
    // Every group is tested, not just those up to the first empty one, so groups 1 and 3 filled
    // give 2. The result is a count and not the number of the last group in use.
    for (int n = 1; n <= 4; ++n)
        count += BaseEntregaIsEmpty(n) ? 0 : 1;
    return count;
}

int TdmFrasSII::CalcularBasesServicios() const
{
    int count = 0;
    for (int n = 1; n <= 4; ++n)
        count += BaseServiciosIsEmpty(n) ? 0 : 1;
    return count;
}

int TdmFrasSII::CalcularBases() const
{
    // A group number used for both goods and services counts twice: goods in 1 and 2 plus services
    // in 1 give 3, and the highest possible result is 8.
    return CalcularBasesEntrega() + CalcularBasesServicios();
}

namespace {

bool sameDate(const dataset::Field *f, const QDate &date)
{
    // An empty date matches only an empty date. Without this branch a null field would go through
    // the conversion and be compared as if it held a value.
    if (f->IsNull())
        return !date.isValid();
    return f->Value().toDate() == date;
}

} // namespace

bool TdmFrasSII::Unconfirmed() const
{
    // With SoloNoConfirmadas off, each row qualifies and a search may return one that already has
    // its answer. With it on, confirmed rows are passed over, so repeated answers for one invoice
    // move on to later rows, provided the caller marks each row it finds.
    return !SoloNoConfirmadas || FieldByName(QStringLiteral("RecepcionConfirmada"))->AsInteger() == 0;
}

bool TdmFrasSII::LocateByFra(const QString &numFra, const QDate &fechaExpedicion)
{
    // The field is looked up once and then read for each row the search visits, which avoids a
    // lookup by name per row.
    const dataset::Field *fecha = FieldByName(QStringLiteral("FechaExpedicion"));
    return LocateFirst([&] { return SameText("NumFra", numFra) && sameDate(fecha, fechaExpedicion) && Unconfirmed(); });
}

bool TdmFrasSII::LocateByFra(const QString &numFra, const QString &fechaSII)
{
    return LocateByFra(numFra, SIIToDate(fechaSII));
}

bool TdmFrasSII::LocateByNIFFra(const QString &nif, const QString &numFra, const QString &fechaSII)
{
    // Converting before the search means a malformed date raises at once instead of looking like
    // an invoice that was not found.
    const QDate date = SIIToDate(fechaSII);
    const dataset::Field *fecha = FieldByName(QStringLiteral("FechaExpedicion"));
    return LocateFirst([&] {
        return SameText("ContraParteNIF", nif) && SameText("NumFra", numFra) && sameDate(fecha, date) && Unconfirmed();
    });
}

bool TdmFrasSII::LocateByOtroIDFra(
    const QString &pais, const QString &otroID, const QString &tipoID, const QString &fechaSII, const QString &numFra)
{
    // The SII date form, not the user's: the agency's answer is what is read.
    const QDate date = SIIToDate(fechaSII);
    const dataset::Field *fecha = FieldByName(QStringLiteral("FechaExpedicion"));
    // The counterpart's three identifying parts are tested as well as number and date, since two
    // foreign suppliers may use the same invoice number on the same day.
    return LocateFirst([&] {
        return SameText("ContraPartePais", pais) && SameText("ContraParteTipoID", tipoID)
            && SameText("ContraParteOtroID", otroID) && SameText("NumFra", numFra) && sameDate(fecha, date)
            && Unconfirmed();
    });
}

QString TdmFrasSII::ClaveSuffix() const
{
    return QStringLiteral(" {Clave:") + Display("ClaveOrigen") + QStringLiteral("}");
}

void TdmFrasSII::CheckNeighbourDuplicates(
    const std::function<QStringList()> &key, const std::function<QString()> &describe)
{
    // Keys are compared part by part: joined texts could make two different
    // invoices look alike ("F1" + "2" and "F12" + "").
    std::optional<QStringList> previous;
    // Only adjacent rows are compared: keys A, A, B raise at the second row, while A, B, A pass.
    // The rows must therefore be ordered so that equal keys stand next to each other. The first
    // row has nothing to be compared with, so a table with one row always passes.
    ForEachRow([&] {
        QStringList current = key();
        if (previous && *previous == current)
            throw MessageError(QStringLiteral("Factura Duplicada en remesa de envio: ") + describe());
        previous = std::move(current);
    });
}

// ---- TdmFrasEmitidasSII ----------------------------------------------------

TdmFrasEmitidasSII::TdmFrasEmitidasSII(QObject *owner, const QString &name)
    : TdmFrasSII(owner, name)
{
}

TdmFrasEmitidasSII::~TdmFrasEmitidasSII() = default;

TClaseFacturaEmitida TdmFrasEmitidasSII::GetClaseFactura() const
{
    using C = TClaseFacturaEmitida;
    const QString regimen = Text("Regimen");
    const QString noExenta = Text("TipoNoExenta");
    const QString causa = Text("CausaExencion");
    const int aplicacion = FieldByName(QStringLiteral("TipoAplicacionIVA"))->AsInteger();
    const auto is = [](const QString &value, const char *code) { return SameAnsiText(value, QLatin1String(code)); };

    // A class is recognised only by its full combination of codes, and letter case is ignored.
    // "01" alone decides nothing: with S1 it is cfeComun, with S2 cfeInversionSujetoPasivo, and
    // without either the exemption cause and TipoAplicacionIVA decide.
    if (is(regimen, "01") && is(noExenta, "S1") && aplicacion == 0)
        return C::cfeComun;
    if (is(regimen, "02") && noExenta.isEmpty() && aplicacion == 1)
        return C::cfeExportacion;
    if (is(regimen, "01") && noExenta.isEmpty() && is(causa, "E5") && aplicacion == 1)
        return C::cfeIntracomunitaria;
    if (is(regimen, "01") && is(noExenta, "S2") && aplicacion == 0)
        return C::cfeInversionSujetoPasivo;
    if (is(regimen, "05") && is(noExenta, "S1") && aplicacion == 0)
        return C::cfeAgenciasViaje;
    // Takes any cause other than E5, including an empty one, so this is the general exempt case
    // beside cfeIntracomunitaria. SetClaseFactura writes E6, but a row holding E1 reads back as
    // cfeExenta too.
    if (is(regimen, "01") && noExenta.isEmpty() && !is(causa, "E5") && aplicacion == 1)
        return C::cfeExenta;
    if (is(regimen, "07") && is(noExenta, "S1") && aplicacion == 0)
        return C::cfeCriterioCaja;
    return C::cfeDesconocida;
}

void TdmFrasEmitidasSII::SetClaseFactura(TClaseFacturaEmitida clase)
{
    using C = TClaseFacturaEmitida;
    // All changes go into one edit. The codes are cleared first because the new class writes only
    // those it needs: going from cfeExportacion to cfeComun would otherwise leave E2 in
    // CausaExencion beside S1.
    inEditState(Dataset(), [&] {
        const auto set
            = [this](const char *name, const QString &value) { FieldByName(QLatin1String(name))->setAsString(value); };
        set("ClaseFactura", QString());
        set("Regimen", QString());
        set("CausaExencion", QString());
        set("TipoNoExenta", QString());
        FieldByName(QStringLiteral("TipoAplicacionIVA"))->setAsInteger(0);
        QString regimen, causa, noExenta;
        int aplicacion = 0;
        // Each combination set here must be one that GetClaseFactura maps back to the same class.
        // cfeIntracomunitaria, for instance, becomes 01, E5 and 1, which is exactly what its test
        // asks for.
        switch (clase) {
        case C::cfeComun:
            regimen = QStringLiteral("01");
            noExenta = QStringLiteral("S1");
            break;
        case C::cfeExportacion:
            regimen = QStringLiteral("02");
            causa = QStringLiteral("E2");
            aplicacion = 1;
            break;
        case C::cfeIntracomunitaria:
            regimen = QStringLiteral("01");
            causa = QStringLiteral("E5");
            aplicacion = 1;
            break;
        case C::cfeInversionSujetoPasivo:
            regimen = QStringLiteral("01");
            noExenta = QStringLiteral("S2");
            break;
        case C::cfeAgenciasViaje:
            regimen = QStringLiteral("05");
            noExenta = QStringLiteral("S1");
            break;
        case C::cfeExenta:
            regimen = QStringLiteral("01");
            causa = QStringLiteral("E6");
            aplicacion = 1;
            break;
        case C::cfeCriterioCaja:
            regimen = QStringLiteral("07");
            noExenta = QStringLiteral("S1");
            break;
        case C::cfeDesconocida:
            break;
        }
        // For cfeDesconocida the codes stay cleared and TipoAplicacionIVA stays 0, which
        // GetClaseFactura reads as cfeDesconocida again.
        if (clase != C::cfeDesconocida) {
            set("Regimen", regimen);
            if (!causa.isEmpty())
                set("CausaExencion", causa);
            if (!noExenta.isEmpty())
                set("TipoNoExenta", noExenta);
            FieldByName(QStringLiteral("TipoAplicacionIVA"))->setAsInteger(aplicacion);
        }
        // The row is already in an edit state here, so the nested call only sets the field and the
        // outer edit posts it with the codes.
        ActualizarCampoClaseFactura(clase);
    });
}

void TdmFrasEmitidasSII::ActualizarCampoClaseFactura(TClaseFacturaEmitida clase)
{
    inEditState(Dataset(), [&] { FieldByName(QStringLiteral("ClaseFactura"))->setAsString(ClaseFacturaName(clase)); });
}

QString TdmFrasEmitidasSII::GetCurrentFraID() const
{
    return QStringLiteral(" ") + Display("NumFra") + QStringLiteral(" (") + Display("ContraParteNombre")
        + QStringLiteral(")") + ClaveSuffix();
}

void TdmFrasEmitidasSII::CheckForDuplicates()
{
    // The issuer is the same for the whole table, so number, closing number of a summary and issue
    // date identify an invoice.
    CheckNeighbourDuplicates(
        [this] {
            return QStringList {Text("NumFra"), Text("NumFraResumenFin"), Text("FechaExpedicion")};
        },
        // The invoice's identification without its leading blank.
        [this] { return GetCurrentFraID().mid(1); });
}

// ---- TdmFrasRecibidaSII ----------------------------------------------------

TdmFrasRecibidaSII::TdmFrasRecibidaSII(QObject *owner, const QString &name)
    : TdmFrasSII(owner, name)
{
}

TdmFrasRecibidaSII::~TdmFrasRecibidaSII() = default;

TClaseFacturaRecibida TdmFrasRecibidaSII::GetClaseFactura() const
{
    using C = TClaseFacturaRecibida;
    const QString regimen = Text("Regimen");
    const QString noExenta = Text("TipoNoExenta");
    // Every class below requires an empty CausaExencion, so a row with any cause reads as
    // cfrDesconocida whatever its Regimen. TipoAplicacionIVA plays no part for received invoices,
    // neither here nor in SetClaseFactura.
    const bool sinExencion = IsEmptyText("CausaExencion");
    const bool sinNoExenta = noExenta.isEmpty();
    const auto is = [](const QString &value, const char *code) { return SameAnsiText(value, QLatin1String(code)); };

    // cfrComun comes first and asks less than cfrImportacionAduana, so an
    // "F6" invoice reads as cfrComun; stored files rely on that order.
    if (is(regimen, "01") && sinExencion && sinNoExenta)
        return C::cfrComun;
    if (is(regimen, "13") && sinExencion && sinNoExenta)
        return C::cfrImportacionProveedor;
    if (is(regimen, "01") && sinExencion && sinNoExenta && is(Text("TipoFra"), "F6"))
        return C::cfrImportacionAduana;
    if (is(regimen, "09") && sinExencion && sinNoExenta)
        return C::cfrIntracomunitaria;
    if (is(regimen, "01") && sinExencion && is(noExenta, "S2"))
        return C::cfrInversionSujetoPasivo;
    if (is(regimen, "05") && sinExencion && sinNoExenta)
        return C::cfrAgenciasViaje;
    if (is(regimen, "07") && sinExencion && sinNoExenta)
        return C::cfrCriterioCaja;
    return C::cfrDesconocida;
}

void TdmFrasRecibidaSII::SetClaseFactura(TClaseFacturaRecibida clase)
{
    using C = TClaseFacturaRecibida;
    inEditState(Dataset(), [&] {
        // Cleared first so that an S2 left from cfrInversionSujetoPasivo cannot survive a change
        // of class. With it, a row of Regimen 09 would no longer be recognised as
        // cfrIntracomunitaria.
        for (const char *name : {"ClaseFactura", "Regimen", "CausaExencion", "TipoNoExenta"})
            FieldByName(QLatin1String(name))->setAsString(QString());
        QString regimen;
        switch (clase) {
        // Both classes store the same codes and TipoFra is left as it is, so only the ClaseFactura
        // text written below tells them apart.
        case C::cfrComun:
        case C::cfrImportacionAduana:
            regimen = QStringLiteral("01");
            break;
        case C::cfrIntracomunitaria:
            regimen = QStringLiteral("09");
            break;
        case C::cfrInversionSujetoPasivo:
            regimen = QStringLiteral("01");
            FieldByName(QStringLiteral("TipoNoExenta"))->setAsString(QStringLiteral("S2"));
            break;
        case C::cfrImportacionProveedor:
            regimen = QStringLiteral("13");
            break;
        case C::cfrAgenciasViaje:
            regimen = QStringLiteral("05");
            break;
        case C::cfrCriterioCaja:
            regimen = QStringLiteral("07");
            break;
        case C::cfrDesconocida:
            break;
        }
        if (!regimen.isEmpty())
            FieldByName(QStringLiteral("Regimen"))->setAsString(regimen);
        ActualizarCampoClaseFactura(clase);
    });
}

void TdmFrasRecibidaSII::ActualizarCampoClaseFactura(TClaseFacturaRecibida clase)
{
    inEditState(Dataset(), [&] { FieldByName(QStringLiteral("ClaseFactura"))->setAsString(ClaseFacturaName(clase)); });
}

QString TdmFrasRecibidaSII::GetCurrentFraID() const
{
    QString id = QStringLiteral(" ");
    // A domestic supplier is shown by its NIF and any other by country and foreign identifier,
    // giving texts such as " FR - 123 - F7 (Name) {Clave:5}".
    if (EsNacional())
        id += Display("ContraParteNIF");
    else
        id += Display("ContraPartePais") + QStringLiteral(" - ") + Display("ContraParteOtroID");
    return id + QStringLiteral(" - ") + Display("NumFra") + QStringLiteral(" (") + Display("ContraParteNombre")
        + QStringLiteral(")") + ClaveSuffix();
}

void TdmFrasRecibidaSII::CheckForDuplicates()
{
    CheckNeighbourDuplicates(
        [this] {
            // Invoice numbers are given out by each supplier, so the supplier's identification
            // belongs to the key: F7 from two suppliers is no duplicate. The date compared is
            // FechaRegContable_Operacion and not the issue date used for issued invoices.
            return QStringList {Text("ContraParteNIF"), Text("ContraPartePais"), Text("ContraParteOtroID"),
                Text("NumFra"), Text("NumFraResumenFin"), Text("FechaRegContable_Operacion")};
        },
        [this] { return GetCurrentFraID(); });
}

} // namespace talvo
