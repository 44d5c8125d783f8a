#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "accounting/kvAsiento.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwRowReader.h"
#include "platform/core/Currency.h"
#include "platform/sql/TransactionCache.h"

// The posting both areas share: the journal entry of one invoice built in
// memory from its header, party, VAT rows and bills, then written to the
// ledger and the invoice and its bills marked. The sales and purchase
// posting units derive from it and add what only their side does (which
// side of the entry each amount goes to, the delivery notes' lines and the
// accounts they take, the refusals and warnings).
namespace talvo {
class TfwConnection;
class TLDGAsiento;
struct TResultadoAsiento;
namespace sql {
class SqlSession;
}
} // namespace talvo

namespace talvo::documents {

// What a posted invoice's header gives both sides.
struct TPostedInvoice {
    QString Numero;
    int Serie = 1;
    QString Nombre;
    QString NombreFiscal;
    QString NIF;
    int TipoNIF = 0;
    QString Pais;
    QString FormaPago;
    int RegimenIVA = 0;
    QString TipoIRPF;
    Currency ImporteNeto;
    Currency ImporteIVA;
    Currency ImporteIRPF;
    Currency PorcIRPF;
    Currency ImporteFinan;
    Currency ImporteSuplidos;
    Currency TotalFactura;
    QString DescripcionOperacion;
};

// Its columns, first in a side's select list of the invoice.
struct TPostedInvoiceColumns : TfwColumns {
    TfwColumn<QString> Numero {this, "Numero"};
    TfwColumn<int> Serie {this, "Serie"};
    TfwColumn<QString> Nombre {this, "Nombre"};
    TfwColumn<QString> NombreFiscal {this, "NombreFiscal"};
    TfwColumn<QString> NIF {this, "NIF"};
    TfwColumn<int> TipoNIF {this, "TipoNIF"};
    TfwColumn<QString> Pais {this, "Pais"};
    TfwColumn<QString> FormaPago {this, "FormaPago"};
    TfwColumn<int> RegimenIVA {this, "RegimenIVA"};
    TfwColumn<QString> TipoIRPF {this, "TipoIRPF"};
    TfwColumn<Currency> ImporteNeto {this, "ImporteNeto"};
    TfwColumn<Currency> ImporteIVA {this, "ImporteIVA"};
    TfwColumn<Currency> ImporteIRPF {this, "ImporteIRPF"};
    TfwColumn<Currency> PorcIRPF {this, "PorcIRPF"};
    TfwColumn<Currency> ImporteFinan {this, "ImporteFinan"};
    TfwColumn<Currency> ImporteSuplidos {this, "ImporteSuplidos"};
    TfwColumn<Currency> TotalFactura {this, "TotalFactura"};
    TfwColumn<QString> DescripcionOperacion {this, "DescripcionOperacion"};

    void Read(const TfwRow &row, TPostedInvoice &invoice) const;
};

// The customer or supplier of a posted invoice.
struct TPostedParty {
    int Codigo = 0;
    QString CuentaContable;
};

// The columns of a customer's or supplier's record that make or refresh its
// ledger account, first in a side's select list of the party.
struct TPostedPartyColumns : TfwColumns {
    TfwColumn<int> Codigo {this, "Codigo"};
    TfwColumn<QString> CuentaContable {this, "CuentaContable"};
    TfwColumn<QString> Nombre {this, "Nombre"};
    TfwColumn<QString> NombreFiscal {this, "NombreFiscal"};
    TfwColumn<QString> Responsable {this, "Responsable"};
    TfwColumn<QString> DirFiscal1 {this, "DirFiscal1"};
    TfwColumn<QString> DirFiscal2 {this, "DirFiscal2"};
    TfwColumn<QString> DireccionPostal {this, "DireccionPostal"};
    TfwColumn<QString> Poblacion {this, "Poblacion"};
    TfwColumn<QString> CPostal {this, "CPostal"};
    TfwColumn<QString> Estado {this, "Estado"};
    TfwColumn<QString> Pais {this, "Pais"};
    TfwColumn<QString> Telefono1 {this, "Telefono1"};
    TfwColumn<QString> Telefono2 {this, "Telefono2"};
    TfwColumn<QString> Telefono3 {this, "Telefono3"};
    TfwColumn<QString> Fax {this, "Fax"};
    TfwColumn<QString> NIF {this, "NIF"};
    TfwColumn<QString> EMail1 {this, "EMail1"};
    TfwColumn<int> RegimenIVA {this, "RegimenIVA"};

    void Read(const TfwRow &row, TPostedParty &party) const;
};

// The columns of a delivery note's lines that both sides read, first in a
// side's select list of the lines.
struct TPostedLineColumns : TfwColumns {
    TfwColumn<QString> GrupoContable {this, "GrupoContable"};
    TfwColumn<Currency> Importe {this, "Importe"};
    TfwColumn<Currency> ImporteRecargo {this, "ImporteRecargo"};
};

// A VAT row of the invoice.
struct TPostedVatRow {
    QString Tipo;
    Currency Base;
    Currency PorcIVA;
    Currency CuotaIVA;
    Currency PorcRE;
    Currency CuotaRE;
};

// A VAT type's rate and accounts.
struct TPostedVatType {
    Currency IVA;
    QString CtaSoportado;
    QString CtaRepercutido;
    QString CtaRepercutidoRE;
};

// The accounts of an account group (business group and product group).
struct TPostedGroupAccounts {
    QString CtaVentas;
    QString CtaCostes;
    QString CtaExistencias;
    QString CtaCompras;
};

// A bill of the invoice in its portfolio.
struct TPostedBill {
    int Numero = 0;
    QDate FechaFra;
    QString Cuenta;
    QDate FechaVto;
    Currency Importe;
    QString TipoEfecto;
    QString Banco;
    QString CCC;
    bool Cancelado = false;
    QString Comentario;
};

// One of the posting values stored for every user of the installation
// under a window's module: a text or a switch.
struct TPostingValue {
    QString Key;
    QString *Text = nullptr;
    bool *Flag = nullptr;
};
// Reads the stored values; one not stored keeps the value it has. Without
// a connection one of its own is used.
void ReadPostingValues(TfwConnection *connection, const QString &module, const QList<TPostingValue> &values);
void WritePostingValues(TfwConnection *connection, const QString &module, const QList<TPostingValue> &values);

// A delivery note of the invoice with its ledger group, project and centre;
// a link to a note that does not exist has no Numero.
struct TPostedNote {
    QString NumAlbaran;
    std::optional<QString> Numero;
    QString GrupoContable;
    QString Proyecto;
    QString Centro;
    bool CentroExiste = false; // the note's centre is in the company's centres
    QString CentroContable;
};

bool Blank(const QString &value);
// The first of the two that is not blank.
QString EitherOf(const QString &first, const QString &second);

class TInvoicePosting {
public:
    // Results of the last invoice posted.
    int Empresa = 0;
    int Ejercicio = 0;
    int NumeroAsiento = 0;
    QDate FechaEntrada;
    QString NombreFactura;

    // The entry as last built.
    const TAsiento &Asiento() const { return m_asiento; }

protected:
    // Which invoices: each side names its tables, portfolio, VAT book and
    // party kind in its own way.
    enum class Side { Sales, Purchases };

    TInvoicePosting(Side side, const TfwContext &context, TfwConnection *connection);
    virtual ~TInvoicePosting();
    TInvoicePosting(const TInvoicePosting &) = delete;
    TInvoicePosting &operator=(const TInvoicePosting &) = delete;

    // The connection, opened when it is not.
    sql::SqlSession &db() const;
    int company() const { return m_context.Company; }

    void clearEntry();
    TLineaAsiento *addEntryLine(const QString &cuenta, char signo, Currency importe, const QString &concepto,
        const QString &documento, const QString &centro);
    // The party's ledger account, made or refreshed with the record's data
    // in the current row of `row`.
    void addPartyAccount(const TfwRow &row, const TPostedPartyColumns &columns, const TPostedParty &party);
    // The VAT register's fields that come from the invoice.
    void fillVatRegister(TAsientoIVA &vat, const TPostedInvoice &invoice, const QString &cuenta,
        const QString &documento, const QDate &fecha, const QDate &emision) const;
    QList<TPostedVatRow> vatRows(const QString &numero) const;
    // In the order of their numbers.
    QList<TPostedNote> notes(const QString &numero) const;
    // Read once in a transaction; none when the company has no such type.
    std::optional<TPostedVatType> vatType(const QString &tipo);
    // Read once in a transaction; none when the company has no such group.
    std::optional<TPostedGroupAccounts> groupAccounts(const QString &negocio, const QString &producto);
    // A withholding type's sales and purchase accounts; none when missing.
    std::optional<std::pair<QString, QString>> withholdingAccounts(const QString &tipo) const;
    // The counterpart account of a payment method; blank when missing.
    QString paymentCounterpart(const QString &formaPago) const;
    QList<TPostedBill> bills(const QString &numero) const;
    // Adds the bills to the party's line, the list's heading from the
    // first; `kind` sets each bill's own type. The list; none without bills.
    TAsientoEfectos *addBills(TLineaAsiento &line, const QList<TPostedBill> &read, const QString &documento,
        const QString &cuentaParty, void (*kind)(TAsientoEfecto &bill, const TPostedBill &row));
    // Writes the entry into the ledger of the invoice's series (checked when
    // `check`) and marks the invoice posted with it and its bills with the
    // VAT register's record.
    void writeEntry(TLDGAsiento &writer, const TPostedInvoice &invoice, quint8 origen, bool check);
    // Marks the invoice posted with no entry of the ledger.
    void markExported(const QString &numero) const;

    TfwContext m_context;
    TfwConnection *m_connection = nullptr;
    TAsiento m_asiento;
    TContrapartidasGrupos m_grupos;
    TContrapartidas m_contrapartidas;

private:
    // Of the side.
    int m_cartera = 0;
    char m_libro = 'R';
    char m_billsPortfolio = 'C';
    int m_gestionFicha = 0;
    // The statements of the side, written once.
    QString m_vatRowsSql;
    QString m_notesSql;
    QString m_billsSql;
    QString m_postedSql;
    QString m_billsPostedSql;
    QString m_exportedSql;
    sql::TransactionCache<std::optional<TPostedVatType>> m_vatTypes;
    sql::TransactionCache<std::optional<TPostedGroupAccounts>> m_groupAccounts;
};

} // namespace talvo::documents
