/*
 * Declares one data component per product table, a reader for category descriptions and a family
 * of lookup lists. The components expose their columns as public field pointers, which stay null
 * until DefineFields has bound them, while table setup and event hooks are protected overrides of
 * the framework's base class. The lookup lists share one base class that does the work; each
 * subclass only hands its factory, connection choice, shown columns and edit module to the
 * constructor.
 */
#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"

// The small tables that classify a product (categories, attributes, types,
// seasons, manufacturers) and those that hang off one product (notes,
// picture, links, translations), with their lookup lists.
namespace talvo {

class TfwConnection;
class TfwQuery;

// Levels of a category code: how many `separator` characters it holds.
int CategoryLevel(const QString &codigo, QChar separator);
// The tree text of a category: one blank, four per level, the code, two
// blanks and the description.
QString CategoryPyramidText(const QString &codigo, const QString &descripcion, QChar separator);

// The tree lives in the code itself: there is no parent field, and depth comes from the separators
// in Codigo. Changing a code therefore moves the category within the tree.
class TdcProductosCategorias : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosCategorias(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *GrupoContable = nullptr;
    // Calculated tree text, written by DataCalcFields from the code and the description.
    TfwStringField *CALPiramide = nullptr;
    TfwSmallintField *PublicarWeb = nullptr;
    // Takes the value of FechaModificada on a save that finds it null, and is left alone after
    // that.
    TfwDateTimeField *FechaCreada = nullptr;
    TfwDateTimeField *FechaModificada = nullptr;

    // Import jobs keep the platform's own modification moment.
    bool KeepUpdateStamp = false;
    // Separator characters in Codigo (the company's SepSubCategorias).
    int Level() const;
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforePost() override;
    void DataCalcFields() override;
};

// One of the four free attribute tables (n 1..4).
class TdcProductosAtributos : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    int Number() const { return m_number; }

protected:
    // Protected, so that only the numbered subclasses choose the number and callers can't ask for
    // a table that has no class.
    TdcProductosAtributos(QObject *owner, int number)
        : TfwDataComponent(owner)
        , m_number(number)
    {
    }
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;

private:
    // Goes into the table name, the caption and a field label, so it has to be set before
    // GetParams and DefineFields run.
    int m_number;
};

// A class per number gives each table a type of its own, which makeClassification needs as its
// template argument.
class TdcProductosAtributos1 : public TdcProductosAtributos {
    Q_OBJECT
public:
    explicit TdcProductosAtributos1(QObject *owner)
        : TdcProductosAtributos(owner, 1)
    {
    }
};
class TdcProductosAtributos2 : public TdcProductosAtributos {
    Q_OBJECT
public:
    explicit TdcProductosAtributos2(QObject *owner)
        : TdcProductosAtributos(owner, 2)
    {
    }
};
class TdcProductosAtributos3 : public TdcProductosAtributos {
    Q_OBJECT
public:
    explicit TdcProductosAtributos3(QObject *owner)
        : TdcProductosAtributos(owner, 3)
    {
    }
};
class TdcProductosAtributos4 : public TdcProductosAtributos {
    Q_OBJECT
public:
    explicit TdcProductosAtributos4(QObject *owner)
        : TdcProductosAtributos(owner, 4)
    {
    }
};

class TdcProductosTipos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosTipos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    // Starts at 1 on new rows.
    TfwSmallintField *EsRecurso = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcProductosTemporadas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosTemporadas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    // Start and end are kept as text, not as dates, and an empty one counts as null.
    TfwStringField *DiaMesInicio = nullptr;
    TfwStringField *DiaMesFin = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosFabricantes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosFabricantes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosNotas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosNotas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Producto = nullptr;
    TfwMemoField *Notas = nullptr;
    // Push the product to the e-commerce platform after its notes change,
    // while the platform's product link is on.
    bool SyncToECommerce = false;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataBeforeDelete() override;
    void DataAfterDelete() override;
    void DataAfterPost() override;

private:
    // Shared last step of a post and a delete; it does nothing unless the sync flag, the active
    // link and a registered save function are all there.
    void push(const QString &producto);
    // Carries the code from DataBeforeDelete to DataAfterDelete; the next delete overwrites it.
    QString m_deleted;
};

class TdcProductosImagenes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosImagenes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Producto = nullptr;
    TfwBlobField *Imagen = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosVinculos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosVinculos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Producto = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwStringField *Vinculo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosTraducciones : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosTraducciones(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    // Holds the product's code, which the notes, pictures and links call Producto.
    TfwStringField *Codigo = nullptr;
    TfwStringField *Idioma = nullptr;
    TfwStringField *Nombre = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// A category's description by code in the current company.
class TkvGetDescripcionCategoriaProducto : public QObject {
    Q_OBJECT
public:
    // Without a connection it opens one of its own in read mode.
    TkvGetDescripcionCategoriaProducto(QObject *owner, TfwConnection *connection, int company);
    // Empty for a blank or unknown code; a blank code runs nothing.
    void Execute(const QString &categoria, QString &descripcion);
    // The query stays open after Execute. A blank code runs nothing, so the query then still holds
    // the result of the call before.
    TfwQuery *Query() const { return m_query; }

private:
    // Taken once in the constructor, so another company needs another reader.
    int m_company = 0;
    // Null when the caller supplied a connection, which is how Execute knows it has none of its
    // own to open.
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

// Lookup lists: every row of the current company by code.
class TluProductosClasificacion : public TfwLookUpList {
    Q_OBJECT
public:
    // Null until PrepareList has run for the first time.
    TfwDataComponent *Component() const { return m_dc; }
    void PrepareList() override;
    bool OpenList() override;

protected:
    using Factory = TfwDataComponent *(*)(QObject *owner, TfwConnection *connection, const TfwContext &context);
    // Only stores its arguments; the component is built later, in PrepareList.
    TluProductosClasificacion(QObject *owner, Factory factory, bool ownConnection, const char *shown,
        const char *editModule, int dropDownRows = 0);

private:
    Factory m_factory;
    // True asks for ReadConnection, false for the session's shared connection.
    bool m_ownConnection;
    // Only the pointer is kept, here and in m_editModule, so the text must outlive the list. The
    // subclasses pass string literals, which last for the whole run. Semicolons split several
    // columns.
    const char *m_shown;
    const char *m_editModule;
    int m_dropDownRows;
    // Built by the first PrepareList with this list as its owner, then reused.
    TfwDataComponent *m_dc = nullptr;
};

class TluProductosCategorias : public TluProductosClasificacion {
    Q_OBJECT
public:
    // Q_INVOKABLE lets Qt's meta-object system call the constructor, so a list can be made from
    // its meta-object without naming the type in code. The same goes for the lists below.
    Q_INVOKABLE explicit TluProductosCategorias(QObject *owner = nullptr);
};
class TluProductosAtributos1 : public TluProductosClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosAtributos1(QObject *owner = nullptr);
};
class TluProductosAtributos2 : public TluProductosClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosAtributos2(QObject *owner = nullptr);
};
class TluProductosAtributos3 : public TluProductosClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosAtributos3(QObject *owner = nullptr);
};
class TluProductosAtributos4 : public TluProductosClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosAtributos4(QObject *owner = nullptr);
};
class TluProductosTipos : public TluProductosClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosTipos(QObject *owner = nullptr);
};
class TluProductosTemporadas : public TluProductosClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosTemporadas(QObject *owner = nullptr);
};
class TluProductosFabricantes : public TluProductosClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosFabricantes(QObject *owner = nullptr);
};

} // namespace talvo
