#pragma once

#include "purchases/PurchaseDocumentComponents.h"

// Purchase quotes and orders: one header table told apart by TipoDoc, and
// their numbered lines.
namespace talvo::purchases {

class TdcDocumentosComprasCab : public TdcPurchaseHeader {
    Q_OBJECT
public:
    explicit TdcDocumentosComprasCab(QObject *owner)
        : TdcPurchaseHeader(owner)
    {
    }

    TfwSmallintField *TipoDoc = nullptr;
    TfwDateTimeField *FechaEntrega = nullptr;
    TfwSmallintField *Bultos = nullptr;
    TfwStringField *NumAlbaran = nullptr;
    TfwFloatField *Peso = nullptr;
    TfwFloatField *Volumen = nullptr;

    // The kind the component works on (1 quote, 2 order): labels, the find
    // window of Numero, the kind of new rows and of navigation. Other values
    // are only stored.
    void SetTipoDoc(int kind);
    int GetTipoDoc() const { return m_tipoDoc; }
    // Among the documents of the component's kind, in Numero order.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;

private:
    int m_tipoDoc = 0;
};

class TdcDocumentosComprasLin : public TdcPurchaseLine {
    Q_OBJECT
public:
    explicit TdcDocumentosComprasLin(QObject *owner)
        : TdcPurchaseLine(owner)
    {
    }

    TfwSmallintField *TipoDoc = nullptr;
    TfwBCDField *UnidadesRecibidas = nullptr;
    TfwBCDField *CantRecibida = nullptr;
    TfwFloatField *EnvasesRecibidos = nullptr;
    TfwDateTimeField *FechaEntrega = nullptr;
    TfwBCDField *TotUnidadesRecibidas = nullptr;
    TfwBCDField *TotCantRecibida = nullptr;
    TfwFloatField *TotEnvasesRecibidos = nullptr;

    // The units CantRecibida stands for.
    Currency UnidadesRecibidasFromCantRecibida() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

} // namespace talvo::purchases
