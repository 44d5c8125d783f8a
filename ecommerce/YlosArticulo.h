#pragma once

#include <QDateTime>
#include <QString>

#include "ecommerce/YlosRecord.h"

// The shop's articles: ARTICULO with its language rows ARTICULO_LNG, the
// change list and the stock list and writer. Only language '1' is read and
// written; `ERP_SYNC` = 'Y' marks the articles that are synchronised.
namespace talvo::ecommerce {

class TYlosArticulo final : public TYlosRecord {
public:
    TYlosArticulo();
    // Read mode: the synchronised articles with their language-1 texts, by
    // code (an article without a language-1 row is left out).
    void OpenList();
    // Read mode: one article with its language-1 texts, whether synchronised
    // or not; none raises " - No existe Articulo con código: " + code.
    void OpenOne(const QString &code);
    void OpenForUpdate();
    bool LocateForUpdate(const QString &code);
    void LocateForUpdateOrRaise(const QString &code);
};

// Read-only: CODART and TS of the synchronised articles.
class TYlosArticuloSync final : public TYlosRecord {
public:
    TYlosArticuloSync();
    // Every synchronised article when `since` is null, else those changed
    // at or after it (taken down to its whole second).
    void OpenChanges(const QDateTime &since);
};

class TYlosArticulo_Lng final : public TYlosRecord {
public:
    TYlosArticulo_Lng();
    void OpenForUpdate();
    bool LocateForUpdate(const QString &code, const QString &language);
};

// The stocks of the synchronised articles, and the writer of one (STOCK
// alone: the article's TS stays as it was).
class TYlosArticuloStockSync final : public TYlosRecord {
public:
    TYlosArticuloStockSync();
    void OpenStocks();
    void WriteStock(const QString &code, int stock);
};

// COMENTAR2 of a language row: the code, DES and DESADI divided by "|",
// then the shop's further values. `stored` keeps the part after its third
// "|"; a new (or shorter) value gets eleven bars after DESADI.
QString YlosComentar2(const QString &stored, const QString &code, const QString &des, const QString &desadi);

} // namespace talvo::ecommerce
