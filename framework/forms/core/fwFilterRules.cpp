/*
 * Prepares the filter expressions a window opens with and supplies the texts that help a user
 * write one. ApplyPresetFilters rewrites the caller's filter list in place. FilterDateCaption
 * turns a period named in the editor into dates by way of PeriodIndex and PeriodToDateRange. The
 * symbol menu and the help table are constant lists, built on first use and then shared by every
 * caller through a reference.
 */
#include "framework/forms/core/fwFilterRules.h"

#include "framework/data/fwFilterParser.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwClass.h"
#include "platform/core/FormatDateTime.h"

namespace talvo {

void ApplyPresetFilters(TfwQueryFilters &filters, const TfwFieldFilters &presets)
{
    // Emptying comes first so that a filter without a preset ends up with no expression instead of
    // keeping an earlier one.
    filters.ClearExpressions();
    for (int i = 0; i < presets.Count(); ++i) {
        const TfwFieldFilter *preset = presets.GetItem(i);
        // A preset whose table and field have no filter yet gets a new one, so its expression is
        // not lost. If two presets name the same table and field, the second finds the filter the
        // first one used and overwrites its expression: the last preset wins.
        TfwQueryFilter *filter = filters.Find(preset->TableName, preset->FieldName);
        if (!filter)
            filter = filters.Add(preset->TableName, preset->FieldName);
        filter->Expression = preset->Expression;
    }
}

const std::vector<TfwFilterSymbol> &FilterSymbolItems()
{
    // The order is part of the contract: FilterSymbolCalendarItem (10) and FilterSymbolDateItem
    // (11) are zero-based positions in this list, and the separators count. Adding or removing an
    // entry above "Calendario... " means changing both constants. Those two entries have a caption
    // but no text, because what they insert is computed elsewhere.
    static const std::vector<TfwFilterSymbol> items = {
        {QStringLiteral("..     Desde/Hasta "), QStringLiteral("..")},
        {QStringLiteral("|      O "), QStringLiteral("|")},
        {QStringLiteral(">     Mayor que "), QStringLiteral(">")},
        {QStringLiteral("<     Menor que "), QStringLiteral("<")},
        {QStringLiteral("<>    No Igual "), QStringLiteral("<>")},
        {QStringLiteral("&&     Y "), QStringLiteral("&")},
        {QStringLiteral("Nulo     Vacio"), QStringLiteral("Nulo")},
        {QString(), QString()},
        {QStringLiteral("*      Texto Como "), QStringLiteral("*")},
        {QString(), QString()},
        {QStringLiteral("Calendario... "), QString()},
        {QStringLiteral("Fecha"), QString()},
    };
    // The list is a function-local static, so the reference stays valid until the program ends and
    // callers need no copy.
    return items;
}

QString FilterDateCaption(const QString &editText, const QDate &today)
{
    // Blanks around the editor's text are ignored. A negative index means the text names no
    // period, and the caption is then simply today's date.
    const int period = PeriodIndex(editText.trimmed());
    if (period < 0)
        return DateToStr(today);
    QDate from;
    QDate to;
    // The caller's date is passed on as the reference day, so the clock is not read here. Either
    // end may come back invalid, which the tests below take as a period open on that side.
    PeriodToDateRange(period, from, to, today);
    // Both ends known: a period of a single day shows one date, not the same date twice. A period
    // from the 1st to the 7th shows both dates joined by "..", the interval symbol of the filter
    // menu.
    if (from.isValid() && to.isValid())
        return from == to ? DateToStr(from) : DateToStr(from) + QStringLiteral("..") + DateToStr(to);
    // Only the start is known, so the caption becomes a lower bound that includes that day.
    if (from.isValid())
        return QStringLiteral(">=") + DateToStr(from);
    // Only the end is known, so the caption becomes an upper bound that includes that day.
    if (to.isValid())
        return QStringLiteral("<=") + DateToStr(to);
    // A period was recognised but gave no date at either end; today's date stands in so that the
    // entry still shows one.
    return DateToStr(today);
}

const std::vector<QStringList> &FilterHelpRows()
{
    // Each row must have exactly four cells: symbol, meaning, example and the records shown. Where
    // the first two cells are both empty, the row is a further example of the symbol above it, so
    // the order of rows matters. "Igual a" has an empty symbol cell of its own because equality is
    // written without one.
    static const std::vector<QStringList> rows = {
        {QStringLiteral("Simbolo"), QStringLiteral("Significado"), QStringLiteral("Ejemplo"),
            QStringLiteral("Registros Mostrados")},
        {QString(), QStringLiteral("Igual a"), QStringLiteral("100"),
            QStringLiteral("Número 100, por ejemplo aquellos con código 100")},
        {QString(), QString(), QStringLiteral("CENTRAL"),
            QStringLiteral("Aquellos con código CENTRAL, por ejemplo, el código de almacén CENTRAL.")},
        {QString(), QString(), QStringLiteral("23-04-2012"), QStringLiteral("Aquellos con la fecha 23-04-2012")},
        {QStringLiteral(".."), QStringLiteral("Intervalo"), QStringLiteral("1..100"),
            QStringLiteral("Número del 1 al 100, por ejemplo clientes del código 1 al 100")},
        {QString(), QString(), QStringLiteral("..1000"),
            QStringLiteral("Hasta el número 1000 inclusive, por ejemplo clientes hasta el código 1000")},
        {QString(), QString(), QStringLiteral("430.."),
            QStringLiteral("Desde el número 430 inclusive, por ejemplo cuentas desde el número 430")},
        {QString(), QString(), QStringLiteral("430..43999999"), QStringLiteral("Desde el número 430 al 43999999 ")},
        {QString(), QString(), QStringLiteral("01-04-2012..07-04-2012"),
            QStringLiteral("Desde la fecha 01-04-2012 a la fecha 07-04-2012")},
        {QStringLiteral("|"), QStringLiteral("O/o"), QStringLiteral("100|200"),
            QStringLiteral("Los que tengan el número 100 o 200")},
        {QString(), QString(), QStringLiteral("100|200..300"),
            QStringLiteral("Incluye todos los registros cuyo número sea 100 o un número entre 200 y 300")},
        {QStringLiteral("&"), QStringLiteral("Y"), QStringLiteral("<1000&>5000"),
            QStringLiteral("Números mayores que 1000 y Superiores a 5000.")},
        {QStringLiteral("<>"), QStringLiteral("Distinto"), QStringLiteral("<>0"),
            QStringLiteral("Todos los números, excepto el 0")},
        {QStringLiteral(">"), QStringLiteral("Mayor que"), QStringLiteral(">200"),
            QStringLiteral("Números mayores que 200")},
        {QStringLiteral(">="), QStringLiteral("Mayor que o igual a"), QStringLiteral(">=200"),
            QStringLiteral("Números mayores o igual que 200")},
        {QStringLiteral("<"), QStringLiteral("Menor que"), QStringLiteral("<200"),
            QStringLiteral("Números menores que 200")},
        {QStringLiteral("<="), QStringLiteral("Menor o igual que"), QStringLiteral("<=200"),
            QStringLiteral("Números menores o iguales que 200")},
        {QStringLiteral("*"), QStringLiteral("Un número indefinido de caracteres desconocidos (quizás ninguno)"),
            QStringLiteral("*casa*"), QStringLiteral("Textos que contengan \"Casa\"")},
        {QString(), QString(), QStringLiteral("*Casa"), QStringLiteral("Textos que comiencen por \"Casa\"")},
        {QString(), QString(), QStringLiteral("*cas*&*Jos*"),
            QStringLiteral("Textos que contengan las lestras \"Cas\" y \"Jos\"")},
        {QStringLiteral("Nulo"), QStringLiteral("Vacio"), QStringLiteral("Nulo"),
            QStringLiteral("Campos que su contenido sea vacio")},
        {QString(), QString(), QStringLiteral("<>NULO"), QStringLiteral("Campos cuyo contenido no sea vacio")},
    };
    return rows;
}

} // namespace talvo
