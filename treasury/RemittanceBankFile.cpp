/*
 * Turns a remittance and a list of bill numbers into a bank file, and returns the file's name or
 * an empty string when none is written. WriteCollectionBankFile reads the remittance's type and
 * hands over to writeSepa or writeCsb, while WritePaymentTransferFile fills the transfer writer
 * itself. All three follow one path: fill the header, add one line per bill, run the writer's
 * Check, let the user accept or refuse the incidences, export, and tell the user the name.
 * TFileSources holds the components they read, and each selection moves a shared component to
 * another row, so a bill must be selected before its party or account is looked up.
 */
#include "treasury/RemittanceBankFile.h"

#include <QObject>

#include "accounting/dmLDG.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProveedores.h"
#include "platform/core/FormatFloat.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/bankfiles/BankFileText.h"
#include "treasury/bankfiles/dmCSB.h"
#include "treasury/bankfiles/dmCSB34_SEPA.h"
#include "treasury/bankfiles/dmCSB_SEPA.h"
#include "treasury/dmEfectos.h"
#include "treasury/dmRemesas.h"

namespace talvo {

namespace {

// dateOf treats this day and anything earlier as no date, and BillCollectionDate applies the same
// limit to the discount date.
const QDate kDayZero(1899, 12, 30);

// Gives an invalid QDate for an empty field, so callers can test isValid() instead of comparing
// with day zero.
QDate dateOf(const TfwDateTimeField *field)
{
    const QDateTime value = field->AsDateTime();
    if (!value.isValid() || value.date() <= kDayZero)
        return {};
    return value.date();
}

QString joined(const QString &first, const QString &second)
{
    // Trimming removes the blank left over when one part is empty; two empty parts give an empty
    // text.
    return QString(first + QStringLiteral(" ") + second).trimmed();
}

// " pt " becomes "PT" and a blank becomes "ES". No country table is consulted, unlike
// SepaCountryCode.
QString upperOrSpain(const QString &code)
{
    const QString text = code.trimmed().toUpper();
    return text.isEmpty() ? QStringLiteral("ES") : text;
}

// The fiscal address of a customer, a supplier or a ledger account (they
// share its columns) and its country as typed.
struct TFiscalAddress {
    QString Domicilio;
    QString Poblacion;
    QString CPostal;
    QString Pais;
};
// Reads the row the component stands on at that moment, so it must follow a successful select. It
// compiles for any component with these column members.
template<class Row> TFiscalAddress fiscalAddressOf(const Row &row)
{
    return {joined(row.DirFiscal1->AsString(), row.DirFiscal2->AsString()), row.Poblacion->AsString(),
        row.CPostal->AsString(), row.Pais->AsString()};
}
// The country is left to the caller, because the collection and payment files work it out
// differently and the writeCsb lines are given none.
template<class Line> void setAddress(Line &line, const TFiscalAddress &address)
{
    line.Domicilio = address.Domicilio;
    line.Poblacion = address.Poblacion;
    line.CPostal = address.CPostal;
}

// The incidences of a writer: shown, then the question; false when refused.
// The components the files read, on the remittance's connection.
struct TFileSources {
    // `collection` decides which half exists: clientes for collections, proveedores for payments.
    // The other pointer stays null, so customer() may be called only on a collection source and
    // supplier() only on a payment one.
    TFileSources(TfwConnection &connection, const TfwContext &context, bool collection)
        : company(context.Company)
    {
        efectos = TfwDataComponent::Create<TdcEfectos>(&owner, QString(), &connection, context);
        // The side is set before any bill is selected: 0 for collections, 1 for payments.
        efectos->SetCartera(collection ? 0 : 1);
        cuentas = TfwDataComponent::Create<TdcLDGCuentas>(&owner, QString(), &connection, context);
        bancos = TfwDataComponent::Create<TdcBancos>(&owner, QString(), &connection, context);
        if (collection) {
            remesas = TfwDataComponent::Create<TdcRemesasCobros>(&owner, QString(), &connection, context);
            clientes = TfwDataComponent::Create<TdcClientes>(&owner, QString(), &connection, context);
        } else {
            remesas = TfwDataComponent::Create<TdcRemesasPagos>(&owner, QString(), &connection, context);
            proveedores = TfwDataComponent::Create<TdcProveedores>(&owner, QString(), &connection, context);
        }
    }
    // Moves `efectos` to the bill and raises when it does not exist. customer(), supplier() and
    // account() read their codes from that row, so this comes first for each bill.
    void selectBill(int number) { efectos->SelectByPKInCompanyOrRaise(company, number); }
    // The bill's customer, when it has one that exists.
    bool customer()
    {
        const int code = efectos->ClienteProveedor->AsInteger();
        // A code of 0 or less means no customer, and the table is then not queried. On false,
        // `clientes` must not be read for this bill.
        return code > 0 && clientes->SelectByPKInCompany(company, code);
    }
    bool supplier()
    {
        const int code = efectos->ClienteProveedor->AsInteger();
        return code > 0 && proveedores->SelectByPKInCompany(company, code);
    }
    // Looks up the ledger account named on the current bill; the collection writers turn to it
    // when the bill has no customer.
    bool account() { return cuentas->SelectByPKInCompany(company, efectos->Cuenta->AsString()); }

    QObject owner;
    int company = 0;
    TdcRemesas *remesas = nullptr;
    TdcEfectos *efectos = nullptr;
    TdcLDGCuentas *cuentas = nullptr;
    TdcBancos *bancos = nullptr;
    TdcClientes *clientes = nullptr;
    TdcProveedores *proveedores = nullptr;
};

// Expects the remittance header already selected and a type that IsSepaCollectionType accepts.
// Returns an empty string, with no file written, when the user refuses the incidences.
QString writeSepa(TFileSources &src, TfwConnection &connection, const QList<int> &bills, const QString &folder,
    const TRemittanceFileRun &run)
{
    const TdcRemesas &header = *src.remesas;
    const int tipo = header.Tipo->AsInteger();
    TCSBRemesaSEPA writer;
    writer.Clear();
    // The run may supply its own clock and payment id maker; when it does not, the writer keeps
    // what it has.
    if (run.Now)
        writer.Now = run.Now;
    if (run.NewPaymentId)
        writer.NewPaymentId = run.NewPaymentId;
    // Types 0 to 2 give schemes 0 to 2 as XML, and types 4 to 6 give the same schemes as text:
    // type 5 becomes scheme 1 in a .TXT file. Type 3 would wrap round to 255, so the caller has to
    // keep it out.
    writer.Esquema = static_cast<unsigned char>(tipo <= 2 ? tipo : tipo - 4);
    writer.FormatoXML = tipo <= 2;
    const QDate fecha = dateOf(header.Fecha);
    const QDate descuento = dateOf(header.SecondDate);
    writer.FechaPresentacion = fecha;
    writer.FechaCobro = descuento;
    writer.SetNIF(run.Company.NIF);
    writer.Nombre = run.Company.Nombre;
    writer.Poblacion = run.Company.Poblacion;
    writer.Domicilio = run.Company.Domicilio;
    writer.CPostal = run.Company.CPostal;
    writer.Pais = QStringLiteral("ES");
    src.bancos->SelectByPKInCompanyOrRaise(src.company, header.Banco->AsString());
    writer.IBAN = src.bancos->CCC->AsString();
    writer.BIC = src.bancos->Swift->AsString();
    writer.Sufijo = src.bancos->RemesaSufijo->AsString();
    // Set when the remittance has no second date, the same case in which the bills' collection
    // dates come from BillCollectionDate's later rules.
    writer.PrefijoFSDD = !descuento.isValid();
    for (const int number : bills) {
        src.selectBill(number);
        // Refers to the shared component, not to a copy of the row: the next selectBill changes
        // what `bill` reads.
        const TdcEfectos &bill = *src.efectos;
        TCSBRemesaSEPALin &line = writer.Add();
        line.Nombre = bill.Nombre->AsString();
        line.IBAN = bill.CCC->AsString();
        line.BIC = bill.Swift->AsString();
        const bool customer = src.customer();
        // The customer's fiscal name replaces the name on the bill, unless it is blank.
        if (customer && !src.clientes->NombreFiscal->AsString().trimmed().isEmpty())
            line.Nombre = src.clientes->NombreFiscal->AsString();
        // The account is looked up only when there is no customer. With neither, the line keeps
        // the address and country it had when it was added, and Check runs over it like the
        // others.
        if (customer || src.account()) {
            const TFiscalAddress address = customer ? fiscalAddressOf(*src.clientes) : fiscalAddressOf(*src.cuentas);
            setAddress(line, address);
            line.Pais = SepaCountryCode(connection, src.efectos->Context(), address.Pais);
        }
        line.Importe = bill.ImportePdte->AsCurrency();
        line.Documento = bill.Documento->AsString();
        line.NumeroVto = qint16(bill.NumeroVto->AsInteger());
        line.FechaCobro = BillCollectionDate(fecha, descuento, dateOf(bill.FechaVto));
        line.Concepto = SepaConcept(
            run.Company.ConceptoSepa, line.Documento, dateOf(bill.FechaVto), line.NumeroVto, line.Importe);
        line.ReferenciaMandato = bill.SEPA_ReferenciaMandato->AsString();
        const QDate firmado = dateOf(bill.SEPA_FechaFirmaMandato);
        // A bill without a mandate date goes out with 31 October 2009, so the line has a valid
        // signing date either way.
        line.FechaFirmaMandato = firmado.isValid() ? firmado : QDate(2009, 10, 31);
        const QString adeudo = bill.SEPA_TipoAdeudo->AsString().trimmed();
        // RCUR is the SEPA code for a recurring debit; it stands in when the bill names no debit
        // type.
        line.TipoAdeudo = adeudo.isEmpty() ? QStringLiteral("RCUR") : adeudo;
    }
    // Checked once all lines are in and before Export, so a refusal leaves no file behind.
    if (!AcceptBankFileIncidences(writer.Check(), run))
        return {};
    // Remittance 15 gives REMESA_15.xml or REMESA_15.TXT, following the format chosen from the
    // type.
    const QString fileName = bankfiles::FileInFolder(folder,
        QStringLiteral("REMESA_") + header.Numero->AsString()
            + (writer.FormatoXML ? QStringLiteral(".xml") : QStringLiteral(".TXT")));
    writer.Export(fileName, true);
    TellBankFileWritten(fileName, run);
    return fileName;
}

// The path for collection types that are neither paper nor SEPA. It fills the header and lines
// much as writeSepa does, but with account codes instead of IBANs and without mandate data.
QString writeCsb(TFileSources &src, const QList<int> &bills, const QString &folder, const TRemittanceFileRun &run)
{
    const TdcRemesas &header = *src.remesas;
    TCSBRemesa writer;
    writer.Clear();
    // Type 8 alone turns this on; the other types that arrive here leave it off.
    writer.Norma58 = header.Tipo->AsInteger() == 8;
    writer.Domicilios = true;
    writer.Numero = header.Numero->AsString();
    writer.FechaPresentacion = dateOf(header.Fecha);
    writer.FechaCobro = dateOf(header.SecondDate);
    writer.SetNIF(run.Company.NIF);
    writer.Nombre = run.Company.Nombre;
    writer.Poblacion = run.Company.Poblacion;
    // The first two digits of a Spanish postcode are the province: "28013" gives "28".
    writer.CodProvincia = run.Company.CPostal.left(2);
    src.bancos->SelectByPKInCompanyOrRaise(src.company, header.Banco->AsString());
    writer.Sufijo = src.bancos->RemesaSufijo->AsString();
    writer.CuentaRiesgoCedente = src.bancos->CuentaRiesgoCedente->AsString();
    writer.IdentificadorCedente = src.bancos->IdentificadorCedente->AsString();
    writer.CCC = AccountCodeOfIban(src.bancos->CCC->AsString());
    for (const int number : bills) {
        src.selectBill(number);
        const TdcEfectos &bill = *src.efectos;
        TCSBRemesaLin &line = writer.Add();
        line.Referencia = bill.Cuenta->AsString();
        line.Nombre = bill.Nombre->AsString();
        line.CCC = AccountCodeOfIban(bill.CCC->AsString());
        const bool customer = src.customer();
        if (customer && !src.clientes->NombreFiscal->AsString().trimmed().isEmpty())
            line.Nombre = src.clientes->NombreFiscal->AsString();
        // The same preference as in writeSepa: the customer's address first, then the ledger
        // account's, otherwise none is set.
        if (customer)
            setAddress(line, fiscalAddressOf(*src.clientes));
        else if (src.account())
            setAddress(line, fiscalAddressOf(*src.cuentas));
        line.Importe = bill.ImportePdte->AsCurrency();
        line.Documento = bill.Documento->AsString();
        line.NumeroVto = qint16(bill.NumeroVto->AsInteger());
        line.FechaFra = dateOf(bill.FechaFra);
        line.FechaVto = dateOf(bill.FechaVto);
        // The wording is fixed here, with a two-digit year: "FACTURA A12 - VTO 05-03-24". The
        // company's own SEPA concept format is not used.
        line.Concepto = QStringLiteral("FACTURA ") + line.Documento + QStringLiteral(" - VTO ")
            + line.FechaVto.toString(QStringLiteral("dd-MM-yy"));
    }
    if (!AcceptBankFileIncidences(writer.Check(), run))
        return {};
    // This writer chooses the file name itself and returns it, while writeSepa builds the name and
    // passes it in.
    const QString fileName = writer.Export(folder);
    TellBankFileWritten(fileName, run);
    return fileName;
}

} // namespace

bool AcceptBankFileIncidences(const QString &incidences, const TRemittanceFileRun &run)
{
    // Without incidences the file goes ahead and nothing is asked.
    if (incidences.isEmpty())
        return true;
    // The display is optional, but the question below is put either way.
    if (run.ShowIncidences)
        run.ShowIncidences(incidences);
    return AskYes(run.Ask, QStringLiteral("¿Desea generar el archivo a pesar de las Incidencias?"), 2,
        TfwRuleLook::Usual, QStringLiteral("Incidencias"));
}

void TellBankFileWritten(const QString &fileName, const TRemittanceFileRun &run)
{
    Tell(run.Ask, QStringLiteral("Archivo Generado: ") + fileName, TfwRuleLook::Information);
}

// Name, tax number and concept format come from the company settings record; town, address and
// postcode are read one by one as company parameters.
TRemittanceFileCompany RemittanceFileCompany(TfwConnection &connection, const TfwContext &context)
{
    const TCompanySettings companySettings = CompanySettings(connection, context);
    const TkvRegistroEmpresa &company = *companySettings;
    TRemittanceFileCompany result;
    result.Nombre = company.Nombre;
    result.NIF = company.NIF;
    result.ConceptoSepa = company.Concepto_SEPA;
    result.Poblacion = GetCompanyParameter(&connection, context.Company, QStringLiteral("Poblacion"));
    result.Domicilio = GetCompanyParameter(&connection, context.Company, QStringLiteral("DomicilioFiscal"));
    result.CPostal = GetCompanyParameter(&connection, context.Company, QStringLiteral("CPostal"));
    return result;
}

bool IsSepaCollectionType(int tipo)
{
    // Type 3 is left out on purpose of the arithmetic in writeSepa, which uses 0 to 2 as they are
    // and takes 4 off 4 to 6.
    return (tipo >= 0 && tipo <= 2) || (tipo >= 4 && tipo <= 6);
}

// Tries in turn: blank means Spain, then the country table's fiscal code, then the test for Spain,
// and last the code itself in capitals. A code "pt" that the table does not hold therefore comes
// back as "PT".
QString SepaCountryCode(TfwConnection &connection, const TfwContext &context, const QString &code)
{
    if (code.trimmed().isEmpty())
        return QStringLiteral("ES");
    const QString upper = code.toUpper();
    QObject owner;
    auto *paises = TfwDataComponent::Create<TdcPaises>(&owner, QString(), &connection, context);
    if (paises->SelectByPK(code)) {
        // The column is looked up by name, so a country table without it, or with it blank, falls
        // through to the tests below instead of failing.
        const dataset::Field *fiscal = paises->DataSet()->FindField(QStringLiteral("CodigoFiscal"));
        const QString value = fiscal ? fiscal->AsString().trimmed().toUpper() : QString();
        if (!value.isEmpty())
            return value;
    }
    // Spain's numeric code in a country table loaded without the ISO codes.
    if (IsSpainCountry(upper.trimmed()))
        return QStringLiteral("ES");
    return upper;
}

// `format` is taken by value because the placeholders are replaced in it. With a blank format,
// document A12 due on 5 March 2024 gives "FACTURA A12 - VTO 05-03-2024".
QString SepaConcept(
    QString format, const QString &documento, const QDate &fechaVto, int numeroVto, const Currency &importe)
{
    if (format.trimmed().isEmpty())
        format = QStringLiteral("FACTURA {NumeroDocumento} - VTO {FechaVencimiento}");
    // A copy, so the amount gets a decimal comma whatever the program is set to, and the shared
    // settings stay as they are.
    FormatSettings settings = formatSettings();
    settings.decimalSeparator = u',';
    format.replace(QStringLiteral("{NumeroDocumento}"), documento, Qt::CaseInsensitive);
    format.replace(
        QStringLiteral("{FechaVencimiento}"), fechaVto.toString(QStringLiteral("dd-MM-yyyy")), Qt::CaseInsensitive);
    format.replace(QStringLiteral("{NumeroVencimiento}"), QString::number(numeroVto), Qt::CaseInsensitive);
    format.replace(QStringLiteral("{Importe}"), CurrToStr(importe, settings), Qt::CaseInsensitive);
    return format;
}

// A discount date wins outright. Otherwise the later of remittance date and due date applies: with
// a remittance of 10 March, a bill due on 1 March is collected on the 10th and one due on the 20th
// on the 20th. With no usable date at all the result is invalid.
QDate BillCollectionDate(const QDate &fecha, const QDate &fechaDescuento, const QDate &fechaVto)
{
    if (fechaDescuento.isValid() && fechaDescuento > kDayZero)
        return fechaDescuento;
    if (fecha.isValid() && (!fechaVto.isValid() || fechaVto < fecha))
        return fecha;
    return fechaVto;
}

QString AccountCodeOfIban(const QString &code)
{
    const QString iban = ElectronicIBAN(code);
    // A Spanish IBAN has 24 characters; dropping the country letters and two check digits leaves
    // the 20 of the account code. Anything shorter than 21, such as a bare 20-digit account code,
    // is returned whole.
    return iban.length() < 21 ? iban : iban.mid(4, 20);
}

QString WriteCollectionBankFile(TfwConnection &connection, const TfwContext &context, const QString &numero,
    const QList<int> &bills, const QString &folder, const TRemittanceFileRun &run)
{
    TFileSources src(connection, context, true);
    src.remesas->SelectByPKInCompanyOrRaise(context.Company, numero);
    const int tipo = src.remesas->Tipo->AsInteger();
    // Paper remittances have no bank file. The caller gets the same empty string as after a
    // refusal, so an empty result is not an error in itself.
    if (tipo == kPaperCollectionType)
        return {};
    if (IsSepaCollectionType(tipo))
        return writeSepa(src, connection, bills, folder, run);
    return writeCsb(src, bills, folder, run);
}

// Unlike the collection path, the folder is asked for only after the incidences are accepted, so a
// user who refuses never sees that question. A missing remittance, bank or bill raises.
QString WritePaymentTransferFile(TfwConnection &connection, const TfwContext &context, const QString &numero,
    const QList<int> &bills, const std::function<bool(QString &folder)> &askFolder, const TRemittanceFileRun &run)
{
    TFileSources src(connection, context, false);
    src.remesas->SelectByPKInCompanyOrRaise(context.Company, numero);
    const TdcRemesas &header = *src.remesas;
    src.bancos->SelectByPKInCompanyOrRaise(context.Company, header.Banco->AsString());
    TCSBNorma34SEPA writer;
    writer.Clear();
    if (run.Now)
        writer.Now = run.Now;
    writer.Numero = numero;
    writer.FechaPresentacion = dateOf(header.Fecha);
    writer.FechaPago = dateOf(header.SecondDate);
    writer.SetNIF(run.Company.NIF);
    writer.Nombre = run.Company.Nombre;
    writer.IBAN = src.bancos->CCC->AsString();
    writer.BIC = src.bancos->Swift->AsString();
    writer.Sufijo = src.bancos->RemesaSufijo->AsString();
    writer.Domicilio = run.Company.Domicilio;
    writer.Poblacion = run.Company.Poblacion;
    writer.CPostal = run.Company.CPostal;
    writer.Pais = QStringLiteral("ES");
    for (const int number : bills) {
        src.selectBill(number);
        const TdcEfectos &bill = *src.efectos;
        TCSBNorma34SEPALin &line = writer.Add();
        line.Importe = bill.ImportePdte->AsCurrency();
        line.Nombre = bill.Nombre->AsString();
        // The supplier's fiscal name and address take precedence; without a supplier the name
        // stays as on the bill and the address comes from the ledger account.
        const bool supplier = src.supplier();
        if (supplier && !src.proveedores->NombreFiscal->AsString().trimmed().isEmpty())
            line.Nombre = src.proveedores->NombreFiscal->AsString();
        // Without a supplier the account must exist: it is the payee.
        if (!supplier)
            src.cuentas->SelectByPKInCompanyOrRaise(context.Company, bill.Cuenta->AsString());
        TFiscalAddress address = supplier ? fiscalAddressOf(*src.proveedores) : fiscalAddressOf(*src.cuentas);
        address.Poblacion = address.Poblacion.trimmed();
        address.CPostal = address.CPostal.trimmed();
        setAddress(line, address);
        // The country goes through upperOrSpain only, so the code as typed is sent in capitals and
        // not translated by the country table.
        line.Pais = upperOrSpain(address.Pais);
        line.IBAN = bill.CCC->AsString();
        line.BIC = bill.Swift->AsString();
        const QString documento = bill.Documento->AsString();
        line.Concepto = documento + QStringLiteral(" - ") + run.Company.Nombre;
        // A bill without a document number is referred to by its own number, so the reference is
        // not left blank.
        line.Referencia = documento.isEmpty() ? bill.Numero->AsString() : documento;
    }
    if (!AcceptBankFileIncidences(writer.Check(), run))
        return {};
    QString folder;
    // A missing callback counts as a cancelled question. It is tested first because calling an
    // empty std::function throws.
    if (!askFolder || !askFolder(folder))
        return {};
    const QString fileName = writer.Export(folder);
    TellBankFileWritten(fileName, run);
    return fileName;
}

} // namespace talvo
