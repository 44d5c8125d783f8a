#pragma once

#include <QString>

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/queries/fwModuleQuery.h"

// The rental finders: contracts and quotes in query windows (each opens its
// card by class name), and the rental units.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
} // namespace talvo

namespace talvo::rental {

class TdcALProductos;

// A query window over one document header: a picked row is the link's
// result; otherwise the row's card opens on its number.
class TkvALDocumentQuery : public TfwModuleQuery {
    Q_OBJECT
public:
    void BuildQuery() override;
    void RowChosen() override;

protected:
    TkvALDocumentQuery(QWidget *owner, bool embedded, QObject *master, QString caption, QString cardClass);
    void mfOnCreate() override;
    virtual TfwDataComponent *MakeHeader(TfwConnection *connection) = 0;

private:
    QString m_caption;
    QString m_cardClass;
    TfwDataComponent *m_header = nullptr;
};

// "Buscar Contratos Alquiler".
class TkvAL302 final : public TkvALDocumentQuery {
    Q_OBJECT
public:
    explicit TkvAL302(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    TfwDataComponent *MakeHeader(TfwConnection *connection) override;
};

// "Buscar Presupuestos Alquiler".
class TkvAL202 final : public TkvALDocumentQuery {
    Q_OBJECT
public:
    explicit TkvAL202(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    TfwDataComponent *MakeHeader(TfwConnection *connection) override;
};

// "Buscar Productos Alquiler": "Estatus" "Solo Activos" or "Todos".
class TkvAL012 final : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvAL012(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;
    void ShowCard();

protected:
    void mfOnCreate() override;

private:
    TdcALProductos *m_products = nullptr;
};

} // namespace talvo::rental
