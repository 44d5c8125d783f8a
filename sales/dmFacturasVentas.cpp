/*
 * Maps sales invoices and their VAT, delivery note and commission rows to fields, works out the
 * invoice total and checks the numbering of a series. The components name table and key in
 * GetParams and bind their members in DefineFields; Numero leads the key of the detail tables and
 * ties their rows to the invoice. The header takes many column definitions from static functions
 * of TdcSalesHeader without deriving from it. FitsNumberOrder and LastNumber query the database
 * through invoiceQuery and use no field of the loaded record, so they depend on the company and
 * connection but not on the current row.
 */
#include "sales/dmFacturasVentas.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwPriceCalc.h"
#include "sales/SalesDocumentComponents.h"
#include "sales/SalesTexts.h"

namespace talvo::sales {

namespace {

// A statement on the component's connection with its company bound.
std::unique_ptr<TfwQuery> invoiceQuery(const TfwDataComponent &dc, const QString &sql)
{
    // The caller owns the query and still has to bind its other parameters and open it.
    auto q = std::make_unique<TfwQuery>();
    // A component without its own connection uses that of the session. The cast gives both
    // branches of the conditional the same pointer type.
    q->SetDBConnection(dc.Connection() ? dc.Connection() : static_cast<TfwConnection *>(SessionConnection));
    q->SetSQLText(sql);
    // The parameter is looked up by name, so a statement passed in must contain PARAM_EMPRESA. It
    // keeps the numbering checks within one company.
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(dc.Company());
    return q;
}

} // namespace

// ---- TdcFacturasVentas

void TdcFacturasVentas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Ventas");
    params.TableName = QStringLiteral("FacturasVentas");
    // Serie is an ordinary column and not part of the key, so a number must also differ between
    // series.
    params.PrimaryKeyFields = QStringLiteral("Numero");
    // The stamp pairs a time column with an operator column; both are also bound as fields below.
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

void TdcFacturasVentas::DefineFields()
{
    // The entries pass the address of a member pointer for AddFields to fill, and the
    // TdcSalesHeader functions take such an address too. Texts in items go by position from 0, so
    // Estado runs from 0 Retrocedida to 4 Histórico, and a text inserted midway would change the
    // meaning of stored invoices. Numero can be edited only while inserting, since the detail rows
    // refer to it. The year and number of the accounting entry are closed to editing and have to
    // be set by code.
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = "Nº Factura",
            .required = true,
            .window = "TkvVE401",
            .edit = TfwEditRestriction::WhileInserting},
        TdcSalesHeader::SerieField(&Serie),
        TdcSalesHeader::FechaField(&Fecha),
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .items = {QStringLiteral("Retrocedida"), QStringLiteral("Facturada"), QStringLiteral("Impresa"),
                QStringLiteral("Contabilizada"), QStringLiteral("Histórico")}},
        {.field = &Cliente, .name = "Cliente", .label = "Cliente", .window = "TkvVE010"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre"},
        {.field = &NombreFiscal, .name = "NombreFiscal", .label = "Nombre Fiscal"},
        {.field = &Direc1, .name = "Direc1", .label = "Dirección"},
        {.field = &Direc2, .name = "Direc2", .label = "Dirección 2"},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población"},
        {.field = &CPostal, .name = "CPostal", .label = "C. Postal"},
        {.field = &ClienteEstado, .name = "ClienteEstado", .label = "Provincia"},
        {.field = &Pais, .name = "Pais", .label = "País", .code = true, .emptyIsNull = true, .lookup = "TluPaises"},
        TdcSalesHeader::NIFField(&NIF),
        TdcSalesHeader::TipoNIFField(&TipoNIF),
        {.field = &TipoFiscal, .name = "TipoFiscal", .label = "Tipo Fiscal"},
        {.field = &TipoResidenciaFiscal, .name = "TipoResidenciaFiscal", .label = "Residencia Fiscal"},
        {.field = &PersonaFisicaNombre, .name = "PersonaFisicaNombre", .label = "Nombre"},
        {.field = &PersonaFisicaApellido1, .name = "PersonaFisicaApellido1", .label = "Apellido 1"},
        {.field = &PersonaFisicaApellido2, .name = "PersonaFisicaApellido2", .label = "Apellido 2"},
        {.field = &eFacturaTipo, .name = "eFacturaTipo", .label = "Tipo Factura-e"},
        {.field = &eFacturaCAFiscal, .name = "eFacturaCAFiscal", .label = "Oficina Contable"},
        {.field = &eFacturaCAReceptor, .name = "eFacturaCAReceptor", .label = "Órgano Gestor"},
        {.field = &eFacturaCAPagador, .name = "eFacturaCAPagador", .label = "Unidad Tramitadora"},
        {.field = &eFacturaCAComprador, .name = "eFacturaCAComprador", .label = "Órgano Proponente"},
        {.field = &Proyecto, .name = "Proyecto", .label = "Proyecto", .code = true, .emptyIsNull = true},
        {.field = &Centro, .name = "Centro", .label = "Centro", .code = true, .emptyIsNull = true},
        TdcSalesHeader::CentralComprasField(&CentralCompras),
        TdcSalesHeader::PuntoOperacionalField(&PuntoOperacional),
        {.field = &Vendedor, .name = "Vendedor", .label = "Vendedor", .code = true, .emptyIsNull = true},
        {.field = &FormaPago, .name = "FormaPago", .label = "Forma de Pago", .code = true, .emptyIsNull = true},
        TdcSalesHeader::CtaPagoField(&CtaPago),
        TdcSalesHeader::RegimenIVAField(&RegimenIVA),
        {.field = &Moneda, .name = "Moneda", .label = "Moneda", .code = true, .emptyIsNull = true},
        TdcSalesHeader::CotizacionField(&Cotizacion),
        TdcSalesHeader::MonedaDecimalesField(&MonedaDecimales),
        {.field = &ImporteNeto, .name = "ImporteNeto", .label = "Importe Neto"},
        {.field = &ImporteDtos, .name = "ImporteDtos", .label = "Importe Dtos."},
        {.field = &PorcFinan, .name = "PorcFinan", .label = "% Financiación"},
        {.field = &ImporteFinan, .name = "ImporteFinan", .label = "Importe Financiación"},
        {.field = &PorcIRPF, .name = "PorcIRPF", .label = "% IRPF"},
        {.field = &ImporteIRPF, .name = "ImporteIRPF", .label = "Importe IRPF"},
        {.field = &ImporteIVA, .name = "ImporteIVA", .label = "Importe IVA"},
        {.field = &ImporteIPV, .name = "ImporteIPV", .label = "Importe IPV"},
        {.field = &ImporteSuplidos, .name = "ImporteSuplidos", .label = "Suplidos"},
        {.field = &TotalFactura, .name = "TotalFactura", .label = "Total Factura"},
        {.field = &CosteDL, .name = "CosteDL", .label = "Coste"},
        {.field = &ImporteCobrado, .name = "ImporteCobrado", .label = "Importe Cobrado"},
        {.field = &FacturaAbonada, .name = "FacturaAbonada", .label = "Factura Abonada"},
        {.field = &EDIFechaEnvio, .name = "EDIFechaEnvio", .label = "Fecha Envío EDI"},
        {.field = &EDINumRelacion, .name = "EDINumRelacion", .label = "Nº Relación EDI"},
        {.field = &EDIFechaRelacion, .name = "EDIFechaRelacion", .label = "Fecha Relación EDI"},
        TdcSalesHeader::ComentarioField(&Comentario),
        TdcSalesHeader::FechaCreadoField(&FechaCreado),
        TdcSalesHeader::FechaActualizadoField(&FechaActualizado),
        TdcSalesHeader::OperadorField(&Operador),
        // What posting reads, and the entry the invoice was posted to.
        TdcSalesHeader::TipoIRPFField(&TipoIRPF),
        {.field = &PreciosConIVAIncluido, .name = "PreciosConIVAIncluido", .label = "Precios con IVA"},
        {.field = &DescripcionOperacion, .name = "DescripcionOperacion", .label = "Descripción Operación"},
        {.field = &AsientoEjercicio,
            .name = "AsientoEjercicio",
            .label = "Ejercicio Asiento",
            .edit = TfwEditRestriction::Never},
        {.field = &AsientoNumero, .name = "AsientoNumero", .label = "Nº Asiento", .edit = TfwEditRestriction::Never},
        // What the invoicing writes beyond the delivery notes' data.
        {.field = &Observaciones, .name = "Observaciones", .label = "Observaciones"},
        {.field = &Responsable, .name = "Responsable", .label = "Responsable"},
        {.field = &PagoTarjetaTipo, .name = "PagoTarjetaTipo", .label = "Tipo Tarjeta"},
        {.field = &PagoTarjetaNumero, .name = "PagoTarjetaNumero", .label = "Nº Tarjeta"},
        {.field = &PagoTarjetaTitular, .name = "PagoTarjetaTitular", .label = "Titular Tarjeta"},
        {.field = &PagoTarjetaCaduca, .name = "PagoTarjetaCaduca", .label = "Caducidad Tarjeta"},
        {.field = &GrupoContable, .name = "GrupoContable", .label = "Grupo Contable"},
        {.field = &CalculoIRPF,
            .name = "CalculoIRPF",
            .label = "Cálculo IRPF",
            .items = {QStringLiteral("Base Imponible"), QStringLiteral("Base Imp. + Cuota IVA")}},
        {.field = &GrupoIRPF, .name = "GrupoIRPF", .label = "Grupo IRPF"},
        {.field = &MetodoFacturacion,
            .name = "MetodoFacturacion",
            .label = "Método Facturación",
            .items = {QStringLiteral("Normal"), QStringLiteral("Certificación a Origen")}},
        {.field = &CertificacionTexto, .name = "CertificacionTexto", .label = "Texto Certificación"},
        {.field = &CertificacionNum, .name = "CertificacionNum", .label = "Nº Certificación"},
        {.field = &ImporteCobradoACuenta, .name = "ImporteCobradoACuenta", .label = "Cobrado a Cuenta"},
        {.field = &Comision, .name = "Comision", .label = "Comisión"},
        {.field = &ImporteAbonado, .name = "ImporteAbonado", .label = "Importe Abonado"},
        {.field = &FechaPrimeraImpr, .name = "FechaPrimeraImpr", .label = "Fecha Primera Impresión"},
    });
    // This field has no column in the table; DataCalcFields supplies its value. It is separate
    // from TotalFactura, which is a stored column and may hold a different amount.
    CALImporteTotal = AddCalcField(QStringLiteral("CALImporteTotal"), dataset::FieldType::BCD);
    CALImporteTotal->setDisplayLabel(QStringLiteral("Importe Total"));
}

void TdcFacturasVentas::DataCalcFields()
{
    // The arguments are amounts of the same kind, so swapping two of them would still compile but
    // give a wrong total: withholding comes third, financing fourth. Net 100, VAT 21, withholding
    // 15, financing 2 and outlays 10 give 100 + 21 - 15 - 2 + 10 = 114. ImporteDtos and ImporteIPV
    // are not passed and do not affect the result.
    CALImporteTotal->setAsCurrency(CalcInvoiceTotal(ValueOf(ImporteNeto), ValueOf(ImporteIVA), ValueOf(ImporteIRPF),
        ValueOf(ImporteFinan), ValueOf(ImporteSuplidos)));
}

bool TdcFacturasVentas::FitsNumberOrder(int serie, const QString &numero, const QDate &fecha)
{
    // One pass over the series gives the count of lower and higher numbers, the latest date below
    // and the earliest date above. Those two dates are enough, because they bound the other dates
    // on their side. A row with the same number falls on neither side, so an invoice already
    // stored does not count against itself. As the comparison is by text, 9 ranks above 10;
    // numbers follow their numeric order only when they have the same length.
    auto q = invoiceQuery(*this,
        QStringLiteral("SELECT SUM(CASE WHEN Numero < :PARAM_NUMERO THEN 1 ELSE 0 END) AS Inferiores,"
                       " SUM(CASE WHEN Numero > :PARAM_NUMERO THEN 1 ELSE 0 END) AS Superiores,"
                       " MAX(CASE WHEN Numero < :PARAM_NUMERO THEN Fecha END) AS FechaInferior,"
                       " MIN(CASE WHEN Numero > :PARAM_NUMERO THEN Fecha END) AS FechaSuperior"
                       " FROM FacturasVentas WHERE Empresa = :PARAM_EMPRESA AND Serie = :PARAM_SERIE"));
    // The name occurs four times in the statement and is bound once here.
    q->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    q->ParamByName(QStringLiteral("PARAM_SERIE"))->setValue(serie);
    q->Open();
    // The statement has no GROUP BY, so it returns one row even for a series without invoices.
    const bool hasLower = q->FieldByName(QStringLiteral("Inferiores"))->AsInteger() > 0;
    const bool hasHigher = q->FieldByName(QStringLiteral("Superiores"))->AsInteger() > 0;
    // The counts are tested before the dates are read, since a side without rows has a null date.
    // A number before the first or after the last of the series therefore gives false: only a
    // number between two existing ones can pass.
    if (!hasLower || !hasHigher)
        return false;
    // Dropping the time of day lets an invoice stored at 18:30 count as the same day as fecha.
    const QDate lower = q->FieldByName(QStringLiteral("FechaInferior"))->AsDateTime().date();
    const QDate higher = q->FieldByName(QStringLiteral("FechaSuperior"))->AsDateTime().date();
    // Both ends are inclusive. With F005 dated the 3rd and F009 dated the 10th, F007 fits on the
    // 3rd, the 5th or the 10th, but not on the 12th.
    return lower <= fecha && fecha <= higher;
}

void TdcFacturasVentas::LastNumber(int serie, QString &numero)
{
    // The highest number is the highest text: of 99 and 100 it returns 99. Numbers of equal length
    // avoid this. The query only reads and reserves nothing for the caller.
    auto q = invoiceQuery(*this,
        QStringLiteral("SELECT MAX(Numero) AS Numero FROM FacturasVentas"
                       " WHERE Empresa = :PARAM_EMPRESA AND Serie = :PARAM_SERIE"));
    q->ParamByName(QStringLiteral("PARAM_SERIE"))->setValue(serie);
    q->Open();
    // MAX over no rows still returns a row, with a null value, so no test for an empty result is
    // needed. Whatever the caller had in numero is overwritten.
    numero = q->FieldByName(QStringLiteral("Numero"))->AsString();
}

// ---- TdcFacturasVentasIVA

void TdcFacturasVentasIVA::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Ventas IVA");
    params.TableName = QStringLiteral("FacturasVentasIVA");
    // An invoice has at most one row for a VAT type, so the amounts of lines with the same type
    // must be added up before they are stored here.
    params.PrimaryKeyFields = QStringLiteral("Numero;Tipo");
}

void TdcFacturasVentasIVA::DefineFields()
{
    // The bases, rates and quotas are plain stored columns and none is calculated here. Code that
    // changes Base or a rate must also update the matching quota.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Nº Factura", .required = true},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo IVA", .required = true},
        {.field = &Base, .name = "Base", .label = "Base"},
        {.field = &PorcIVA, .name = "PorcIVA", .label = "% IVA"},
        {.field = &CuotaIVA, .name = "CuotaIVA", .label = "Cuota IVA"},
        {.field = &PorcRE, .name = "PorcRE", .label = "% R.E."},
        {.field = &CuotaRE, .name = "CuotaRE", .label = "Cuota R.E."},
    });
}

// ---- TdcFacturasVentasAlba

void TdcFacturasVentasAlba::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Ventas Albaranes");
    params.TableName = QStringLiteral("FacturasVentasAlba");
    // The key stops a delivery note from being listed twice on the same invoice. It does not stop
    // the note from appearing on another invoice.
    params.PrimaryKeyFields = QStringLiteral("Numero;NumAlbaran");
}

void TdcFacturasVentasAlba::DefineFields()
{
    // The row is a pure link: it has no columns beyond its key, so the data of the note must be
    // read from the note itself.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Nº Factura", .required = true},
        {.field = &NumAlbaran, .name = "NumAlbaran", .label = "Nº Albarán", .required = true, .window = "TkvVE301"},
    });
}

// ---- TdcFacturasVentasComi

void TdcFacturasVentasComi::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Ventas Comisiones");
    params.TableName = QStringLiteral("FacturasVentasComi");
    // Rows are told apart by line and not by agent, so the same agent can have several commissions
    // on one invoice.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcFacturasVentasComi::DefineFields()
{
    // Vendedor is required although it is not part of the key, so a commission without an agent is
    // not accepted. Pendiente is a yes/no value kept hidden, which code can still read and write
    // through its member.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Nº Factura", .required = true},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
        {.field = &Vendedor, .name = "Vendedor", .label = "Vendedor", .required = true, .code = true},
        {.field = &Base, .name = "Base", .label = "Base"},
        {.field = &PorcComision, .name = "PorcComision", .label = "% Comisión"},
        {.field = &ImporteComision, .name = "ImporteComision", .label = "Importe Comisión"},
        {.field = &Pendiente, .name = "Pendiente", .label = "Pendiente", .boolean = true, .hidden = true},
    });
}

} // namespace talvo::sales
