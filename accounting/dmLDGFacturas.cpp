#include "accounting/dmLDGFacturas.h"

#include <cstdlib>

#include "accounting/LedgerFieldHelpers.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

using namespace ledger;

namespace {

const QString kNotBeforeText = QStringLiteral("El valor de este campo no puede ser inferior al campo %1");

QStringList siiStates()
{
    return {QStringLiteral("Pendiente Alta en SII"), QStringLiteral("Pendiente Modificar en SII"),
        QStringLiteral("Pendiente Anular en SII"), QStringLiteral("Registrado en SII"),
        QStringLiteral("No es necesario Registrar al SII")};
}

// "SII - Estado" followed by the program's name.
QString siiStateLabel()
{
    QString name = Session().Values().ApplicationTitle;
    if (name.isEmpty())
        name = QStringLiteral("TALVO sql");
    return QStringLiteral("SII - Estado ") + name;
}

QStringList operations349()
{
    return {QString(), QStringLiteral("A - Adquisiciones Bienes"), QStringLiteral("E - Entregas Bienes"),
        QStringLiteral("T - Entregas en otro estado mienbro"), QStringLiteral("S - Prestaciones Servicios"),
        QStringLiteral("I - Adquisiciones Servicios"), QStringLiteral("M - Entregas Bienes Art 27.12"),
        QStringLiteral("H - Entregas Bienes Art. 27.12 Rep. Fiscal")};
}

QStringList bookTexts()
{
    return {QStringLiteral("Recibida"), QStringLiteral("Emitida")};
}

// The three key columns every table of the books starts with.
struct BookKey {
    TfwSmallintField *Ejercicio;
    TfwSmallintField *Libro;
    TfwIntegerField *Numero;
};

BookKey bookKey(TfwDataComponent &dc, const QString &numberLabel)
{
    BookKey k {};
    k.Ejercicio = smallint(dc, "Ejercicio", QStringLiteral("Ejercicio"));
    k.Libro = smallint(dc, "Libro", QStringLiteral("Libro"));
    k.Numero = integer(dc, "Numero", numberLabel);
    return k;
}

bool anyDate(const TfwDateTimeField *f)
{
    return !f->IsNull() && f->AsDateTime().isValid();
}

Currency amountOf(const dataset::Field *f)
{
    return f->IsNull() ? Currency() : f->AsCurrency();
}

} // namespace

const QStringList &ReceivedInvoiceKinds()
{
    static const QStringList kinds {QStringLiteral("General"), QStringLiteral("No Deducible"),
        QStringLiteral("Intracom. Adquisición"), QStringLiteral("Importación"), QStringLiteral("Bienes Inversión"),
        QStringLiteral("Especial"), QStringLiteral("Inv. Sujeto Pasivo Adquisición"), QStringLiteral("Criterio Caja"),
        QStringLiteral("Agencias de Viaje"), QStringLiteral("Intracom. B. Inv. Adquisición"),
        QStringLiteral("Importación B. Inv.")};
    return kinds;
}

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
    AuditFields = QStringLiteral("Documento;Cuenta");
}

void TdcLDGFacturasCab::DefineFields()
{
    const BookKey key = bookKey(*this, QStringLiteral("Número"));
    Ejercicio = key.Ejercicio;
    newRowOnly(Ejercicio);
    Ejercicio->GetAnnex()->LookupListClass = &TluLDGEjercicios::staticMetaObject;
    Libro = key.Libro;
    Libro->setRequired(true);
    readOnly(Libro);
    Libro->SetEnumText(MakeEnumText(bookTexts()));
    Numero = key.Numero;
    Fecha = dateTime(*this, "Fecha", QStringLiteral("Fecha Registro Fiscal"));
    Fecha->setRequired(true);
    Fecha->GetAnnex()->DateOnly = true;
    FechaEmision = dateTime(*this, "FechaEmision", QStringLiteral("Fecha Emisión"));
    FechaEmision->setRequired(true);
    FechaEmision->GetAnnex()->DateOnly = true;
    Serie = text(*this, "Serie", QStringLiteral("Serie"));
    Documento = text(*this, "Documento", QStringLiteral("Documento"), 10);
    HastaDocumento = text(*this, "HastaDocumento", QStringLiteral("Hasta Documento"), 10);
    Tipo = smallint(*this, "Tipo", QStringLiteral("Tipo"));
    Tipo->setRequired(true);
    Tipo->SetEnumText(MakeEnumText(ReceivedInvoiceKinds()));
    CriterioIVA = smallint(*this, "CriterioIVA", QStringLiteral("Criterio IVA"));
    Cuenta = text(*this, "Cuenta", QStringLiteral("Cuenta"), 10);
    code(Cuenta, true);
    Cuenta->GetAnnex()->EditModule = QStringLiteral("TkvLDG512C");
    Nombre = text(*this, "Nombre", QStringLiteral("Nombre"));
    Nombre->GetAnnex()->EmptyMeansNull = true;
    TipoNIF = enumeration(*this, "TipoNIF", QStringLiteral("Tipo NIF"), TaxIdKinds());
    NIF = text(*this, "NIF", QStringLiteral("NIF"));
    NIF->GetAnnex()->EmptyMeansNull = true;
    Pais = text(*this, "Pais", QStringLiteral("País"));
    code(Pais, true);
    lookup(Pais, "TluPaises");
    Naturaleza = boolean(*this, "Naturaleza", QStringLiteral("Rectificativa"));
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"), 30);
    Comentario->GetAnnex()->EmptyMeansNull = true;
    Comentario->GetAnnex()->TextEditorButton = true;
    IRPFPorc = amount(*this, "IRPFPorc", QStringLiteral("% IRPF"), kvRegistroEmpresaActiva().FmtPorcImptos);
    IRPFBase = amount(*this, "IRPFBase", QStringLiteral("Base IRPF"), AmountFormat());
    IRPFImporte = amount(*this, "IRPFImporte", QStringLiteral("Importe IRPF"), AmountFormat());
    Suplidos = amount(*this, "Suplidos", QStringLiteral("Suplidos"), AmountFormat());
    ImporteMetalico = amount(*this, "ImporteMetalico", QStringLiteral("Importe en Metálico"), AmountFormat());
    PPagoImporte = amount(*this, "PPagoImporte", QStringLiteral("Pronto Pago"), AmountFormat());
    FinanciacionImporte = amount(*this, "FinanciacionImporte", QStringLiteral("Financiación"), AmountFormat());
    OtrosImpuestos = amount(*this, "OtrosImpuestos", QStringLiteral("Otros Impuestos"), AmountFormat());
    ImporteFactura = amount(*this, "ImporteFactura", QStringLiteral("Importe Total Factura"), AmountFormat());
    Origen = smallint(*this, "Origen", QStringLiteral("Origen"));
    readOnly(Origen);
    OrigenDocumento = text(*this, "OrigenDocumento", QStringLiteral("Origen Documento"));
    readOnly(OrigenDocumento);
    Asiento = integer(*this, "Asiento", QStringLiteral("Asiento"));
    readOnly(Asiento);
    NumeroVinculado = integer(*this, "NumeroVinculado", QStringLiteral("Nº Vinculo Intracomunitario"));
    TipoOperacion349 = enumeration(*this, "TipoOperacion349", QStringLiteral("349 - TipoOperacion"), operations349());
    Rectificativa349TipoOperacion = enumeration(
        *this, "Rectificativa349TipoOperacion", QStringLiteral("349 - Tipo Operación Rectificativa"), operations349());
    Rectificativa349Ejercicio
        = smallint(*this, "Rectificativa349Ejercicio", QStringLiteral("349 - Ejercicio Rectificativa"));
    Rectificativa349Periodo = text(*this, "Rectificativa349Periodo", QStringLiteral("349 - Periodo Rectificativa"));
    QStringList periods {QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"), QStringLiteral("4T")};
    for (int m = 1; m <= 12; ++m)
        periods << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    periods << QStringLiteral("0A (Anual)");
    Rectificativa349Periodo->setDisplayValues(periods.join(u'\n'));
    Rectificativa349Base = amount(*this, "Rectificativa349Base", QStringLiteral("349 - Base Rectificativa"), QString());
    DescripcionOperacion = text(*this, "DescripcionOperacion", QStringLiteral("Descripción Operación"), 30);
    DescripcionOperacion->GetAnnex()->TextEditorButton = true;
    SII_Estado = enumeration(*this, "SII_Estado", siiStateLabel(), siiStates());
    SII_Anulado = boolean(*this, "SII_Anulado", QStringLiteral("SII - Anulado"));
    SII_EstadoHacienda = enumeration(*this, "SII_EstadoHacienda", QStringLiteral("SII - Estado Hacienda"),
        {QString(), QStringLiteral("Aceptada"), QStringLiteral("Aceptada con Errores"), QStringLiteral("Anulada")});
    SII_CSV = text(*this, "SII_CSV", QStringLiteral("SII - Cód. Seguro de Verificación (CSV)"));
    SII_TS_Presentacion = dateTime(*this, "SII_TS_Presentacion", QStringLiteral("SII - Fecha Presentacion"));
    SII_TS_UltModificacion = dateTime(*this, "SII_TS_UltModificacion", QStringLiteral("SII - Fecha Últ. Modificación"));
    SII_Ejercicio = smallint(*this, "SII_Ejercicio", QStringLiteral("SII - Ejercicio"));
    SII_Periodo = smallint(*this, "SII_Periodo", QStringLiteral("SII - Periodo"));
    SII_TipoFactura = text(*this, "SII_TipoFactura", QStringLiteral("SII - Tipo Factura"));
    SII_ClaveRegimen = text(*this, "SII_ClaveRegimen", QStringLiteral("SII - Clave de Régimen Especial"));
    SII_TipoNoExenta = text(*this, "SII_TipoNoExenta", QStringLiteral("SII - Tipo No Exenta"));
    SII_CausaExencion = text(*this, "SII_CausaExencion", QStringLiteral("SII - Causa Exención"));
    SII_TipoRectificativa = text(*this, "SII_TipoRectificativa", QStringLiteral("SII - Tipo Rectificativa"));
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {SII_Estado, SII_Anulado, SII_EstadoHacienda,
             SII_CSV, SII_TS_Presentacion, SII_TS_UltModificacion, SII_Ejercicio, SII_Periodo, SII_TipoFactura,
             SII_ClaveRegimen, SII_TipoNoExenta, SII_CausaExencion, SII_TipoRectificativa})
        readOnly(f);
    CreadoPor = userColumn(*this, "CreadoPor", QStringLiteral("Creado Por"));
    FechaCreado = dateTime(*this, "FechaCreado", QStringLiteral("Fecha Creado"));
    readOnly(FechaCreado);
    Actualizado = dateTime(*this, "Actualizado", QStringLiteral("Fecha Modificado"));
    readOnly(Actualizado);
    ActualizadoPor = userColumn(*this, "ActualizadoPor", QStringLiteral("Modificado Por"));
    const commercial::FreeColumns free = commercial::freeColumns(*this);
    LibreTexto1 = free.LibreTexto1;
    code(LibreTexto1);
    LibreTexto2 = free.LibreTexto2;
    LibreFecha1 = free.LibreFecha1;
    LibreEntero1 = free.LibreEntero1;
    LibreNumerico1 = free.LibreNumerico1;
}

void TdcLDGFacturasCab::SetBook(bool issued)
{
    m_book = issued ? 1 : 0;
    Tipo->SetEnumText(MakeEnumText(issued ? IssuedInvoiceKinds() : ReceivedInvoiceKinds()));
}

void TdcLDGFacturasCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Libro->setAsInteger(m_book);
    Tipo->setAsInteger(0);
    Naturaleza->setAsInteger(0);
    TipoNIF->setAsInteger(1);
    StampCreation(FechaCreado, CreadoPor);
    for (TfwBCDField *f :
        {IRPFPorc, IRPFBase, IRPFImporte, Suplidos, ImporteMetalico, FinanciacionImporte, PPagoImporte})
        f->setAsCurrency(Currency());
}

void TdcLDGFacturasCab::DataBeforePost()
{
    for (TfwStringField *f : {Documento, HastaDocumento}) {
        if (!f->IsNull())
            f->setAsString(f->AsString().trimmed());
    }
    if (FechaEmision->IsNull())
        FechaEmision->setValue(Fecha->Value());
    StampUpdate(Actualizado, ActualizadoPor, FechaCreado, CreadoPor);
}

void TdcLDGFacturasCab::Validate()
{
    if (CheckSettledPeriodOn)
        CheckSettledPeriod();
    if (Fecha->IsNull() || FechaEmision->IsNull())
        return;
    const QDate recorded = Fecha->AsDateTime().date();
    const QDate issuedOn = FechaEmision->AsDateTime().date();
    if (Libro->AsInteger() == 1) {
        if (issuedOn < recorded)
            RaiseFieldError(FechaEmision, kNotBeforeText.arg(Fecha->DisplayLabel()), Numero);
    } else if (issuedOn > recorded) {
        RaiseFieldError(Fecha, kNotBeforeText.arg(FechaEmision->DisplayLabel()), Numero);
    }
}

void TdcLDGFacturasCab::DataBeforeDelete()
{
    if (CheckSettledPeriodOn)
        CheckSettledPeriod();
    TfwDataComponent::DataBeforeDelete();
}

QDate TdcLDGFacturasCab::GetSettlementDate()
{
    if (!m_settlementDate.isValid())
        m_settlementDate = GetVATSettlementDate(Connection(), CurrentCompany);
    return m_settlementDate;
}

void TdcLDGFacturasCab::CheckSettledPeriod()
{
    const QDate settled = GetSettlementDate();
    if (!settled.isValid() || Fecha->IsNull())
        return;
    if (Fecha->AsDateTime().date() > settled)
        return;
    RaiseStop(QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\n"
                             "No es posible introducir, modificar o borrar facturas con fecha anterior al %1 "
                             "porque este periodo ya ha sido declarado.")
                  .arg(DateTimeToStr(settled.startOfDay())));
}

bool TdcLDGFacturasCab::IsKnownToSII() const
{
    return SII_Estado->AsInteger() != 0 || !SII_CSV->AsString().isEmpty() || anyDate(SII_TS_Presentacion)
        || anyDate(SII_TS_UltModificacion);
}

void TdcLDGFacturasCab::CheckNotKnownToSII() const
{
    if (IsKnownToSII())
        RaiseStop(QStringLiteral("FACTURA REGISTRADA AL SISTEMA SII \r\n\r\n"
                                 "No es posible borrar esta factura porque ya se ha registrado en el sistema SII"));
}

bool TdcLDGFacturasCab::IsCashBasis() const
{
    return Tipo->AsInteger() == 7;
}

bool TdcLDGFacturasCab::IsIssuedWithoutTaxId() const
{
    return Libro->AsInteger() == 1 && TipoNIF->AsInteger() == 0 && NIF->AsString().trimmed().isEmpty();
}

bool TdcLDGFacturasCab::IsDomestic() const
{
    const QString country = Pais->AsString().trimmed();
    return country.isEmpty() || country.compare(QLatin1String("ES"), Qt::CaseInsensitive) == 0;
}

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
        found = nav->Prior(fields, QVariantList {year, m_book, number}, QVariantList {eq, eq, QStringLiteral("<")});
        if (!found && year > 0)
            found = nav->Prior(fields, QVariantList {year, m_book, 2147483647},
                QVariantList {QStringLiteral("<"), eq, QStringLiteral("<")});
        break;
    case 2:
        found = nav->Next(fields, QVariantList {year, m_book, number}, QVariantList {eq, eq, QStringLiteral(">")});
        if (!found && year < 65535)
            found = nav->Next(
                fields, QVariantList {year, m_book, -1}, QVariantList {QStringLiteral(">"), eq, QStringLiteral(">")});
        break;
    default:
        return false;
    }
    return found && SelectByPK(nav->KeyValues());
}

// ---- TdcLDGFacturasIVA

void TdcLDGFacturasIVA::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Contabilidad: Bases");
    params.TableName = QStringLiteral("LDGFacturasIVA");
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Libro;Numero;Lin");
    AuditFields = QStringLiteral("Base");
}

void TdcLDGFacturasIVA::DefineFields()
{
    const BookKey key = bookKey(*this, QStringLiteral("Número"));
    Ejercicio = key.Ejercicio;
    readOnly(Ejercicio);
    Libro = key.Libro;
    Numero = key.Numero;
    Lin = integer(*this, "Lin", QStringLiteral("Línea"));
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {Ejercicio, Libro, Numero, Lin})
        f->setRequired(true);
    const QString plain = QStringLiteral("#,##0.00##;;");
    Base = amount(*this, "Base", QStringLiteral("Base"), plain);
    PorcIVA = amount(*this, "PorcIVA", QStringLiteral("% IVA"), plain);
    PorcIVA->setDisplayWidth(4);
    CuotaIVA = amount(*this, "CuotaIVA", QStringLiteral("Cuota IVA"), plain);
    CuotaIVA->setDisplayWidth(7);
    PorcRE = amount(*this, "PorcRE", QStringLiteral("% RE"), kvRegistroEmpresaActiva().FmtPorcImptos);
    PorcRE->setDisplayWidth(4);
    CuotaRE = amount(*this, "CuotaRE", QStringLiteral("Cuota RE"), AmountFormat());
    CuotaRE->setDisplayWidth(7);
    TipoBase = enumeration(*this, "TipoBase", QStringLiteral("Tipo Operación"),
        {QStringLiteral("Entrega Bienes"), QStringLiteral("Prestación Servicio")});
    BaseRectificada = amount(*this, "BaseRectificada", QStringLiteral("Base Rectificada"), plain);
    BaseRectificada->GetAnnex()->EmptyMeansNull = true;
    CuotaRectificada = amount(*this, "CuotaRectificada", QStringLiteral("Cuota Rectificada"), plain);
    CuotaRectificada->setDisplayWidth(7);
    CuotaRectificada->GetAnnex()->EmptyMeansNull = true;
    PorcDeducible = amount(*this, "PorcDeducible", QStringLiteral("% Deducible"), QStringLiteral("##0.0;;"));
    PorcDeducible->setDisplayWidth(6);
    SetFieldRange(PorcDeducible, 0, 100);
    CuotaDeducible = amount(*this, "CuotaDeducible", QStringLiteral("Cuota Deducible"), plain);
    CuotaDeducible->setDisplayWidth(9);
}

bool TdcLDGFacturasIVA::issued() const
{
    return Libro->AsInteger() != 0;
}

void TdcLDGFacturasIVA::RecalcQuotas()
{
    const int decimals = kvRegistroEmpresaActiva().Decimales;
    const Currency base = amountOf(Base);
    CuotaIVA->setAsCurrency(PercentOfAmount(decimals, base, amountOf(PorcIVA), Currency()));
    CuotaRE->setAsCurrency(PercentOfAmount(decimals, base, amountOf(PorcRE), Currency()));
    RecalcDeductible();
}

void TdcLDGFacturasIVA::RecalcDeductible()
{
    if (issued()) {
        CuotaDeducible->setAsCurrency(Currency());
        return;
    }
    const Currency quotas = amountOf(CuotaIVA) + amountOf(CuotaRE);
    const Currency percent = amountOf(PorcDeducible);
    if (percent == Currency::fromInt(100))
        CuotaDeducible->setAsCurrency(quotas);
    else
        CuotaDeducible->setAsCurrency(
            PercentOfAmount(kvRegistroEmpresaActiva().Decimales, quotas, percent, Currency()));
}

void TdcLDGFacturasIVA::RecalcDeductiblePercent()
{
    if (issued())
        return;
    const Currency quotas = amountOf(CuotaIVA) + amountOf(CuotaRE);
    const Currency deductible = amountOf(CuotaDeducible);
    if (deductible == quotas) {
        PorcDeducible->setAsCurrency(Currency::fromInt(100));
        return;
    }
    if (quotas.raw() == 0)
        return;
    PorcDeducible->setAsCurrency(
        Currency::fromDouble(RoundFloat(4, deductible.toDouble() * 100.0 / quotas.toDouble())));
}

void TdcLDGFacturasIVA::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    PorcDeducible->setAsCurrency(Currency::fromInt(100));
    TipoBase->setAsInteger(0);
}

void TdcLDGFacturasIVA::DataBeforePost()
{
    if (issued()) {
        CuotaDeducible->setAsCurrency(Currency());
        return;
    }
    if (amountOf(CuotaDeducible).raw() == 0 && amountOf(PorcDeducible) == Currency::fromInt(100))
        CuotaDeducible->setAsCurrency(amountOf(CuotaIVA) + amountOf(CuotaRE));
}

void TdcLDGFacturasIVA::Validate()
{
    const Currency deductible = amountOf(CuotaDeducible);
    if (issued()) {
        if (deductible.raw() != 0)
            RaiseStop(
                QStringLiteral("El valor de ") + CuotaDeducible->DisplayLabel() + QStringLiteral(" debe ser cero"));
        return;
    }
    const Currency quotas = amountOf(CuotaIVA) + amountOf(CuotaRE);
    if (std::llabs(deductible.raw()) > std::llabs(quotas.raw()))
        RaiseStop(QStringLiteral("El valor de ") + CuotaDeducible->DisplayLabel()
            + QStringLiteral(" no puede ser superior a la cuota"));
}

// ---- TdcLDGFacturasIVACaja

void TdcLDGFacturasIVACaja::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Contabilidad: IVA Caja");
    params.TableName = QStringLiteral("LDGFacturasIVACaja");
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Libro;Numero;Lin");
}

void TdcLDGFacturasIVACaja::DefineFields()
{
    const BookKey key = bookKey(*this, QStringLiteral("Número"));
    Ejercicio = key.Ejercicio;
    Libro = key.Libro;
    Libro->SetEnumText(MakeEnumText(bookTexts()));
    Numero = key.Numero;
    Lin = integer(*this, "Lin", QStringLiteral("Lín."));
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {Ejercicio, Libro, Numero, Lin})
        f->setRequired(true);
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {Ejercicio, Libro, Numero})
        readOnly(f);
    Fecha = dateTime(*this, "Fecha", QStringLiteral("Fecha"));
    const QString plain = QStringLiteral("#,##0.00##;;");
    Importe = amount(*this, "Importe", QStringLiteral("Importe"), plain);
    Base = amount(*this, "Base", QStringLiteral("Base"), plain);
    IVA = amount(*this, "IVA", QStringLiteral("Cuota IVA"), plain);
    Medio = enumeration(*this, "Medio", QStringLiteral("Medio"),
        {QStringLiteral("Cta. Bancaria"), QStringLiteral("Cheque"), QStringLiteral("Otros"),
            QStringLiteral("No se Cobra / Paga")});
    Medio->GetAnnex()->EmptyMeansNull = true;
    IBAN = text(*this, "IBAN", QStringLiteral("Cuenta Bancaria o Medio Utilizado"), 24);
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"), 30);
    Efecto = integer(*this, "Efecto", QStringLiteral("Nº Efecto"));
    SII_Estado = enumeration(*this, "SII_Estado", siiStateLabel(), siiStates());
    SII_CSV = text(*this, "SII_CSV", QStringLiteral("SII - Cód. Seguro de Verificación (CSV)"));
    SII_TS_Presentacion = dateTime(*this, "SII_TS_Presentacion", QStringLiteral("SII - Fecha Presentacion"));
    FechaCreado = dateTime(*this, "FechaCreado", QStringLiteral("Fecha Creado"));
    FechaModificado = dateTime(*this, "FechaModificado", QStringLiteral("Fecha Modificado"));
    Operador = userColumn(*this, "Operador", QStringLiteral("Usuario"));
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {FechaCreado, FechaModificado, Operador})
        f->setRequired(true);
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {
             SII_Estado, SII_CSV, SII_TS_Presentacion, FechaCreado, FechaModificado, Operador})
        readOnly(f);
}

void TdcLDGFacturasIVACaja::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    for (TfwBCDField *f : {Importe, Base, IVA})
        f->setAsCurrency(Currency());
}

void TdcLDGFacturasIVACaja::DataBeforePost()
{
    const QDateTime now = QDateTime::currentDateTime();
    FechaModificado->setAsDateTime(now);
    if (FechaCreado->IsNull())
        FechaCreado->setAsDateTime(now);
    Operador->setAsInteger(Session().Values().CurrentUserId);
}

bool TdcLDGFacturasIVACaja::IsKnownToSII() const
{
    return SII_Estado->AsInteger() != 0 || !SII_CSV->AsString().isEmpty() || anyDate(SII_TS_Presentacion);
}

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
    params.PrimaryKeyFields = QStringLiteral("Ejercicio;Libro;Numero;FechaEnvio");
    AuditEnabled = false;
    Customizable = false;
}

void TdcLDGFacturasSIILog::DefineFields()
{
    const BookKey key = bookKey(*this, QStringLiteral("Número"));
    Ejercicio = key.Ejercicio;
    Libro = key.Libro;
    Numero = key.Numero;
    FechaEnvio = dateTime(*this, "FechaEnvio", QStringLiteral("Fecha Envio"));
    FechaEnvio->setDisplayWidth(12);
    Accion = enumeration(*this, "Accion", QStringLiteral("Acción"),
        {QStringLiteral("Alta"), QStringLiteral("Modificación"), QStringLiteral("Anulación"),
            QStringLiteral("Consulta")},
        12);
    Resultado = text(*this, "Resultado", QStringLiteral("Resultado"), 100);
    Resultado->GetAnnex()->TextEditorButton = true;
    Usuario = userColumn(*this, "Usuario", QStringLiteral("Usuario"));
    Usuario->setRequired(true);
    for (dataset::Field *f :
        std::initializer_list<dataset::Field *> {Ejercicio, Libro, Numero, FechaEnvio, Accion, Resultado})
        readOnly(f);
}

void TdcLDGFacturasSIILog::DataBeforePost()
{
    Usuario->setAsInteger(Session().Values().CurrentUserId);
}

// ---- SII time limit

int CalendarMonthsBetween(const QDate &a, const QDate &b)
{
    const int first = a.year() * 12 + a.month();
    const int second = b.year() * 12 + b.month();
    return std::abs(second - first);
}

bool IsWithinSIIDeadline(int days, const QDate &referenceDate, const QDate &recordDate, const QDate &today)
{
    if (days == 0)
        return true;
    const QDate limit = WorkingDaysBefore(days, today);
    if (referenceDate < limit)
        return false;
    if (recordDate.isValid() && recordDate != referenceDate) {
        const int months = CalendarMonthsBetween(recordDate, referenceDate);
        if (months == 0)
            return true;
        if (months == 1)
            return referenceDate.day() <= 15;
        return false;
    }
    return true;
}

bool IsWithinSIIDeadline(int days, const QDate &referenceDate, const QDate &recordDate)
{
    return IsWithinSIIDeadline(days, referenceDate, recordDate, Today());
}

} // namespace talvo
