#pragma once

#include <QList>
#include <QString>

#include "shell/core/AccountCodes.h"

// The rules of the chart-of-accounts screens that need no screen: what a
// search text filters by, the group tree, the level selector's text and the
// indented code of the chart listing.
namespace talvo {

class TfwCustomQueryMaker;

// "Modo de Búsqueda": the text starts the field, or its words appear in
// order anywhere in it.
enum class TAccountSearchMode { StartsWith = 0, Anywhere = 1 };
const QStringList &AccountSearchModeTexts(); // "que empieze por", "en cualquier posición del campo"

// The LIKE condition of a search text that is not a code: Titulo, NIF,
// NombreComercial, LibreTexto1 or LibreTexto2 of LDGCuentas match the
// pattern. Typed "*" is a wildcard; "[" and "_" match themselves; the text
// reaches the statement only as one quoted literal.
QString AccountTextCondition(const QString &text, TAccountSearchMode mode);

// Adds the filters of a search text to `maker` (over LDGCuentas): a text
// that reads as a number is a code prefix (a point expands it), any other
// text the condition above. False for a blank text, which adds nothing.
bool AddAccountSearchFilters(
    TfwCustomQueryMaker &maker, const QString &text, TAccountSearchMode mode, const TAccountParameters &p);
// The same for the several-sub-accounts screen: a number is a code prefix,
// other text is looked for anywhere in Cuenta, Titulo or NombreComercial.
bool AddSubaccountPickFilters(TfwCustomQueryMaker &maker, const QString &text, const TAccountParameters &p);
// The simple search of the direct-centre picker: the trimmed text with "*"
// and blanks as "%", looked for anywhere in LDGCentros.Codigo or
// LDGCentros.Descripcion; the text reaches the statement only as one quoted
// literal. Empty for a blank text.
QString CentreSearchCondition(const QString &text);
// A ";" list of levels as a raw condition on LDGCuentas (nothing when empty).
void AddAccountLevelsFilter(TfwCustomQueryMaker &maker, const QString &levels, const TAccountParameters &p);

// One node of the group tree: its caption ("code title") and the index of
// its parent among the nodes before it (-1 at the top).
struct TAccountTreeNode {
    QString code;
    QString caption;
    int parent = -1;
    bool operator==(const TAccountTreeNode &) const = default;
};
struct TAccountGroupRow {
    QString code;
    QString title;
};
// The tree of the group accounts in code order: a code hangs under the last
// code one character shorter that begins it; one whose parent level is
// missing is left out.
QList<TAccountTreeNode> BuildAccountGroupTree(const QList<TAccountGroupRow> &groups);
// The code of a node caption: up to its first blank.
QString AccountTreeNodeCode(const QString &caption);

// The level selector: which of `levels` levels a text ticks (empty: all),
// and the text of the ticked ones (empty when all or none are ticked).
QList<bool> TickedLevels(const QString &text, int levels);
QString LevelsText(const QList<bool> &ticked);

// The listing's "Cuenta Piramidal": (level - 1) x 4 blanks, the code, two
// blanks and the title.
QString PyramidAccountText(const QString &code, const QString &title, const TAccountParameters &p);

} // namespace talvo
