/*
 * Defines the data components of the accounting invoice register: the invoice header, its tax base
 * lines, its cash-basis collections and payments, and the log of sendings to SII, together with
 * the SII time limit. The tables share the key Ejercicio, Libro and Numero, and Libro (0 received,
 * 1 issued) decides which rules apply. SetBook picks the book before records are created or
 * browsed; the hooks then fill defaults, tidy values and check dates, settled periods and
 * deductible quotas. In the lines, amounts flow from base and percentages to quotas and from there
 * to the deductible part.
 */
#include "accounting/dmLDGFacturas.h"

#include <cstdlib>

#include "accounting/LedgerFieldHelpers.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/CommercialFields.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using namespace ledger;

namespace {

// The placeholder takes the label of the field that sets the lower bound; Validate uses the text
// in both directions, one for each book.
const QString kNotBeforeText = QStringLiteral("El valor de este campo no puede ser inferior al campo %1");

// The position is the stored state, for invoices as well as for cash-basis rows. Position 0 must
// remain the one for "not sent yet", because the IsKnownToSII methods take any other value as a
// sign that SII is involved.
QStringList siiStates()
{
    return {QStringLiteral("Pendiente Alta en SII"), QStringLiteral("Pendiente Modificar en SII"),
        QStringLiteral("Pendiente Anular en SII"), QStringLiteral("Registrado en SII"),
        QStringLiteral("No es necesario Registrar al SII")};
}

// "SII - Estado" followed by the program's name.
QString siiStateLabel()
{
    // The label carries the application title of the session, with a fixed name when the title is
    // empty, so the text never ends in a bare "Estado".
    QString name = Session().Values().ApplicationTitle;
    if (name.isEmpty())
        name = QStringLiteral("TALVO sql");
    return QStringLiteral("SII - Estado ") + name;
}

// The empty first entry makes 0 show as blank, meaning no 349 operation; "A" is therefore stored
// as 1 and "H" as 7. The ordinary and the corrective operation fields share the list.
QStringList operations349()
{
    return {QString(), QStringLiteral("A - Adquisiciones Bienes"), QStringLiteral("E - Entregas Bienes"),
        QStringLiteral("T - Entregas en otro estado mienbro"), QStringLiteral("S - Prestaciones Servicios"),
        QStringLiteral("I - Adquisiciones Servicios"), QStringLiteral("M - Entregas Bienes Art 27.12"),
        QStringLiteral("H - Entregas Bienes Art. 27.12 Rep. Fiscal")};
}

// The order matches m_book and the tests on Libro: 0 received, 1 issued.
QStringList bookTexts()
{
    return {QStringLiteral("Recibida"), QStringLiteral("Emitida")};
}

// Tells whether a date holds a real value: a field that is not null but carries an invalid date
// counts as empty too.
bool anyDate(const TfwDateTimeField *f)
{
    return !f->IsNull() && f->AsDateTime().isValid();
}

} // namespace

// Texts for Tipo in the received book, indexed by the stored value. The same number can mean
// something else in the issued book: 1 is "No Deducible" here and "Exento" there. New kinds belong
// at the end, or stored invoices would change kind.
const QStringList &ReceivedInvoiceKinds()
{
    static const QStringList kinds {QStringLiteral("General"), QStringLiteral("No Deducible"),
        QStringLiteral("Intracom. Adquisición"), QStringLiteral("Importación"), QStringLiteral("Bienes Inversión"),
        QStringLiteral("Especial"), QStringLiteral("Inv. Sujeto Pasivo Adquisición"), QStringLiteral("Criterio Caja"),
        QStringLiteral("Agencias de Viaje"), QStringLiteral("Intracom. B. Inv. Adquisición"),
        QStringLiteral("Importación B. Inv.")};
    return kinds;
}

// Texts for Tipo in the issued book. Position 7 is the cash criterion in this list and in the
// received one, which is what lets IsCashBasis test a single number without looking at the book.
const QStringList &IssuedInvoiceKinds()
{
    static const QStringList kinds {QStringLiteral("General"), QStringLiteral("Exento"),
        QStringLiteral("Intracomunitario Adquisición"), QStringLiteral("Exportación"),
        QStringLiteral("Intracomunitario Entrega"), QStringLiteral("Inv. Sujeto Pasivo Entrega"),
        QStringLiteral("Inv. Sujeto Pasivo Adquisición"), QStringLiteral("Criterio IVA de Caja"),
        QStringLiteral("Agencias de Viaje")};
    return kinds;
}

// ---- TdcLDGFacturasCab

void TdcLDGFacturasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Contabilidad");
    params.TableName = QStringLiteral("LDGFacturasCab");
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Libro;Numero");
    // Created when started; the first post copies the creation into the
    // change pair, so an invoice never changed shows its creation as its last update.
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("ActualizadoPor"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPor"),
        .CreatedWhenStarted = true};
    AuditFields = QStringLiteral("Documento;Cuenta");
}

void TdcLDGFacturasCab::DefineFields()
{
    constexpr auto never = TfwEditRestriction::Never;
    // Tipo starts with the received texts, in line with book 0, and SetBook exchanges them later.
    // Libro cannot be edited by the user, so its value comes from DataNewRecord.
    AddFields({
        {.field = &Ejercicio,
            .name = "Ejercicio",
            .label = "Ejercicio",
            .list = &TluLDGEjercicios::staticMetaObject,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Libro, .name = "Libro", .label = "Libro", .required = true, .items = bookTexts(), .edit = never},
        {.field = &Numero, .name = "Numero", .label = "Número"},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha Registro Fiscal", .required = true},
        {.field = &FechaEmision, .name = "FechaEmision", .label = "Fecha Emisión", .required = true},
        {.field = &Serie, .name = "Serie", .label = "Serie"},
        {.field = &Documento, .name = "Documento", .label = "Documento", .width = 10},
        {.field = &HastaDocumento, .name = "HastaDocumento", .label = "Hasta Documento", .width = 10},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .required = true, .items = ReceivedInvoiceKinds()},
        {.field = &CriterioIVA, .name = "CriterioIVA", .label = "Criterio IVA"},
        {.field = &Cuenta,
            .name = "Cuenta",
            .label = "Cuenta",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .window = "TkvLDG512C"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .emptyIsNull = true},
        {.field = &TipoNIF, .name = "TipoNIF", .label = "Tipo NIF", .items = TaxIdKinds()},
        {.field = &NIF, .name = "NIF", .label = "NIF", .emptyIsNull = true},
        {.field = &Pais, .name = "Pais", .label = "País", .code = true, .emptyIsNull = true, .lookup = "TluPaises"},
        {.field = &Naturaleza, .name = "Naturaleza", .label = "Rectificativa", .boolean = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30, .emptyIsNull = true},
        {.field = &IRPFPorc, .name = "IRPFPorc", .label = "% IRPF", .format = CompanySettings(*this)->FmtPorcImptos},
        {.field = &IRPFBase, .name = "IRPFBase", .label = "Base IRPF", .format = AmountFormat()},
        {.field = &IRPFImporte, .name = "IRPFImporte", .label = "Importe IRPF", .format = AmountFormat()},
        {.field = &Suplidos, .name = "Suplidos", .label = "Suplidos", .format = AmountFormat()},
        {.field = &ImporteMetalico,
            .name = "ImporteMetalico",
            .label = "Importe en Metálico",
            .format = AmountFormat()},
        {.field = &PPagoImporte, .name = "PPagoImporte", .label = "Pronto Pago", .format = AmountFormat()},
        {.field = &FinanciacionImporte,
            .name = "FinanciacionImporte",
            .label = "Financiación",
            .format = AmountFormat()},
        {.field = &OtrosImpuestos, .name = "OtrosImpuestos", .label = "Otros Impuestos", .format = AmountFormat()},
        {.field = &ImporteFactura,
            .name = "ImporteFactura",
            .label = "Importe Total Factura",
            .format = AmountFormat()},
        {.field = &Origen, .name = "Origen", .label = "Origen", .edit = never},
        {.field = &OrigenDocumento, .name = "OrigenDocumento", .label = "Origen Documento", .edit = never},
        {.field = &Asiento, .name = "Asiento", .label = "Asiento", .edit = never},
        {.field = &NumeroVinculado, .name = "NumeroVinculado", .label = "Nº Vinculo Intracomunitario"},
        {.field = &TipoOperacion349,
            .name = "TipoOperacion349",
            .label = "349 - TipoOperacion",
            .items = operations349()},
        {.field = &Rectificativa349TipoOperacion,
            .name = "Rectificativa349TipoOperacion",
            .label = "349 - Tipo Operación Rectificativa",
            .items = operations349()},
        {.field = &Rectificativa349Ejercicio,
            .name = "Rectificativa349Ejercicio",
            .label = "349 - Ejercicio Rectificativa"},
        {.field = &Rectificativa349Periodo, .name = "Rectificativa349Periodo", .label = "349 - Periodo Rectificativa"},
        {.field = &Rectificativa349Base, .name = "Rectificativa349Base", .label = "349 - Base Rectificativa"},
        {.field = &DescripcionOperacion, .name = "DescripcionOperacion", .label = "Descripción Operación", .width = 30},
        {.field = &SII_Estado, .name = "SII_Estado", .label = siiStateLabel(), .items = siiStates(), .edit = never},
        {.field = &SII_Anulado, .name = "SII_Anulado", .label = "SII - Anulado", .boolean = true, .edit = never},
        {.field = &SII_EstadoHacienda,
            .name = "SII_EstadoHacienda",
            .label = "SII - Estado Hacienda",
            .items = {"", "Aceptada", "Aceptada con Errores", "Anulada"},
            .edit = never},
        {.field = &SII_CSV, .name = "SII_CSV", .label = "SII - Cód. Seguro de Verificación (CSV)", .edit = never},
        {.field = &SII_TS_Presentacion,
            .name = "SII_TS_Presentacion",
            .label = "SII - Fecha Presentacion",
            .edit = never},
        {.field = &SII_TS_UltModificacion,
            .name = "SII_TS_UltModificacion",
            .label = "SII - Fecha Últ. Modificación",
            .edit = never},
        {.field = &SII_Ejercicio, .name = "SII_Ejercicio", .label = "SII - Ejercicio", .edit = never},
        {.field = &SII_Periodo, .name = "SII_Periodo", .label = "SII - Periodo", .edit = never},
        {.field = &SII_TipoFactura, .name = "SII_TipoFactura", .label = "SII - Tipo Factura", .edit = never},
        {.field = &SII_ClaveRegimen,
            .name = "SII_ClaveRegimen",
            .label = "SII - Clave de Régimen Especial",
            .edit = never},
        {.field = &SII_TipoNoExenta, .name = "SII_TipoNoExenta", .label = "SII - Tipo No Exenta", .edit = never},
        {.field = &SII_CausaExencion, .name = "SII_CausaExencion", .label = "SII - Causa Exención", .edit = never},
        {.field = &SII_TipoRectificativa,
            .name = "SII_TipoRectificativa",
            .label = "SII - Tipo Rectificativa",
            .edit = never},
        {.field = &CreadoPor,
            .name = "CreadoPor",
            .label = "Creado Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = never},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = never},
        {.field = &Actualizado, .name = "Actualizado", .label = "Fecha Modificado", .edit = never},
        {.field = &ActualizadoPor,
            .name = "ActualizadoPor",
            .label = "Modificado Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = never},
    });
    // These adjustments need the field pointers that AddFields has just filled, so they cannot be
    // moved above it.
    for (TfwDateTimeField *f : {Fecha, FechaEmision})
        f->GetAnnex()->DateOnly = true;
    for (TfwStringField *f : {Comentario, DescripcionOperacion})
        f->GetAnnex()->TextEditorButton = true;
    // The list offers four quarters, twelve months and the whole year. Months are padded to two
    // digits, so 3 becomes "03" and 12 stays "12"; the entries are then joined by line breaks, the
    // form setDisplayValues receives.
    QStringList periods {QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"), QStringLiteral("4T")};
    for (int m = 1; m <= 12; ++m)
        periods << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    periods << QStringLiteral("0A (Anual)");
    Rectificativa349Periodo->setDisplayValues(periods.join(u'\n'));
    const commercial::FreeColumns free = commercial::freeColumns(*this);
    LibreTexto1 = free.LibreTexto1;
    commercial::code(LibreTexto1);
    LibreTexto2 = free.LibreTexto2;
    LibreFecha1 = free.LibreFecha1;
    LibreEntero1 = free.LibreEntero1;
    LibreNumerico1 = free.LibreNumerico1;
}

// Chooses the book this component works with. It needs the fields to be defined, since it touches
// Tipo, and should come before a record is added or browsed, as both use m_book. Records already
// loaded keep their Libro; just the texts shown for Tipo change.
void TdcLDGFacturasCab::SetBook(bool issued)
{
    m_book = issued ? 1 : 0;
    Tipo->SetEnumText(MakeEnumText(issued ? IssuedInvoiceKinds() : ReceivedInvoiceKinds()));
}

void TdcLDGFacturasCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Taken from m_book because the user cannot edit Libro.
    Libro->setAsInteger(m_book);
    Tipo->setAsInteger(0);
    Naturaleza->setAsInteger(0);
    // A new invoice starts with identification kind 1, so IsIssuedWithoutTaxId, which looks for
    // kind 0, does not hold for it until the kind is changed.
    TipoNIF->setAsInteger(1);
    for (TfwBCDField *f :
        {IRPFPorc, IRPFBase, IRPFImporte, Suplidos, ImporteMetalico, FinanciacionImporte, PPagoImporte})
        f->setAsCurrency(Currency());
}

void TdcLDGFacturasCab::DataBeforePost()
{
    for (TfwStringField *f : {Documento, HastaDocumento}) {
        // A null document stays null; without the test, trimming would turn it into an empty text.
        if (!f->IsNull())
            f->setAsString(f->AsString().trimmed());
    }
    // An invoice entered with one date gets it as issue date as well, and equal dates satisfy the
    // order check of either book.
    if (FechaEmision->IsNull())
        FechaEmision->setValue(Fecha->Value());
}

void TdcLDGFacturasCab::Validate()
{
    // The flag lets a caller switch off the closed-period check; the date comparison further down
    // runs regardless.
    if (CheckSettledPeriodOn)
        CheckSettledPeriod();
    // With a date missing there is nothing to compare; both fields are declared as required.
    if (Fecha->IsNull() || FechaEmision->IsNull())
        return;
    // Only the calendar day counts, so two times on the same day never break the order.
    const QDate recorded = Fecha->AsDateTime().date();
    const QDate issuedOn = FechaEmision->AsDateTime().date();
    // The books are opposite. An issued invoice recorded on 10 March cannot carry an issue date of
    // 8 March; a received one recorded on 10 March cannot have been issued on 12 March. The error
    // goes to the field holding the earlier date.
    if (Libro->AsInteger() == 1) {
        if (issuedOn < recorded)
            RaiseFieldError(FechaEmision, kNotBeforeText.arg(Fecha->DisplayLabel()), Numero);
    } else if (issuedOn > recorded) {
        RaiseFieldError(Fecha, kNotBeforeText.arg(FechaEmision->DisplayLabel()), Numero);
    }
}

void TdcLDGFacturasCab::DataBeforeDelete()
{
    // The period is checked before the base class acts, so a refused deletion stops ahead of any
    // work done there.
    if (CheckSettledPeriodOn)
        CheckSettledPeriod();
    TfwDataComponent::DataBeforeDelete();
}

QDate TdcLDGFacturasCab::GetSettlementDate()
{
    // A company that has settled no period yet has no date: that is known too.
    if (!m_settlementDate || m_settlementCompany != Company()) {
        // The company is remembered next to the date, so a later call for the same company answers
        // from memory and a change of company causes a new read.
        m_settlementCompany = Company();
        m_settlementDate = GetVATSettlementDate(Connection(), m_settlementCompany);
    }
    return *m_settlementDate;
}

// Stops work on an invoice whose date falls in a period already declared. Validate calls it for
// entries and changes and DataBeforeDelete for deletions, which is why the message speaks of all
// three.
void TdcLDGFacturasCab::CheckSettledPeriod()
{
    const QDate settled = GetSettlementDate();
    // An invalid date means that no period has been settled, so nothing is closed.
    if (!settled.isValid() || Fecha->IsNull())
        return;
    // The settled day itself is closed: with a settlement date of 31 March, an invoice of 31 March
    // is stopped and one of 1 April goes through.
    if (Fecha->AsDateTime().date() > settled)
        return;
    RaiseStop(QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\n"
                             "No es posible introducir, modificar o borrar facturas con fecha anterior al %1 "
                             "porque este periodo ya ha sido declarado.")
                  .arg(DateTimeToStr(settled.startOfDay())));
}

// One trace is enough: a state other than 0, a verification code, or a presentation or
// modification date. State 4, "No es necesario Registrar al SII", counts as known as well, because
// it differs from 0.
bool TdcLDGFacturasCab::IsKnownToSII() const
{
    return SII_Estado->AsInteger() != 0 || !SII_CSV->AsString().isEmpty() || anyDate(SII_TS_Presentacion)
        || anyDate(SII_TS_UltModificacion);
}

// DataBeforeDelete looks just at the settled period, so this check has to be asked for separately
// before deleting.
void TdcLDGFacturasCab::CheckNotKnownToSII() const
{
    if (IsKnownToSII())
        RaiseStop(QStringLiteral("FACTURA REGISTRADA AL SISTEMA SII \r\n\r\n"
                                 "No es posible borrar esta factura porque ya se ha registrado en el sistema SII"));
}

bool TdcLDGFacturasCab::IsCashBasis() const
{
    // 7 is the cash criterion in the kinds of both books, so Libro need not be read.
    return Tipo->AsInteger() == 7;
}

bool TdcLDGFacturasCab::IsIssuedWithoutTaxId() const
{
    // A tax number made of blanks counts as missing. All three conditions are needed: a received
    // invoice, or one with another kind of identification, gives false.
    return Libro->AsInteger() == 1 && TipoNIF->AsInteger() == 0 && NIF->AsString().trimmed().isEmpty();
}

bool TdcLDGFacturasCab::IsDomestic() const
{
    // An empty country is taken as Spain, and case and surrounding blanks do not matter: " es " is
    // domestic and "FR" is not.
    const QString country = Pais->AsString().trimmed();
    return country.isEmpty() || country.compare(QLatin1String("ES"), Qt::CaseInsensitive) == 0;
}

// Moves to another invoice of the same book: 0 first, 1 previous, 2 next, 3 last. The book comes
// from m_book and is matched with "=" in all searches, so browsing does not cross from received to
// issued invoices.
bool TdcLDGFacturasCab::NavigateRecord(int direction)
{
    TfwSQLNavigator *nav = GetNavigator();
    const QList<dataset::Field *> fields {Ejercicio, Libro, Numero};
    const QString eq = QStringLiteral("=");
    const QString none;
    const int year = Ejercicio->AsInteger();
    const int number = Numero->AsInteger();
    bool found = false;
    switch (direction) {
    case 0:
        found = nav->First(fields, QVariantList {0, m_book, 0}, QVariantList {none, eq, none});
        break;
    case 3:
        found = nav->Last(fields, QVariantList {0, m_book, 0}, QVariantList {none, eq, none});
        break;
    case 1:
        // Numbers run within a year, so the search stays in the current year first and goes to
        // another year just when that fails.
        found = nav->Prior(fields, QVariantList {year, m_book, number}, QVariantList {eq, eq, QStringLiteral("<")});
        // Going back from 2024 number 1 finds nothing below 1 in 2024, so the second search asks
        // for years before 2024. The largest 32-bit integer as number keeps the "<" from shutting
        // out the high numbers of those years.
        if (!found && year > 0)
            found = nav->Prior(fields, QVariantList {year, m_book, 2147483647},
                QVariantList {QStringLiteral("<"), eq, QStringLiteral("<")});
        break;
    case 2:
        found = nav->Next(fields, QVariantList {year, m_book, number}, QVariantList {eq, eq, QStringLiteral(">")});
        // The mirror image of going back: later years, with -1 as number so that ">" lets through
        // numbers from 0 upwards.
        if (!found && year < 65535)
            found = nav->Next(
                fields, QVariantList {year, m_book, -1}, QVariantList {QStringLiteral(">"), eq, QStringLiteral(">")});
        break;
    default:
        return false;
    }
    // The record is loaded only after a hit; without one the method returns false and does not
    // select anything.
    return found && SelectByPK(nav->KeyValues());
}

// ---- TdcLDGFacturasIVA

void TdcLDGFacturasIVA::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Contabilidad: Bases");
    params.TableName = QStringLiteral("LDGFacturasIVA");
    // Lin distinguishes the lines of one invoice, normally one for each tax rate; the first three
    // columns are the key of its header.
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Libro;Numero;Lin");
    AuditFields = QStringLiteral("Base");
}

void TdcLDGFacturasIVA::DefineFields()
{
    // Shows two decimals as a minimum and up to four when they are present, with thousands
    // separated.
    const QString plain = QStringLiteral("#,##0.00##;;");
    AddFields({
        {.field = &Ejercicio,
            .name = "Ejercicio",
            .label = "Ejercicio",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Libro, .name = "Libro", .label = "Libro", .required = true},
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true},
        {.field = &Lin, .name = "Lin", .label = "Línea", .required = true},
        {.field = &Base, .name = "Base", .label = "Base", .format = plain},
        {.field = &PorcIVA, .name = "PorcIVA", .label = "% IVA", .width = 4, .format = plain},
        {.field = &CuotaIVA, .name = "CuotaIVA", .label = "Cuota IVA", .width = 7, .format = plain},
        {.field = &PorcRE,
            .name = "PorcRE",
            .label = "% RE",
            .width = 4,
            .format = CompanySettings(*this)->FmtPorcImptos},
        {.field = &CuotaRE, .name = "CuotaRE", .label = "Cuota RE", .width = 7, .format = AmountFormat()},
        {.field = &TipoBase,
            .name = "TipoBase",
            .label = "Tipo Operación",
            .items = {"Entrega Bienes", "Prestación Servicio"}},
        {.field = &BaseRectificada,
            .name = "BaseRectificada",
            .label = "Base Rectificada",
            .emptyIsNull = true,
            .format = plain},
        {.field = &CuotaRectificada,
            .name = "CuotaRectificada",
            .label = "Cuota Rectificada",
            .width = 7,
            .emptyIsNull = true,
            .format = plain},
        {.field = &PorcDeducible, .name = "PorcDeducible", .label = "% Deducible", .width = 6, .format = "##0.0;;"},
        {.field = &CuotaDeducible, .name = "CuotaDeducible", .label = "Cuota Deducible", .width = 9, .format = plain},
    });
    SetFieldRange(PorcDeducible, 0, 100);
}

bool TdcLDGFacturasIVA::issued() const
{
    // The line carries its own Libro, so the rules below work without reaching for the header.
    return Libro->AsInteger() != 0;
}

// Recalculates both quotas from the base and then the deductible part. With a base of 200, 21 %
// VAT and 5.2 % surcharge, the quotas are 42 and 10.40, and a line deductible at 100 % gets 52.40.
void TdcLDGFacturasIVA::RecalcQuotas()
{
    const int decimals = CompanySettings(*this)->Decimales;
    const Currency base = Base->AsCurrency();
    CuotaIVA->setAsCurrency(PercentOfAmount(decimals, base, PorcIVA->AsCurrency(), Currency()));
    CuotaRE->setAsCurrency(PercentOfAmount(decimals, base, PorcRE->AsCurrency(), Currency()));
    // Must come last, because it reads the two quotas back from their fields.
    RecalcDeductible();
}

void TdcLDGFacturasIVA::RecalcDeductible()
{
    // Deduction belongs to received invoices. For issued ones the amount is forced to zero, the
    // value Validate insists on.
    if (issued()) {
        CuotaDeducible->setAsCurrency(Currency());
        return;
    }
    const Currency quotas = CuotaIVA->AsCurrency() + CuotaRE->AsCurrency();
    const Currency percent = PorcDeducible->AsCurrency();
    // At 100 % the sum is copied as it stands, with no percentage calculation that could round it
    // away from the quotas. At 50 %, quotas of 52.40 give 26.20.
    if (percent == Currency::fromInt(100))
        CuotaDeducible->setAsCurrency(quotas);
    else
        CuotaDeducible->setAsCurrency(PercentOfAmount(CompanySettings(*this)->Decimales, quotas, percent, Currency()));
}

// The way back: works out the percentage after the deductible amount has been entered. It leaves
// the amount untouched, so what was typed is not replaced by a recalculated figure.
void TdcLDGFacturasIVA::RecalcDeductiblePercent()
{
    if (issued())
        return;
    const Currency quotas = CuotaIVA->AsCurrency() + CuotaRE->AsCurrency();
    const Currency deductible = CuotaDeducible->AsCurrency();
    // Tested before the zero check on purpose: when quotas and deductible are both zero the line
    // counts as fully deductible, and equal amounts give exactly 100 without passing through
    // floating point.
    if (deductible == quotas) {
        PorcDeducible->setAsCurrency(Currency::fromInt(100));
        return;
    }
    // A percentage of zero quotas cannot be worked out, so the stored one stays and a division by
    // zero is avoided.
    if (quotas.raw() == 0)
        return;
    // For example, 13.10 deductible out of quotas of 52.40 gives 25. The quotient is calculated in
    // double and rounded before it returns to Currency.
    PorcDeducible->setAsCurrency(
        Currency::fromDouble(RoundFloat(4, deductible.toDouble() * 100.0 / quotas.toDouble())));
}

void TdcLDGFacturasIVA::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Received lines start as fully deductible; DataBeforePost relies on this default to complete
    // the amount when nobody has entered one.
    PorcDeducible->setAsCurrency(Currency::fromInt(100));
    TipoBase->setAsInteger(0);
}

void TdcLDGFacturasIVA::DataBeforePost()
{
    if (issued()) {
        CuotaDeducible->setAsCurrency(Currency());
        return;
    }
    // A zero amount together with 100 % is read as "not calculated yet" and filled with the full
    // quotas. With a lower percentage, a zero amount is left as it is.
    if (CuotaDeducible->AsCurrency().raw() == 0 && PorcDeducible->AsCurrency() == Currency::fromInt(100))
        CuotaDeducible->setAsCurrency(CuotaIVA->AsCurrency() + CuotaRE->AsCurrency());
}

void TdcLDGFacturasIVA::Validate()
{
    const Currency deductible = CuotaDeducible->AsCurrency();
    if (issued()) {
        // DataBeforePost and RecalcDeductible both write zero here for issued lines, so a
        // different value comes from somewhere else and is refused.
        if (deductible.raw() != 0)
            RaiseStop(
                QStringLiteral("El valor de ") + CuotaDeducible->DisplayLabel() + QStringLiteral(" debe ser cero"));
        return;
    }
    const Currency quotas = CuotaIVA->AsCurrency() + CuotaRE->AsCurrency();
    // Magnitudes are compared so that corrective invoices with negative quotas work: with quotas
    // of -42, a deductible of -42 passes and one of -50 is refused. A plain comparison would let
    // -50 through, as it is less than -42.
    if (std::llabs(deductible.raw()) > std::llabs(quotas.raw()))
        RaiseStop(QStringLiteral("El valor de ") + CuotaDeducible->DisplayLabel()
            + QStringLiteral(" no puede ser superior a la cuota"));
}

// ---- TdcLDGFacturasIVACaja

void TdcLDGFacturasIVACaja::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Contabilidad: IVA Caja");
    params.TableName = QStringLiteral("LDGFacturasIVACaja");
    // An invoice can have several collections or payments, told apart by Lin.
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Libro;Numero;Lin");
    // There is a single user column, Operador, filled as the author of the change; no separate
    // creator is named in the stamp.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado")};
}

void TdcLDGFacturasIVACaja::DefineFields()
{
    const QString plain = QStringLiteral("#,##0.00##;;");
    constexpr auto never = TfwEditRestriction::Never;
    // In Medio, position 0 is already a real choice, "Cta. Bancaria", so a medium that has not
    // been chosen is kept as null and not as 0.
    AddFields({
        {.field = &Ejercicio, .name = "Ejercicio", .label = "Ejercicio", .required = true, .edit = never},
        {.field = &Libro, .name = "Libro", .label = "Libro", .required = true, .items = bookTexts(), .edit = never},
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true, .edit = never},
        {.field = &Lin, .name = "Lin", .label = "Lín.", .required = true},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha"},
        {.field = &Importe, .name = "Importe", .label = "Importe", .format = plain},
        {.field = &Base, .name = "Base", .label = "Base", .format = plain},
        {.field = &IVA, .name = "IVA", .label = "Cuota IVA", .format = plain},
        {.field = &Medio,
            .name = "Medio",
            .label = "Medio",
            .emptyIsNull = true,
            .items = {"Cta. Bancaria", "Cheque", "Otros", "No se Cobra / Paga"}},
        {.field = &IBAN, .name = "IBAN", .label = "Cuenta Bancaria o Medio Utilizado", .width = 24},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        {.field = &Efecto, .name = "Efecto", .label = "Nº Efecto"},
        {.field = &SII_Estado, .name = "SII_Estado", .label = siiStateLabel(), .items = siiStates(), .edit = never},
        {.field = &SII_CSV, .name = "SII_CSV", .label = "SII - Cód. Seguro de Verificación (CSV)", .edit = never},
        {.field = &SII_TS_Presentacion,
            .name = "SII_TS_Presentacion",
            .label = "SII - Fecha Presentacion",
            .edit = never},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true, .edit = never},
        {.field = &FechaModificado,
            .name = "FechaModificado",
            .label = "Fecha Modificado",
            .required = true,
            .edit = never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Usuario",
            .required = true,
            .list = &TluUsuarios::staticMetaObject,
            .edit = never},
    });
}

void TdcLDGFacturasIVACaja::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The amounts start at zero, so calculations on a row just added do not meet nulls.
    for (TfwBCDField *f : {Importe, Base, IVA})
        f->setAsCurrency(Currency());
}

bool TdcLDGFacturasIVACaja::IsKnownToSII() const
{
    // The same idea as in the invoice header, with the signs this table has: state, verification
    // code and presentation date.
    return SII_Estado->AsInteger() != 0 || !SII_CSV->AsString().isEmpty() || anyDate(SII_TS_Presentacion);
}

// Raises a stop when the row has left a trace in SII. The message covers changes as well as
// deletions, so it suits callers of both kinds.
void TdcLDGFacturasIVACaja::CheckNotKnownToSII() const
{
    if (IsKnownToSII())
        RaiseStop(QStringLiteral("COBRO / PAGO REGISTRADO AL SISTEMA SII \r\n\r\n"
                                 "No es posible Modificar/Borrar porque ya se ha registrado en el sistema SII"));
}

// ---- TdcLDGFacturasSIILog

void TdcLDGFacturasSIILog::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("LDG Facturas Log SII");
    params.TableName = QStringLiteral("LDGFacturasSIILog");
    // The sending time is part of the key: an invoice gathers one row for each sending, and two
    // rows for the same invoice cannot share the same time.
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Libro;Numero;FechaEnvio");
    // The stamp fills just the user; the moment is held by FechaEnvio, which is a key column.
    params.Stamp = {.By = QStringLiteral("Usuario")};
    // These rows are themselves a record of what happened, so no audit trail is kept on top of
    // them.
    AuditEnabled = false;
    Customizable = false;
}

void TdcLDGFacturasSIILog::DefineFields()
{
    constexpr auto never = TfwEditRestriction::Never;
    AddFields({
        {.field = &Ejercicio, .name = "Ejercicio", .label = "Ejercicio", .edit = never},
        {.field = &Libro, .name = "Libro", .label = "Libro", .edit = never},
        {.field = &Numero, .name = "Numero", .label = "Número", .edit = never},
        {.field = &FechaEnvio, .name = "FechaEnvio", .label = "Fecha Envio", .width = 12, .edit = never},
        {.field = &Accion,
            .name = "Accion",
            .label = "Acción",
            .width = 12,
            .items = {"Alta", "Modificación", "Anulación", "Consulta"},
            .edit = never},
        {.field = &Resultado, .name = "Resultado", .label = "Resultado", .width = 100, .edit = never},
        {.field = &Usuario,
            .name = "Usuario",
            .label = "Usuario",
            .required = true,
            .list = &TluUsuarios::staticMetaObject,
            .edit = never},
    });
    // The result can be a long text, so it gets the button that opens it in an editor.
    Resultado->GetAnnex()->TextEditorButton = true;
}

// ---- SII time limit

int CalendarMonthsBetween(const QDate &a, const QDate &b)
{
    // Each date becomes a running month number, which makes the turn of the year harmless:
    // December 2023 is 24288 and January 2024 is 24289, one apart. Days are ignored, so 31 January
    // and 1 February are also one month apart, and the order of the arguments does not matter.
    const int first = a.year() * 12 + a.month();
    const int second = b.year() * 12 + b.month();
    return std::abs(second - first);
}

// Tells whether a record can still be sent in time. Two conditions apply: the reference date must
// lie within the given number of working days before today, and when the record date is a
// different day, the month distance between the two must be acceptable as well.
bool IsWithinSIIDeadline(int days, const QDate &referenceDate, const QDate &recordDate, const QDate &today)
{
    // Zero days means that no limit is set, so neither the working days nor the months are
    // examined.
    if (days == 0)
        return true;
    const QDate limit = WorkingDaysBefore(days, today);
    // The limit day itself is still in time; the day before it is not.
    if (referenceDate < limit)
        return false;
    // Without a valid record date, or with the same day in both, the working-day limit alone
    // decides.
    if (recordDate.isValid() && recordDate != referenceDate) {
        const int months = CalendarMonthsBetween(recordDate, referenceDate);
        if (months == 0)
            return true;
        // In adjoining months the reference date has to fall in the first half: a record date of
        // 28 March with a reference date of 15 April is accepted, and with 16 April it is refused.
        if (months == 1)
            return referenceDate.day() <= 15;
        // Two months or more apart is late, even when the reference date is recent enough.
        return false;
    }
    return true;
}

bool IsWithinSIIDeadline(int days, const QDate &referenceDate, const QDate &recordDate)
{
    // Uses the current day; the longer form takes the day as an argument, so a result can be
    // worked out for any chosen date.
    return IsWithinSIIDeadline(days, referenceDate, recordDate, Today());
}

} // namespace talvo
