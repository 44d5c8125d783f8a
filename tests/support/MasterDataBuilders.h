#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the master data rows that the business areas' tests share:
// write them through these rather than by hand in every suite.

// One company of Empresa with its parameters ("Name=Value" lines) and the
// decimals of its prices.
struct FxMasterCompany {
    int id = 1;
    QString name = QStringLiteral("Empresa de Pruebas");
    QString nif = QStringLiteral("B00000000");
    int decimals = 2;
    QStringList parameters;
};
// Writes the company, replacing a row of the same number.
void writeCompany(TestDatabase &db, const FxMasterCompany &company);

} // namespace talvo::test
