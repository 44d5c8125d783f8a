#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/core/Currency.h"
#include "shell/core/CompanyParameterList.h"

// Company parameters declared by the area that owns them. One declaration
// gives a parameter's key, kind and default, its place and caption in the
// company window, the line a new company starts with and, for the keys the
// session keeps, the member of the company record it is loaded into. The
// loader, the company window and a new company's text are all derived from
// the declarations; TCompanyParameter<T> (CompanyParameters.h) reads one of
// them typed.
namespace talvo {

struct TMenuSwitches;
struct TkvRegistroEmpresa;

// How a value is written and read (the forms of CompanyParameterList.h).
enum class TCompanyParameterKind : quint8 {
    Text, // as typed
    TextOrDefault, // blank after trimming reads as the default
    List, // the index of the chosen item
    Integer, // also a series number
    Decimal,
    Amount,
    Percentage,
    Boolean,
    Date,
    Character, // its first character; blank reads as the default
    Password, // the scrambled certificate password, never shown
};

// What a derived default sees: the whole text and the company it belongs to.
struct TCompanyParameterSource {
    const TCompanyParameterList &list;
    int company = 0;
};

struct TCompanyParameterDeclaration;
// Copies a value into the session's company record (see LoadInto).
using TCompanyRecordField = std::function<void(
    TkvRegistroEmpresa &record, const TCompanyParameterDeclaration &declaration, const QString &text)>;

struct TCompanyParameterDeclaration {
    QString key;
    TCompanyParameterKind kind = TCompanyParameterKind::Text;
    // Taken when the key is missing or unreadable: a bool, a number or a text.
    QVariant defaultValue {};

    // The company window. Without a group the window does not show the key.
    QString group {}; // group captions from the top, separated by ">"
    QString caption {};
    QStringList items {}; // a list's choices, or the suggestions of a text
    QString lookup {}; // lookup class, offered once its area registered it
    bool button = false; // a text with a button
    bool column = false; // a column of the company row shown among the parameters
    QVariant shownDefault {}; // what the window shows for a missing key, when not the default
    bool (*shownWith)(const TMenuSwitches &switches) = nullptr; // null: always shown
    // Placed right after this key (of any area), with the declarations
    // without one that come next in its list; several placed after one key
    // follow it in the order registered. Empty, or a key nobody declares:
    // where its area's list puts it.
    QString after {};

    // A new company: the value its text starts with (none when empty), and
    // the place of that line among the starting lines (0: after the numbered ones).
    QString startingValue {};
    int startingLine = 0;

    // The session: a default that depends on the company or on other keys,
    // applied to the stored text before it is read; and the record member
    // the loader fills (none: the key is read on demand).
    QString (*derive)(const QString &text, const TCompanyParameterSource &source) = nullptr;
    TCompanyRecordField field {};
};

// Adds an area's declarations after those registered before; registering
// the same area again replaces its list. The general parameters of the
// program are always there, first. User-interface thread only.
void RegisterCompanyParameters(const QString &area, std::vector<TCompanyParameterDeclaration> declarations);
// Every declaration in the window's order.
const std::vector<TCompanyParameterDeclaration> &CompanyParameterDeclarations();
// The rows of the company window, in its order: the declarations with a
// group that the installation's switches show.
std::vector<const TCompanyParameterDeclaration *> ShownCompanyParameters(const TMenuSwitches &switches);
// A run of an area's declarations kept together right after `key` (the first
// names it; the others follow in their order).
std::vector<TCompanyParameterDeclaration> PlacedAfter(QString key, std::vector<TCompanyParameterDeclaration> run);
// The declaration of a key (any case); null when none declares it.
const TCompanyParameterDeclaration *FindCompanyParameter(const QString &key);
// The stored text of a declared key with its derived default applied.
QString CompanyParameterText(const TCompanyParameterDeclaration &declaration, const TCompanyParameterSource &source);
// The text a new company starts with: the starting values, one line each.
QString StartingCompanyParameters();
// The items of a series choice: none, then "A" .. "Z" (the index is the series).
QStringList CompanySeriesItems();
// The program's general parameters: the company's data and the settings of
// the whole program that no area owns (usual VAT type, workshop, rental,
// system, formats).
std::vector<TCompanyParameterDeclaration> GeneralCompanyParameters();

// A value read as a record member of type T, with the declaration's default.
template<typename T> T CompanyParameterAs(const TCompanyParameterDeclaration &declaration, const QString &text)
{
    using K = TCompanyParameterKind;
    const QVariant &def = declaration.defaultValue;
    if constexpr (std::is_same_v<T, bool>) {
        return ParameterBoolean(text, def.toBool());
    } else if constexpr (std::is_same_v<T, QString>) {
        return declaration.kind == K::TextOrDefault ? ParameterTextOr(text, def.toString()) : text;
    } else if constexpr (std::is_same_v<T, QChar>) {
        const QChar first = text.isEmpty() ? QChar() : text.at(0);
        const QString fallback = def.toString();
        return first.isNull() || first.isSpace() ? (fallback.isEmpty() ? QChar() : fallback.at(0)) : first;
    } else if constexpr (std::is_same_v<T, Currency>) {
        if (declaration.kind == K::Percentage)
            return ParameterPercentage(text, Currency::fromInt(def.toInt()));
        return ParameterAmount(text);
    } else if constexpr (std::is_same_v<T, double>) {
        return ParameterDecimal(text);
    } else if constexpr (std::is_same_v<T, QDate>) {
        return ParameterDate(text);
    } else {
        static_assert(std::is_integral_v<T>, "no reader for this type");
        const int minimum = int(std::max<qint64>(INT_MIN, qint64(std::numeric_limits<T>::min())));
        const int maximum = int(std::min<qint64>(INT_MAX, qint64(std::numeric_limits<T>::max())));
        return T(ParameterInteger(text, def.toInt(), minimum, maximum));
    }
}

} // namespace talvo
