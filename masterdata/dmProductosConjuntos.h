#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// Kits: the component rows of a kit product, the product data a component
// row shows, and the split of a kit's price over its components' VAT types.
namespace talvo {

class TfwConnection;
class TfwQuery;
class TdcTiposIVA;

// The VAT type of a product whose VAT is split over its kit components.
inline constexpr const char *KitVATTypeCode = "Lote";
// Whether `tipoIVA` is that type, whatever its letter case.
bool IsKitVATType(const QString &tipoIVA);

// The product data a kit component row shows, read by code in the current company.
class TkvGetDatosConjunto : public QObject {
    Q_OBJECT
public:
    // Without a connection it opens one of its own in read mode.
    TkvGetDatosConjunto(QObject *owner, TfwConnection *connection, int company);
    ~TkvGetDatosConjunto() override;

    // False for a blank or unknown code; the results are cleared first.
    bool Execute(const QString &codigo);

    QString Nombre;
    int DimVariantes = 0;
    // Left empty for a product with variant dimensions.
    QString Atributo1, Atributo2, Atributo3, Atributo4;
    Currency UltimoCoste;
    Currency CosteNeto;
    Currency TVTarifaVenta;
    QString TipoIVA;
    double PesoNeto = 0;
    double PesoBruto = 0;
    double Volumen = 0;

    TfwQuery *Query() const { return m_query; }

private:
    int m_company = 0;
    void clear();
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

class TdcProductosConjuntos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosConjuntos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Conjunto = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Elemento = nullptr;
    TfwSmallintField *AccesoRestringido = nullptr;
    TfwSmallintField *Imprimir = nullptr;
    TfwSmallintField *Explosionar = nullptr;
    TfwStringField *CALNombreProducto = nullptr;
    TfwStringField *CALAtributo1 = nullptr;
    TfwStringField *CALAtributo2 = nullptr;
    TfwStringField *CALAtributo3 = nullptr;
    TfwStringField *CALAtributo4 = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwFloatField *Cantidad = nullptr;
    TfwFloatField *MinutosParaProceso = nullptr;
    TfwSmallintField *NoIncluirEnCoste = nullptr;
    TfwBCDField *CALCosteNeto = nullptr;
    TfwBCDField *CALUltimoCoste = nullptr;
    TfwBCDField *CALTarifaVenta = nullptr;
    TfwFloatField *CALImporteCosteNeto = nullptr;
    TfwFloatField *CALImporteCosteUltimo = nullptr;
    TfwStringField *CALTipoIVA = nullptr;

    // The calculated columns read each component's product only when set.
    bool CalcComponentData = false;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
    void DataCalcFields() override;

private:
    TkvGetDatosConjunto *m_datos = nullptr;
};

// One VAT type's part of a kit price.
class TBaseIVA {
public:
    explicit TBaseIVA(const QString &code)
        : Code(code)
    {
    }
    QString Code;
    Currency VATPercent;
    Currency Cost; // accumulated component cost
    long double Share = 0; // part of the split amount, in money units, unrounded
    int Decimals = 2;

    // Share x VAT percentage / 100, rounded to the collection's decimals.
    Currency VATAmount() const;
};

class TBasesIVA {
public:
    // `decimals`: those of the VAT amounts (the company's at creation).
    explicit TBasesIVA(int decimals);
    int Decimals() const { return m_decimals; }

    const std::vector<TBaseIVA> &Items() const { return m_items; }
    // Adds to the base of `code`, made on first use; codes match whatever their case.
    void AddCost(const QString &code, Currency amount);
    TBaseIVA *Find(const QString &code);
    void Clear() { m_items.clear(); }
    // Splits `amount` over the bases in proportion to their costs; each base
    // takes the VAT percentage `percentOf` gives for its code (0 unknown).
    void Distribute(const std::function<Currency(const QString &code)> &percentOf, Currency amount);
    // The same, reading the percentages from the VAT types table.
    void Distribute(TdcTiposIVA *tiposIVA, Currency amount);

    Currency TotalVAT() const;
    // Shares, each as a four-decimal amount, plus the VAT.
    Currency TotalWithVAT() const;

private:
    int m_decimals;
    std::vector<TBaseIVA> m_items;
};

// Splits a kit's price over the VAT types of its components.
class TCalculadoraIVALotes : public QObject {
    Q_OBJECT
public:
    // The kits and VAT types of `company`.
    TCalculadoraIVALotes(QObject *owner, int company);
    ~TCalculadoraIVALotes() override;

    void Calculate(const QString &conjunto, Currency importe);
    TBasesIVA &Bases() { return m_bases; }
    const TBasesIVA &Bases() const { return m_bases; }

private:
    TfwConnection *m_connection = nullptr;
    TdcProductosConjuntos *m_conjuntos = nullptr;
    TdcTiposIVA *m_tiposIVA = nullptr;
    TBasesIVA m_bases;
};

} // namespace talvo
