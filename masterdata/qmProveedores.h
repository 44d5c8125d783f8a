#pragma once

#include <QObject>
#include <QString>

// Small read-only queries of a supplier by code in the current company.
namespace talvo {

class TfwConnection;
class TfwQuery;

// The supplier's name.
class TkvGetNombreProveedor : public QObject {
    Q_OBJECT
public:
    // Without a connection it opens one of its own in read mode.
    TkvGetNombreProveedor(QObject *owner, TfwConnection *connection, int company);
    ~TkvGetNombreProveedor() override;

    // False for an unknown supplier (Nombre empty).
    bool Execute(int proveedor);
    QString Nombre;

    TfwQuery *Query() const { return m_query; }

private:
    int m_company = 0;
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

namespace qmProveedores {

// The print format, mail addresses and language of a supplier's documents.
class TkvGetFormatoDocumento : public QObject {
    Q_OBJECT
public:
    // Without a connection it uses the session connection.
    TkvGetFormatoDocumento(QObject *owner, TfwConnection *connection, int company);
    ~TkvGetFormatoDocumento() override;

    // FormatoDocumentos: the supplier's own format, else the series'. False
    // for an unknown supplier; the other results count only after true.
    bool Execute(int serie, int proveedor);
    QString FormatoDocumentos;
    QString Email1;
    QString Email2;
    QString Idioma;

    TfwQuery *Query() const { return m_query; }

private:
    int m_company = 0;
    TfwQuery *m_query = nullptr;
};

} // namespace qmProveedores

} // namespace talvo
