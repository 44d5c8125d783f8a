/*
 * Gives access to the shop's manufacturers, payment methods and countries, each through a class
 * that describes its table to TYlosRecord and supplies the SQL. Lists open the table for reading,
 * while the editing path sets a keyed query with OpenForUpdate and then finds a row with
 * LocateForUpdate. Manufacturers alone take their listed name from a language table.
 */
#include "ecommerce/YlosMaestros.h"

namespace talvo::ecommerce {

namespace {

using K = TYlosFieldKind;

// OpenOne extends these lines with AND, so the WHERE must remain the last one. It also discards
// manufacturers whose joined language row is missing.
QStringList manufacturerListLines()
{
    return {
        QStringLiteral("SELECT FABRICAN.CODFAB, PUB, FABRICAN_LNG.NOMBRE, FABRICAN.TS, FABRICAN_LNG.DESADI"),
        QStringLiteral("FROM FABRICAN"),
        QStringLiteral("LEFT JOIN FABRICAN_LNG ON (FABRICAN.CODFAB = FABRICAN_LNG.CODFAB)"),
        QStringLiteral("WHERE FABRICAN_LNG.LNG_ID = '1'"),
    };
}

// Has no WHERE, unlike the manufacturer list, so TYlosPaises::OpenOne brings its own.
QStringList countryListLines()
{
    return {QStringLiteral("SELECT PAISES.CODPAIS, PAISES.NOM"), QStringLiteral("FROM PAISES")};
}

} // namespace

TYlosFabricantes::TYlosFabricantes()
    : TYlosRecord(QStringLiteral("TYlosFabricantes"), QStringLiteral("FABRICAN"),
        {
            {QStringLiteral("CODFAB"), K::String, 10, true},
            {QStringLiteral("PUB"), K::Boolean, 0, true},
            {QStringLiteral("NOMBRE"), K::String, 50, true},
            {QStringLiteral("TS"), K::DateTime, 0, true},
            {QStringLiteral("DESADI"), K::Memo, 0, false},
        },
        {QStringLiteral("CODFAB")})
{
}

void TYlosFabricantes::OpenList()
{
    OpenRead(manufacturerListLines());
}

void TYlosFabricantes::OpenOne(const QString &codfab)
{
    // The condition is appended to the fresh list that the function returns, so OpenList is not
    // affected.
    OpenRead(manufacturerListLines() << QStringLiteral("      AND FABRICAN.CODFAB = :PAM_CODFAB "), {codfab});
    if (IsEmpty())
        RaiseNotFound(QStringLiteral("Fabricantes"), codfab);
}

void TYlosFabricantes::OpenForUpdate()
{
    // NOMBRE and DESADI come from FABRICAN here, whereas the lists read both from FABRICAN_LNG;
    // the two may differ.
    OpenUpdate({QStringLiteral("SELECT CODFAB, PUB, NOMBRE, TS, DESADI FROM FABRICAN WHERE CODFAB = :PAM_CODFAB ")}, 1);
}

bool TYlosFabricantes::LocateForUpdate(const QString &codfab)
{
    // A missing manufacturer gives false and no error, so the caller has to check the result
    // before editing.
    return LocateUpdate({codfab});
}

TYlosFormasPago::TYlosFormasPago()
    : TYlosRecord(QStringLiteral("TYlosFormasPago"), QStringLiteral("FORMASPAGO"),
        {
            {QStringLiteral("FORPAG"), K::String, 2, true},
            {QStringLiteral("PUB"), K::Boolean, 0, true},
            {QStringLiteral("DES"), K::String, 64, true},
        },
        {QStringLiteral("FORPAG")})
{
}

void TYlosFormasPago::OpenList()
{
    OpenRead({QStringLiteral("SELECT FORPAG, PUB, DES FROM FORMASPAGO")});
}

void TYlosFormasPago::OpenForUpdate()
{
    OpenUpdate({QStringLiteral("SELECT FORPAG, PUB, DES FROM FORMASPAGO WHERE FORPAG = :PAM_FORPAG ")}, 1);
}

bool TYlosFormasPago::LocateForUpdate(const QString &forpag)
{
    return LocateUpdate({forpag});
}

void TYlosFormasPago::LocateForUpdateOrRaise(const QString &forpag)
{
    // Use this one where a missing payment method must stop the work; LocateForUpdate leaves that
    // choice to the caller.
    LocateUpdateOrRaise({forpag}, QStringLiteral("FormasPago"), forpag);
}

TYlosPaises::TYlosPaises()
    : TYlosRecord(QStringLiteral("TYlosPaises"), QStringLiteral("PAISES"),
        {
            {QStringLiteral("CODPAIS"), K::Integer, 0, true},
            {QStringLiteral("NOM"), K::String, 50, true},
        },
        {QStringLiteral("CODPAIS")})
{
}

void TYlosPaises::OpenList()
{
    OpenRead(countryListLines());
}

void TYlosPaises::OpenOne(int codpais)
{
    // The number is bound as an integer, matching the field's kind; only the error below needs it
    // as text.
    OpenRead(countryListLines() << QStringLiteral("WHERE PAISES.CODPAIS = :PAM_CODPAIS "), {codpais});
    if (IsEmpty())
        RaiseNotFound(QStringLiteral("Paises"), QString::number(codpais));
}

void TYlosPaises::OpenForUpdate()
{
    OpenUpdate({QStringLiteral("SELECT CODPAIS, PUB, NOM, TS, DESADI FROM PAISES WHERE CODPAIS = :PAM_CODPAIS ")}, 1);
}

bool TYlosPaises::LocateForUpdate(int codpais)
{
    return LocateUpdate({codpais});
}

} // namespace talvo::ecommerce
