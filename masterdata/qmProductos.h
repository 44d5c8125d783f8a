#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "framework/data/fwLookUpList.h"

// Small queries of the product master: a product's name and attributes by
// code, the values used in its first free text, and the change lists the
// e-commerce synchronisation reads.
namespace talvo {

class TfwConnection;
class TfwQuery;

// The product's name and four attributes in the current company.
class TkvGetNombreProducto : public QObject {
    Q_OBJECT
public:
    // Without a connection it opens one of its own in read mode.
    TkvGetNombreProducto(QObject *owner, TfwConnection *connection, int company);
    ~TkvGetNombreProducto() override;

    // False for a blank or unknown code (the results stay empty).
    bool Execute(const QString &codigo);
    QString Nombre;
    QString Atributo1;
    QString Atributo2;
    QString Atributo3;
    QString Atributo4;

    TfwQuery *Query() const { return m_query; }

private:
    int m_company = 0;
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

// The values already typed into LibreTexto1 in the current company.
class TluProductosLibreTexto1 : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosLibreTexto1(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;

    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
};

// Rows of the current company changed since a moment (all of them for an
// invalid moment): code and change stamp, walked by the caller.
class TdcProductosSync : public QObject {
    Q_OBJECT
public:
    explicit TdcProductosSync(QObject *owner = nullptr);
    void SetConnection(TfwConnection *connection);
    // The rows of `company` changed since `since` (invalid: every row).
    void Open(int company, const QDateTime &since);
    TfwQuery *Query() const { return m_query; }

protected:
    TdcProductosSync(QObject *owner, const QString &table, const QString &stampField);

private:
    QString m_table;
    QString m_stampField;
    TfwQuery *m_query = nullptr;
};

class TdcProductosCategoriasSync : public TdcProductosSync {
    Q_OBJECT
public:
    explicit TdcProductosCategoriasSync(QObject *owner = nullptr);
    // Positions on the row of that code, whatever its letter case.
    bool Locate(const QString &codigo);
};

} // namespace talvo
