#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the product listings' and labels' rows, so that their tests
// hold no SQL of their own. Each starts from clearProducts.

// The cost breakdown's kits, in company 1 (VAT type GENERAL, 21 %): the
// components C1 (cost 1, last cost 1.2, tariff 2, special tax 0.1), C2 (2, no
// last cost, 3), C3 (0.5, 0.6, 1) and C4 (1.5, 1.5, 2.5); the kit K1 (stored
// cost 4, no last cost, tariff 8) of 2 x C1 and 1 x C2, whose components cost
// what it does; the kit K2 (stored cost 1.5, last cost 1.5, tariff 3) of
// 1 x C3 and 1 x C4, whose components cost 0.5 more. `restricted`: K2's C4
// line, the component C3 and the kit K1 are restricted.
void writeKitCostFixture(TestDatabase &db, bool restricted = false);

// The kit allergen listing's products, in company 1: the kit KA with the
// allergen M holding the kit KB, whose component CG has G and M; the kits
// X, Y and Z holding each other in a cycle (X > Y > Z > X) with the
// allergens AX, AY and AZ; the kit KN whose component has none; the product
// SOLO with an allergen of its own and no lines.
void writeKitAllergenFixture(TestDatabase &db);

// The tariff listing's products, in company 1 (VAT type GENERAL 21 %, and the
// VAT type LOTE of the kit): OTRA with a row only in tariff MAYOR; PROPIA
// (sales tariff 20) without tariff rows; DOS with two rows of tariff PVP
// (units UD at 100, discount 10, and CAJA of 12 units at 100, discount 10);
// CERO with a PVP row in the unit NADA of 0 units; KL, a kit of VAT type
// "lote" (sales tariff 110) of 1 x DOS; PROPIA translated into "Ingles".
void writeTariffListingFixture(TestDatabase &db);

// The labels' products, in company 1: P (allergens Gluten and Leche, stock 7
// in the warehouse ALM), Q and R; the supplier 5.
void writeLabelFixture(TestDatabase &db);

// The purchase history's notes, in company 1: note A1 of supplier 5 (rate
// 1.5) with a line of 100 of the product P, and note A2 (rate 1) with a line
// of 20 of P and one of 40 of the restricted product S.
void writePurchaseHistoryFixture(TestDatabase &db);

// Marks the product of company 1 restricted or not.
void setProductRestricted(TestDatabase &db, const QString &product, bool restricted);
// Sets the product's allergens (replacing those it had).
void setProductAllergens(TestDatabase &db, const QString &product, const QStringList &allergens);

} // namespace talvo::test
