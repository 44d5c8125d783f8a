#include "interchange/LedgerA3Export.h"

#include <QSqlQuery>
#include <QVariant>

#include "accounting/LedgerExport.h"
#include "accounting/kvAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

Currency a3Money(const QVariant &value)
{
    return value.isNull() ? Currency() : Currency::parse(value.toString());
}

QString a3Text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The VAT register of an invoice the line posts; false when it is missing.
bool a3AddInvoice(sql::SqlSession &session, int company, int year, int book, int number, TLineaAsiento &line)
{
    const sql::SqlParams key {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("EJERCICIO"), year},
        {QStringLiteral("LIBRO"), book}, {QStringLiteral("NUMERO"), number}};
    QSqlQuery invoice = session.exec(
        QStringLiteral("SELECT Cuenta, Nombre, NIF, Documento, Fecha, FechaEmision, IRPFImporte, PPagoImporte, "
                       "FinanciacionImporte FROM LDGFacturasCab WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO "
                       "AND Libro = :LIBRO AND Numero = :NUMERO"),
        key);
    if (!invoice.next())
        return false;
    const bool issued = book != 0;
    const QString vatAccount = issued ? QStringLiteral("47700001") : QStringLiteral("47200001");
    TAsientoIVA *iva = line.GetIVA();
    iva->Libro = issued ? QLatin1Char('R') : QLatin1Char('S');
    iva->Cuenta = a3Text(invoice.value(0));
    iva->Nombre = a3Text(invoice.value(1));
    iva->NIF = a3Text(invoice.value(2));
    iva->Documento = a3Text(invoice.value(3));
    iva->Fecha = invoice.value(4).toDateTime().date();
    iva->FechaEmision = invoice.value(5).isNull() ? QDate() : invoice.value(5).toDateTime().date();
    iva->IRPFImporte = a3Money(invoice.value(6));
    iva->PPagoImporte = a3Money(invoice.value(7));
    iva->FinanciacionImporte = a3Money(invoice.value(8));
    QSqlQuery vat = session.exec(
        QStringLiteral("SELECT Base, PorcIVA, CuotaIVA, PorcRE, CuotaRE FROM LDGFacturasIVA WHERE Empresa = :EMPRESA "
                       "AND Ejercicio = :EJERCICIO AND Libro = :LIBRO AND Numero = :NUMERO ORDER BY Lin"),
        key);
    while (vat.next())
        iva->AddLine(vatAccount, a3Money(vat.value(0)), a3Money(vat.value(1)), a3Money(vat.value(2)),
            a3Money(vat.value(3)), a3Money(vat.value(4)));
    return true;
}

} // namespace

void ExportCompanyToA3(TfwConnection &connection, const TfwContext &context, const TA3CompanyExport &request,
    const std::function<void(const QString &)> &status)
{
    if (request.Carpeta.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Debe rellenar el campo Carpeta Destino"));
    const TCompanySettings settings = CompanySettings(connection, context);
    const TA3ExportCompany company {.Empresa = context.Company, .SubcuentasLong = settings->ContableSubcuentasLong};
    const auto tell = [&status](const QString &text) {
        if (status)
            status(text);
    };
    CreateA3ExportFile(request.Carpeta);
    sql::SqlSession &session = connection.ADOConnection();
    TAsiento asiento;
    QSqlQuery entries = session.exec(
        QStringLiteral("SELECT Numero, Fecha FROM LDGAsientosCab WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO "
                       "AND Estado = 1 ORDER BY Fecha, Numero"),
        {{QStringLiteral("EMPRESA"), context.Company}, {QStringLiteral("EJERCICIO"), request.Ejercicio}});
    while (entries.next()) {
        const int number = entries.value(0).toInt();
        const QDate date = entries.value(1).toDateTime().date();
        asiento.Clear();
        asiento.SetFecha(date);
        tell(QStringLiteral("Exportando Asientos del ") + date.toString(QStringLiteral("dd/MM/yyyy")));
        QSqlQuery lines = session.exec(
            QStringLiteral("SELECT Cuenta, Concepto, Documento, Signo, Importe, FacturaLibro, FacturaNumero FROM "
                           "LDGAsientosLin WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO AND Numero = :NUMERO "
                           "ORDER BY Linea"),
            {{QStringLiteral("EMPRESA"), context.Company}, {QStringLiteral("EJERCICIO"), request.Ejercicio},
                {QStringLiteral("NUMERO"), number}});
        while (lines.next()) {
            TLineaAsiento *line = asiento.AddLine();
            line->Cuenta = a3Text(lines.value(0));
            line->Concepto = a3Text(lines.value(1));
            line->Documento = a3Text(lines.value(2));
            const QString sign = a3Text(lines.value(3));
            line->Signo = sign.isEmpty() ? QChar() : sign.at(0);
            line->Importe = a3Money(lines.value(4));
            const int invoiceNumber = lines.value(6).toInt();
            if (invoiceNumber != 0)
                a3AddInvoice(
                    session, context.Company, request.Ejercicio, lines.value(5).toInt() - 1, invoiceNumber, *line);
        }
        ExportarAsientoA3(&asiento, request.Carpeta, request.EmpresaDestino, request.LongCuentaDestino, company);
    }

    asiento.Clear();
    QSqlQuery accounts = session.exec(
        QStringLiteral("SELECT Cuenta, NombreComercial, Titulo, DirFiscal1, Poblacion, CPostal, Telefono1, Fax, "
                       "EMail1, NIF FROM LDGCuentas WHERE Empresa = :EMPRESA ORDER BY Cuenta"),
        {{QStringLiteral("EMPRESA"), context.Company}});
    TAsientoCuentas *cuentas = asiento.GetCuentas();
    while (accounts.next()) {
        const QString code = a3Text(accounts.value(0));
        tell(QStringLiteral("Exportando SubCuentas ") + code);
        if (code.size() != company.SubcuentasLong)
            continue;
        TAsientoCuenta *cuenta = cuentas->Add();
        cuenta->SetCuenta(code);
        cuenta->NombreComercial = a3Text(accounts.value(1));
        cuenta->Titulo = a3Text(accounts.value(2));
        cuenta->DirFiscal1 = a3Text(accounts.value(3));
        cuenta->Poblacion = a3Text(accounts.value(4));
        cuenta->CPostal = a3Text(accounts.value(5));
        cuenta->Telefono1 = a3Text(accounts.value(6));
        cuenta->Fax = a3Text(accounts.value(7));
        cuenta->EMail1 = a3Text(accounts.value(8));
        cuenta->NIF = a3Text(accounts.value(9));
    }
    ExportarAsientoA3(&asiento, request.Carpeta, request.EmpresaDestino, request.LongCuentaDestino, company);
}

} // namespace talvo
