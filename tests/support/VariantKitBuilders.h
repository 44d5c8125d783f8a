#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders and readers of the variant and kit tests' rows, so that the
// window tests hold no SQL of their own.

// After clearProducts, in company 1: the VAT type GENERAL (21 %), the active
// warehouses Central and Norte and the inactive Viejo; VAR "Camiseta"
// (sales tariff 50, dimensions "Talla" and "Color") with the sizes S, M and
// the colours Red, Blue; NOVAR "Liso" without values and without names;
// stock movements S/Blue 5 in Central and 2 in Norte, M/Red 4 in and 1 out
// in Central, S/Red 3 in and 3 out (net zero) in Central; counter 34 (EAN
// numbers) at 122; no variant prices and no templates; every product in
// the accounting group MERC.
void writeVariantFixture(TestDatabase &db);
// A variant price row of VAR: the key, the sales price as text.
void writeVariantPrice(TestDatabase &db, const QString &product, const QString &key, const QString &price);
// "key=sales price|reference|barcode" of the product's variant price rows,
// by key; amounts as the database writes them, "-" for NULL.
QStringList variantPriceRows(TestDatabase &db, const QString &product);
// "dimension:value" of the product's variant values, by dimension and value.
QStringList variantValueRows(TestDatabase &db, const QString &product);
// "Atributo1|Atributo2|Atributo3|DimVariantes|PlantillaVariantes" of the product.
QString variantProductRow(TestDatabase &db, const QString &product);
// "Atributo1/Atributo2/Atributo3=stock" per variant of the product's
// movements (entries minus exits), grouped in the database.
QStringList variantStockByGroup(TestDatabase &db, const QString &product);
// The template `code` with its dimension names and values (dimension:value).
void writeVariantTemplate(TestDatabase &db, const QString &code, const QStringList &names, const QStringList &values);
// Empties the templates and their values.
void clearVariantTemplates(TestDatabase &db);
int variantTemplateCount(TestDatabase &db);

// After clearProducts, in companies 1 and 2 (both written by the test), every
// product in the accounting group MERC: the
// VAT type GENERAL (21 %) in company 1; components A (standard cost 2.5,
// last cost 3) and B (1, no last cost) and the kit KIT (standard cost 6,
// last cost 7) with the lines 10000 = 2 x A and 20000 = 1 x B, B's line
// restricted; the kit K2 holding 3 x KIT (its line 10000); the discontinued
// kit OLD holding 1 x A; an empty product EMPTY. In company 2: A and the
// product KIT, without lines.
void writeKitFixture(TestDatabase &db);
// "line=element x quantity" of the kit's lines in `company`, by line.
QStringList kitLineRows(TestDatabase &db, const QString &kit, int company = 1);
// A line of a kit: number, element, quantity as text.
void writeKitLine(
    TestDatabase &db, const QString &kit, int line, const QString &element, const QString &quantity, int company = 1);
void deleteKitLines(TestDatabase &db, const QString &kit, int company = 1);
// The kit's standard cost as text ("6").
QString kitStandardCost(TestDatabase &db, const QString &kit);
void setProductStatus(TestDatabase &db, const QString &code, int estatus);

} // namespace talvo::test
