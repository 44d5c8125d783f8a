/*
 * Gives typed access to an invoice and its detail rows through one member pointer for each bound
 * column. The pointers start null and are set when DefineFields runs, so none may be used before
 * that. The detail classes are separate components that repeat Numero; nothing in these
 * declarations links them to a header object, so the code using them must select and fill matching
 * numbers.
 */
#pragma once

#include <QDate>

#include "framework/data/fwDataComponent.h"

// Sales invoices: the header, its VAT groups, its delivery notes and the
// commissions of its agents.
namespace talvo::sales {

// Derives from the general data component and not from the sales document header, so it declares
// the columns it has in common with that header again.
class TdcFacturasVentas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFacturasVentas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    // The key is a text, so leading zeros count: 007 and 7 are different invoices.
    TfwStringField *Numero = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    // Ranges from 0 to 4, in the order of the state texts given in DefineFields.
    TfwSmallintField *Estado = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *NombreFiscal = nullptr;
    TfwStringField *Direc1 = nullptr;
    TfwStringField *Direc2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    // Shown as Provincia: it belongs to the customer's address and has nothing to do with Estado.
    TfwStringField *ClienteEstado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *NIF = nullptr;
    TfwSmallintField *TipoNIF = nullptr;
    TfwSmallintField *TipoFiscal = nullptr;
    TfwSmallintField *TipoResidenciaFiscal = nullptr;
    TfwStringField *PersonaFisicaNombre = nullptr;
    TfwStringField *PersonaFisicaApellido1 = nullptr;
    TfwStringField *PersonaFisicaApellido2 = nullptr;
    TfwSmallintField *eFacturaTipo = nullptr;
    // The four CA members are shown under other names: Fiscal as Oficina Contable, Receptor as
    // Órgano Gestor, Pagador as Unidad Tramitadora and Comprador as Órgano Proponente.
    TfwStringField *eFacturaCAFiscal = nullptr;
    TfwStringField *eFacturaCAReceptor = nullptr;
    TfwStringField *eFacturaCAPagador = nullptr;
    TfwStringField *eFacturaCAComprador = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *CentralCompras = nullptr;
    TfwStringField *PuntoOperacional = nullptr;
    TfwStringField *Vendedor = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *CtaPago = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwFloatField *Cotizacion = nullptr;
    TfwSmallintField *MonedaDecimales = nullptr;
    TfwBCDField *ImporteNeto = nullptr;
    TfwBCDField *ImporteDtos = nullptr;
    TfwBCDField *PorcFinan = nullptr;
    TfwBCDField *ImporteFinan = nullptr;
    TfwBCDField *PorcIRPF = nullptr;
    TfwBCDField *ImporteIRPF = nullptr;
    TfwBCDField *ImporteIVA = nullptr;
    TfwBCDField *ImporteIPV = nullptr;
    TfwBCDField *ImporteSuplidos = nullptr;
    // The stored total. It is not refreshed when the amounts change, unlike CALImporteTotal, which
    // is worked out from them.
    TfwBCDField *TotalFactura = nullptr;
    TfwBCDField *CosteDL = nullptr;
    TfwBCDField *ImporteCobrado = nullptr;
    TfwStringField *FacturaAbonada = nullptr;
    TfwDateTimeField *EDIFechaEnvio = nullptr;
    TfwStringField *EDINumRelacion = nullptr;
    TfwDateTimeField *EDIFechaRelacion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    // Named with Operador as the update stamp of the table in GetParams.
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *TipoIRPF = nullptr;
    TfwSmallintField *PreciosConIVAIncluido = nullptr;
    TfwStringField *DescripcionOperacion = nullptr;
    // The entry is identified by year and number together, so the two must be set or cleared as a
    // pair.
    TfwSmallintField *AsientoEjercicio = nullptr;
    TfwIntegerField *AsientoNumero = nullptr;
    // What the invoicing writes beyond the delivery notes' data.
    TfwMemoField *Observaciones = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwStringField *PagoTarjetaTipo = nullptr;
    TfwStringField *PagoTarjetaNumero = nullptr;
    TfwStringField *PagoTarjetaTitular = nullptr;
    TfwStringField *PagoTarjetaCaduca = nullptr;
    TfwStringField *GrupoContable = nullptr;
    // Selects what the withholding is based on: 0 the taxable base, 1 the base plus the VAT quota.
    TfwSmallintField *CalculoIRPF = nullptr;
    TfwSmallintField *GrupoIRPF = nullptr;
    // 0 is normal invoicing and 1 Certificación a Origen.
    TfwSmallintField *MetodoFacturacion = nullptr;
    TfwStringField *CertificacionTexto = nullptr;
    TfwIntegerField *CertificacionNum = nullptr;
    // A separate column from ImporteCobrado; neither enters CALImporteTotal.
    TfwBCDField *ImporteCobradoACuenta = nullptr;
    TfwBCDField *Comision = nullptr;
    TfwBCDField *ImporteAbonado = nullptr;
    TfwDateTimeField *FechaPrimeraImpr = nullptr;
    // Net + VAT - withholding - financing + outlays.
    dataset::Field *CALImporteTotal = nullptr;

    // Whether an invoice `numero` dated `fecha` keeps the series in date
    // order: there is a lower and a higher number of the series (compared
    // as text), the lower ones are dated on or before `fecha` and the higher
    // ones on or after it.
    bool FitsNumberOrder(int serie, const QString &numero, const QDate &fecha);
    // The highest number of the series in the current company; empty when
    // there is none.
    void LastNumber(int serie, QString &numero);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    // Sets CALImporteTotal alone and leaves the stored columns untouched.
    void DataCalcFields() override;
};

// One row for each VAT type of an invoice, with Tipo completing the key.
class TdcFacturasVentasIVA : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFacturasVentasIVA(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwStringField *Tipo = nullptr;
    TfwBCDField *Base = nullptr;
    TfwBCDField *PorcIVA = nullptr;
    TfwBCDField *CuotaIVA = nullptr;
    TfwBCDField *PorcRE = nullptr;
    TfwBCDField *CuotaRE = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Links an invoice to the delivery notes it covers, one row for each note.
class TdcFacturasVentasAlba : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFacturasVentasAlba(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwStringField *NumAlbaran = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Commission rows of an invoice, numbered by Linea. The base, rate and amount are stored
// separately and not derived from one another here.
class TdcFacturasVentasComi : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFacturasVentasComi(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Vendedor = nullptr;
    TfwBCDField *Base = nullptr;
    TfwBCDField *PorcComision = nullptr;
    TfwBCDField *ImporteComision = nullptr;
    // A yes/no value held in a small integer.
    TfwSmallintField *Pendiente = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo::sales
