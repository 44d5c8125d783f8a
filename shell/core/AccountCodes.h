#pragma once

#include <QString>

// Account codes of the chart of accounts, by the open company's accounting
// parameters (ContableSubcuentasLong, ContableNivelesPC,
// ContableGruposProveedores of the company record).
namespace talvo {

// The code a user means by a text typed with a point: "43.1" is the first
// sub-account under 43 (43000001 with 8-digit sub-accounts). Only digits and
// the first point count; at most one more character than a sub-account has
// is read.
QString ExpandAccountCode(const QString &text);
QString ExpandAccountCode(const QString &text, int subaccountLength);

// The code is as long as a sub-account (its characters are not checked).
bool IsSubaccountCode(const QString &code);

// Digits of customer and supplier codes: those a sub-account adds to an
// account two levels above it (callers add one for the display width).
int CustomerSupplierCodeWidth();
int CustomerSupplierCodeWidth(int subaccountLength, int levels);

// The first account group of suppliers; empty when the list is empty.
QString FirstSupplierAccountGroup();
QString FirstSupplierAccountGroup(const QString &groups);

} // namespace talvo
