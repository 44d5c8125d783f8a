#pragma once

#include <optional>

#include "sales/SalesDocumentComponents.h"

// Sales delivery notes: header, lines, kit components of a line, and the
// packages of a note with the packs of each line they hold.
namespace talvo::sales {

class TdcAlbaranesVentasCab : public TdcSalesHeader {
    Q_OBJECT
public:
    explicit TdcAlbaranesVentasCab(QObject *owner)
        : TdcSalesHeader(owner)
    {
    }

    TfwStringField *Nombre = nullptr;
    TfwSmallintField *ProyectoIncluirEnCertificacion = nullptr;
    TfwStringField *PagoTarjetaTipo = nullptr;
    TfwStringField *PagoTarjetaNumero = nullptr;
    TfwStringField *PagoTarjetaTitular = nullptr;
    TfwStringField *PagoTarjetaCaduca = nullptr;
    TfwSmallintField *IntrastatDeclarar = nullptr;
    TfwStringField *NumPedido = nullptr;
    TfwStringField *NumPresupuesto = nullptr;
    TfwDateTimeField *FechaPedido = nullptr;
    TfwDateTimeField *FechaEntregaSolicitada = nullptr;
    TfwStringField *NumFactura = nullptr;
    TfwBCDField *ImporteCobrado = nullptr;
    TfwDateTimeField *EDIFechaEntregaAprox = nullptr;
    TfwIntegerField *EDINumExpedicion = nullptr;
    TfwDateTimeField *EDIFechaExpedicion = nullptr;
    TfwSmallintField *VinculoOrigen = nullptr;
    TfwStringField *VinculoDocumento = nullptr;
    // 1: the printed note shows its amounts.
    TfwSmallintField *ValorarAlbaran = nullptr;
    // The web-shop order the note came from (null: none).
    TfwIntegerField *eCommerceId = nullptr;
    // 1 once its packing list or package labels were printed.
    TfwSmallintField *ImpresoPackingList = nullptr;
    // The invoice a corrective or duplicate note was copied from.
    TfwStringField *AbonoDeFactura = nullptr;
    TfwDateTimeField *AbonoFechaFra = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcAlbaranesVentasLin : public TdcSalesLine {
    Q_OBJECT
public:
    explicit TdcAlbaranesVentasLin(QObject *owner)
        : TdcSalesLine(owner)
    {
    }

    TfwStringField *IntrastatRegimenEstadistico = nullptr;
    TfwBCDField *CostePortes = nullptr;
    TfwStringField *NumPedido = nullptr;
    TfwIntegerField *LineaPedido = nullptr;
    TfwSmallintField *VinculoOrigen = nullptr;
    TfwMemoField *Memo = nullptr;
    // What the order line still had pending after this shipment, and the
    // quote the line came from.
    TfwBCDField *UnidadesPdtes = nullptr;
    TfwBCDField *CantPdte = nullptr;
    TfwFloatField *EnvasesPdtes = nullptr;
    TfwStringField *NumPresupuesto = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // A delivery note's surcharge counts its units.
    Currency SurchargeQuantity() const override;
};

class TdcAlbaranesVentasLinComponentes : public TdcSalesKitComponent {
    Q_OBJECT
public:
    explicit TdcAlbaranesVentasLinComponentes(QObject *owner)
        : TdcSalesKitComponent(owner)
    {
    }

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcAlbaranesVentasEmbalajes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAlbaranesVentasEmbalajes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Pos = nullptr;
    TfwSmallintField *Nivel = nullptr;
    TfwSmallintField *TipoEmbalaje = nullptr;
    TfwSmallintField *TipoCodigoEAN = nullptr;
    TfwStringField *EAN = nullptr;
    // What the package holds, one line of text per note line; the window
    // fills it from the package's content.
    dataset::Field *CALContenido = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The packs of one note line in one package. The calculated fields show the
// note line of the same Linea.
class TdcAlbaranesVentasEmbalajesContenido : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAlbaranesVentasEmbalajesContenido(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Pos = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwFloatField *Cantidad = nullptr;
    dataset::Field *CALProducto = nullptr;
    dataset::Field *CALDescripcion = nullptr;
    dataset::Field *CALUnidadMedida = nullptr;
    dataset::Field *CALCantPorEnvase = nullptr;
    dataset::Field *CALCantidad = nullptr;

    // The note line's figures, read on every calculation.
    struct NoteLine {
        QString Producto;
        QString Descripcion;
        QString UnidadMedida;
        double CantPorEnvase = 0;
        double Envases = 0;
    };
    // Refusal of a Cantidad against the packs of its line (`total`); empty
    // when it is accepted.
    static QString CheckQuantity(double cantidad, double total);
    // The total packs a writer states for the rows it posts (an import that
    // records what was shipped), shown and weighed instead of the note
    // line's; none: the note line's.
    std::optional<double> GivenTotal;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;
    void DataBeforePost() override;

private:
    NoteLine readNoteLine();
};

} // namespace talvo::sales
