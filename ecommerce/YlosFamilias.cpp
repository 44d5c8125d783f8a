/*
 * Reads the shop's families and subfamilies in three ways: lists joined to their language '1'
 * text, keyed rows opened for editing, and change lists of key plus TS. Each class hands its
 * table, field list and key to TYlosRecord, then supplies the SQL and values that the base runs.
 * For editing, OpenForUpdate sets the keyed query first and LocateForUpdate then gives the key
 * values. Values travel without names, so the SQL, the parameter count and the order of the values
 * have to change together.
 */
#include "ecommerce/YlosFamilias.h"

namespace talvo::ecommerce {

namespace {

using K = TYlosFieldKind;

const QString kFamilia = QStringLiteral("familia");
const QString kSubfamilia = QStringLiteral("subfamilia");

// The WHERE line has to stay last, because OpenOne appends an AND condition to this list. It also
// undoes the LEFT JOIN for families without a text: their LNG_ID is NULL, and NULL = '1' is not
// true.
QStringList familyListLines()
{
    return {
        QStringLiteral("SELECT FAMILIA.CODFAM, FAMILIA.PUB, FAMILIA_LNG.DES, FAMILIA.TS"),
        QStringLiteral("FROM FAMILIA"),
        QStringLiteral("LEFT JOIN FAMILIA_LNG ON (FAMILIA.CODFAM = FAMILIA_LNG.CODFAM)"),
        QStringLiteral("WHERE FAMILIA_LNG.LNG_ID = '1'"),
    };
}

// Both columns are needed: joined on CODFAM alone, a subfamily would also pick up the texts of the
// other subfamilies in its family.
const QString kSubfamilyJoin = QStringLiteral("LEFT JOIN SUBFAM_LNG ON (SUBFAM.CODFAM = SUBFAM_LNG.CODFAM AND "
                                              "SUBFAM.CODSUBFAM = SUBFAM_LNG.CODSUBFAM)");

// The change lists: every row for an invalid moment.
QVariantList sinceParams(QStringList &lines, const QDateTime &since)
{
    // Without a moment the lines stay as they are and no value is returned, so placeholders and
    // values still match.
    if (!since.isValid())
        return {};
    // This adds a WHERE, not an AND, so the query passed in must not have a WHERE already.
    lines << QStringLiteral("WHERE TS >= :PAM_TS");
    // Cutting to the second can only widen the list: 10:15:30.700 becomes 10:15:30, so a row
    // stamped 10:15:30 is still found. Callers have to accept seeing a row again.
    return {YlosWholeSecond(since)};
}

} // namespace

// ---- families

TYlosFamilia::TYlosFamilia()
    : TYlosRecord(QStringLiteral("TYlosFamilia"), QStringLiteral("FAMILIA"),
        {
            {QStringLiteral("CODFAM"), K::String, 10, true},
            {QStringLiteral("PUB"), K::Boolean, 0, true},
            {QStringLiteral("DES"), K::String, 50, true},
            {QStringLiteral("TS"), K::DateTime, 0, true},
        },
        {QStringLiteral("CODFAM")})
{
}

void TYlosFamilia::OpenList()
{
    OpenRead(familyListLines());
}

void TYlosFamilia::OpenOne(const QString &codfam)
{
    OpenRead(familyListLines() << QStringLiteral("      AND FAMILIA.CODFAM = :PAM_CODFAM"), {codfam});
    if (IsEmpty())
        RaiseNotFound(kFamilia, codfam);
}

void TYlosFamilia::OpenForUpdate()
{
    // DES here is FAMILIA's own column, while OpenList reads DES from FAMILIA_LNG; that text is
    // opened for editing through TYlosFamilia_Lng. The closing 1 matches the single placeholder.
    OpenUpdate({QStringLiteral("SELECT CODFAM, PUB, DES, TS "), QStringLiteral("FROM FAMILIA"),
                   QStringLiteral("WHERE CODFAM = :PAM_CODFAM")},
        1);
}

bool TYlosFamilia::LocateForUpdate(const QString &codfam)
{
    return LocateUpdate({codfam});
}

void TYlosFamilia::LocateForUpdateOrRaise(const QString &codfam)
{
    // The code goes in twice: as the key value to look up and as the text for the error.
    LocateUpdateOrRaise({codfam}, kFamilia, codfam);
}

TYlosFamilia_Lng::TYlosFamilia_Lng()
    : TYlosRecord(QStringLiteral("TYlosFamilia_Lng"), QStringLiteral("FAMILIA_LNG"),
        {
            {QStringLiteral("CODFAM"), K::String, 10, true},
            {QStringLiteral("LNG_ID"), K::String, 20, true},
            {QStringLiteral("DES"), K::String, 50, true},
            {QStringLiteral("TS"), K::DateTime, 0, true},
        },
        {QStringLiteral("CODFAM"), QStringLiteral("LNG_ID")})
{
}

void TYlosFamilia_Lng::OpenForUpdate()
{
    OpenUpdate({QStringLiteral("SELECT CODFAM, LNG_ID, DES, TS FROM FAMILIA_LNG WHERE CODFAM = :PAM_CODFAM AND "
                               "LNG_ID = :PAM_LNG_ID")},
        2);
}

bool TYlosFamilia_Lng::LocateForUpdate(const QString &codfam, const QString &lngId)
{
    // CODFAM before LNG_ID, as the placeholders stand in OpenForUpdate; both are strings, so a
    // swap would compile and look up the wrong key.
    return LocateUpdate({codfam, lngId});
}

TYlosFamiliaSync::TYlosFamiliaSync()
    : TYlosRecord(QStringLiteral("TYlosFamiliaSync"), QStringLiteral("FAMILIA"),
        {
            {QStringLiteral("CODFAM"), K::String, 10, true},
            {QStringLiteral("TS"), K::DateTime, 0, true},
        },
        {QStringLiteral("CODFAM")})
{
}

// No language table is joined, so a changed family without a language '1' row does appear here,
// although OpenList leaves it out and OpenOne raises for it.
void TYlosFamiliaSync::OpenChanges(const QDateTime &since)
{
    QStringList lines {QStringLiteral("SELECT CODFAM, TS FROM FAMILIA")};
    // Kept as its own statement because sinceParams may extend lines, which must be complete when
    // OpenRead gets them.
    const QVariantList params = sinceParams(lines, since);
    OpenRead(lines, params);
}

// ---- subfamilies

TYlosSubFam::TYlosSubFam(QChar separator)
    : TYlosRecord(QStringLiteral("TYlosSubFam"), QStringLiteral("SUBFAM"),
        {
            {QStringLiteral("CODFAM"), K::String, 10, true},
            {QStringLiteral("CODSUBFAM"), K::String, 10, true},
            {QStringLiteral("PUB"), K::Boolean, 0, true},
            {QStringLiteral("DES"), K::String, 50, true},
            {QStringLiteral("TS"), K::DateTime, 0, true},
        },
        {QStringLiteral("CODFAM"), QStringLiteral("CODSUBFAM")})
    , m_separator(separator)
{
}

QString TYlosSubFam::keyText(const QString &codfam, const QString &codsubfam) const
{
    // With the default separator, family "A1" and subfamily "B2" give "A1:B2". The text is used in
    // errors, never as a lookup value.
    return codfam + m_separator + codsubfam;
}

void TYlosSubFam::OpenList()
{
    OpenRead({QStringLiteral("SELECT SUBFAM.CODFAM, SUBFAM.CODSUBFAM, SUBFAM.PUB, SUBFAM_LNG.DES, SUBFAM.TS "),
        QStringLiteral("FROM SUBFAM"), kSubfamilyJoin, QStringLiteral("WHERE SUBFAM_LNG.LNG_ID = '1'")});
}

void TYlosSubFam::OpenOne(const QString &codfam, const QString &codsubfam)
{
    OpenRead({QStringLiteral("SELECT SUBFAM.CODFAM, SUBFAM.CODSUBFAM, SUBFAM.PUB, SUBFAM_LNG.DES, SUBFAM.TS"),
                 QStringLiteral("FROM SUBFAM"), kSubfamilyJoin, QStringLiteral("WHERE SUBFAM_LNG.LNG_ID = '1'"),
                 QStringLiteral("      AND SUBFAM.CODFAM = :PAM_CODFAM AND "),
                 QStringLiteral("      SUBFAM.CODSUBFAM = :PAM_CODSUBFAM ")},
        {codfam, codsubfam});
    // An existing subfamily without a language '1' row ends here too, since the WHERE has already
    // dropped it.
    if (IsEmpty())
        RaiseNotFound(kSubfamilia, keyText(codfam, codsubfam));
}

void TYlosSubFam::OpenForUpdate()
{
    // Reads DES from SUBFAM itself, not the language text that OpenList and OpenOne show.
    OpenUpdate(
        {QStringLiteral("SELECT CODFAM, CODSUBFAM, PUB, DES, TS FROM SUBFAM"),
            QStringLiteral("WHERE CODFAM = :PAM_CODFAM AND "), QStringLiteral("      CODSUBFAM = :PAM_CODSUBFAM ")},
        2);
}

bool TYlosSubFam::LocateForUpdate(const QString &codfam, const QString &codsubfam)
{
    return LocateUpdate({codfam, codsubfam});
}

void TYlosSubFam::LocateForUpdateOrRaise(const QString &codfam, const QString &codsubfam)
{
    LocateUpdateOrRaise({codfam, codsubfam}, kSubfamilia, keyText(codfam, codsubfam));
}

TYlosSubFam_Lng::TYlosSubFam_Lng()
    : TYlosRecord(QStringLiteral("TYlosSubFam_Lng"), QStringLiteral("SUBFAM_LNG"),
        {
            {QStringLiteral("CODFAM"), K::String, 10, true},
            {QStringLiteral("CODSUBFAM"), K::String, 10, true},
            {QStringLiteral("LNG_ID"), K::String, 20, true},
            {QStringLiteral("DES"), K::String, 50, true},
            {QStringLiteral("TS"), K::DateTime, 0, true},
        },
        {QStringLiteral("CODFAM"), QStringLiteral("CODSUBFAM"), QStringLiteral("LNG_ID")})
{
}

void TYlosSubFam_Lng::OpenForUpdate()
{
    // Three values are needed because a subfamily has one row per language; LocateForUpdate gives
    // them in this order.
    OpenUpdate(
        {QStringLiteral("SELECT CODFAM, CODSUBFAM, LNG_ID, DES, TS FROM SUBFAM_LNG "),
            QStringLiteral("WHERE CODFAM = :PAM_CODFAM AND CODSUBFAM = :PAM_CODSUBFAM AND LNG_ID = :PAM_LNG_ID")},
        3);
}

bool TYlosSubFam_Lng::LocateForUpdate(const QString &codfam, const QString &codsubfam, const QString &lngId)
{
    return LocateUpdate({codfam, codsubfam, lngId});
}

TYlosSubFamSync::TYlosSubFamSync()
    : TYlosRecord(QStringLiteral("TYlosSubFamSync"), QStringLiteral("SUBFAM"),
        {
            {QStringLiteral("CODFAM"), K::String, 10, true},
            {QStringLiteral("CODSUBFAM"), K::String, 10, true},
            {QStringLiteral("TS"), K::DateTime, 0, true},
        },
        {QStringLiteral("CODFAM"), QStringLiteral("CODSUBFAM")})
{
}

void TYlosSubFamSync::OpenChanges(const QDateTime &since)
{
    // Like the family change list, this one skips the language join, so it can name subfamilies
    // that OpenOne does not find.
    QStringList lines {QStringLiteral("SELECT CODFAM, CODSUBFAM, TS FROM SUBFAM")};
    const QVariantList params = sinceParams(lines, since);
    OpenRead(lines, params);
}

} // namespace talvo::ecommerce
