#pragma once

#include <QString>
#include <QStringList>

// The base-tariff catalogue's rows for window tests: brands, articles, the
// products made from them and readers of what an import or a creation left.
namespace talvo::test {

class TestDatabase;

// Empties the catalogue and the company's products, supplier prices and
// special tariffs.
void clearTarbase(TestDatabase &db);

struct FxTarbaseBrand {
    QString marca = QStringLiteral("HOJA");
    int proveedor = 7;
    QString margen = QStringLiteral("0");
    QString siglas = {};
    QString modulo = {};
    QString formato = {};
    QString tipoIVA = {};
    QString categoria = {};
    QString grupoContable = {};
};
void writeTarbaseBrand(TestDatabase &db, const FxTarbaseBrand &brand);

struct FxTarbaseArticle {
    QString marca = QStringLiteral("HOJA");
    QString referencia;
    QString descripcion = QStringLiteral("Articulo");
    QString tarifa = QStringLiteral("0");
    QString pvp = QStringLiteral("0");
    QString ean = {};
    QString porcIVA = QStringLiteral("21");
    QString notas = {};
};
void writeTarbaseArticle(TestDatabase &db, const FxTarbaseArticle &article);

// A product of company 1 with its reference, usual supplier and barcode.
void writeCatalogueProduct(
    TestDatabase &db, const QString &code, const QString &reference, int supplier, const QString &barcode = QString());

// "Referencia|Descripcion|Tarifa|PVP|PVP_IVA_Incluido|EAN|Notas" of a brand's
// articles by reference; amounts as the server writes them.
QStringList tarbaseArticles(TestDatabase &db, const QString &marca);
QString tarbaseBrandField(TestDatabase &db, const QString &marca, const QString &column);
// "Codigo|Nombre|Referencia|PreveedorHabitual|TCCosteEstandard|CodBarras" of
// the company's products by code.
QStringList catalogueProducts(TestDatabase &db);

// The products counter (code 2, no series) of company 1 at `lastUsed`.
void writeProductCounter(TestDatabase &db, const QString &lastUsed);
} // namespace talvo::test
