#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// Purchase invoices: the header, its VAT rows and the delivery notes it
// covers (its lines are those notes' lines, read through
// TqcFacturasComprasLineas).
namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasLin;

class TdcFacturasCompras : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFacturasCompras(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *FechaFra = nullptr;
    TfwDateTimeField *FechaRegistro = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwStringField *FraProveedor = nullptr;
    TfwIntegerField *Proveedor = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *NombreFiscal = nullptr;
    TfwStringField *Direc1 = nullptr;
    TfwStringField *Direc2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *ProveedorEstado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwSmallintField *TipoNIF = nullptr;
    TfwStringField *NIF = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *CtaPago = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwFloatField *Cotizacion = nullptr;
    TfwSmallintField *MonedaDecimales = nullptr;
    TfwBCDField *ImporteDtos = nullptr;
    TfwBCDField *ImporteNeto = nullptr;
    TfwBCDField *ImporteIVA = nullptr;
    TfwBCDField *PorcFinan = nullptr;
    TfwStringField *TipoIRPF = nullptr;
    TfwSmallintField *CalculoIRPF = nullptr;
    TfwSmallintField *GrupoIRPF = nullptr;
    TfwBCDField *PorcIRPF = nullptr;
    TfwBCDField *ImporteIRPF = nullptr;
    TfwBCDField *ImporteFinan = nullptr;
    TfwBCDField *ImporteIPV = nullptr;
    TfwBCDField *ImporteSuplidos = nullptr;
    TfwBCDField *TotalFactura = nullptr;
    TfwBCDField *ImportePagado = nullptr;
    TfwStringField *DescripcionOperacion = nullptr;
    TfwStringField *Observaciones = nullptr;
    TfwSmallintField *AsientoEjercicio = nullptr;
    TfwIntegerField *AsientoNumero = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwSmallintField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwBCDField *CALImporteTotal = nullptr;
    TfwBCDField *CALImporteTotalDL = nullptr;

    bool NavigateRecord(int direction) override;

    // ImporteNeto + ImporteIVA - ImporteIRPF - ImporteFinan + ImporteSuplidos,
    // and that total x rate in the company's decimals (a rate of 0 gives 0).
    static Currency TotalOf(Currency neto, Currency iva, Currency irpf, Currency finan, Currency suplidos);
    static Currency TotalInCompanyCurrency(Currency total, double cotizacion, int companyDecimals);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforePost() override;
    void DataCalcFields() override;
};

class TdcFacturasComprasIVA : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFacturasComprasIVA(QObject *owner)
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
    void DataNewRecord() override;
};

class TdcFacturasComprasAlba : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFacturasComprasAlba(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwStringField *NumAlbaran = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The delivery-note lines of one purchase invoice, read only: every column
// of the invoice's note rows and of their lines (a note without lines gives
// one row with empty line columns), of the company it is made for.
class TqcFacturasComprasLineas final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TqcFacturasComprasLineas)
public:
    TqcFacturasComprasLineas(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqcFacturasComprasLineas() override;

    TfwQuery *GetQuery() const { return m_query; }
    // Opens (or requeries) on the invoice, the columns labelled and sized as
    // the components show them.
    void Open(const QString &numero);

private:
    TdcFacturasComprasAlba *m_alba = nullptr;
    TdcAlbaranesComprasLin *m_lines = nullptr;
    TfwQuery *m_query = nullptr;
};

} // namespace talvo::purchases
