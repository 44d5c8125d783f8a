#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders and readers of the product rows the product card's tests write
// and check, so that the window tests hold no SQL of their own.

// Empties products, their tariffs, variants and stocks, the stock movements,
// the counters, the VAT types and the companies of the user groups.
void clearProducts(TestDatabase &db);

// The card's products after clearProducts. In company 1: the VAT type
// GENERAL (21 %); P1 "Tornillo" (alias TORN, a valid barcode, standard cost
// 2.5) with the special tariffs T1 to T3 (10, 11, 12) and the variants AZUL
// and ROJO; P2 "Tuerca"; P3 "Arandela", traced, with a stock movement of 4 in
// Central; P4 "Secreto", restricted; counter 2 (products) at 00007 and
// counter 34 (EAN numbers) at 41. In company 2 the product EXISTE "Otro".
// The group VENTAS may enter company 3 only.
void writeProductCardFixture(TestDatabase &db);

// A product with only its company, code and name; the rest as the table's
// defaults give them.
void writeBareProduct(TestDatabase &db, int company, const QString &code, const QString &name);
// One tariff price of a product (ProductosTarifas), price as text.
void writeProductTariff(
    TestDatabase &db, const QString &product, const QString &tarifa, const QString &precio, int company = 1);

// The kit `kit` "Kit" (VAT type GENERAL, accounting group MERC, standard cost
// `cost`) holding `quantity` of `element` in its line 10000.
void writeKit(TestDatabase &db, int company, const QString &kit, const QString &cost, const QString &element,
    const QString &quantity);

// eCommerceId of the products coded `code`.
void setProductECommerceId(TestDatabase &db, const QString &code, int id);

// The codes of the products of `company`, in code order.
QStringList productCodes(TestDatabase &db, int company);
// "code|name" of the products of `company` (only the one coded `code` when
// given), in code order.
QStringList productCodeNames(TestDatabase &db, int company, const QString &code = QString());
// The codes of the products named `name`, in any company.
QStringList productCodesNamed(TestDatabase &db, const QString &name);
// "code|reference|usual supplier" of the products named `name`.
QStringList productSupplyNamed(TestDatabase &db, const QString &name);
// "name|alias|barcode|standard cost" of the products coded `code`; "-" for
// no barcode, the cost as the database writes it ("2.5000").
QStringList productSummaries(TestDatabase &db, const QString &code);
// "code|alias" of each of `codes` that exists, in the order given; a row
// without alias reads as empty.
QStringList productAliases(TestDatabase &db, const QStringList &codes);
// "code=cost" of each of `codes` that exists, in the order given, joined by
// commas; the standard cost as the database writes it ("1.0000").
QString standardCosts(TestDatabase &db, const QStringList &codes);

// The products of `company`.
int productCount(TestDatabase &db, int company);
// The products coded `code`, in any company.
int productCodeCount(TestDatabase &db, const QString &code);

// Of the product coded `code`, as the database writes them: its barcode, its
// sale price TVTarifaVenta ("100.0000") and its Trazabilidad; empty when
// there is no such product or the value is NULL.
QString productBarcode(TestDatabase &db, const QString &code);
QString productSalePrice(TestDatabase &db, const QString &code);
QString productTraceability(TestDatabase &db, const QString &code);

// "tariff=price" of the special tariffs of `product`, by tariff, joined by
// commas ("T1=10.0000,T2=11.0000").
QString productTariffs(TestDatabase &db, const QString &product);
// The special tariffs of `product`, in any company, and of `company`.
int tariffCount(TestDatabase &db, const QString &product);
int companyTariffCount(TestDatabase &db, int company);
// The variant attributes of `product`, sorted and joined by commas.
QString variantAttributes(TestDatabase &db, const QString &product);
// The warehouses of the stock rows of `product`, in code order.
QStringList stockWarehouses(TestDatabase &db, const QString &product);

// "code=last used" of the counters of `company`, by code, joined by commas
// ("2=00007,34=41").
QString counterStates(TestDatabase &db, int company);
// UltimoUsado of the counter numbered `code`; empty when there is none.
QString counterLastUsed(TestDatabase &db, int code);

// The explorer window's rows: P1 "Tornillo" in A1 with 10 in, 4 out to a
// sale and 1 in of origin 6; no window values stored by an earlier test.
void writeExplorerWindowFixture(TestDatabase &db);
// The find window's rows: P1 to P5 in company 1 (P3 discontinued, P4
// restricted, P5 with a quote and a barcode), P6 in company 2; P1 has stock
// in the warehouses Central and Norte.
void writeFindWindowFixture(TestDatabase &db);
// The statistics window's rows: COMPRADO only bought, VENDIDO sold (its
// delivery notes are written by the test); no delivery notes left.
void writeStatisticsWindowFixture(TestDatabase &db);
// Deletes every product row, of every company, and nothing else.
void deleteAllProducts(TestDatabase &db);
// The product rows of every company.
int productCountAllCompanies(TestDatabase &db);

// The bulk price tools' rows after clearProducts, in company 1: the VAT
// type GENERAL; A "Uno" (cost 10, tariff 20) with the special tariffs PVP 10
// and MAYOR 5, the quantity prices 1 -> 10 and 10 -> 0 and the supplier
// costs 7 -> 10 and 8 -> 2.5; B "Dos" (4, 8) with MAYOR 7 and the quantity
// price 5 -> 3; the kit K holding A; C "Con" with a barcode; the tariff codes
// MAYOR and PVP; counter 34 (EAN numbers) at 6.
void writePriceToolsFixture(TestDatabase &db);
// "code=standard cost/sales tariff/barcode" of the products of company 1 in
// code order; "-" for no barcode, amounts as the database writes them.
QStringList productPriceRows(TestDatabase &db);
// "product/minimum quantity=price" of the quantity prices, in key order.
QStringList quantityPriceRows(TestDatabase &db);
// "product/tariff=price" of the special tariffs, in key order.
QStringList specialTariffRows(TestDatabase &db);
// "product/supplier=standard cost" of the product-supplier rows, in key order.
QStringList supplierCostRows(TestDatabase &db);

// The pricing of a product: standard cost, price base (TVBaseCalculo),
// margin and rounding, amounts as text.
void setProductPricing(
    TestDatabase &db, const QString &code, const QString &cost, int base, const QString &margin, int rounding);
// Empties the categories, seasons, product types, units of measure and
// notes of the products, and
// writes the category `category` (accounting group MERC) when given.
void writeProductTablesFixture(TestDatabase &db, const QString &category = QString());
// "code|accounting group" of the categories of company 1, in code order.
QStringList categoryRows(TestDatabase &db);
// "code|description|start|end" of the seasons of company 1, in code order.
QStringList seasonRows(TestDatabase &db);
// "code|description" of the product types of company 1, in code order.
QStringList productTypeRows(TestDatabase &db);
void writeProductType(TestDatabase &db, const QString &code);
// "unit=barcode" of the product's units of measure, "-" for no barcode.
QStringList unitBarcodeRows(TestDatabase &db, const QString &product);

// The product's notes text; "-" without a notes row.
QString productNotes(TestDatabase &db, const QString &product);

// Empties ClientesPrecios.
void clearCustomerPrices(TestDatabase &db);

// The product queries' rows after clearProducts, with VAT type GENERAL in
// companies 1 (21 %) to 3 (10 %), each with a stock movement of its own
// product: S1 "Uno" in company 1 (4 in Central, tariff 10.005), S2 "Dos" in
// company 2 (7) and S3 "Tres" in company 3 (2); the group VENTAS barred from
// company 2. References in company 1: R1 12A34, R2 1234X, R3 X with the
// supplier reference 12B34, R4 99 with the supplier references 12C34 and
// 12D34 (suppliers 1 and 2), R5 1234, R6 12345, R7 A'B.
void writeProductQueryFixture(TestDatabase &db);

// Empties the manufacturing phases, their instructions, the allergens and
// the plant-protection classes of products; writes the allergen `allergen`
// when given.
void clearProductDetails(TestDatabase &db, const QString &allergen = QString());
// "order|code|name|types" of the product's phases, by order; the code as
// stored, its blanks kept.
QStringList phaseRows(TestDatabase &db, const QString &product);
void deletePhases(TestDatabase &db, const QString &product);
// "phase|line|text" of the instructions of the product's phases.
QStringList phaseInstructionRows(TestDatabase &db, const QString &product);
// The allergens of the product, in code order.
QStringList productAllergenRows(TestDatabase &db, const QString &product);
// "supplier|date" of the product's supplier rows (the date as yyyy-MM-dd,
// "-" when none); writes one with no date.
QStringList supplierPriceDates(TestDatabase &db, const QString &product);
void writeSupplierPrice(TestDatabase &db, const QString &product, int supplier);
// The quantity prices "minimum=price" of `product`, in key order.
QStringList productQuantityPrices(TestDatabase &db, const QString &product);

} // namespace talvo::test
