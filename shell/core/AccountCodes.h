#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/core/Currency.h"

// Account codes of the chart of accounts and the small rules every ledger
// window and posting process shares, by the open company's accounting
// parameters. Each function reading them has an overload taking them.
//
// A code is a string of digits. Levels 1 to NivelesPC - 1 are group accounts
// as long as their level (4, 43, 430, 4300); the last level is the
// sub-account of SubLong digits (43000001), the only one lines post to.
namespace talvo {

// The company's accounting parameters the rules below read.
struct TAccountParameters {
    int levels = 5; // ContableNivelesPC
    int subaccountLength = 8; // ContableSubcuentasLong
    QString customerGroups = QStringLiteral("43;44");
    QString supplierGroups = QStringLiteral("40;41;173;523");
    QString inputVATGroups = QStringLiteral("472");
    bool analyticsOn = false;
    QString analyticGroups = QStringLiteral("6;7");
};
// The open company's.
TAccountParameters AccountParameters();

// Shared value texts of enumerated fields.
const QStringList &AccountStateTexts(); // "Activa", "Baja"
const QStringList &EntryTypeTexts(); // "Apertura", "Normal", "Cierre"
// The group bank sub-accounts are expanded under (group, point, bank code).
inline constexpr char BankAccountGroup[] = "572";
// VAT regime texts 0..8 (RegimenIVA), differing only at 5.
const QStringList &SalesVATRegimeTexts(); // 5 "Exportación"
const QStringList &PurchaseVATRegimeTexts(); // 5 "Importación"
const QStringList &AccountVATRegimeTexts(); // 5 "Importar/Exportar"

// The amounts of a VAT-book invoice.
struct TImportesFactura {
    Currency Base;
    Currency Cuota;
    Currency Suplidos;
    Currency IRPFImporte;
    Currency FinanciacionImporte;
    Currency PPagoImporte;
    Currency TotalEfectos;
    Currency OtrosImpuestos;
};
void ClearInvoiceAmounts(TImportesFactura &amounts);

// The code a user means by a text typed with a point: "43.1" is the first
// sub-account under 43 (43000001 with 8-digit sub-accounts). Only digits and
// the first point count; at most one more character than a sub-account has
// is read.
QString ExpandAccountCode(const QString &text);
QString ExpandAccountCode(const QString &text, int subaccountLength);

// The code is as long as a sub-account (its characters are not checked).
bool IsSubaccountCode(const QString &code);
bool IsSubaccountCode(const QString &code, const TAccountParameters &p);
// As long as a sub-account and digits only.
bool IsValidSubaccountCode(const QString &code);
bool IsValidSubaccountCode(const QString &code, const TAccountParameters &p);
// Digits only, 1 to NivelesPC - 1 of them or exactly SubLong.
bool IsValidAccountCode(const QString &code);
bool IsValidAccountCode(const QString &code, const TAccountParameters &p);
// The trimmed text reads as a number (a typed code rather than a title).
bool IsNumericText(const QString &text);
// Empty below 2 characters; a sub-account's account of level NivelesPC - 1;
// any other code without its last character.
QString ParentAccountCode(const QString &code);
QString ParentAccountCode(const QString &code, const TAccountParameters &p);
int AccountLevel(const QString &code);
int AccountLevel(const QString &code, const TAccountParameters &p);

// Digits a sub-account adds to an account two levels above it: the digits of
// customer and supplier codes (callers add one for the display width).
int SubaccountCodeDigits();
int SubaccountCodeDigits(int subaccountLength, int levels);
// "1;2;3;4": every group level.
QString GroupLevelsList();
QString GroupLevelsList(const TAccountParameters &p);
// The SQL condition on the code length of `tableName`.Cuenta for a ";" list
// of levels 1..6 (others skipped), items joined by " OR "; empty when no
// item counts. Built from numbers only: `tableName` is the caller's alias.
QString AccountLevelsFilter(const QString &levels, const QString &tableName);
QString AccountLevelsFilter(const QString &levels, const QString &tableName, const TAccountParameters &p);
// The code length of the last valid level of the list (SubLong for none).
int AccountLevelsLength(const QString &levels);
int AccountLevelsLength(const QString &levels, const TAccountParameters &p);

// The code starts with one of the groups of the ";" list (case-sensitive).
bool AccountInGroups(const QString &code, const QString &groups);
bool IsCustomerAccount(const QString &code);
bool IsCustomerAccount(const QString &code, const TAccountParameters &p);
bool IsSupplierAccount(const QString &code);
bool IsSupplierAccount(const QString &code, const TAccountParameters &p);
bool IsInputVATAccount(const QString &code);
bool IsInputVATAccount(const QString &code, const TAccountParameters &p);
// The first item of a ";" list; empty for an empty list.
QString FirstListItem(const QString &list);
QString FirstCustomerGroup();
QString FirstCustomerGroup(const TAccountParameters &p);
QString FirstSupplierGroup();
QString FirstSupplierGroup(const TAccountParameters &p);
// The code's first character is one of the analytic groups (so only
// one-digit groups can match).
bool IsAnalyticAccount(const QString &code);
bool IsAnalyticAccount(const QString &code, const TAccountParameters &p);
// Refuses (EStop) a centre, a project or the indirect costs while analytic
// accounting is off.
void CheckAnalyticFilters(const QString &centro, const QString &proyecto, bool imputarIndirectos);
void CheckAnalyticFilters(
    const QString &centro, const QString &proyecto, bool imputarIndirectos, const TAccountParameters &p);

// "D" 0, "H" 1, anything else 2.
int DebitCreditSide(const QString &letter);
// The accounting month of an entry: 0 opening, 1..12 counted from the
// year's first month, 13 closing, 99 for a date outside the year or beyond
// its twelfth month (and an unknown type).
int CalcEntryMonth(int tipo, const QDate &fecha, const QDate &fechaApertura, const QDate &fechaCierre);
// The calendar month and year of an accounting month (0 and 13 kept).
void EntryMonthToCalendar(int mes, int &calMonth, int &calYear, const QDate &fechaApertura, const QDate &fechaCierre);
// A month-range text of the balance reports ("03..06", "..06", "04..", "5",
// blank for 0..12); refuses (EStop) a bad range. The outputs keep what was
// set before a refusal.
void ParseMonthRange(const QString &text, quint16 &fromMonth, quint16 &toMonth);
// The preset month-range lines; a null list is ignored.
void FillMonthRangeChoices(QStringList *strings);

// The title, or "trade name - [title]" when the trade name says more.
QString AccountDisplayName(const QString &titulo, const QString &nombreComercial);
// Lines joined by "; ", cut to `maxLength` with "..." when it reaches it.
QString OneLineText(const QString &text, int maxLength);

} // namespace talvo
