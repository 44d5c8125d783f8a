/*
 * Rewrites master data of one company row by row through the data components: tax identifiers are
 * normalised, and Spanish account codes become IBANs with their BIC. Each pass loads its rows,
 * counts them for the progress window and then edits and posts just the rows that change.
 * TSepaConverter holds the rules shared by the five SEPA passes and collects the incidences. The
 * order of those passes matters, since the bills look up mandates by the IBANs that the customers'
 * pass has written.
 */
#include "shell/admin/MasterDataConversion.h"

#include <memory>
#include <optional>

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/fwBDScript.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

// Called once the rows are loaded, because the bar needs their number. The loop that follows must
// step once per row, skipped rows included.
void PassProgress(TfwScriptProgress *progress, const QString &table, const QString &task, int rows)
{
    if (!progress)
        return;
    progress->SetPhase(table);
    progress->SetTask(task);
    progress->BeginProgress(rows);
}

// The component has no parent, so the returned pointer is its sole owner and frees it at the end
// of the pass.
template<class T> std::unique_ptr<T> Component(TfwConnection &connection, int company)
{
    return std::unique_ptr<T>(TfwDataComponent::Create<T>(nullptr, QString(), &connection, {.Company = company}));
}

// Counts by walking to the end, which moves the cursor; it goes back to the first row, so a
// position held before the call is lost.
int RowCount(TfwDataComponent &component)
{
    int rows = 0;
    for (component.First(); !component.Eof(); component.Next())
        ++rows;
    component.First();
    return rows;
}

// T must offer SelectAll(company, order) and a NIF field in its data set. The table name serves
// for the progress window only; the rows come from the component.
template<class T>
int CleanTaxIdsOf(
    TfwConnection &connection, int company, const QString &table, const QString &order, TfwScriptProgress *progress)
{
    auto rows = Component<T>(connection, company);
    if (progress) {
        progress->SetPhase(table);
        progress->SetTask(QStringLiteral("Leyendo..."));
    }
    rows->SelectAll(company, order);
    PassProgress(progress, table, QStringLiteral("Limpiando NIF..."), RowCount(*rows));
    int changed = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        dataset::Field *nif = rows->DataSet()->FieldByName(QStringLiteral("NIF"));
        const QString clean = NormalizeTaxId(nif->AsString());
        // Comparing first keeps rows that are already clean out of Edit and Post, so they are
        // neither rewritten nor counted.
        if (clean != nif->AsString()) {
            rows->Edit();
            nif->setValue(clean);
            rows->Post();
            ++changed;
        }
        if (progress)
            progress->StepProgress();
    }
    return changed;
}

// One account's conversion: the IBAN and its BIC, or the incidence why not.
class TSepaConverter final {
public:
    // Both arguments are kept as references and must outlive the converter. Incidences go straight
    // into the caller's list, which is why those found before an exception survive it.
    TSepaConverter(TfwConnection &connection, QStringList &incidences)
        : m_connection(connection)
        , m_incidences(incidences)
    {
    }

    // None (and nothing reported) for an empty text or one already an IBAN.
    std::optional<QString> Iban(const QString &kind, const QString &id, const QString &stored)
    {
        // The length sorts the cases: 0 or at least 21 characters means nothing to do, exactly 20
        // is a candidate, and 1 to 19 is reported as wrong.
        const QString code = stored.trimmed();
        if (code.isEmpty() || code.size() >= 21)
            return std::nullopt;
        TfwCCC ccc;
        ccc.SetCode(code);
        QString iban;
        if (code.size() == 20 && ccc.Validate())
            iban = IBANCheckDigits(QStringLiteral("ES"), code);
        // iban is still empty here when the length or the validation failed, so this one test
        // covers both as well as a check result of the wrong size. A good code gets four
        // characters in front: 4 + 20 = 24.
        if (iban.size() != 4) {
            Report(kind, id,
                QStringLiteral("Cuenta Bancaria Incorrecta: ") + code + QStringLiteral(". No se ha convertido"));
            return std::nullopt;
        }
        return iban + code;
    }
    // Gives an empty text for an unknown bank; callers treat a bank listed with an empty code the
    // same way.
    QString Bic(const QString &iban)
    {
        TfwQuery q;
        q.SetDBConnection(&m_connection);
        q.SetSQLText(QStringLiteral("SELECT CodigoBIC FROM BancosBIC WHERE CodigoEntidadEs = :BANK"));
        // The bank code follows the country and the check digits: in an IBAN that starts ES001234,
        // mid(4, 4) is 1234.
        q.ParamByName(QStringLiteral("BANK"))->setValue(iban.mid(4, 4));
        q.Open();
        return q.Eof() ? QString() : q.FieldByName(QStringLiteral("CodigoBIC"))->AsString();
    }
    void Report(const QString &kind, const QString &id, const QString &message)
    {
        // Bank 12 with a wrong account gives "Banco - 12 - Cuenta Bancaria Incorrecta: ...".
        m_incidences << kind + QStringLiteral(" - ") + id + QStringLiteral(" - ") + message;
    }
    // Suppliers, banks, ledger accounts and bills: converted only with a BIC.
    bool ConvertWithBic(TfwDataComponent &rows, const QString &kind, const QString &id, const QString &accountField)
    {
        // On true the row is left in edit mode with account and Swift set, and the caller must
        // post it. On false it has not been touched, and the caller must not post.
        dataset::Field *account = rows.DataSet()->FieldByName(accountField);
        const std::optional<QString> iban = Iban(kind, id, account->AsString());
        if (!iban)
            return false;
        // Looked up before Edit, so a bank that is not recognised leaves no half-edited row
        // behind.
        const QString bic = Bic(*iban);
        if (bic.isEmpty()) {
            Report(kind, id,
                QStringLiteral("Código Banco No Reconocido: ") + iban->mid(4, 4)
                    + QStringLiteral(". No se ha convertido"));
            return false;
        }
        rows.Edit();
        account->setValue(*iban);
        rows.DataSet()->FieldByName(QStringLiteral("Swift"))->setValue(bic);
        return true;
    }

private:
    TfwConnection &m_connection;
    QStringList &m_incidences;
};

// Shows the table while its query runs, when the number of rows is not known yet; PassProgress
// follows with the count.
void ReadPass(TfwScriptProgress *progress, const QString &table)
{
    if (progress) {
        progress->SetPhase(table);
        progress->SetTask(QStringLiteral("Leyendo..."));
    }
}

void Step(TfwScriptProgress *progress)
{
    if (progress)
        progress->StepProgress();
}

} // namespace

int CleanTaxIds(TfwConnection &connection, int company, TfwScriptProgress *progress)
{
    // C++ does not fix the order in which the operands of + are evaluated, so the three passes
    // must not depend on one another. They work on separate tables and only their counts are
    // added.
    return CleanTaxIdsOf<TdcClientes>(
               connection, company, QStringLiteral("Clientes"), QStringLiteral("Codigo"), progress)
        + CleanTaxIdsOf<TdcProveedores>(
            connection, company, QStringLiteral("Proveedores"), QStringLiteral("Codigo"), progress)
        + CleanTaxIdsOf<TdcLDGCuentas>(
            connection, company, QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"), progress);
}

void ConvertToSepa(TfwConnection &connection, int company, const TSepaConversionOptions &options,
    QStringList &incidences, TfwScriptProgress *progress)
{
    // One converter serves all five passes, so the incidences come out in pass order.
    TSepaConverter converter(connection, incidences);
    // Text made from an int, so joining it into the SQL below adds nothing but a number.
    const QString inCompany = QString::number(company);

    // 1: the accounts of active customers, customers in code order.
    ReadPass(progress, QStringLiteral("ClientesCtaPago"));
    auto customers = Component<TdcClientesCtaPago>(connection, company);
    // Written out instead of SelectAll because the status that limits the rows is in Clientes, not
    // in the account's own table.
    customers->OpenSQL(QStringLiteral("SELECT * FROM ClientesCtaPago WHERE Empresa = ") + inCompany
        + QStringLiteral(" AND Cliente IN (SELECT Codigo FROM Clientes WHERE Empresa = ") + inCompany
        + QStringLiteral(" AND Estatus = 0) ORDER BY Cliente, Codigo"));
    PassProgress(progress, QStringLiteral("ClientesCtaPago"), QStringLiteral("Clientes..."), RowCount(*customers));
    // Made once, outside the loop, and used for every mandate number of the pass.
    auto counters = Component<TdcContadores>(connection, company);
    for (customers->First(); !customers->Eof(); customers->Next()) {
        Step(progress);
        const QString id = customers->Cliente->AsString();
        const std::optional<QString> iban
            = converter.Iban(QStringLiteral("Cliente"), id, customers->NumeroCuenta->AsString());
        // Accounts that are empty, wrong or already IBANs stop here, so they get no mandate and a
        // second run takes no further numbers from the counter for converted accounts.
        if (!iban)
            continue;
        // Customers don't use ConvertWithBic: here a missing BIC is reported, but the IBAN is
        // stored all the same.
        const QString bic = converter.Bic(*iban);
        customers->Edit();
        customers->NumeroCuenta->setValue(*iban);
        if (options.defaultMandate) {
            QString reference;
            // The new number comes back through the last argument, as text.
            counters->NextNumber(ccReferenciaSEPA, 0, QDate(), false, QStringLiteral("00000000"), company, reference);
            customers->SEPA_ReferenciaMandato->setValue(reference);
            // Qt turns an invalid time beside a valid date into midnight, so the default date is
            // stored as 31 October 2009, 00:00.
            customers->SEPA_FechaFirmaMandato->setValue(QDateTime(options.mandateDate, QTime()));
            customers->SEPA_TipoPago->setValue(0);
            customers->SEPA_TipoMandato->setValue(0);
        }
        // Without a BIC, Swift keeps whatever it held; the row is posted in both cases.
        if (!bic.isEmpty())
            customers->Swift->setValue(bic);
        else
            converter.Report(QStringLiteral("Cliente"), id,
                QStringLiteral("No se ha podido calcular el BIC para el Código de Banco: ") + iban->mid(4, 4));
        customers->Post();
    }

    // 2: the accounts of active suppliers.
    ReadPass(progress, QStringLiteral("ProveedoresCtaPago"));
    auto suppliers = Component<TdcProveedoresCtaPago>(connection, company);
    suppliers->OpenSQL(QStringLiteral("SELECT * FROM ProveedoresCtaPago WHERE Empresa = ") + inCompany
        + QStringLiteral(" AND Proveedor IN (SELECT Codigo FROM Proveedores WHERE Empresa = ") + inCompany
        + QStringLiteral(" AND Estatus = 0) ORDER BY Proveedor, Codigo"));
    PassProgress(
        progress, QStringLiteral("ProveedoresCtaPago"), QStringLiteral("Proveedores..."), RowCount(*suppliers));
    for (suppliers->First(); !suppliers->Eof(); suppliers->Next()) {
        Step(progress);
        // From this pass on a conversion is all or nothing: with no BIC found the old account
        // stays, and the incidence names the bank code.
        if (converter.ConvertWithBic(*suppliers, QStringLiteral("Proveedor"), suppliers->Proveedor->AsString(),
                QStringLiteral("NumeroCuenta")))
            suppliers->Post();
    }

    // 3: banks.
    ReadPass(progress, QStringLiteral("Bancos"));
    auto banks = Component<TdcBancos>(connection, company);
    // No status condition here, unlike the two passes before.
    banks->SelectAll(company, QStringLiteral("Codigo"));
    PassProgress(progress, QStringLiteral("Bancos"), QStringLiteral("Bancos..."), RowCount(*banks));
    for (banks->First(); !banks->Eof(); banks->Next()) {
        Step(progress);
        // The account field is named differently in each table: CCC for banks and bills,
        // CuentaBanco for ledger accounts, NumeroCuenta for customers and suppliers.
        if (converter.ConvertWithBic(*banks, QStringLiteral("Banco"),
                banks->DataSet()->FieldByName(QStringLiteral("Codigo"))->AsString(), QStringLiteral("CCC")))
            banks->Post();
    }

    // 4: ledger accounts.
    ReadPass(progress, QStringLiteral("LDGCuentas"));
    auto accounts = Component<TdcLDGCuentas>(connection, company);
    accounts->SelectAll(company, QStringLiteral("Cuenta"));
    PassProgress(progress, QStringLiteral("LDGCuentas"), QStringLiteral("Cuentas Contables..."), RowCount(*accounts));
    for (accounts->First(); !accounts->Eof(); accounts->Next()) {
        Step(progress);
        // Ledger accounts with no bank account are passed over without an incidence, since an
        // empty text is not an error.
        if (converter.ConvertWithBic(*accounts, QStringLiteral("Cuenta Contable"),
                accounts->DataSet()->FieldByName(QStringLiteral("Cuenta"))->AsString(), QStringLiteral("CuentaBanco")))
            accounts->Post();
    }

    // 5: open bills; receivable ones take the customer's mandate.
    ReadPass(progress, QStringLiteral("Efectos"));
    auto bills = Component<TdcEfectos>(connection, company);
    bills->OpenSQL(QStringLiteral("SELECT * FROM Efectos WHERE Empresa = ") + inCompany
        + QStringLiteral(" AND Cancelado = 0 ORDER BY Numero"));
    PassProgress(progress, QStringLiteral("Efectos"), QStringLiteral("Efectos..."), RowCount(*bills));
    for (bills->First(); !bills->Eof(); bills->Next()) {
        Step(progress);
        dataset::DataSet *bill = bills->DataSet();
        // Document F100 with due number 2 is reported as F100/2, which tells apart the several due
        // dates of one document.
        const QString id = bill->FieldByName(QStringLiteral("Documento"))->AsString() + u'/'
            + bill->FieldByName(QStringLiteral("NumeroVto"))->AsString();
        // A bill that already holds an IBAN leaves here too, so the mandate is filled in only by
        // the run that converts the bill.
        if (!converter.ConvertWithBic(*bills, QStringLiteral("Efecto"), id, QStringLiteral("CCC")))
            continue;
        // The row is still in edit mode from ConvertWithBic, so the mandate fields go into the
        // same Post as the account.
        if (bill->FieldByName(QStringLiteral("Cartera"))->AsInteger() == 0) {
            // Read back after the conversion, so this is the new IBAN and no longer the old code.
            const QString iban = bill->FieldByName(QStringLiteral("CCC"))->AsString();
            TfwQuery mandate;
            mandate.SetDBConnection(&connection);
            mandate.SetSQLText(QStringLiteral("SELECT SEPA_FechaFirmaMandato, SEPA_TipoPago, SEPA_TipoMandato, "
                                              "SEPA_ReferenciaMandato FROM ClientesCtaPago WHERE Empresa = ")
                + inCompany + QStringLiteral(" AND NumeroCuenta = :IBAN"));
            // Customers' accounts match only because the first pass has already turned them into
            // IBANs; run earlier, this query would miss those still holding the old code. If
            // several rows carry the same IBAN, the first one returned is used.
            mandate.ParamByName(QStringLiteral("IBAN"))->setValue(iban);
            mandate.Open();
            // A missing mandate is just an incidence: the bill is still posted with its IBAN and
            // BIC.
            if (mandate.Eof()) {
                converter.Report(QStringLiteral("Efecto"), id,
                    QStringLiteral("No se ha encontrado en clientes la cuenta IBAN: ") + iban
                        + QStringLiteral(" para buscar la referencia del mandato."));
            } else {
                // The four fields have the same names in ClientesCtaPago and Efectos, so one name
                // serves for reading and writing.
                for (const char *name :
                    {"SEPA_FechaFirmaMandato", "SEPA_TipoPago", "SEPA_TipoMandato", "SEPA_ReferenciaMandato"}) {
                    const QString field = QString::fromLatin1(name);
                    bill->FieldByName(field)->setValue(mandate.FieldByName(field)->Value());
                }
                // RCUR is the SEPA code for a recurring direct debit; it is set only together with
                // a mandate that was found.
                bill->FieldByName(QStringLiteral("SEPA_TipoAdeudo"))->setValue(QStringLiteral("RCUR"));
            }
        }
        bills->Post();
    }
}

} // namespace talvo
