#include "tests/support/TreasuryBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeBill(TestDatabase &db, const FxBill &bill)
{
    const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    const auto dateOrNull = [](const QDate &date) { return date.isValid() ? QVariant(date) : QVariant(); };
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Efectos WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(bill.company);
    q.addBindValue(bill.number);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral(
        "INSERT INTO Efectos (Empresa, Numero, Cartera, Documento, NumeroVto, Serie, Factura, Cuenta, Nombre, "
        "ImportePdte, ImporteInicial, FechaFra, FechaVto, FormaPago, TipoEfecto, Banco, Remesa, Cancelado, "
        "FechaCancel, Situacion, Estado, ImpagoAsientoNumero, IBAN, ClienteProveedor) VALUES (?, ?, ?, ?, ?, ?, ?, "
        "?, ?, CAST(? AS numeric(19,4)), CAST(? AS numeric(19,4)), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(bill.company);
    q.addBindValue(bill.number);
    q.addBindValue(bill.side);
    q.addBindValue(orNull(bill.document));
    q.addBindValue(bill.instalment);
    q.addBindValue(bill.series);
    q.addBindValue(orNull(bill.invoice));
    q.addBindValue(orNull(bill.account));
    q.addBindValue(orNull(bill.name));
    q.addBindValue(bill.amount);
    q.addBindValue(bill.amount);
    q.addBindValue(dateOrNull(bill.invoiceDate));
    q.addBindValue(dateOrNull(bill.dueDate));
    q.addBindValue(orNull(bill.paymentMethod));
    q.addBindValue(orNull(bill.billType));
    q.addBindValue(orNull(bill.bank));
    q.addBindValue(orNull(bill.remittance));
    q.addBindValue(bill.cancelled);
    q.addBindValue(dateOrNull(bill.cancelledOn));
    q.addBindValue(bill.situation);
    q.addBindValue(bill.state);
    q.addBindValue(bill.defaultEntry);
    q.addBindValue(orNull(bill.iban));
    q.addBindValue(bill.partner == 0 ? QVariant() : QVariant(bill.partner));
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

} // namespace talvo::test
