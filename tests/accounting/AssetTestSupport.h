/*
 * Gives tests a ready-made asset as a plain struct and inserts it as one row, with no dataset or
 * card rule involved. A test overrides the fields it cares about, then passes the struct to the
 * insert. Company and the three accounts are fixed.
 */
#pragma once

// Fixed assets written straight into LDGInmovilizado for the asset tests.
#include <QDate>
#include <QString>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

struct FxAsset {
    int code = 1;
    QString name = QStringLiteral("Torno");
    QDate bought = QDate(2024, 1, 1);
    // Amounts are text because they go unquoted into the SQL, so they need a decimal point. The
    // defaults agree: 1200 / 4 years = 300.
    QString value = QStringLiteral("1200");
    QString pending = QStringLiteral("1200"); // ValorPendiente
    int years = 4;
    int method = 0; // Lineal
    QString instalment = QStringLiteral("300"); // MetodoImporte
    int period = 0; // Mensual
    QDate lastPosted {}; // UltimaFechaAmort; null: none
};

inline void writeAsset(TestDatabase &db, const FxAsset &a)
{
    // An invalid date, such as the default `lastPosted`, becomes NULL without quotes.
    const auto date
        = [](const QDate &d) { return d.isValid() ? u'\'' + d.toString(Qt::ISODate) + u'\'' : QStringLiteral("NULL"); };
    db.exec(QStringLiteral("INSERT INTO LDGInmovilizado (Empresa, Codigo, Nombre, Estado, FechaCompra, ValorCompra, "
                           "ValorPendiente, Anyos, Metodo, MetodoImporte, Periodicidad, CuentaInmovilizado, "
                           "CuentaAcumulado, CuentaDotacion, UltimaFechaAmort) VALUES (1, %1, '%2', 0, %3, %4, %5, "
                           "%6, %7, %8, %9, '21300005', '28200005', '68200005', %10)")
                .arg(a.code)
                .arg(a.name, date(a.bought), a.value, a.pending)
                .arg(a.years)
                .arg(a.method)
                .arg(a.instalment)
                .arg(a.period)
                .arg(date(a.lastPosted)));
}

} // namespace talvo::test
