#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include "accounting/kvAsiento.h"
#include "documents/InvoicePosting.h"
#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"
#include "shell/core/CompanyParameters.h"

// The journal entry of a sales invoice: built in memory from the invoice, its
// delivery notes, VAT rows and bills, then written to the ledger or appended
// to an interchange file. It works on the connection its caller gives it and
// opens no transaction: the caller commits or rolls back. Purchases have a
// unit with the same class names, hence the namespace; what both build alike
// is documents' TInvoicePosting.
namespace talvo {
class TfwConnection;
class TLDGAsiento;
class TLDGLateNumbers;
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::kvAsientoVentas {

// The module whose installation-wide values hold the posting accounts.
inline const QString kModuloParametros = QStringLiteral("TkvVE413");

// The posting accounts that do not come from master data.
struct TAsientoParametros {
    QString CuentaPPago = QStringLiteral("66530001"); // debit of a positive financing amount
    QString CuentaFinan = QStringLiteral("76900001"); // credit of a negative financing amount
    QString CuentaIRPF = QStringLiteral("47300002"); // withholding of an invoice without TipoIRPF
    QString CuentaSuplidos = QStringLiteral("43800001"); // outlays
    QString CuentaImpuestoEspecial {}; // surcharge split off the sales lines; empty: none
    bool ContabilizarExistencias = false; // cost-of-sales and stock lines

    bool operator==(const TAsientoParametros &) const = default;
};

// Reads the six values of the module (defaults above for those not stored).
// Without a connection one of its own is used.
void LoadPostingParameters(TfwConnection *connection, TAsientoParametros &parametros);
// Stores the six values for every user of the installation.
void SavePostingParameters(TfwConnection *connection, const TAsientoParametros &parametros);

// What posting reads of the company's settings.
struct TAsientoVentasEmpresa {
    int Decimales = 2;
    bool ContableAnaliticaActivada = DefaultCompanyRecord().ContableAnaliticaActivada;
    // Output VAT under cash basis.
    QString CuentaIVACriterioCaja = DefaultCompanyRecord().ContableCuentaIVARepercutidoCriterioCaja;
    int SerieAbonos = DefaultCompanyRecord().SerieAbonos; // the credit-note series; 0 none
    int SubcuentasLong = DefaultCompanyRecord().ContableSubcuentasLong; // sub-account length, for the A3 file

    static TAsientoVentasEmpresa Of(const TkvRegistroEmpresa &record);
};

// Where the entry goes.
enum class TModoExportacion { Contabilidad = 0, FicheroLDG = 1, FicheroA3 = 2 };

class TpuAsiento final : public QObject, public documents::TInvoicePosting {
    Q_OBJECT
public:
    // Loads Parametros and the settings of the context's company.
    TpuAsiento(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TpuAsiento() override;

    TAsientoParametros Parametros;
    TAsientoVentasEmpresa Ajustes;

    // Switches.
    QString SerieAsiento = QStringLiteral("A"); // "B": no VAT register
    bool Comprobar = false; // true: checked into the journal when it passes
    // Set: the entries take provisional numbers from it (not owned).
    void SetLateNumbers(TLDGLateNumbers *numbers);
    TModoExportacion ModoExportacion = TModoExportacion::Contabilidad;
    QString CarpetaExportacion;
    QString EmpresaA3;
    int DigitosA3 = 0;
    // The file modes write the entry of an invoice posted already (Estado 3)
    // again, leaving its state; posting to the ledger still refuses it.
    bool RepetirAsiento = false;

    // Results of the last PostInvoice (besides those of TInvoicePosting).
    QString FicheroExportacion;

    // Builds and writes the entry of the invoice and marks it posted
    // (Estado 3). Refusals raise EStop; nothing is written before the entry
    // itself, and the caller's transaction undoes the rest.
    void PostInvoice(const QString &numFactura);

private:
    struct Invoice;
    struct Customer;
    QString collectSales(const Invoice &invoice, const Customer &customer);
    void addVatRegister(TLineaAsiento &line, const Invoice &invoice, const Customer &customer, const QString &centre);
    void addBills(TLineaAsiento &line, const Invoice &invoice, const Customer &customer);
    void addSalesLines(const Invoice &invoice);
    TLineaAsiento *addLine(
        const Invoice &invoice, const QString &cuenta, char signo, Currency importe, const QString &centro = QString());
    void write(const Invoice &invoice);

    TLDGAsiento *m_writer = nullptr;
};

} // namespace talvo::kvAsientoVentas
