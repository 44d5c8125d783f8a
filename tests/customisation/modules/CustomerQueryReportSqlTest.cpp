// Customer SQL reports without a database: the placeholders of the SQL, the
// user filters and options as they reach the statement, the definition's
// text form, the lookup names and the designer's test form of the SQL.
#include <gtest/gtest.h>

#include "customisation/modules/kvCustomerQueryLineReport.h"
#include "framework/data/fwSQL.h"
#include "framework/util/fwException.h"
#include "platform/core/FormText.h"

using namespace talvo;

namespace {

// One filter of a SQL case, which fill() copies into a filter of the report. `enumerated` comes
// last and has a default, so a plain filter can stop after its expression; a member put before it
// would shift the values of the rows below.
struct FxFilter {
    const char *field;
    TkvFilterType type;
    const char *expression;
    const char *enumerated = "";
};

// One option of a SQL case. `name` is the text that stands between braces in the SQL, and
// `enumerated` holds the list entries parted by semicolons, or nothing when the expression is a
// plain value.
struct FxOption {
    const char *name;
    TkvOptionType type;
    const char *expression;
    const char *enumerated = "";
};

// A case is judged by `error`, not by `expected`: with an empty `error` the statement must equal
// `expected` in full, otherwise BuildSql() must throw a message that starts with `error`. The
// default of `error` lets the successful rows end at `expected`.
struct SqlCase {
    const char *what;
    QStringList sql;
    QList<FxFilter> filters;
    QList<FxOption> options;
    QString expected; // empty: the build fails with `error`
    QString error = {};
};

// Filters and options are added in the order of the case, which is also the order in which the
// conditions are joined in the expected SQL. Nothing is cleared first, so the report passed in
// must be a new one.
void fill(TkvCustomerQueryLineReport &report, const SqlCase &c)
{
    report.SQL = c.sql;
    for (const FxFilter &f : c.filters) {
        TkvCustomerQueryReportFilter *filter = report.Filters()->Add();
        filter->FieldName = QString::fromUtf8(f.field);
        // The label differs from the field name so that an expected text such as "Filtro F-Codigo:
        // " proves that messages name the label. The options get the prefix "O-" for the same
        // reason.
        filter->DisplayLabel = QStringLiteral("F-") + filter->FieldName;
        filter->FilterType = f.type;
        filter->Expression = QString::fromUtf8(f.expression);
        filter->EnumeratedText = QString::fromUtf8(f.enumerated);
    }
    for (const FxOption &o : c.options) {
        TkvCustomerQueryReportOption *option = report.Options()->Add();
        option->Name = QString::fromUtf8(o.name);
        option->DisplayLabel = QStringLiteral("O-") + option->Name;
        option->OptionType = o.type;
        option->Expression = QString::fromUtf8(o.expression);
        option->EnumeratedText = QString::fromUtf8(o.enumerated);
    }
}

// BuildSql() ends each line of the SQL with this pair, the last one included, so the expected
// texts of one-line statements end with it too.
const QString nl = QStringLiteral("\r\n");

// Runs BuildSql() on a table of definitions and compares whole statements, blanks included. A new
// rule for placeholders, filters or option values belongs here as one more row.
TEST(CustomerQueryReportSql, PlaceholdersFiltersAndOptions)
{
    using T = TkvCustomerQueryReportTypes;
    // The bounds come from the same helpers as production code would use, so the range cases check
    // the shape of the condition and which literal goes at which end, not how a date is written.
    // The upper bound takes the end-of-day form.
    const QString jan1 = SqlDateTimeLiteral(QDate(2024, 1, 1));
    const QString jan31 = SqlEndOfDayLiteral(QDate(2024, 1, 31));
    // The blank typed before {FiltrosUsuario} stays in the statement. With a condition already
    // there, " AND " follows it, hence the two blanks in "3  AND"; with no filter text just the
    // blank is left, as in "Empresa = 3 ". List entries count from zero after trimming and without
    // regard to case: "pendientes" in "Abiertos; Pendientes ;Servidos" gives 1. An option without
    // a value leaves its placeholder standing, whereas a filter without a value drops out.
    const SqlCase cases[] = {
        {"company 3 and two filters", {"SELECT * FROM T WHERE Empresa = {Empresa} {FiltrosUsuario}"},
            {{"Codigo", T::qrfInteger, "5"}, {"Nombre", T::qrfString, "Ana"}}, {},
            "SELECT * FROM T WHERE Empresa = 3  AND (Codigo = 5) AND" + nl + "    (Nombre = 'Ana')" + nl},
        {"no filter text: the placeholder goes", {"SELECT * FROM T WHERE Empresa = {Empresa} {FiltrosUsuario}"},
            {{"Codigo", T::qrfInteger, ""}}, {}, "SELECT * FROM T WHERE Empresa = 3 " + nl},
        {"placeholder right after WHERE", {"SELECT * FROM T WHERE", "  {FiltrosUsuario}"},
            {{"Codigo", T::qrfInteger, "5"}}, {}, "SELECT * FROM T WHERE" + nl + "  (Codigo = 5)" + nl},
        {"after another condition", {"SELECT * FROM T WHERE X = 1 {FiltrosUsuario}"}, {{"Codigo", T::qrfInteger, "5"}},
            {}, "SELECT * FROM T WHERE X = 1  AND (Codigo = 5)" + nl},
        {"without WHERE", {"SELECT * FROM T {FiltrosUsuario}"}, {{"Codigo", T::qrfInteger, "5"}}, {},
            "SELECT * FROM T (Codigo = 5)" + nl},
        {"no placeholder ignores the filters", {"SELECT * FROM T"}, {{"Codigo", T::qrfInteger, "5"}}, {},
            "SELECT * FROM T" + nl},
        {"lower-case company", {"SELECT * FROM T WHERE Empresa = {empresa} OR E = {EMPRESA}"}, {}, {},
            "SELECT * FROM T WHERE Empresa = 3 OR E = 3" + nl},
        {"blank column is bracketed", {"SELECT * FROM T {FiltrosUsuario}"}, {{"Mi Campo", T::qrfInteger, "5"}}, {},
            "SELECT * FROM T ([Mi Campo] = 5)" + nl},
        {"enumerated filter then a plain one", {"SELECT * FROM T {filtrosusuario}"},
            {{"Estado", T::qrfInteger, "Cerrado", "Abierto;Cerrado"}, {"Codigo", T::qrfInteger, "1"}}, {},
            "SELECT * FROM T (Estado = 1) AND" + nl + "    (Codigo = 1)" + nl},
        {"empty option keeps its placeholder", {"SELECT {Cliente}"}, {}, {{"Cliente", T::qroInteger, ""}},
            "SELECT {Cliente}" + nl},
        {"boolean si", {"SELECT {B}"}, {}, {{"B", T::qroBoolean, "si"}}, "SELECT 1" + nl},
        {"boolean No", {"SELECT {b}"}, {}, {{"B", T::qroBoolean, "No"}}, "SELECT 0" + nl},
        {"boolean other", {"SELECT {B}"}, {}, {{"B", T::qroBoolean, "Quizá"}}, {},
            QStringLiteral("Opción O-B: Valor Incorrecto")},
        {"list position", {"SELECT {Estado}"}, {},
            {{"Estado", T::qroInteger, "pendientes", "Abiertos; Pendientes ;Servidos"}}, "SELECT 1" + nl},
        {"list entry missing", {"SELECT {Estado}"}, {}, {{"Estado", T::qroInteger, "Otros", "Abiertos;Servidos"}}, {},
            QStringLiteral("Opción O-Estado: Valor Incorrecto")},
        {"January 2024", {"SELECT * FROM T WHERE Fecha{Periodo}"}, {},
            {{"Periodo", T::qroDateRange, "01-01-2024..31-01-2024"}},
            "SELECT * FROM T WHERE Fecha BETWEEN " + jan1 + " AND " + jan31 + nl},
        {"range open at its start", {"SELECT * FROM T WHERE Fecha{Periodo}"}, {},
            {{"Periodo", T::qroDateRange, "..31-01-2024"}}, "SELECT * FROM T WHERE Fecha <= " + jan31 + nl},
        {"date", {"SELECT {Dia}"}, {}, {{"Dia", T::qroDateTime, "01-01-2024"}}, "SELECT " + jan1 + nl},
        {"quote doubled", {"SELECT * FROM T WHERE Nombre = '{Nombre}'"}, {}, {{"Nombre", T::qroString, "O'Brien"}},
            "SELECT * FROM T WHERE Nombre = 'O''Brien'" + nl},
        {"file name quoted too", {"SELECT '{F}'"}, {}, {{"F", T::qroFilename, "a'b.txt"}}, "SELECT 'a''b.txt'" + nl},
        {"numeric with the locale's comma", {"SELECT {N}"}, {}, {{"N", T::qroNumeric, "1,5"}}, "SELECT 1.5" + nl},
        {"numeric refuses statements", {"SELECT * FROM T WHERE Codigo = {N}"}, {},
            {{"N", T::qroNumeric, "1; DELETE FROM Clientes"}}, {}, QStringLiteral("Opción O-N: Valor Incorrecto")},
        {"integer refuses statements", {"SELECT * FROM T WHERE Codigo = {N}"}, {},
            {{"N", T::qroInteger, "1; DELETE FROM Clientes"}}, {}, QStringLiteral("Opción O-N: Valor Incorrecto")},
        {"integer", {"SELECT {N}"}, {}, {{"N", T::qroInteger, " -12 "}}, "SELECT -12" + nl},
        {"filter the parser refuses", {"SELECT * FROM T {FiltrosUsuario}"}, {{"Codigo", T::qrfInteger, "abc"}}, {}, {},
            QStringLiteral("Filtro F-Codigo: ")},
    };
    for (const SqlCase &c : cases) {
        // A new report for each case, because fill() adds to what is there and leftovers would
        // join the next statement.
        TkvCustomerQueryLineReport report;
        // The source of each "Empresa = 3" in the expected texts; {Empresa} is matched in whatever
        // case it is typed.
        report.Company = 3;
        fill(report, c);
        if (c.error.isEmpty()) {
            EXPECT_EQ(report.BuildSql(), c.expected) << c.what;
            continue;
        }
        // The failure is recorded without leaving the test, so the remaining cases still run and
        // one wrong build doesn't hide another.
        try {
            const QString sql = report.BuildSql();
            ADD_FAILURE() << c.what << " built " << sql.toStdString();
        } catch (const EfwException &e) {
            // Just the start is compared, since the refused filter "abc" adds the parser's own
            // words after "Filtro F-Codigo: ".
            EXPECT_TRUE(e.message().startsWith(c.error)) << c.what << ": " << e.message().toStdString();
        }
    }
}

// WhereNeedsAnd() tells whether a condition already stands between the nearest WHERE before the
// placeholder and the placeholder itself. Without a WHERE the answer is false, which is why the
// filters then follow the table name with no AND.
TEST(CustomerQueryReportSql, WhereNeedsAndLooksBackToTheNearestWhere)
{
    // The second case has a lower-case "where" and a line break, which count as WHERE and as blank
    // space. In the last one a search from the start would stop at the inner "WHERE B = 2" and
    // wrongly find a condition; the nearest WHERE has nothing after it.
    const struct {
        const char *text;
        bool expected;
    } cases[]
        = {{"SELECT * FROM T WHERE {FiltrosUsuario}", false}, {"SELECT * FROM T where\r\n  {FiltrosUsuario}", false},
            {"SELECT * FROM T WHERE A = 1 {FiltrosUsuario}", true}, {"SELECT * FROM T {FiltrosUsuario}", false},
            {"SELECT * FROM (SELECT * FROM U WHERE B = 2) T WHERE {FiltrosUsuario}", false}};
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The position is looked up with the exact spelling of the placeholder, so a new case must
        // write it just so, or -1 is passed as the position.
        EXPECT_EQ(WhereNeedsAnd(text, int(text.indexOf(FiltrosUsuarioPlaceholder))), c.expected) << c.text;
    }
}

// Both options start empty. The optional one is added first, so the check has to pass over it and
// go on to the required one before it can stop with that label.
TEST(CustomerQueryReportSql, RequiredOptionStopsWithItsLabel)
{
    TkvCustomerQueryLineReport report;
    TkvCustomerQueryReportOption *optional = report.Options()->Add();
    optional->Required = false;
    // Required is left alone here: the test relies on a new option being required by default.
    TkvCustomerQueryReportOption *required = report.Options()->Add();
    required->DisplayLabel = QStringLiteral("Cliente");
    try {
        CheckRequiredOptions(report);
        FAIL() << "passed";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("La opción Cliente no puede quedarse sin rellenar"));
    }
    // The optional option is still empty at this point, so the check passing now shows that a
    // filled required option is all it asks for.
    required->Expression = QStringLiteral("1");
    EXPECT_NO_THROW(CheckRequiredOptions(report));
}

// Every property away from its default.
void fillEverything(TkvCustomerQueryLineReport &r)
{
    using T = TkvCustomerQueryReportTypes;
    // Two lines, so that the text form has to keep a list and its order; the accents further down
    // do the same for letters outside ASCII. The statement is stored in these tests and not run.
    r.SQL = QStringList {"SELECT Codigo, Nombre", "FROM Clientes WHERE Empresa = {Empresa} {FiltrosUsuario}"};
    r.DesignTitle = QStringList {"Clientes", "por código"};
    QFont f(QStringLiteral("DejaVu Sans"), 10);
    f.setItalic(true);
    r.SetDesignFont(f);
    QFont t(QStringLiteral("DejaVu Serif"), 12);
    // This font isn't bold, while the default for column titles is, so its style differs from the
    // default as well as its name and size.
    r.SetDesignFontTitleCols(t);
    TkvCustomerQueryReportCol *c = r.Columns()->Add();
    c->Alignment = TTextAlignment::taRightJustify;
    c->Format = QStringLiteral("#,##0.00");
    c->FieldName = QStringLiteral("Codigo");
    c->Title()->Alignment = TTextAlignment::taCenter;
    c->Title()->Caption = QStringLiteral("Código");
    c->Total = T::lptAverage;
    c->Width = 90;
    c->Color = colors::clYellow;
    c->EnumeratedText = QStringLiteral("Uno;Dos");
    TkvCustomerQueryReportFilter *fl = r.Filters()->Add();
    fl->FieldName = QStringLiteral("Codigo");
    fl->FilterType = T::qrfBoolean;
    fl->EnumeratedText = QStringLiteral("No;Si");
    fl->DisplayLabel = QStringLiteral("Cód.");
    fl->Expression = QStringLiteral("Si");
    // Module names are plain text in the definition; no such module has to exist for the text to
    // be written and read.
    fl->LookupModule = QStringLiteral("TkvVE002");
    fl->LookupList = QStringLiteral("x");
    fl->LookupListTableName = QStringLiteral("Clientes");
    fl->LookupListKeyField = QStringLiteral("Codigo");
    fl->LookupListListFields = QStringLiteral("Codigo;Nombre");
    fl->Visible = false;
    TkvCustomerQueryReportOption *o = r.Options()->Add();
    o->Name = QStringLiteral("Periodo");
    o->OptionType = T::qroDateRange;
    o->EnumeratedText = QStringLiteral("a;b");
    o->DisplayLabel = QStringLiteral("Período");
    o->Expression = QStringLiteral("Mes pasado");
    o->Required = false;
    TkvCustomerQueryReportGroup *g = r.Groups()->Add();
    g->FieldNames = QStringList {"Codigo"};
    g->FieldNamesShow = QStringList {"Codigo", "Nombre"};
    g->ForceNewPage = true;
    TkvCustomerQueryReportDrillDownItem *d = r.DrillDown()->Add();
    d->FieldNames = QStringList {"Codigo"};
    d->Module = QStringLiteral("TkvVE002");
    d->Title = QStringLiteral("Ficha");
    r.Orientation = T::lpoLandscape;
    r.Oblong = true;
    r.OblongColor = colors::clAqua;
    // The default is -1, and a default margin is left out of the text, so another value is needed
    // to see the property written.
    r.MarginLeft = 30;
    r.ShowFilters = false;
}

// Sends a full definition through the text form and back: report, store, text, second store,
// second report, and then text again.
TEST(CustomerQueryReportText, EveryPropertyComesBackAndWritesTheSameText)
{
    TkvCustomerQueryLineReport report;
    fillEverything(report);
    TkvCustomerQueryLineReportStore store;
    // The last argument is false where a report is to be written and true where one is to be read,
    // here and in the other uses of the store.
    BindReportStore(store, report, false);
    const QString text = store.ToText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("object TkvCustomerQueryLineReportStore"))) << text.toStdString();

    TkvCustomerQueryLineReport back;
    TkvCustomerQueryLineReportStore reader;
    BindReportStore(reader, back, true);
    reader.FromText(text);
    // FromText() alone isn't the end of reading: this call follows it before the report is used,
    // and it has to come second because it works on what the text has brought.
    reader.CopySettingsToReport();
    // These checks take one value from each part of the definition, so a failure names the part.
    // They also notice a property that was never written, which the comparison of the two texts
    // below would miss.
    EXPECT_EQ(back.SQL, report.SQL);
    EXPECT_EQ(back.DesignTitle, report.DesignTitle);
    EXPECT_EQ(back.DesignFont()->Name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(back.Columns()->Items(0)->Title()->Caption, QStringLiteral("Código"));
    EXPECT_EQ(back.Filters()->Items(0)->Visible, false);
    EXPECT_EQ(back.Options()->Items(0)->OptionType, TkvCustomerQueryReportTypes::qroDateRange);
    EXPECT_EQ(back.Groups()->Items(0)->FieldNamesShow, (QStringList {"Codigo", "Nombre"}));
    EXPECT_EQ(back.DrillDown()->Items(0)->Module, QStringLiteral("TkvVE002"));
    EXPECT_EQ(back.MarginLeft, 30);
    EXPECT_EQ(back.ShowFilters, false);
    EXPECT_EQ(back.OblongColor, colors::clAqua);
    TkvCustomerQueryLineReportStore again;
    BindReportStore(again, back, false);
    // A property lost on reading would fall back to its default in `back` and change this second
    // text, so equality covers the written properties not checked one by one.
    EXPECT_EQ(again.ToText(), text);
}

// Fixes which defaults are written and which are left out. Stored definitions depend on it: a
// default that is left out takes whatever value the class has when the text is read, so changing
// it changes old reports.
TEST(CustomerQueryReportText, DefaultsWriteTheAlwaysWrittenPropertiesOnly)
{
    TkvCustomerQueryLineReport report;
    EXPECT_EQ(report.DesignFont()->Name, QStringLiteral("Verdana"));
    EXPECT_EQ(report.DesignFont()->Size, 8);
    EXPECT_TRUE(report.DesignFontTitleCols()->Style.testFlag(reports::TfwReportFont::fsBold));
    // The three colour bytes are equal, so the value is the same grey in either byte order.
    EXPECT_EQ(report.OblongColor, TColor(0xEEEEEE));
    EXPECT_EQ(report.MarginLeft, -1);
    EXPECT_TRUE(report.ShowFilters);
    // FilterType, OptionType and Required belong to items, so one empty option and one empty
    // filter are needed before those lines can appear at all.
    report.Options()->Add();
    report.Filters()->Add();
    TkvCustomerQueryLineReportStore store;
    BindReportStore(store, report, false);
    const QString text = store.ToText();
    EXPECT_TRUE(text.contains(QStringLiteral("Oblong = False"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("FilterType = qrfString"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("OptionType = qroString"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Required = True"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("MarginLeft"))) << text.toStdString();
    // The dot matters: it matches the parts of the design font, such as a name or size, and not
    // the properties of DesignFontTitleCols.
    EXPECT_FALSE(text.contains(QStringLiteral("DesignFont."))) << text.toStdString();
}

// The root line is a valid one, so the error must come from the nested object. Reading accepts the
// classes of a report definition and refuses another class of the program, even an empty object of
// it.
TEST(CustomerQueryReportText, OnlyTheReportClassesComeBack)
{
    TkvCustomerQueryLineReport report;
    TkvCustomerQueryLineReportStore store;
    BindReportStore(store, report, true);
    const QString text = QStringLiteral("object TkvCustomerQueryLineReportStore\r\n"
                                        "  object X: TfwProcessUnit\r\n  end\r\nend\r\n");
    EXPECT_THROW(store.FromText(text), FormTextError);
}

// A column shows its caption and falls back to its field name. A group shows FieldNamesShow, then
// FieldNames, and last "Grupo" with the number it is given.
TEST(CustomerQueryReportDisplay, NamesOfTheItems)
{
    TkvCustomerQueryReportCol col;
    col.FieldName = QStringLiteral("Codigo");
    EXPECT_EQ(col.DisplayName(), QStringLiteral("Codigo"));
    col.Title()->Caption = QStringLiteral("Cód.");
    EXPECT_EQ(col.DisplayName(), QStringLiteral("Cód."));
    TkvCustomerQueryReportGroup group;
    EXPECT_EQ(group.DisplayName(1), QStringLiteral("Grupo1"));
    // The blanks around the names are trimmed before they are joined, so " A" and "B " give "A;B".
    group.FieldNames = QStringList {" A", "B "};
    EXPECT_EQ(group.DisplayName(1), QStringLiteral("A;B"));
    group.FieldNamesShow = QStringList {"C"};
    EXPECT_EQ(group.DisplayName(1), QStringLiteral("C"));
}

// The parameter is parsed into table, key field and list fields, and LookupListSql() puts these
// names into the statement as they are. Names can't be quoted like values, so the parser must
// refuse whatever isn't a plain name.
TEST(CustomerQueryReportLookup, OnlyPlainNamesReachTheStatement)
{
    // The text starts with a bar, and blanks around the parts are dropped. The semicolon between
    // list fields becomes a comma in the SELECT.
    const TkvLookupListParts parts
        = ParseLookupListParameter(QStringLiteral("| Clientes | Codigo | Codigo;Nombre"), QStringLiteral("Cliente"));
    EXPECT_EQ(LookupListSql(parts, true, 3),
        QStringLiteral("SELECT Codigo,Nombre\r\nFROM Clientes\r\nWHERE Empresa = 3\r\nORDER BY Codigo"));
    // With no list fields the key is the one column selected. A dot in the table name is allowed,
    // and with false as second argument there is no company condition, although a company is
    // passed.
    const TkvLookupListParts keyOnly
        = ParseLookupListParameter(QStringLiteral("|dbo.Paises|Codigo|"), QStringLiteral("P"));
    EXPECT_EQ(LookupListSql(keyOnly, false, 3), QStringLiteral("SELECT Codigo\r\nFROM dbo.Paises\r\nORDER BY Codigo"));
    // One bad name for each position: table, key and list. Even brackets are refused here, unlike
    // in the filters, where BuildSql() adds them itself around a column with a blank.
    for (const char *bad : {"|Clientes; DROP TABLE x|Codigo|", "|Clientes|Codigo--|",
             "|Clientes|Codigo|Nombre,(SELECT 1)", "|Clientes|Codigo|[Nombre]"}) {
        try {
            // The parser itself has to throw; the result is dropped because no statement may be
            // built from such a parameter.
            ParseLookupListParameter(QString::fromUtf8(bad), QStringLiteral("Cliente"));
            ADD_FAILURE() << bad;
        } catch (const EfwException &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Filtro Cliente: "))) << e.message().toStdString();
        }
    }
}

// BuildTestSql() puts a sample in place of each option's value and reports mistakes in its result
// instead of throwing, with the place in the text that the designer can select.
TEST(CustomerQueryReportTestSql, SamplesAndPlaceholderErrors)
{
    TkvCustomerQueryLineReport report;
    const auto add = [&report](const char *name, TkvOptionType type) {
        TkvCustomerQueryReportOption *o = report.Options()->Add();
        o->Name = QString::fromLatin1(name);
        o->OptionType = type;
    };
    add("Texto", TkvCustomerQueryReportTypes::qroString);
    add("Num", TkvCustomerQueryReportTypes::qroNumeric);
    add("Dia", TkvCustomerQueryReportTypes::qroDateTime);
    // Names match without regard to case: {texto} finds "Texto" and {EMPRESA} the company.
    const TkvTestSqlResult ok = BuildTestSql(
        QStringLiteral("SELECT '{texto}', {Num}, {Dia} FROM T WHERE Empresa = {EMPRESA} {FiltrosUsuario}"), report, 4);
    EXPECT_TRUE(ok.Error.isEmpty());
    // The sample for a string is a doubled quote. Inside the quotes already in the SQL it makes
    // '''', a valid literal of one quote character. A number becomes 0, a date today, and the
    // filters' placeholder goes, leaving the blank after 4.
    EXPECT_EQ(ok.Sql,
        QStringLiteral("SELECT '''', 0, ") + SqlDateTimeLiteral(QDate::currentDate())
            + QStringLiteral(" FROM T WHERE Empresa = 4 "));

    const QString missing = QStringLiteral("SELECT * FROM T WHERE Codigo = {Cliente}");
    const TkvTestSqlResult noOption = BuildTestSql(missing, report, 4);
    EXPECT_EQ(noOption.Error, QStringLiteral("Debe crear la opción: {Cliente}"));
    // The selection covers the braces too: it starts at "{", and "{Cliente}" is 9 characters long.
    EXPECT_EQ(noOption.SelStart, missing.indexOf(QStringLiteral("{Cliente}")));
    EXPECT_EQ(noOption.SelLength, 9);

    // The message shows the brace and the first 27 characters of the name, so a brace that is
    // never closed can't pull the rest of the statement into it.
    const TkvTestSqlResult longName
        = BuildTestSql(QStringLiteral("SELECT {UnNombreDeOpcionMuyLargoDeVerdad} FROM T"), report, 4);
    EXPECT_EQ(longName.Error, QStringLiteral("Debe crear la opción: {UnNombreDeOpcionMuyLargoDeV"));

    // A closing brace on its own is an error in itself, even in a report whose options are all in
    // order.
    const TkvTestSqlResult stray = BuildTestSql(QStringLiteral("SELECT 1 } FROM T"), report, 4);
    EXPECT_EQ(stray.Error,
        QStringLiteral("Error en definición de opciones o variables. Se ha encontrado un \"}\" sin \"{\""));
}

} // namespace
