#pragma once

#include <QObject>
#include <QString>

#include "platform/core/Currency.h"

// What a new VAT-book invoice or bill of an account proposes: the data of
// the account's last invoice in a book, and of its last bill.
namespace talvo {

class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TfwConnection;

struct TLastInvoiceData {
    bool Found = false; // false: the company's defaults of the book
    int Tipo = 0;
    Currency IRPFPorc = {};
    Currency PorcIVA = {};
    Currency PorcRE = {};
    Currency PorcDeducible = Currency::fromInt(100); // received book only
    QString DescripcionOperacion = {};
};

class TkvBuscarDatosUltimaFactura final : public QObject {
    Q_OBJECT
public:
    // The invoices of `company`.
    TkvBuscarDatosUltimaFactura(QObject *owner, TfwConnection *connection, int company);
    // The account's last invoice of the book (latest year, then number; its
    // first VAT line), or the company's default rates of the book.
    TLastInvoiceData Find(const QString &account, bool issued);

private:
    TdcLDGFacturasCab *m_header = nullptr;
    TdcLDGFacturasIVA *m_lines = nullptr;
};

struct TLastBillData {
    QString TipoEfecto = {};
    QString Banco = {};
};

class TkvBuscarDatosUltimoEfecto final : public QObject {
    Q_OBJECT
public:
    // The bills of `company`.
    TkvBuscarDatosUltimoEfecto(QObject *owner, TfwConnection *connection, int company);
    // Bill type and bank of the account's bill with the highest number
    // (empty when it has none).
    TLastBillData Find(const QString &account);

private:
    TfwConnection *m_connection = nullptr;
    int m_company = 0;
};

} // namespace talvo
