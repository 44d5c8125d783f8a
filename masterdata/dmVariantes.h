#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"

// Product variants: templates shared by every company, the values each
// product's dimensions take, the per-variant data, the variant key and the
// check that typed values exist for a product.
namespace talvo {

class TfwConnection;
class TfwQuery;

// Dimension values joined by ":", an empty second or third value left out.
QString MakeVariantKey(const QString &atributo1, const QString &atributo2, const QString &atributo3);
// The reverse; a value is read only when the one before it is not empty.
void SplitVariantKey(const QString &key, QString &atributo1, QString &atributo2, QString &atributo3);

class TdcProductosVariantesPlantillas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosVariantesPlantillas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Variante1Definicion = nullptr;
    TfwStringField *Variante2Definicion = nullptr;
    TfwStringField *Variante3Definicion = nullptr;
    TfwStringField *Variante4Definicion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwSmallintField *OperadorCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *OperadorModificado = nullptr;

    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosVariantesPlantillasAtributos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosVariantesPlantillasAtributos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *CodPlantilla = nullptr;
    TfwWordField *NumVariante = nullptr;
    TfwStringField *Atributo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosVariantes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosVariantes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *CodProducto = nullptr;
    TfwWordField *NumVariante = nullptr;
    TfwStringField *Atributo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosVariantesPrecios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosVariantesPrecios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *CodProducto = nullptr;
    TfwStringField *ClaveVariante = nullptr;
    TfwStringField *Referencia = nullptr;
    TfwStringField *CodBarras = nullptr;
    TfwBCDField *PrecioCoste = nullptr;
    TfwBCDField *DtoCoste1 = nullptr;
    TfwBCDField *DtoCoste2 = nullptr;
    TfwBCDField *PrecioVenta = nullptr;
    TfwBCDField *DtoVenta = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The values already used for one dimension in the company, of the product
// given as the list's filter value when there is one.
class TluVarianteBase : public TfwLookUpList {
    Q_OBJECT
public:
    TluVarianteBase(QObject *owner, int dimension);
    void PrepareList() override;
    bool OpenList() override;

    int Dimension() const { return m_dimension; }
    TfwQuery *Query() const { return m_query; }
    // The statement OpenList runs for a filter value.
    static QString ListSql(bool forProduct);

private:
    int m_dimension;
    TfwQuery *m_query = nullptr;
};

class TluVariante1 : public TluVarianteBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluVariante1(QObject *owner = nullptr)
        : TluVarianteBase(owner, 1)
    {
    }
};

class TluVariante2 : public TluVarianteBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluVariante2(QObject *owner = nullptr)
        : TluVarianteBase(owner, 2)
    {
    }
};

class TluVariante3 : public TluVarianteBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluVariante3(QObject *owner = nullptr)
        : TluVarianteBase(owner, 3)
    {
    }
};

// The templates; an empty table is first given the default templates. When
// that fails and the table stays empty, the failure is told through the
// master data's ask (TMasterDataServices::ask).
class TluProductosVariantesPlantillas : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosVariantesPlantillas(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;

    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
};

// Whether the dimension values typed on a document line exist for a variant product.
class TkvExisteVariante : public QObject {
    Q_OBJECT
public:
    // Without a connection it uses the session connection.
    TkvExisteVariante(QObject *owner, TfwConnection *connection, int company);
    ~TkvExisteVariante() override;

    // False for any inconsistent input; never raises.
    bool Exists(
        const QString &product, const QString &value1, const QString &value2, const QString &value3, int dimVariantes);

    TfwQuery *Query() const { return m_query; }

private:
    int m_company = 0;
    TfwQuery *m_query = nullptr;
};

// The eight default templates with their values, all in one transaction on
// the connection (the session's when none): on failure nothing stays and the
// error goes on.
void CreateDefaultVariantTemplates(TfwConnection *connection = nullptr);

} // namespace talvo
