/*
 * Builds the journal entries for collecting, paying and defaulting bills, and undoes the first
 * two. A Post selects the bank and then its bills one at a time, adds balanced debit and credit
 * lines to the shared in-memory entry, registers the cash-basis VAT and finally calls write, which
 * leaves the outcome in Resultado. The helpers work on whichever bill and bank were selected last,
 * so selection has to come before them. Unpost takes back the VAT of its bills before it deletes
 * the entry.
 */
#include "treasury/kvAsientosCartera.h"

#include <QSqlQuery>
#include <QVariant>

#include "accounting/kvDiagnosisAsiento.h"
#include "framework/data/fwDB.h"
#include "masterdata/dmBancos.h"
#include "platform/core/FormatDateTime.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/CashBasisVat.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

QString trimmedText(const QVariant &value)
{
    return value.toString().trimmed();
}

// A bill's name in the discount lines: cut or padded with blanks to 19.
QString discountLineName(const QString &nombre)
{
    // A name of 25 characters loses its last 6, and one of 5 gains 14 blanks, so the due date that
    // follows starts at the same place in each discount line.
    return nombre.left(19).leftJustified(19, u' ');
}

} // namespace

TAsientoCartera::TAsientoCartera(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , Fecha(QDate::currentDate())
    , m_connection(connection)
    , m_context(context)
{
    m_efectos = TfwDataComponent::Create<TdcEfectos>(this, QString(), &m_connection, m_context);
    m_efectos->DisableControls();
    m_bancos = TfwDataComponent::Create<TdcBancos>(this, QString(), &m_connection, m_context);
    m_bancos->DisableControls();
    m_vat = CreateCashBasisVatRegistrar(m_connection, m_context);
    m_writer = new TLDGAsiento(this, &m_connection);
}

// Defined here because the header just forward-declares the VAT registrar, and unique_ptr needs
// the complete type to destroy it.
TAsientoCartera::~TAsientoCartera() = default;

// Empties what an earlier Post left, so a builder can be used again. It must run before the first
// account or line is added, and Fecha must be set before it, as the date is taken over here. With
// Resultado reset, a Post that fails later doesn't show the previous entry's number.
void TAsientoCartera::startEntry()
{
    m_asiento.Clear();
    m_asiento.SetFecha(Fecha);
    Resultado = {};
}

void TAsientoCartera::selectBank()
{
    m_bancos->SelectByPKInCompanyOrRaise(m_context.Company, Banco);
}

// Moves the one shared bill component to another row. References to it, such as `bill` in the Post
// methods, then read the new row, so values needed from the earlier bill must be taken before this
// call.
void TAsientoCartera::selectBill(const QVariant &numero)
{
    m_efectos->SelectByPKInCompanyOrRaise(m_context.Company, numero);
}

void TAsientoCartera::addAccountToCreate(Party party, bool withVatRegime)
{
    const bool customer = party == Party::Customer;
    // Just the table name is put into the text, from two fixed literals; the values are bound. If
    // several parties share the account, the lowest Codigo wins. The columns are read by position
    // below, so a change in this list must be matched there.
    const QString sql = QStringLiteral(
        "SELECT TOP 1 Codigo, Nombre, NombreFiscal, Responsable, NIF, DirFiscal1, DirFiscal2, Poblacion, CPostal, "
        "Estado, Pais, DireccionPostal, Telefono1, Telefono2, Telefono3, Fax, EMail1, RegimenIVA, CuentaContable "
        "FROM %1 WHERE Empresa = :EMPRESA AND CuentaContable = :CUENTA ORDER BY Codigo")
                            .arg(customer ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"));
    QSqlQuery q = m_connection.ADOConnection().exec(sql,
        {{QStringLiteral("EMPRESA"), m_context.Company}, {QStringLiteral("CUENTA"), m_efectos->Cuenta->AsString()}});
    if (!q.next())
        return;
    TAsientoCuenta *item = m_asiento.GetCuentas()->Add();
    item->SetCuenta(q.value(18).toString());
    item->GestionFicha = customer ? 1 : 2;
    item->GestionCodigo = q.value(0).toInt();
    // The trimmed copies just decide whether a name is blank; the stored text is untrimmed. With a
    // blank fiscal name and Nombre "Sol", both titles become "Sol"; with fiscal name "Sol SL" and
    // a blank Nombre, both become "Sol SL".
    const QString nombre = trimmedText(q.value(1));
    const QString fiscal = trimmedText(q.value(2));
    item->Titulo = fiscal.isEmpty() ? q.value(1).toString() : q.value(2).toString();
    item->NombreComercial = nombre.isEmpty() ? item->Titulo : q.value(1).toString();
    item->Responsable = q.value(3).toString();
    item->NIF = q.value(4).toString();
    item->DirFiscal1 = q.value(5).toString();
    item->DirFiscal2 = q.value(6).toString();
    item->Poblacion = q.value(7).toString();
    item->CPostal = q.value(8).toString();
    item->Estado = q.value(9).toString();
    item->Pais = q.value(10).toString();
    item->DireccionPostal = q.value(11).toString();
    item->Telefono1 = q.value(12).toString();
    item->Telefono2 = q.value(13).toString();
    item->Telefono3 = q.value(14).toString();
    item->Fax = q.value(15).toString();
    item->EMail1 = q.value(16).toString();
    // Without the flag, as for a default, the item keeps the regime it was created with.
    if (withVatRegime)
        item->RegimenIVA = q.value(17).toInt();
}

// Signo is 'D' for debit and 'H' for credit. The builders pass `efecto` just for the line on the
// party's own account, which ties that line to its bill; the other lines leave it at 0.
TLineaAsiento *TAsientoCartera::addLine(
    const QString &cuenta, char signo, Currency importe, const QString &concepto, const QString &documento, int efecto)
{
    TLineaAsiento *line = m_asiento.AddLine();
    line->Cuenta = cuenta;
    line->Signo = QLatin1Char(signo);
    line->Importe = importe;
    line->Concepto = concepto;
    line->Documento = documento;
    line->Efecto = efecto;
    return line;
}

void TAsientoCartera::write(int empresa, TOrigenAsiento origen, const QString &origenDocumento)
{
    const auto code = static_cast<quint8>(origen);
    // The setting is read for the company written to, which for a single collection or a default
    // comes from the bill's series and may differ from the context's company.
    if (CompanySettings(m_connection, empresa)->ContableAnaliticaActivada)
        m_writer->Write(empresa, m_asiento, code, origenDocumento, Resultado);
    else
        m_writer->WriteAndCheck(empresa, m_asiento, code, origenDocumento, Resultado);
}

QString TAsientoCartera::dueDateText() const
{
    return m_efectos->FechaVto->AsDateTime().date().toString(QStringLiteral("dd-MM-yy"));
}

void TAsientoCobro::Post()
{
    const TCompanySettings companySettings = CompanySettings(m_connection, m_context);
    const TkvRegistroEmpresa &company = *companySettings;
    startEntry();
    selectBank();
    // Sums the bills for the single bank line. Two bills of 100 and 50 give credits of 100 and 50
    // and one bank debit of 150; the discount and VAT pairs balance by themselves and stay out of
    // the total.
    Currency total;
    for (const QString &numero : Efectos) {
        selectBill(numero.toInt());
        const TdcEfectos &bill = *m_efectos;
        addAccountToCreate(Party::Customer, true);
        const Currency importe = bill.ImportePdte->AsCurrency();
        const QString documento = bill.Documento->AsString();
        const QString nombre = bill.Nombre->AsString();
        addLine(bill.Cuenta->AsString(), 'H', importe, QStringLiteral("COBRO FACTURA VTO: ") + dueDateText(), documento,
            bill.Numero->AsInteger());
        if (AlDescuento) {
            const QString concepto = discountLineName(nombre) + u' ' + DateToStr(bill.FechaVto->AsDateTime().date());
            addLine(m_bancos->CuentaEfecDescontados->AsString(), 'D', importe, concepto, documento);
            addLine(m_bancos->CuentaDeudasPorEfectos->AsString(), 'H', importe, concepto, documento);
        }
        // The registrar both records the VAT and returns the amount to post; zero means no VAT
        // lines.
        const Currency iva = m_vat->Register(*m_efectos);
        if (iva != Currency()) {
            addLine(company.ContableCuentaIVARepercutidoCriterioCaja, 'D', iva, nombre, documento);
            addLine(company.ContableCuentaIVARepercutidoCobradoCriterioCaja, 'H', iva, nombre, documento);
        }
        total = total + importe;
    }
    const QString cuentaBanco = m_bancos->CuentaContable->AsString();
    // A remittance is written in the context's company under its own number. A single bill goes to
    // the posting company of its series, under the bill's number.
    if (!Remesa.isEmpty()) {
        addLine(cuentaBanco, 'D', total,
            QStringLiteral("REMESA COBRO ") + FechaRemesa.toString(QStringLiteral("dd-MM-yy")), Remesa);
        write(m_context.Company, TOrigenAsiento::RemesaCobros, Remesa);
        return;
    }
    // Reads the bill still selected from the loop, which is the right one because Efectos holds a
    // single bill when Remesa is empty.
    addLine(cuentaBanco, 'D', total, m_efectos->Nombre->AsString(), m_efectos->Documento->AsString());
    write(GetPostingCompany(m_connection, m_context.Company, m_efectos->Serie->AsInteger()),
        TOrigenAsiento::CarteraCobros, m_efectos->Numero->AsString());
}

void TAsientoCobro::Unpost(int empresa, int ejercicio, int numero)
{
    for (const QString &efecto : Efectos) {
        selectBill(efecto.toInt());
        // Comes before this bill's VAT is touched. A stop at a later bill leaves the earlier ones
        // already unregistered, so the caller's transaction must be rolled back.
        m_efectos->CheckNotDefaulted();
        m_vat->Unregister(*m_efectos);
    }
    TkvBorrarAsiento(nullptr, &m_connection).Execute(empresa, ejercicio, numero, QString());
}

void TAsientoPago::Post()
{
    const TCompanySettings companySettings = CompanySettings(m_connection, m_context);
    const TkvRegistroEmpresa &company = *companySettings;
    selectBank();
    startEntry();
    const QString cuentaBanco = m_bancos->CuentaContable->AsString();
    Currency total;
    for (const QString &numero : Efectos) {
        selectBill(numero.toInt());
        const TdcEfectos &bill = *m_efectos;
        addAccountToCreate(Party::Supplier, true);
        const Currency importe = bill.ImportePdte->AsCurrency();
        const QString documento = bill.Documento->AsString();
        const QString nombre = bill.Nombre->AsString();
        addLine(bill.Cuenta->AsString(), 'D', importe, QStringLiteral("PAGO FACTURA VTO: ") + dueDateText(), documento,
            bill.Numero->AsInteger());
        const Currency iva = m_vat->Register(*m_efectos);
        if (iva != Currency()) {
            addLine(company.ContableCuentaIVASoportadoCriterioCaja, 'H', iva, nombre, documento);
            addLine(company.ContableCuentaIVASoportadoPagoCriterioCaja, 'D', iva, nombre, documento);
        }
        // For bills of 100 and 50, the single line credits the bank with 150 after the loop;
        // otherwise the bank gets a credit of 100 and another of 50, each with its bill's name and
        // document.
        if (LineaBancoUnica)
            total = total + importe;
        else
            addLine(cuentaBanco, 'H', importe, nombre, documento);
    }
    if (LineaBancoUnica)
        addLine(cuentaBanco, 'H', total, QStringLiteral("REMESA PAGOS"), Remesa);
    write(m_context.Company, TOrigenAsiento::RemesaPagos, Remesa);
}

void TAsientoPago::Unpost(int empresa, int ejercicio, int numero)
{
    // The entry is deleted after the loop, once the VAT of the listed bills has been taken back.
    for (const QString &efecto : Efectos) {
        selectBill(efecto.toInt());
        m_vat->Unregister(*m_efectos);
    }
    TkvBorrarAsiento(nullptr, &m_connection).Execute(empresa, ejercicio, numero, QString());
}

void TAsientoImpagoCobro::Post()
{
    const TCompanySettings companySettings = CompanySettings(m_connection, m_context);
    const TkvRegistroEmpresa &company = *companySettings;
    startEntry();
    selectBank();
    selectBill(Efecto);
    const TdcEfectos &bill = *m_efectos;
    addAccountToCreate(Party::Customer, false);
    const Currency importe = bill.ImportePdte->AsCurrency();
    const QString documento = bill.Documento->AsString();
    const QString nombre = bill.Nombre->AsString();
    addLine(bill.Cuenta->AsString(), 'D', importe, QStringLiteral("IMPAGO FACTURA VTO: ") + dueDateText(), documento,
        bill.Numero->AsInteger());
    // A bill of 200 with charges of 15 debits the customer 200, debits 15 to the customer or to
    // CuentaGastos, and credits the bank with 200 and 15 on separate lines. Zero charges add
    // neither charge line.
    const bool withCharges = Gastos != Currency();
    if (withCharges)
        addLine(CargarGastosCliente ? bill.Cuenta->AsString() : CuentaGastos, 'D', Gastos,
            QStringLiteral("GASTOS IMPAGO: ") + nombre, documento);
    // A bill without an accounting invoice number skips the VAT step altogether.
    if (bill.FraContableNumero->AsInteger() != 0) {
        const Currency iva = m_vat->RegisterUnpaid(*m_efectos);
        if (iva != Currency()) {
            addLine(company.ContableCuentaIVARepercutidoCriterioCaja, 'D', iva, nombre, documento);
            addLine(company.ContableCuentaIVARepercutidoCobradoCriterioCaja, 'H', iva, nombre, documento);
        }
    }
    const QString cuentaBanco = m_bancos->CuentaContable->AsString();
    addLine(cuentaBanco, 'H', importe, QStringLiteral("IMPAGO: ") + nombre, documento);
    if (withCharges)
        addLine(cuentaBanco, 'H', Gastos, QStringLiteral("IMPAGO: ") + nombre, documento);
    write(GetPostingCompany(m_connection, m_context.Company, bill.Serie->AsInteger()), TOrigenAsiento::CarteraCobros,
        bill.Numero->AsString());
}

} // namespace talvo
