#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Small read-only queries of the customer tables by code in the current
// company, and the list of customers changed since a moment that the
// e-commerce customer job sends.
namespace talvo {

class TfwConnection;
class TfwQuery;

namespace dataset {
class Field;
}

// The description of a customer category.
class TkvGetDescripcionCategoriaCliente : public QObject {
    Q_OBJECT
public:
    // Without a connection it uses the session connection.
    TkvGetDescripcionCategoriaCliente(QObject *owner, TfwConnection *connection, int company);
    ~TkvGetDescripcionCategoriaCliente() override;

    // Empty for a blank category (no statement runs) or an unknown one.
    void Execute(const QString &categoria, QString &descripcion);

    TfwQuery *Query() const { return m_query; }

private:
    int m_company = 0;
    TfwQuery *m_query = nullptr;
};

// The change list: customers of code 0 or more (prospects never reach the
// platform) changed at or after a moment.
class TdcClientesSync : public QObject {
    Q_OBJECT
public:
    // The customers of `company`.
    TdcClientesSync(QObject *owner, int company);
    ~TdcClientesSync() override;

    void SetConnection(TfwConnection *connection);
    // An invalid moment lists every customer.
    void Open(const QDateTime &since);

    TfwQuery *Query() const { return m_query; }
    // The current row's columns, once open.
    dataset::Field *Codigo() const;
    dataset::Field *Actualizado() const;

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

namespace dmClientes {

// The name of a customer.
class TkvGetNombreCliente : public QObject {
    Q_OBJECT
public:
    // Without a connection it uses the session connection.
    TkvGetNombreCliente(QObject *owner, TfwConnection *connection, int company);
    ~TkvGetNombreCliente() override;

    // False for an unknown customer (Nombre empty).
    bool Execute(int cliente);
    QString Nombre;

    TfwQuery *Query() const { return m_query; }

private:
    int m_company = 0;
    TfwQuery *m_query = nullptr;
};

} // namespace dmClientes

namespace qmClientes {

// The document format and mail data of a customer for a series.
class TkvGetFormatoDocumento : public QObject {
    Q_OBJECT
public:
    // Without a connection it uses the session connection.
    TkvGetFormatoDocumento(QObject *owner, TfwConnection *connection, int company);
    ~TkvGetFormatoDocumento() override;

    // FormatoDocumentos: the customer's own format, else the series'. False
    // for an unknown customer (copies 0, texts empty).
    bool Execute(int serie, int cliente);
    QString FormatoDocumentos;
    int CopiasFra = 0;
    int CopiasAlb = 0;
    QString Email1;
    QString Email2;
    QString Idioma;

private:
    int m_company = 0;
    TfwQuery *m_query = nullptr;
};

} // namespace qmClientes

} // namespace talvo
