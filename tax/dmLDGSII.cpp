/*
 * Builds the SQL that picks VAT-book invoices, their VAT lines and their cash-basis lines for SII,
 * and turns an invoice header into SII codes. The statements share the company, date and book
 * conditions, so header and VAT line selections made with the same arguments cover the same
 * invoices. The Select methods add the current company to the static SQL builders and open the
 * result; FilterInvoice then narrows the opened lines to one header. Window choices arrive as list
 * positions and become stored values here. An invoice whose class can't be found raises an error
 * ending in its key, which SIIKeyInMessage reads back.
 */
#include "tax/dmLDGSII.h"

#include <QVariantList>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSQL.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"
#include "platform/core/Convert.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "taxlib/exchange/dmSII.h"

namespace talvo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The open ends of a date range: ParseSIIDateRange starts from these two days and replaces only
// what the user gave. CheckSIIActive also takes kDayZero, or anything earlier, as no date at all.
const QDate kDayZero(1899, 12, 30);
const QDate kLastDay(9999, 12, 31);

// The lines every selection shares: company, register date, book and the
// two acquisition kinds of the issued book, which are never reported.
QStringList commonLines(const QString &prefix, int company, int book, const QDate &from, const QDate &to)
{
    QStringList lines;
    lines << QStringLiteral("WHERE ");
    lines << QStringLiteral("  ") + prefix + QStringLiteral("Empresa = ") + QString::number(company);
    lines << QStringLiteral("   AND ") + SqlBetween(prefix + QStringLiteral("Fecha"), from, to);
    // The book arrives as a position in SIIBookChoices, not as the stored value: 0 adds no
    // condition, 1 (Recibidas) becomes Libro = 0 and 2 (Emitidas) becomes Libro = 1.
    if (book != 0)
        lines << QStringLiteral("   AND ") + prefix + QStringLiteral("Libro = ") + QString::number(book == 1 ? 0 : 1);
    return lines;
}

// Both conditions name the book as well as the Tipo because the numbers differ in meaning between
// books: a received invoice with Tipo 2 or 6 has a class of its own and must stay in.
// GetClaseFacturaEmitida has no case for issued 2 and 6 and would raise on them.
QStringList exclusions(const QString &prefix)
{
    return {QStringLiteral("   AND NOT (") + prefix + QStringLiteral("Libro = 1 AND ") + prefix
            + QStringLiteral("Tipo = 2)"),
        QStringLiteral("   AND NOT (") + prefix + QStringLiteral("Libro = 1 AND ") + prefix
            + QStringLiteral("Tipo = 6)")};
}

// Kind is a position in SIIKindChoices, one above the stored state: 2 (Modificaciones) gives
// SII_Estado = 1. Position 0 still limits the rows to states below 3, the pending ones, so
// registered (3) and exempt (4) invoices stay out. A kind outside 0 to 3 adds no state condition.
QStringList stateLines(const QString &prefix, int kind, int agencyState)
{
    QStringList lines;
    if (kind == 0)
        lines << QStringLiteral("   AND ") + prefix + QStringLiteral("SII_Estado < 3");
    else if (kind >= 1 && kind <= 3)
        lines << QStringLiteral("   AND ") + prefix + QStringLiteral("SII_Estado = ") + QString::number(kind - 1);
    // Agency state 2 is Aceptada con Errores. For the opposite choice NULL needs its own test,
    // since in SQL NULL <> 2 is not true and invoices without an agency state would drop out. The
    // outer brackets keep the OR from escaping the AND chain.
    if (agencyState == 1)
        lines << QStringLiteral("   AND ") + prefix + QStringLiteral("SII_EstadoHacienda = 2");
    else if (agencyState == 2)
        lines << QStringLiteral("   AND (") + prefix + QStringLiteral("SII_EstadoHacienda <> 2 OR (") + prefix
                + QStringLiteral("SII_EstadoHacienda is null) )");
    return lines;
}

QString headerSQL(int company, int book, const QDate &from, const QDate &to, const QStringList &states)
{
    QStringList lines {QStringLiteral("SELECT * FROM LDGFacturasCab")};
    lines << commonLines(QString(), company, book, from, to) << exclusions(QString()) << states;
    lines << QStringLiteral("ORDER BY Libro, Fecha, Documento");
    return lines.join(kCrLf);
}

const QString kCab = QStringLiteral("LDGFacturasCab.");

// Joins on the full invoice key. The WHERE conditions test header columns, which are NULL for a
// line without a header, so such lines are dropped in spite of the LEFT JOIN.
QString joinOf(const QString &table)
{
    return QStringLiteral("LEFT JOIN LDGFacturasCab ON (") + table
        + QStringLiteral(".Empresa = LDGFacturasCab.Empresa AND ") + table
        + QStringLiteral(".Ejercicio = LDGFacturasCab.Ejercicio AND ") + table
        + QStringLiteral(".Libro = LDGFacturasCab.Libro AND ") + table
        + QStringLiteral(".Numero = LDGFacturasCab.Numero) ");
}

// The conditions sit on the header, hence the kCab prefix, while only the line columns are
// returned. The order keeps the lines of one invoice together and in Lin order.
QString linesSQL(int company, int book, const QDate &from, const QDate &to, const QStringList &states)
{
    QStringList lines {
        QStringLiteral("SELECT LDGFacturasIVA.* FROM LDGFacturasIVA"), joinOf(QStringLiteral("LDGFacturasIVA"))};
    lines << commonLines(kCab, company, book, from, to) << exclusions(kCab) << states;
    lines << QStringLiteral("ORDER BY LDGFacturasIVA.Ejercicio, LDGFacturasIVA.Libro, LDGFacturasIVA.Numero, "
                            "LDGFacturasIVA.Lin");
    return lines.join(kCrLf);
}

// FilterInvoice leaves its filter switched on, so it is turned off before opening; otherwise a new
// selection would show only the invoice filtered last.
void openWithoutFilter(TfwDataComponent &dc, const QString &sql)
{
    dc.DataSet()->setFiltered(false);
    dc.OpenSQL(sql);
}

bool isDomesticCountry(const QString &country)
{
    const QString c = country.trimmed();
    return c.isEmpty() || c.compare(QLatin1String("ES"), Qt::CaseInsensitive) == 0;
}

} // namespace

const QStringList &SIIDatePresets()
{
    static const QStringList presets {QStringLiteral("Hasta Hoy"), QStringLiteral("Hasta Ayer"),
        QStringLiteral("Hasta hace 2 días"), QStringLiteral("Hasta hace 3 días"), QStringLiteral("Hasta hace 4 días"),
        QStringLiteral("Hasta hace 5 días"), QStringLiteral("Hasta hace 6 días"), QStringLiteral("Hasta hace 7 días"),
        QStringLiteral("Hasta hace 8 días")};
    return presets;
}

const QStringList &SIIBookChoices()
{
    static const QStringList choices {QStringLiteral("Todos"), QStringLiteral("Recibidas"), QStringLiteral("Emitidas")};
    return choices;
}

const QStringList &SIIKindChoices()
{
    static const QStringList choices {QStringLiteral("Todos"), QStringLiteral("Altas"),
        QStringLiteral("Modificaciones"), QStringLiteral("Anulaciones")};
    return choices;
}

const QStringList &SIIAgencyStateChoices()
{
    static const QStringList choices {
        QStringLiteral("Todos"), QStringLiteral("Aceptada con Errores"), QStringLiteral("Sin Error")};
    return choices;
}

QString SIIStateText(int state)
{
    static const QStringList texts {QStringLiteral("Pendiente Alta en SII"),
        QStringLiteral("Pendiente Modificar en SII"), QStringLiteral("Pendiente Anular en SII"),
        QStringLiteral("Registrado en SII"), QStringLiteral("No es necesario Registrar al SII")};
    return state >= 0 && state < texts.size() ? texts.at(state) : QString();
}

QString SIIBookText(int book)
{
    return book == 0 ? QStringLiteral("Recibida") : QStringLiteral("Emitida");
}

void ShowSIIColumnTexts(dataset::DataSet &set)
{
    // Each list is indexed by the stored value, so the order of the texts carries the meaning:
    // agency position 2 is Aceptada con Errores, the same 2 that stateLines compares with.
    QStringList states;
    for (int state = 0; state <= 4; ++state)
        states << SIIStateText(state);
    QStringList agency;
    for (auto state : {TSII_EstadoHacienda::ssehVacio, TSII_EstadoHacienda::ssehAceptada,
             TSII_EstadoHacienda::ssehAceptadaConErrores, TSII_EstadoHacienda::ssehAnulada})
        agency << EstadoHaciendaText(state);
    QStringList match;
    for (int state = 0; state <= 5; ++state)
        match << EstadoCuadreText(TEstadoCuadre(state));
    const struct {
        const char *name;
        QStringList texts;
    } columns[] = {{"Libro", {SIIBookText(0), SIIBookText(1)}}, {"SII_Estado", states}, {"SII_EstadoHacienda", agency},
        {"EstadoCuadre", match}};
    for (const auto &c : columns) {
        if (auto *f = dynamic_cast<TfwEnumCapable *>(set.FindField(QLatin1String(c.name))))
            f->SetEnumText(MakeEnumText(c.texts));
    }
}

void CheckSIIActive(const TkvRegistroEmpresa &company)
{
    if (!company.SII_Activo)
        RaiseStop(QStringLiteral("Empresa no Inscrita en el sistema SII. Para activar esta opción vaya a los "
                                 "parámetros de la empresa en el apartado de Contabilidad"));
    if (!company.SII_FechaInicio.isValid() || company.SII_FechaInicio <= kDayZero)
        RaiseStop(QStringLiteral("Debe Indicar la Fecha de Inicio de la inscripción en el Sistema SII. Para activar "
                                 "esta opción vaya a los parámetros de la empresa en el apartado de Contabilidad"));
}

void ParseSIIDateRange(const QString &text, QDate &from, QDate &to, const QDate &today, const QDate &siiStart)
{
    // The defaults go in first, because blank text, an overlong range and an omitted side all rely
    // on them.
    from = kDayZero;
    to = kLastDay;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    const QStringList &presets = SIIDatePresets();
    for (int i = 0; i < presets.size(); ++i) {
        if (trimmed.compare(presets.at(i), Qt::CaseInsensitive) == 0) {
            from = siiStart.isValid() ? siiStart : kDayZero;
            // The position in the list is the number of days to go back: "Hasta hace 2 días" is
            // entry 2, so on the 10th the range ends on the 8th.
            to = today.addDays(-i);
            return;
        }
    }
    const qsizetype dots = trimmed.indexOf(QLatin1String(".."));
    if (dots < 0) {
        from = to = StrToDate(trimmed);
        return;
    }
    if (trimmed.size() > 252)
        return;
    const QString left = trimmed.left(dots).trimmed();
    const QString right = trimmed.mid(dots + 2).trimmed();
    if (!left.isEmpty())
        from = StrToDate(left);
    if (!right.isEmpty())
        to = StrToDate(right);
}

QString TipoNIFToSIITipoID(int tipoNIF)
{
    if (tipoNIF >= 2 && tipoNIF <= 7)
        return QStringLiteral("0") + QString::number(tipoNIF);
    return QString();
}

int SIITipoIDToTipoNIF(const QString &tipoID)
{
    // Searches through the forward conversion, so the two can't drift apart. The match is exact:
    // "02" gives 2, while "2" or an empty text gives 0.
    for (int kind = 2; kind <= 7; ++kind) {
        if (tipoID == TipoNIFToSIITipoID(kind))
            return kind;
    }
    return 0;
}

QString SIIKeyInMessage(const QString &message)
{
    const QLatin1String marker(" {Clave:");
    const qsizetype at = message.indexOf(marker);
    if (at < 0)
        return QString();
    const qsizetype start = at + marker.size();
    // The closing brace is taken off by position, not searched for, so the key must be the last
    // thing in the message: " {Clave:7|8}" gives "7|8". Text added after the brace would end up in
    // the key.
    return message.mid(start, message.size() - 1 - start).left(100);
}

// ---------------------------------------------------------------------------

void TdcLDGFacturasCabSII::RaiseWithKey(const QString &message) const
{
    throw MessageError(message + kCrLf + QStringLiteral(" Documento: ") + Documento->AsString() + QStringLiteral(" - ")
        + Nombre->AsString() + QStringLiteral(" {Clave:") + VariantToText(GetPKValues(), QStringLiteral("|"))
        + QStringLiteral("}"));
}

QString TdcLDGFacturasCabSII::GetTipoFactura() const
{
    // Tested before the book, so R1 applies to received and issued invoices alike, whatever their
    // Tipo.
    if (Naturaleza->AsInteger() == 1)
        return QStringLiteral("R1");
    if (Libro->AsInteger() == 1) {
        if (IsIssuedWithoutTaxId())
            return HastaDocumento->AsString().trimmed().isEmpty() ? QStringLiteral("F2") : QStringLiteral("F4");
        return QStringLiteral("F1");
    }
    if (Tipo->AsInteger() == 3)
        return isDomesticCountry(Pais->AsString()) ? QStringLiteral("F5") : QStringLiteral("F6");
    return QStringLiteral("F1");
}

int TdcLDGFacturasCabSII::GetClaseFacturaRecibida() const
{
    // The Tipo numbers are read differently for each book: 4 is common here but intra-community in
    // GetClaseFacturaEmitida. The guard stops a header of the wrong book from getting a plausible
    // but false class.
    if (Libro->AsInteger() != 0)
        RaiseWithKey(QStringLiteral("El Libro debe ser de Compra"));
    switch (Tipo->AsInteger()) {
    case 0:
    case 1:
    case 4:
        return 1; // cfrComun
    case 2:
    case 9:
        return 3; // cfrIntracomunitaria
    case 3:
    case 10:
        return isDomesticCountry(Pais->AsString()) ? 2 : 5; // cfrImportacionAduana / cfrImportacionProveedor
    case 6:
        return 4; // cfrInversionSujetoPasivo
    case 7:
        return 7; // cfrCriterioCaja
    case 8:
        return 6; // cfrAgenciasViaje
    default:
        // RaiseWithKey never returns, which is why no value follows. Tipo 5 ends here, like any
        // number not listed.
        RaiseWithKey(QStringLiteral("Tipo de Factura no habilitado para enviar al sistema SII"));
    }
}

int TdcLDGFacturasCabSII::GetClaseFacturaEmitida() const
{
    if (Libro->AsInteger() != 1)
        RaiseWithKey(QStringLiteral("El Libro debe ser de Venta"));
    switch (Tipo->AsInteger()) {
    case 0:
        return 1; // cfeComun
    case 1:
        return 6; // cfeExenta
    case 3:
        return 2; // cfeExportacion
    case 4:
        return 3; // cfeIntracomunitaria
    case 5:
        return 4; // cfeInversionSujetoPasivo
    case 7:
        return 7; // cfeCriterioCaja
    case 8:
        return 5; // cfeAgenciasViaje
    default:
        RaiseWithKey(QStringLiteral("Tipo de Factura no habilitado para enviar al sistema SII"));
    }
}

QString TdcLDGFacturasCabSII::PendingSQL(
    int company, int book, int kind, int agencyState, const QDate &from, const QDate &to)
{
    return headerSQL(company, book, from, to, stateLines(QString(), kind, agencyState));
}

QString TdcLDGFacturasCabSII::PeriodSQL(int company, int book, const QDate &from, const QDate &to)
{
    return headerSQL(company, book, from, to, {});
}

void TdcLDGFacturasCabSII::SelectPending(int book, int kind, int agencyState, const QDate &from, const QDate &to)
{
    OpenSQL(PendingSQL(Company(), book, kind, agencyState, from, to));
}

void TdcLDGFacturasCabSII::SelectPeriod(int book, const QDate &from, const QDate &to)
{
    OpenSQL(PeriodSQL(Company(), book, from, to));
}

QString TdcLDGFacturasIVASII::PendingSQL(
    int company, int book, int kind, int agencyState, const QDate &from, const QDate &to)
{
    // The states are those of the header, so the same arguments as for the header PendingSQL fetch
    // the lines of those same invoices.
    return linesSQL(company, book, from, to, stateLines(kCab, kind, agencyState));
}

QString TdcLDGFacturasIVASII::PeriodSQL(int company, int book, const QDate &from, const QDate &to)
{
    return linesSQL(company, book, from, to, {});
}

void TdcLDGFacturasIVASII::SelectPending(int book, int kind, int agencyState, const QDate &from, const QDate &to)
{
    openWithoutFilter(*this, PendingSQL(Company(), book, kind, agencyState, from, to));
}

void TdcLDGFacturasIVASII::SelectPeriod(int book, const QDate &from, const QDate &to)
{
    openWithoutFilter(*this, PeriodSQL(Company(), book, from, to));
}

void TdcLDGFacturasIVASII::FilterInvoice(int year, int book, int number)
{
    DataSet()->setFilter(
        QStringLiteral("Ejercicio = %1 AND Libro = %2 AND Numero = %3").arg(year).arg(book).arg(number));
    DataSet()->setFiltered(true);
}

QString TdcLDGFacturasIVACajaSII::PendingSQL(
    int company, int book, const QDate &from, const QDate &to, bool headerColumns)
{
    QStringList lines {QStringLiteral("SELECT LDGFacturasIVACaja.*")};
    if (headerColumns)
        lines << QStringLiteral("    , LDGFacturasCab.Documento, LDGFacturasCab.FechaEmision, LDGFacturasCab.Nombre");
    lines << QStringLiteral("FROM LDGFacturasIVACaja") << joinOf(QStringLiteral("LDGFacturasIVACaja"));
    // Book and dates are those of the invoice header, not of the cash line, which has a Fecha of
    // its own.
    lines << commonLines(kCab, company, book, from, to);
    // Two states are involved: the invoice must be past Pendiente Alta (0), and the cash line
    // itself must still be pending (below 3).
    lines << QStringLiteral("   AND LDGFacturasCab.SII_Estado > 0")
          << QStringLiteral("   AND LDGFacturasIVACaja.SII_Estado < 3");
    lines << QStringLiteral("ORDER BY LDGFacturasIVACaja.Ejercicio, LDGFacturasIVACaja.Libro, "
                            "LDGFacturasIVACaja.Fecha, LDGFacturasIVACaja.Lin");
    return lines.join(kCrLf);
}

void TdcLDGFacturasIVACajaSII::SelectPending(int book, const QDate &from, const QDate &to)
{
    openWithoutFilter(*this, PendingSQL(Company(), book, from, to, m_headerColumns));
}

void TdcLDGFacturasIVACajaSIIConsulta::DefineFields()
{
    // The added fields belong to the three header columns that the constructor requests through
    // m_headerColumns; without the flag the statement leaves them out. Both must change together.
    TdcLDGFacturasIVACajaSII::DefineFields();
    AddFields({
        {.field = &FechaEmision, .name = "FechaEmision", .label = "Fecha Emisión", .required = true},
        {.field = &Documento, .name = "Documento", .label = "Documento", .width = 10},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre"},
    });
}

} // namespace talvo
