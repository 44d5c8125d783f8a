/*
 * Gives each article record its field list and SQL, and leaves the running of them to the
 * TYlosRecord base. A read passes OpenRead the statement in pieces, with the parameter values as a
 * second list when it has placeholders. An update takes two steps: OpenForUpdate hands over a
 * statement with key placeholders, then a Locate call supplies their values. Article texts are
 * read from ARTICULO_LNG by joining, but ARTICULO and ARTICULO_LNG are each updated through a
 * record of their own. YlosComentar2 stands apart and works on strings alone.
 */
#include "ecommerce/YlosArticulo.h"

#include <QStringList>

namespace talvo::ecommerce {

namespace {

using K = TYlosFieldKind;

const QString kClass = QStringLiteral("TYlosArticulo");

// Each entry holds name, kind, size and whether a value is required; the size is 0 for every kind
// but String. The list is built in steps because two runs of columns differ only in their last
// character.
QList<TYlosField> articuloFields()
{
    QList<TYlosField> fields {{QStringLiteral("CODART"), K::String, 25, true},
        {QStringLiteral("CODFAM"), K::String, 10, true}, {QStringLiteral("CODSUBFAM"), K::String, 10, true},
        {QStringLiteral("CODFAB"), K::String, 10, true}, {QStringLiteral("PUB"), K::Boolean, 0, true},
        {QStringLiteral("DES"), K::String, 100, true}, {QStringLiteral("TS"), K::DateTime, 0, true},
        {QStringLiteral("DESADI"), K::String, 255, false}, {QStringLiteral("TIPIVAART"), K::String, 1, true}};
    // Ten price fields, PREVENA to PREVENJ; the column list of each full article query must name
    // the same ten.
    for (char letter = 'A'; letter <= 'J'; ++letter)
        fields.append({QStringLiteral("PREVEN") + QLatin1Char(letter), K::Float, 0, true});
    fields.append({{QStringLiteral("FECALT"), K::DateTime, 0, true}, {QStringLiteral("PESO"), K::Float, 0, false},
        {QStringLiteral("CODART_ALTERNATIVO"), K::String, 20, false}, {QStringLiteral("SER"), K::Boolean, 0, false}});
    // Numbered from 1, so the fields are VALORLIBRE1 to VALORLIBRE8.
    for (int i = 1; i <= 8; ++i)
        fields.append({QStringLiteral("VALORLIBRE%1").arg(i), K::String, 100, false});
    fields.append({{QStringLiteral("ISHTML"), K::Boolean, 0, true},
        {QStringLiteral("ALLOW_STOCK"), K::Boolean, 0, false}, {QStringLiteral("ERP_SYNC"), K::Boolean, 0, false}});
    return fields;
}

// DES and DESADI come from the language row here, not from ARTICULO, which has columns of the same
// names. Names found in both tables need the table prefix, or the server refuses them as ambiguous
// once the join is added. The text ends without a space, so it goes to OpenRead as a separate
// piece and is not glued to kFrom.
const QString kListColumns = QStringLiteral(
    "SELECT ARTICULO.CODART, CODFAM, CODSUBFAM, PUB, ARTICULO_LNG.DES, ARTICULO.TS, ARTICULO_LNG.DESADI, TIPIVAART, "
    "PREVENA, PREVENB, PREVENC, PREVEND, PREVENE, PREVENF, PREVENG, PREVENH, PREVENI, PREVENJ, FECALT, "
    "CODART_ALTERNATIVO, PESO, SER, CODFAB, ARTICULO.VALORLIBRE1, ARTICULO.VALORLIBRE2, ARTICULO.VALORLIBRE3, "
    "ARTICULO.VALORLIBRE4, ARTICULO.VALORLIBRE5, ARTICULO.VALORLIBRE6, ARTICULO.VALORLIBRE7, ARTICULO.VALORLIBRE8, "
    "ARTICULO.ISHTML, ARTICULO.ALLOW_STOCK, ARTICULO.ERP_SYNC");
const QString kFrom = QStringLiteral("FROM ARTICULO");
// Both queries that use this join also ask for LNG_ID = '1'. That test fails on the nulls a LEFT
// JOIN gives for a missing language row, so the join acts as an inner one.
const QString kJoin = QStringLiteral("LEFT JOIN ARTICULO_LNG ON (ARTICULO.CODART = ARTICULO_LNG.CODART)");

} // namespace

TYlosArticulo::TYlosArticulo()
    : TYlosRecord(kClass, QStringLiteral("ARTICULO"), articuloFields(), {QStringLiteral("CODART")})
{
}

void TYlosArticulo::OpenList()
{
    OpenRead({kListColumns, kFrom, kJoin, QStringLiteral("WHERE (ARTICULO_LNG.LNG_ID = '1')"),
        QStringLiteral("      AND (ARTICULO.ERP_SYNC = 'Y') "), QStringLiteral("ORDER BY ARTICULO.CODART")});
}

// An article that exists in ARTICULO but has no language-1 row gives an empty result, and so
// raises the same error as an unknown code.
void TYlosArticulo::OpenOne(const QString &code)
{
    OpenRead({kListColumns, kFrom, kJoin, QStringLiteral("WHERE ARTICULO_LNG.LNG_ID = '1'"),
                 QStringLiteral("      AND ARTICULO.CODART = :PAM_CODART ")},
        {code});
    if (IsEmpty())
        RaiseNotFound(QStringLiteral("Articulo"), code);
}

void TYlosArticulo::OpenForUpdate()
{
    // No join here: DES and DESADI are ARTICULO's own columns, so the statement covers one table
    // and the language row is edited through TYlosArticulo_Lng. The closing 1 matches the single
    // placeholder, :PAM_CODART.
    OpenUpdate({QStringLiteral(
                   "SELECT CODART, CODFAM, CODSUBFAM, PUB, DES, TS, DESADI, TIPIVAART, PREVENA, PREVENB, PREVENC, "
                   "PREVEND, PREVENE, PREVENF, PREVENG, PREVENH, PREVENI, PREVENJ, FECALT, CODART_ALTERNATIVO, PESO, "
                   "SER, CODFAB, VALORLIBRE1, VALORLIBRE2, VALORLIBRE3, VALORLIBRE4, VALORLIBRE5, VALORLIBRE6, "
                   "VALORLIBRE7, VALORLIBRE8, ISHTML,ARTICULO.ALLOW_STOCK, ARTICULO.ERP_SYNC FROM ARTICULO WHERE "
                   "CODART = :PAM_CODART ")},
        1);
}

bool TYlosArticulo::LocateForUpdate(const QString &code)
{
    return LocateUpdate({code});
}

// The code is passed twice, first as the key value to look for and then as the text that names the
// article in the error.
void TYlosArticulo::LocateForUpdateOrRaise(const QString &code)
{
    LocateUpdateOrRaise({code}, QStringLiteral("Articulo"), code);
}

// The table name and the key list are empty: this record serves a query of two columns and has no
// row to update.
TYlosArticuloSync::TYlosArticuloSync()
    : TYlosRecord(QStringLiteral("TYlosArticuloSync"), {},
        {{QStringLiteral("CODART"), K::String, 25, true}, {QStringLiteral("TS"), K::DateTime, 0, true}}, {})
{
}

// A `since` that is not valid, null included, drops the time condition and lists every
// synchronised article. The bound is inclusive and cut to the second: with 10:15:30.700 the query
// asks for TS >= 10:15:30, so an article stamped 10:15:30 is listed, perhaps a second time, and
// not missed.
void TYlosArticuloSync::OpenChanges(const QDateTime &since)
{
    if (since.isValid())
        OpenRead({QStringLiteral("SELECT CODART, TS FROM ARTICULO"), QStringLiteral("WHERE TS >= :PAM_TS"),
                     QStringLiteral("      AND (ERP_SYNC = 'Y') "), QStringLiteral("ORDER BY CODART")},
            {YlosWholeSecond(since)});
    else
        OpenRead({QStringLiteral("SELECT CODART, TS FROM ARTICULO"), QStringLiteral("WHERE (ERP_SYNC = 'Y') "),
            QStringLiteral("ORDER BY CODART")});
}

// The key is the pair CODART and LNG_ID, since one article can have a row for each language.
TYlosArticulo_Lng::TYlosArticulo_Lng()
    : TYlosRecord(QStringLiteral("TYlosArticulo_Lng"), QStringLiteral("ARTICULO_LNG"),
        {{QStringLiteral("CODART"), K::String, 25, true}, {QStringLiteral("LNG_ID"), K::String, 20, true},
            {QStringLiteral("DES"), K::String, 100, true}, {QStringLiteral("TS"), K::DateTime, 0, true},
            {QStringLiteral("DESADI"), K::String, 255, false}, {QStringLiteral("COMENTAR2"), K::Memo, 0, false}},
        {QStringLiteral("CODART"), QStringLiteral("LNG_ID")})
{
}

void TYlosArticulo_Lng::OpenForUpdate()
{
    // Two placeholders, hence the closing 2. LocateForUpdate must give its values in this same
    // order, code first and language second.
    OpenUpdate({QStringLiteral("SELECT CODART, LNG_ID, DES, TS, DESADI, COMENTAR2 FROM ARTICULO_LNG WHERE CODART = "
                               ":PAM_CODART AND LNG_ID = :PAM_LNG_ID")},
        2);
}

bool TYlosArticulo_Lng::LocateForUpdate(const QString &code, const QString &language)
{
    return LocateUpdate({code, language});
}

TYlosArticuloStockSync::TYlosArticuloStockSync()
    : TYlosRecord(QStringLiteral("TYlosArticuloStockSync"), {},
        {{QStringLiteral("CODART"), K::String, 25, true}, {QStringLiteral("STOCK"), K::Integer, 0, false}}, {})
{
}

void TYlosArticuloStockSync::OpenStocks()
{
    OpenRead({QStringLiteral("SELECT CODART, STOCK"), QStringLiteral("FROM ARTICULO"),
        QStringLiteral("WHERE ERP_SYNC = 'Y' "), QStringLiteral("ORDER BY CODART")});
}

// Works straight on the table, so OpenStocks need not be called first. The values follow the order
// of the placeholders, stock then code, which is the reverse of the arguments. A code that matches
// no row changes nothing, and ERP_SYNC is not checked here.
void TYlosArticuloStockSync::WriteStock(const QString &code, int stock)
{
    // TS = TS: a shop that stamps its own updates keeps the article's time,
    // so a change made on either side since is still seen as one.
    Execute(
        {QStringLiteral("UPDATE ARTICULO SET STOCK = :PAM_STOCK, TS = TS WHERE CODART = :PAM_CODART ")}, {stock, code});
}

QString YlosComentar2(const QString &stored, const QString &code, const QString &des, const QString &desadi)
{
    // The first three values are always written anew; nothing of them is taken from `stored`.
    const QString head = code + QLatin1Char('|') + des + QLatin1Char('|') + desadi;
    // Starting at -1 makes the first search begin at position 0; each later one begins just after
    // the bar found before. With stored "A1|Old|Long|x|y" the bars are at 2, 6 and 11, so "x|y" is
    // kept and new texts give "A1|New|Text|x|y".
    qsizetype at = -1;
    for (int bar = 0; bar < 3; ++bar) {
        at = stored.indexOf(QLatin1Char('|'), at + 1);
        // Fewer than three bars, as in an empty value, means there is no further part to keep, so
        // the whole of `stored` is dropped.
        if (at < 0)
            return head + QStringLiteral("|||||||||||");
    }
    return head + QLatin1Char('|') + stored.mid(at + 1);
}

} // namespace talvo::ecommerce
