/*
 * Classifies, expands and filters account codes, and converts accounting months, by the open
 * company's accounting parameters. The short overloads fetch the parameters and pass them to the
 * overload that does the work, so one set can also be taken once and used for many codes. A code's
 * length carries its level, so the number of levels and the sub-account length must come from the
 * same company. Unusable input gives false, an empty text or a fallback number, except in
 * CheckAnalyticFilters and ParseMonthRange, which refuse it through RaiseStop.
 */
#include "shell/core/AccountCodes.h"

#include "framework/data/fwExceptions.h"
#include "framework/util/fwUtilsNumbers.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// The items of a ";" list as the parameter lines hold them.
QStringList listItems(const QString &list)
{
    // Splitting an empty text would give one empty item, and an empty group is a prefix of every
    // code.
    return list.isEmpty() ? QStringList() : list.split(u';');
}

// Only 0 to 9 pass, not the other Unicode digits. An empty code passes too, so callers have to
// test the length themselves.
bool allDigits(const QString &code)
{
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A level item of a filter list: 1..6, or 0 for anything else.
int levelItem(const QString &item)
{
    const int n = StrToIntOrZero(item);
    return n >= 1 && n <= 6 ? n : 0;
}

} // namespace

TAccountParameters AccountParameters()
{
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    TAccountParameters p;
    p.levels = company.ContableNivelesPC;
    p.subaccountLength = company.ContableSubcuentasLong;
    p.customerGroups = company.ContableGruposClientes;
    p.supplierGroups = company.ContableGruposProveedores;
    p.inputVATGroups = company.ContableGruposIVASoportado;
    p.analyticsOn = company.ContableAnaliticaActivada;
    p.analyticGroups = company.ContableAnaliticaGrupos;
    return p;
}

const QStringList &AccountStateTexts()
{
    static const QStringList texts {QStringLiteral("Activa"), QStringLiteral("Baja")};
    return texts;
}

const QStringList &EntryTypeTexts()
{
    // The positions are the entry types CalcEntryMonth takes (0, 1, 2), so the order must stay.
    static const QStringList texts {QStringLiteral("Apertura"), QStringLiteral("Normal"), QStringLiteral("Cierre")};
    return texts;
}

namespace {

QStringList vatRegimeTexts(const QString &five)
{
    // A text's position is its regime number; inserting one would shift the meaning of those after
    // it.
    return {QStringLiteral("Normal"), QStringLiteral("Con Recargo"), QStringLiteral("Exento"),
        QStringLiteral("Especial"), QStringLiteral("Intracomunitario"), five, QStringLiteral("Inv. Sujeto Pasivo"),
        QStringLiteral("Criterio de Caja"), QStringLiteral("Agencias de Viaje")};
}

} // namespace

const QStringList &SalesVATRegimeTexts()
{
    static const QStringList texts = vatRegimeTexts(QStringLiteral("Exportación"));
    return texts;
}

const QStringList &PurchaseVATRegimeTexts()
{
    static const QStringList texts = vatRegimeTexts(QStringLiteral("Importación"));
    return texts;
}

const QStringList &AccountVATRegimeTexts()
{
    static const QStringList texts = vatRegimeTexts(QStringLiteral("Importar/Exportar"));
    return texts;
}

void ClearInvoiceAmounts(TImportesFactura &amounts)
{
    // Assigning a fresh value also resets fields added to the struct later.
    amounts = TImportesFactura();
}

QString ExpandAccountCode(const QString &text)
{
    return ExpandAccountCode(text, kvRegistroEmpresaActiva().ContableSubcuentasLong);
}

// Collects the digits before and after the first point, then fills the gap between them with
// zeros. With 8 digits, "572.12" gives left 572, right 12 and 3 zeros: 57200012. Other characters
// are skipped and do not count towards the limit.
QString ExpandAccountCode(const QString &text, int subaccountLength)
{
    const int length = qMax(0, subaccountLength);
    QString left;
    QString right;
    bool point = false;
    int taken = 0;
    for (const QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool firstPoint = c == u'.' && !point;
        if (!digit && !firstPoint)
            continue;
        // Room for a full sub-account plus the point, so a text with a point never yields more
        // digits than the length.
        if (taken == length + 1)
            break;
        ++taken;
        if (firstPoint)
            point = true;
        else if (point)
            right += c;
        else
            left += c;
    }
    if (taken == 0)
        return QString();
    // Without a point the code is cut but not padded: "430" stays the group account 430.
    if (!point)
        return left.left(length);
    const int zeros = length - int(left.size()) - int(right.size());
    if (zeros > 0)
        return left + QString(zeros, u'0') + right;
    return QString(left + right).left(length);
}

bool IsSubaccountCode(const QString &code)
{
    return IsSubaccountCode(code, AccountParameters());
}

bool IsSubaccountCode(const QString &code, const TAccountParameters &p)
{
    return code.size() == p.subaccountLength;
}

bool IsValidSubaccountCode(const QString &code)
{
    return IsValidSubaccountCode(code, AccountParameters());
}

bool IsValidSubaccountCode(const QString &code, const TAccountParameters &p)
{
    return code.size() == p.subaccountLength && allDigits(code);
}

bool IsValidAccountCode(const QString &code)
{
    return IsValidAccountCode(code, AccountParameters());
}

bool IsValidAccountCode(const QString &code, const TAccountParameters &p)
{
    const int length = int(code.size());
    if (length == 0 || length > p.subaccountLength)
        return false;
    // With 5 levels and 8 digits, lengths 1 to 4 and 8 pass. 43000 is too long for a group and too
    // short for a sub-account.
    if (length >= p.levels && length < p.subaccountLength)
        return false;
    return allDigits(code);
}

bool IsNumericText(const QString &text)
{
    double value = 0;
    return TryTextToFloat(text.trimmed(), &value);
}

QString ParentAccountCode(const QString &code)
{
    return ParentAccountCode(code, AccountParameters());
}

QString ParentAccountCode(const QString &code, const TAccountParameters &p)
{
    if (code.size() < 2)
        return QString();
    // Tested before the general rule because the levels skip from group to sub-account: with 5
    // levels 43000001 goes to 4300, not to 4300000. From there each step drops one digit: 430, 43,
    // 4, then empty.
    if (code.size() == p.subaccountLength)
        return code.left(p.levels - 1);
    return code.left(code.size() - 1);
}

int AccountLevel(const QString &code)
{
    return AccountLevel(code, AccountParameters());
}

// Whatever is not a group length counts as the last level, the empty code included. With 5 levels
// and 8 digits, 430 gives 3, while 430000 and 43000001 both give 5.
int AccountLevel(const QString &code, const TAccountParameters &p)
{
    const int length = int(code.size());
    if (length == 0 || length >= p.subaccountLength || length > p.levels)
        return p.levels;
    return length <= 6 ? length : p.levels;
}

int SubaccountCodeDigits()
{
    const TAccountParameters p = AccountParameters();
    return SubaccountCodeDigits(p.subaccountLength, p.levels);
}

int SubaccountCodeDigits(int subaccountLength, int levels)
{
    // The account two levels above has levels - 2 digits. With 8 digits and 5 levels the result is
    // 5: 43000001 under 430 leaves 00001.
    return subaccountLength - levels + 2;
}

QString GroupLevelsList()
{
    return GroupLevelsList(AccountParameters());
}

QString GroupLevelsList(const TAccountParameters &p)
{
    QStringList levels;
    for (int level = 1; level < p.levels; ++level)
        levels << QString::number(level);
    return levels.join(u';');
}

QString AccountLevelsFilter(const QString &levels, const QString &tableName)
{
    return AccountLevelsFilter(levels, tableName, AccountParameters());
}

// With 5 levels and 8 digits, "2;5" on table C gives LEN(C.Cuenta) = 2 OR LEN(C.Cuenta) >= 8. The
// text has no outer brackets, so it needs them when joined to other conditions by AND, and an
// empty result must not be joined at all.
QString AccountLevelsFilter(const QString &levels, const QString &tableName, const TAccountParameters &p)
{
    // Only the numbers of the list reach the text: an item is written back
    // from its value, never as it was typed.
    QString result;
    for (const QString &item : listItems(levels)) {
        const int level = levelItem(item);
        if (level == 0)
            continue;
        if (!result.isEmpty())
            result += QStringLiteral(" OR ");
        result += QStringLiteral("LEN(") + tableName + QStringLiteral(".Cuenta)");
        // The last level stands for sub-accounts, whose code length is not the level number.
        if (level == p.levels)
            result += QStringLiteral(" >= ") + QString::number(p.subaccountLength);
        else
            result += QStringLiteral(" = ") + QString::number(level);
    }
    return result;
}

int AccountLevelsLength(const QString &levels)
{
    return AccountLevelsLength(levels, AccountParameters());
}

// The order of the list decides, not the highest level: with 5 levels and 8 digits, "1;3" gives 3,
// "3;1" gives 1 and "3;5" gives 8.
int AccountLevelsLength(const QString &levels, const TAccountParameters &p)
{
    int length = p.subaccountLength;
    for (const QString &item : listItems(levels)) {
        const int level = levelItem(item);
        if (level != 0)
            length = level == p.levels ? p.subaccountLength : level;
    }
    return length;
}

bool AccountInGroups(const QString &code, const QString &groups)
{
    // A code shorter than the group does not match: 4 is not in group 43, but 43 and 43000001 are.
    // Items are compared as written, without trimming.
    for (const QString &group : listItems(groups))
        if (code.left(group.size()) == group)
            return true;
    return false;
}

bool IsCustomerAccount(const QString &code)
{
    return IsCustomerAccount(code, AccountParameters());
}

bool IsCustomerAccount(const QString &code, const TAccountParameters &p)
{
    return !code.trimmed().isEmpty() && AccountInGroups(code, p.customerGroups);
}

bool IsSupplierAccount(const QString &code)
{
    return IsSupplierAccount(code, AccountParameters());
}

bool IsSupplierAccount(const QString &code, const TAccountParameters &p)
{
    return !code.trimmed().isEmpty() && AccountInGroups(code, p.supplierGroups);
}

bool IsInputVATAccount(const QString &code)
{
    return IsInputVATAccount(code, AccountParameters());
}

bool IsInputVATAccount(const QString &code, const TAccountParameters &p)
{
    return !code.trimmed().isEmpty() && AccountInGroups(code, p.inputVATGroups);
}

QString FirstListItem(const QString &list)
{
    return list.section(u';', 0, 0).trimmed();
}

QString FirstCustomerGroup()
{
    return FirstCustomerGroup(AccountParameters());
}

QString FirstCustomerGroup(const TAccountParameters &p)
{
    return FirstListItem(p.customerGroups);
}

QString FirstSupplierGroup()
{
    return FirstSupplierGroup(AccountParameters());
}

QString FirstSupplierGroup(const TAccountParameters &p)
{
    return FirstListItem(p.supplierGroups);
}

bool IsAnalyticAccount(const QString &code)
{
    return IsAnalyticAccount(code, AccountParameters());
}

bool IsAnalyticAccount(const QString &code, const TAccountParameters &p)
{
    if (code.trimmed().isEmpty())
        return false;
    const QString first = code.left(1);
    // Whole items are compared with the one digit: with "6;7", 62900001 matches through 6.
    return listItems(p.analyticGroups).contains(first);
}

void CheckAnalyticFilters(const QString &centro, const QString &proyecto, bool imputarIndirectos)
{
    CheckAnalyticFilters(centro, proyecto, imputarIndirectos, AccountParameters());
}

void CheckAnalyticFilters(
    const QString &centro, const QString &proyecto, bool imputarIndirectos, const TAccountParameters &p)
{
    // With analytic accounting on, any combination passes. With it off, the centre is tested
    // first, then the project, then the indirect costs, and the first one found is reported.
    if (p.analyticsOn)
        return;
    if (!centro.trimmed().isEmpty())
        RaiseStop(
            QStringLiteral("Solo es posible Indicar un centro en el caso de tener activada la contabilidad analítica"));
    if (!proyecto.trimmed().isEmpty())
        RaiseStop(QStringLiteral(
            "Solo es posible Indicar un Proyecto en el caso de tener activada la contabilidad analítica"));
    if (imputarIndirectos)
        RaiseStop(QStringLiteral(
            "Solo es posible imputar los indirectos en el caso de tener activada la contabilidad analítica"));
}

// The comparison is exact, so a lower-case "d" or an empty letter gives 2.
int DebitCreditSide(const QString &letter)
{
    if (letter == QLatin1String("D"))
        return 0;
    if (letter == QLatin1String("H"))
        return 1;
    return 2;
}

int CalcEntryMonth(int tipo, const QDate &fecha, const QDate &fechaApertura, const QDate &fechaCierre)
{
    // Comes before the type, so opening and closing entries also need a date within the year.
    if (fecha < fechaApertura || fecha > fechaCierre)
        return 99;
    // Counts months across the calendar year end: with a year opening in July 2023, February 2024
    // gives 12 + 2 - 7 + 1 = 8.
    const int month = (fecha.year() - fechaApertura.year()) * 12 + fecha.month() - fechaApertura.month() + 1;
    if (month < 1 || month > 12)
        return 99;
    switch (tipo) {
    case 0:
        return 0;
    case 1:
        return month;
    case 2:
        return 13;
    default:
        return 99;
    }
}

// Turns the months 1 to 12 of CalcEntryMonth back into calendar months. In a year opening in July
// 2023, month 8 gives 8 + 7 - 1 = 14, which becomes February 2024. Opening takes the year of the
// first date, closing that of the last.
void EntryMonthToCalendar(int mes, int &calMonth, int &calYear, const QDate &fechaApertura, const QDate &fechaCierre)
{
    calMonth = mes;
    if (mes < 1) {
        calYear = fechaApertura.year();
        return;
    }
    if (mes > 12) {
        calYear = fechaCierre.year();
        return;
    }
    const int firstMonth = fechaApertura.month();
    calYear = fechaApertura.year();
    if (firstMonth == 1)
        return;
    calMonth = mes + firstMonth - 1;
    if (calMonth > 12) {
        calMonth -= 12;
        ++calYear;
    }
}

void ParseMonthRange(const QString &text, quint16 &fromMonth, quint16 &toMonth)
{
    // The whole year is set first, so the early returns and an open end of a range leave valid
    // months.
    fromMonth = 0;
    toMonth = 12;
    if (text.trimmed().isEmpty())
        return;
    const qsizetype range = text.indexOf(QLatin1String(".."));
    if (range >= 0) {
        // Longer texts were never read by the reports: the whole year.
        if (text.size() > 252)
            return;
        const QString from = text.left(range);
        // Text after a second ".." is dropped: "01..03..05" reads as 1 to 3.
        const QString to = text.mid(range + 2).section(QLatin1String(".."), 0, 0);
        if (!from.isEmpty())
            fromMonth = quint16(StrToIntOrZero(from));
        toMonth = to.isEmpty() ? 12 : quint16(StrToIntOrZero(to));
    } else if (text.contains(u'.')) {
        RaiseStop(QStringLiteral("Rango Incorrecto. Falta un punto entre los meses"));
    } else {
        // A single number means that month alone: "5" is 5 to 5, not 0 to 5.
        fromMonth = quint16(StrToIntOrZero(text));
        toMonth = fromMonth;
    }
    // The outputs are already written here: "06..03" is refused with 6 and 3 in them, so they must
    // not be used after a refusal.
    if (fromMonth > 12 || toMonth > 12 || toMonth < fromMonth)
        RaiseStop(QStringLiteral("El Rango de Meses Incorrecto"));
}

// Ranges from 00 take in the opening month 0, those from 01 leave it out. The lines starting with
// "- " are headings, not ranges.
void FillMonthRangeChoices(QStringList *strings)
{
    if (!strings)
        return;
    *strings = {QStringLiteral("- Con Saldos Iniciales:"), QStringLiteral("00..03"), QStringLiteral("00..06"),
        QStringLiteral("00..09"), QStringLiteral("00..12"), QString(), QStringLiteral("- Sin Saldos Iniciales:"),
        QStringLiteral("01..03"), QStringLiteral("01..06"), QStringLiteral("01..09"), QStringLiteral("01..12")};
}

QString AccountDisplayName(const QString &titulo, const QString &nombreComercial)
{
    // Names differing only in case count as the same, and the title's spelling is kept.
    if (nombreComercial.isEmpty() || nombreComercial.compare(titulo, Qt::CaseInsensitive) == 0)
        return titulo;
    return nombreComercial + QStringLiteral(" - [") + titulo + u']';
}

QString OneLineText(const QString &text, int maxLength)
{
    QString line = text;
    // Only CR LF pairs are replaced; a lone line feed stays in the text.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    if (line.endsWith(QLatin1String("; ")))
        line.chop(2);
    // A text of exactly maxLength is cut too: 10 characters with a limit of 10 become 7 and "...".
    // Below a limit of 3 the result is still "...", longer than the limit.
    if (line.size() >= maxLength)
        line = line.left(qMax(0, maxLength - 3)) + QStringLiteral("...");
    return line;
}

} // namespace talvo
