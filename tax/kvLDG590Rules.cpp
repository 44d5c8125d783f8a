/*
 * Checks a tax identifier and its holder's name through the agency's library and, as a separate
 * step, writes a new fiscal name into the tables that hold that identifier. The check hands back
 * the name the agency keeps, and the text functions word the report and the question. The rename
 * asks nothing itself, so the question has to be put before it is called.
 */
#include "tax/kvLDG590Rules.h"

#include <QDate>

#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/sql/SqlSession.h"
#include "tax/TributorDLL.h"

namespace talvo {

QString TaxIdKindRefusal(int kind)
{
    if (kind > 2)
        return QStringLiteral("Solo es posible verificar un NIF del estado Español o un NIF Intracomunitario");
    return QString();
}

TTaxIdCheck CheckTaxIdWithAgency(bool vatNumber, const QString &nif, const QString &name, const TTaxIdSender &sender,
    const QString &certificatePassword)
{
    if (nif.trimmed().isEmpty())
        RaiseStop(QStringLiteral("NIF No puede quedarse sin rellenar."));
    if (sender.CompanyTaxId.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Es necesario rellenar el campo NIF en los parámetros de la empresa"));
    TTaxIdCheck check;
    // Kept in the result because the comparison below must set the agency's name against what was
    // really sent, not against the name as typed.
    check.SentName = NormalizeAccentedCapitals(name);
    const bool identified = vatNumber ? CallValidarNIF_IVA(nif, check.SentName, sender.CompanyTaxId,
                                sender.CertificateFile, certificatePassword, check.AgencyName)
                                      : CallValidarNIF(nif, check.SentName, sender.CompanyTaxId, sender.CertificateFile,
                                          certificatePassword, check.AgencyName);
    // The agency's name is compared only once the identifier is recognised. Case is ignored, so
    // "Garcia Lopez Ana" and "GARCIA LOPEZ ANA" give Identified, while another word order or an
    // extra space gives OtherName.
    if (!identified)
        check.Outcome = TTaxIdOutcome::NotIdentified;
    else if (check.AgencyName.compare(check.SentName, Qt::CaseInsensitive) == 0)
        check.Outcome = TTaxIdOutcome::Identified;
    else
        check.Outcome = TTaxIdOutcome::OtherName;
    return check;
}

QString OtherNameText(const QString &agencyName)
{
    return QStringLiteral("Nombre aceptado pero no coincide con el nombre que hay en el sistema de Hacienda: ")
        + agencyName;
}

QString RenameQuestion(const QString &name)
{
    return QStringLiteral("¿Confirma que desea cambiar el actual nombre fiscal por \"") + name
        + QStringLiteral("\" en las tablas de Clientes, Proveedores, Plan Contable y Libros de Facturas?");
}

QString RenameFiscalName(TfwConnection &connection, int company, const QString &nif, const QString &name)
{
    if (!connection.Connected())
        connection.Open();
    TLDGBuscarPrimerEjercicioActivo firstYear(nullptr, &connection, company);
    const int year = firstYear.Execute();
    // With 2023 as the first open year the bound is 1 January 2023; when the search gives zero or
    // less it is 1 January 1900, which holds back practically no invoice.
    const QDate from(year > 0 ? year : 1900, 1, 1);
    const sql::SqlParams params {
        {QStringLiteral("NOMBRE"), name}, {QStringLiteral("EMPRESA"), company}, {QStringLiteral("NIF"), nif}};
    // A copy with one more value, as the FECHA placeholder stands only in the invoice statement.
    // The array below refers to both lists, so they must outlive it.
    sql::SqlParams invoiceParams = params;
    invoiceParams.emplace_back(QStringLiteral("FECHA"), from.startOfDay());
    const struct {
        QString sql;
        const sql::SqlParams &params;
        QString line;
    } updates[] = {
        {QStringLiteral("UPDATE Clientes SET NombreFiscal = :NOMBRE WHERE Empresa = :EMPRESA AND NIF = :NIF"), params,
            QStringLiteral("· Actualizado en Clientes")},
        {QStringLiteral("UPDATE Proveedores SET NombreFiscal = :NOMBRE WHERE Empresa = :EMPRESA AND NIF = :NIF"),
            params, QStringLiteral("· Actualizado en Proveedores")},
        {QStringLiteral("UPDATE LDGCuentas SET Titulo = :NOMBRE WHERE Empresa = :EMPRESA AND NIF = :NIF"), params,
            QStringLiteral("· Actualizado en Plan Contable")},
        {QStringLiteral("UPDATE LDGFacturasCab SET Nombre = :NOMBRE WHERE Empresa = :EMPRESA AND NIF = :NIF"
                        " AND Fecha >= :FECHA AND SII_Estado < 3"),
            invoiceParams, QStringLiteral("· Actualizado en Libro de Facturas")},
    };
    QString report;
    for (const auto &update : updates) {
        // A line appears only for a count above zero: three customers changed and no supplier
        // gives the customers' line alone.
        if (connection.ADOConnection().execute(update.sql, update.params) > 0)
            report += update.line + QStringLiteral("\r\n");
    }
    return report;
}

} // namespace talvo
