/*
 * Checks the texts that describe data-entry cards, made of nested object and end lines with CRLF
 * line ends. Standard layouts are built from a list of fields or from a data set, described ones
 * from groups and rows with measures given by the caller, and two functions add dock panels or
 * pages to a finished text. Single properties are looked up through blockValue, and one test
 * compares the whole text with a stored file. The measures are plain functions with round figures,
 * so the expected positions can be worked out by hand and depend on no font.
 */
#include "framework/forms/core/fwCardLayout.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"

#include "framework/data/fwFields.h"
#include "platform/dataset/core/MemTable.h"

namespace talvo {
namespace {

// 120 fields: the company first, then strings of display width 20 and 50, a
// date-time, a number and a date, repeating.
QList<TfwCardLayoutField> fixtureFields()
{
    // The position in the list is the number in the field's name, and it decides the kind: Campo5
    // is a string 20 wide, Campo6 one 50 wide, Campo7 a date-time, Campo8 and Campo9 are Other.
    // The stored file and the expected widths depend on this order.
    QList<TfwCardLayoutField> fields;
    fields << TfwCardLayoutField {
        QStringLiteral("Empresa"), QStringLiteral("Empresa"), TfwCardLayoutField::Kind::Other, 10};
    for (int i = 1; i < 120; ++i) {
        TfwCardLayoutField f;
        f.FieldName = QStringLiteral("Campo%1").arg(i);
        f.DisplayLabel = QStringLiteral("Campo Nº %1").arg(i);
        switch (i % 5) {
        case 0:
            f.FieldKind = TfwCardLayoutField::Kind::String;
            f.DisplayWidth = 20;
            break;
        case 1:
            f.FieldKind = TfwCardLayoutField::Kind::String;
            f.DisplayWidth = 50;
            break;
        case 2:
            f.FieldKind = TfwCardLayoutField::Kind::DateTime;
            break;
        default:
            f.FieldKind = TfwCardLayoutField::Kind::Other;
            f.DisplayWidth = 8;
            break;
        }
        fields << f;
    }
    return fields;
}

QString readGolden()
{
    // The source folder comes from the environment; with the variable unset the file is not found
    // and the test fails with the path in its message. The file is opened without text mode so
    // that its CRLF line ends arrive unchanged.
    QFile file(qEnvironmentVariable("TALVO_SOURCE_DIR")
        + QStringLiteral("/tests/framework/forms/core/data/StandardLayout120.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

// The value of "Prop = v" inside the block of the named object.
QString blockValue(const QString &text, const QString &object, const QString &prop)
{
    // The colon ends the name, so a search for fwDBEdit1 does not stop at fwDBEdit10.
    const auto start = text.indexOf(QStringLiteral("object ") + object + QLatin1Char(':'));
    if (start < 0)
        return QStringLiteral("<none>");
    // The cut is at the first end after the name. For an object that holds others this is the end
    // of an inner one, and the search does not go past it.
    const auto end = text.indexOf(QStringLiteral(" end\r\n"), start);
    // The property must stand at the start of a line, after its indent, and the value runs to the
    // line end with its quotes. prop is used as a pattern, so the dot in Font.Style matches any
    // character.
    const QRegularExpression re(QStringLiteral("\\r\\n +") + prop + QStringLiteral(" = ([^\\r]*)\\r\\n"));
    const auto m = re.match(text.mid(start, end - start));
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
}

TEST(CardLayoutTest, StandardLayoutEqualsGoldenFileByteForByte)
{
    const QString text
        = BuildStandardCardLayout(QStringLiteral("Clientes"), fixtureFields(), QStringLiteral("Clientes"));
    EXPECT_EQ(text.toUtf8(), readGolden().toUtf8());
}

TEST(CardLayoutTest, StandardLayoutColumnsWidthsAndNumbering)
{
    const QString text = BuildStandardCardLayout(QStringLiteral("Clientes"), fixtureFields());
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n  Height = 2200\r\n")));
    EXPECT_FALSE(text.contains(QLatin1Char('\n') + QString(QLatin1Char('\n'))));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(QLatin1Char('\n')));
    // The company field has neither label nor edit, but keeps its number.
    EXPECT_FALSE(text.contains(QStringLiteral("fwLabel1:")));
    // Labels are numbered one above their edits, so field 0 would have had fwLabel1 and fwDBEdit0.
    EXPECT_FALSE(text.contains(QStringLiteral("fwDBEdit0:")));
    EXPECT_FALSE(text.contains(QStringLiteral("'Empresa'")));
    struct Case {
        int index;
        int left;
        int top;
        int width;
    };
    // left is the label's; the edit stands 10 further right, and rows are 16 apart. Fields 1 to 48
    // fill the first column, 49 to 98 the second and the rest the third, so 98 is in the fiftieth
    // row with top 46 + 49 * 16 = 830. The widths follow the kinds: 48 mod 5 is 3, an Other field
    // 100 wide.
    const Case cases[] = {
        {1, 120, 46 + 0 * 16, 300}, // first shown field stays at the top: the skipped one took no row
        {2, 120, 46 + 1 * 16, 120},
        {3, 120, 46 + 2 * 16, 100},
        {5, 120, 46 + 4 * 16, 160},
        {48, 120, 46 + 47 * 16, 100},
        {49, 590, 46, 100},
        {98, 590, 46 + 49 * 16, 100},
        {99, 1030, 46, 100},
        {119, 1030, 46 + 20 * 16, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        const QString edit = QStringLiteral("fwDBEdit%1").arg(c.index);
        const QString label = QStringLiteral("fwLabel%1").arg(c.index + 1);
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("Left")), QString::number(c.left + 10));
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("Top")), QString::number(c.top));
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("Width")), QString::number(c.width));
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("TabOrder")), QString::number(c.index + 1));
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("DataSource")), QStringLiteral("DSClientes"));
        EXPECT_EQ(blockValue(text, label, QStringLiteral("Left")), QString::number(c.left));
        EXPECT_EQ(blockValue(text, label, QStringLiteral("Top")), QString::number(c.top + 2));
        EXPECT_EQ(blockValue(text, label, QStringLiteral("Caption")), QStringLiteral("'Campo Nº %1:'").arg(c.index));
    }
    // The title is the caption given, never the data set's name.
    EXPECT_EQ(blockValue(text, QStringLiteral("fwLabelTitle"), QStringLiteral("Caption")), QStringLiteral("''"));
    const QString titled = BuildStandardCardLayout(
        QStringLiteral("dcBancos"), fixtureFields().mid(0, 2), QStringLiteral("Bancos d'Ourense"));
    EXPECT_EQ(blockValue(titled, QStringLiteral("fwLabelTitle"), QStringLiteral("Caption")),
        QStringLiteral("'Bancos d''Ourense'"));
    // The name may still occur in its own case, as DSClientes shows above, so the search is for
    // the upper-case form and minds the case.
    EXPECT_FALSE(titled.contains(QStringLiteral("DCBANCOS"), Qt::CaseSensitive));
}

TEST(CardLayoutTest, EditWidthsByFieldKind)
{
    using K = TfwCardLayoutField::Kind;
    // A string gets 8 pixels a character up to 300: 37 characters give 296, 38 would give 304 and
    // get 300. Buttons are added after that limit, so 50 characters with 26 of buttons give 326. A
    // date-time is 120 at both display widths here and its buttons add nothing; an Other field of
    // 50 characters gets 100.
    const struct {
        K kind;
        int displayWidth;
        int buttons;
        int width;
    } cases[] = {
        {K::DateTime, 50, 0, 120},
        {K::String, 20, 0, 160},
        {K::String, 37, 0, 296},
        {K::String, 38, 0, 300},
        {K::String, 50, 0, 300},
        {K::Other, 50, 0, 100},
        {K::String, 0, 0, 0},
        // A text's buttons do not eat its characters: an account code of
        // ten beside its lookup button, a long text beside two buttons.
        {K::String, 10, 14, 94},
        {K::String, 50, 26, 326},
        {K::DateTime, 10, 14, 120},
    };
    for (const auto &c : cases) {
        TfwCardLayoutField f;
        f.FieldKind = c.kind;
        f.DisplayWidth = c.displayWidth;
        f.ButtonsWidth = c.buttons;
        EXPECT_EQ(StandardEditWidth(f), c.width) << c.displayWidth;
    }
}

// From a data set the layout reads each field's buttons from its annex.
TEST(CardLayoutTest, AFieldsEditIsWiderByTheButtonsItsAnnexGivesIt)
{
    // owner is declared before t and so destroyed after it: the data set goes first, then the
    // fields.
    QObject owner;
    dataset::MemTable t;
    const auto add = [&](const char *name) {
        auto *f = new TfwStringField(&owner);
        f->setFieldName(QString::fromUtf8(name));
        f->setDataSet(&t);
        f->setDisplayWidth(10);
        t.addFieldDef(QString::fromUtf8(name), dataset::FieldType::String, 10);
        return f;
    };
    // One button, for a module or for a lookup list, adds 14 to 10 * 8 = 80 and makes 94.
    // Enumerated items together with a module add 26, which makes Tipo 106 wide; Nota has no
    // button and stays at 80.
    FieldAnnexOf(add("Cuenta"))->EditModule = QStringLiteral("TkvCuentas");
    FieldAnnexOf(add("FormaPago"))->LookupListClassName = QStringLiteral("TluFormasPago");
    TfwFieldAnnex *tipo = FieldAnnexOf(add("Tipo"));
    tipo->GetEnumItems() = QStringList {QStringLiteral("Uno")};
    tipo->EditModule = QStringLiteral("TkvTipos");
    add("Nota");
    t.CreateTable();
    const QString text = BuildStandardCardLayout(
        t, {QStringLiteral("Cuenta"), QStringLiteral("FormaPago"), QStringLiteral("Tipo"), QStringLiteral("Nota")});
    const struct {
        const char *edit;
        int width;
    } cases[] = {{"fwDBEdit0", 94}, {"fwDBEdit1", 94}, {"fwDBEdit2", 106}, {"fwDBEdit3", 80}};
    for (const auto &c : cases)
        EXPECT_EQ(blockValue(text, QString::fromLatin1(c.edit), QStringLiteral("Width")), QString::number(c.width))
            << c.edit;
    // A data set of no data component has no caption to show.
    EXPECT_EQ(blockValue(text, QStringLiteral("fwLabelTitle"), QStringLiteral("Caption")), QStringLiteral("''"));
}

// A label wider than the room left of its column moves the column right
// (its label and edit alike); short labels, or no measure, keep the place.
TEST(CardLayoutTest, AColumnMovesRightSoThatItsWidestLabelFits)
{
    QObject owner;
    dataset::MemTable t;
    const auto add = [&](const char *name, const char *label) {
        auto *f = new TfwStringField(&owner);
        f->setFieldName(QString::fromUtf8(name));
        f->setDisplayLabel(QString::fromUtf8(label));
        f->setDataSet(&t);
        t.addFieldDef(QString::fromUtf8(name), dataset::FieldType::String, 10);
    };
    add("Codigo", "Código");
    add("Descripcion", "Descripción Prod. Alquiler");
    t.CreateTable();
    // Six pixels a character: "Descripción Prod. Alquiler:" takes 162.
    const auto sixEach = [](const QString &text) { return 6 * int(text.size()); };
    // The widest label takes 162, and 4 more put the label position at 166 instead of 120, with
    // the edit 10 further on at 176. "Código:" takes just 7 * 6 = 42 and would fit, but it moves
    // too because it shares the column. An empty function means no measure and keeps 120, as does
    // a width of 40.
    const struct {
        const char *name;
        std::function<int(const QString &)> measure;
        const char *labelLeft;
        const char *editLeft;
    } cases[] = {
        {"sin medida", {}, "120", "130"},
        {"etiqueta larga", sixEach, "166", "176"},
        {"etiquetas cortas", [](const QString &) { return 40; }, "120", "130"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = BuildStandardCardLayout(t, c.measure);
        for (const char *label : {"fwLabel1", "fwLabel2"})
            EXPECT_EQ(blockValue(text, QString::fromLatin1(label), QStringLiteral("Left")), QLatin1String(c.labelLeft));
        for (const char *edit : {"fwDBEdit0", "fwDBEdit1"})
            EXPECT_EQ(blockValue(text, QString::fromLatin1(edit), QStringLiteral("Left")), QLatin1String(c.editLeft));
    }
}

// A quote closes a text in this format, so one inside it is written twice; the colon is added to
// the label inside the quotes.
TEST(CardLayoutTest, QuotesInLabelsAreDoubled)
{
    QList<TfwCardLayoutField> fields {
        {QStringLiteral("Orden"), QStringLiteral("Nº d'orden"), TfwCardLayoutField::Kind::Other, 0}};
    const QString text = BuildStandardCardLayout(QStringLiteral("Pedidos"), fields);
    EXPECT_TRUE(text.contains(QStringLiteral("Caption = 'Nº d''orden:'\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Height = 177\r\n")));
}

TEST(CardLayoutTest, PageCaptionsAndEmptyLayout)
{
    EXPECT_EQ(StandardPageCaption(1), QStringLiteral("Generales"));
    EXPECT_EQ(StandardPageCaption(2), QStringLiteral("Varios"));
    EXPECT_EQ(StandardPageCaption(3), QStringLiteral("Libres"));
    EXPECT_EQ(StandardPageCaption(7), QStringLiteral("7"));
    const QString empty = EmptyCardLayout();
    EXPECT_TRUE(empty.startsWith(QStringLiteral("object TM011002_Form: TfwDesignDBForm\r\n  Left = 16\r\n")));
    EXPECT_TRUE(empty.endsWith(QStringLiteral("    TabOrder = 0\r\n  end\r\nend\r\n")));
    // Start and end are compared above; the count of line ends guards the length of what lies
    // between them.
    EXPECT_EQ(empty.count(QStringLiteral("\r\n")), 16);
}

// Embedded windows go into the design area, the first lowest, and the
// form grows by their heights; a text of another shape is left alone.
TEST(CardLayoutTest, BottomDockPanelsGoIntoTheDesignArea)
{
    const QString standard = BuildStandardCardLayout(QStringLiteral("T"), fixtureFields().mid(0, 3));
    // The panels are written in the order given, just before the end lines of the design area and
    // the form, so those two lines must still close the text.
    const QString text = AddBottomDockPanels(standard,
        {{.Name = QStringLiteral("DockA"), .Module = QStringLiteral("TkvA"), .Height = 100},
            {.Name = QStringLiteral("DockB"), .Module = QStringLiteral("TkvB"), .Height = 50}});
    EXPECT_TRUE(text.endsWith(QStringLiteral("    object DockA: TfwDockPanel\r\n      Align = alBottom\r\n"
                                             "      Height = 100\r\n      Module = 'TkvA'\r\n    end\r\n"
                                             "    object DockB: TfwDockPanel\r\n      Align = alBottom\r\n"
                                             "      Height = 50\r\n      Module = 'TkvB'\r\n    end\r\n"
                                             "  end\r\nend\r\n")));
    // The two spaces pick the form's own Height; those of the panels are indented by six.
    const QRegularExpression height(QStringLiteral("\r\n  Height = (\\d+)\r\n"));
    EXPECT_EQ(height.match(text).captured(1).toInt(), height.match(standard).captured(1).toInt() + 150);
    EXPECT_EQ(AddBottomDockPanels(QStringLiteral("object X\r\n"), {{.Name = QStringLiteral("D"), .Height = 9}}),
        QStringLiteral("object X\r\n"));
}

// Pages come after the standard page inside its page control: a docked
// window fills its page, other controls go in as given.
TEST(CardLayoutTest, PagesJoinTheStandardPageControl)
{
    const QString standard = BuildStandardCardLayout(QStringLiteral("T"), fixtureFields().mid(0, 3));
    // A page with a Module gets a dock panel named after it, DockTabA for TabA. A page with
    // Objects gets that text word for word, so the caller has to bring the indent of eight spaces
    // and the CRLF line ends. Quotes in captions are doubled.
    const QString text = AddStandardLayoutPages(standard,
        {{.Name = QStringLiteral("TabA"), .Caption = QStringLiteral("Compras"), .Module = QStringLiteral("TkvA")},
            {.Name = QStringLiteral("TabB"),
                .Caption = QStringLiteral("L'otra"),
                .Objects = QStringLiteral("        object X: TfwLabel\r\n        end\r\n")}});
    // The standard page stays whole before them.
    EXPECT_TRUE(text.startsWith(standard.chopped(QStringLiteral("    end\r\n  end\r\nend\r\n").size())));
    // The three end lines cut off above close the page control, the design area and the form. The
    // first end expected here is the standard page's, so the new pages come after it and before
    // those three.
    EXPECT_TRUE(text.endsWith(QStringLiteral("      end\r\n"
                                             "      object TabA: TTabSheet\r\n        Caption = 'Compras'\r\n"
                                             "        object DockTabA: TfwDockPanel\r\n          Align = alClient\r\n"
                                             "          Module = 'TkvA'\r\n        end\r\n      end\r\n"
                                             "      object TabB: TTabSheet\r\n        Caption = 'L''otra'\r\n"
                                             "        object X: TfwLabel\r\n        end\r\n      end\r\n"
                                             "    end\r\n  end\r\nend\r\n")))
        << text.toStdString();
    EXPECT_EQ(AddStandardLayoutPages(QStringLiteral("object X\r\n"), {{.Name = QStringLiteral("P")}}),
        QStringLiteral("object X\r\n"));
}

// A described card, measured with round figures: a caption six pixels a
// character, a value seven, edits 20 high with 40 of room beside the text.
TEST(CardLayoutTest, DescribedGroupsSitSideBySideAndOneThatDoesNotFitStartsANewBand)
{
    dataset::MemTable header;
    header.setName(QStringLiteral("Cab"));
    dataset::MemTable totals;
    totals.setName(QStringLiteral("Variables"));
    // A size of 0 leaves the field's own size alone, as for the date and the number.
    const auto add = [](dataset::Field *field, dataset::DataSet &ds, const char *name, int size = 0) {
        field->setFieldName(QString::fromLatin1(name));
        field->setDisplayLabel(QString::fromLatin1(name));
        if (size > 0)
            field->setSize(size);
        field->setDataSet(&ds);
    };
    add(new dataset::StringField(&header), header, "Numero", 10);
    add(new dataset::DateField(&header), header, "Fecha");
    add(new dataset::StringField(&header), header, "Nombre", 100);
    add(new dataset::BCDField(&totals), totals, "Total");
    // A field described without a DataSet is looked for under an empty name and gets header; an
    // unknown name gives nullptr.
    const TfwCardLayoutDataSets dataSets = [&](const QString &name) -> const dataset::DataSet * {
        if (name.isEmpty())
            return &header;
        return name == QLatin1String("Variables") ? &totals : nullptr;
    };
    TfwCardLayoutMeasures measures;
    measures.LabelWidth = [](const QString &text) { return 6 * int(text.size()); };
    measures.TitleWidth = [](const QString &text) { return 7 * int(text.size()); };
    measures.TextWidth = [](const QString &text) { return 7 * int(text.size()); };
    measures.EditHeight = 20;
    measures.LabelHeight = 13;
    measures.MaxWidth = 600;
    TfwCardLayoutDescription d;
    // Each group is a title with rows, and a row may hold several fields. Chars replaces the
    // field's own length: Nombre is 100 long but is measured as 20 * 7 + 40 = 180. NoExiste is in
    // no data set and takes neither room nor a number, so Total is edit 4.
    d.Groups = {
        {QStringLiteral("Documento"), {{{.Field = QStringLiteral("Numero")}}, {{.Field = QStringLiteral("Fecha")}}}},
        {QStringLiteral("Cliente"),
            {{{.Field = QStringLiteral("Nombre"), .Chars = 20}, {.Field = QStringLiteral("NoExiste")}}}},
        {QStringLiteral("Totales"), {{{.Field = QStringLiteral("Total"), .DataSet = QStringLiteral("Variables")}}}}};
    // Rows outside the groups go below the bands. Fill stretches the edit, so 20 characters, which
    // would be 180 wide, become 366.
    d.Rows = {{{.Field = QStringLiteral("Nombre"), .Caption = QStringLiteral("Razón"), .Chars = 20, .Fill = true}}};
    const QString text = BuildDescribedCardLayout(QStringLiteral("TkvX_Form"), d, dataSets, measures);

    // From the margin of 8, a label column of 42 and a gap of 10 put the first edits at 60, and
    // 110 more end the group at 170. Adding 24 puts the second group at 194, its edit at 246 and
    // its right edge at 426. Totales would begin at 450 and needs 36 + 10 + 131 = 177, so 627
    // passes 600. The last row runs from 60 to 426, in line with the first group's edits, although
    // its own label of 36 would put it at 54.
    const struct {
        int index;
        const char *field;
        const char *source;
        int left;
        int top;
        int width;
        const char *caption;
    } edits[] = {
        {1, "Numero", "DSCab", 60, 27, 110, "'Numero:'"}, // labels 42 wide, ten pixels before the edit
        {2, "Fecha", "DSCab", 60, 52, 110, "'Fecha:'"},
        {3, "Nombre", "DSCab", 246, 27, 180, "'Nombre:'"}, // beside the first group, 24 after it
        {4, "Total", "DSVariables", 54, 105, 131, "'Total:'"}, // 450 + 177 passes 600: a band of its own
        {5, "Nombre", "DSCab", 60, 135, 366, "'Razón:'"}, // to the right edge of the widest band
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.index);
        const QString edit = QStringLiteral("fwDBEdit%1").arg(e.index);
        const QString label = QStringLiteral("fwLabel%1").arg(e.index + 1);
        EXPECT_EQ(
            blockValue(text, edit, QStringLiteral("DataField")), QStringLiteral("'%1'").arg(QLatin1String(e.field)));
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("DataSource")), QLatin1String(e.source));
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("Left")), QString::number(e.left));
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("Top")), QString::number(e.top));
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("Width")), QString::number(e.width));
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("Height")), QStringLiteral("20"));
        EXPECT_EQ(blockValue(text, edit, QStringLiteral("TabOrder")), QString::number(e.index));
        EXPECT_EQ(blockValue(text, label, QStringLiteral("Left")), QString::number(e.left - 10));
        // Centres the label of 13 on the edit of 20: half of the 7 left over, rounded down, is 3.
        EXPECT_EQ(blockValue(text, label, QStringLiteral("Top")), QString::number(e.top + 3));
        EXPECT_EQ(blockValue(text, label, QStringLiteral("Caption")), QString::fromUtf8(e.caption));
    }
    // The field the data set lacks is left out.
    EXPECT_FALSE(text.contains(QStringLiteral("fwDBEdit6:")));
    EXPECT_FALSE(text.contains(QStringLiteral("NoExiste")));
    // A title at 8, its height of 13 and a gap of 6 put the first edits at 27; the second row is
    // 25 lower, at 52, and ends at 72. Another 14 give the next band's title at 86, and 19 below
    // it stands Total at 105.
    const struct {
        int index;
        int left;
        int top;
        const char *caption;
    } titles[] = {{1, 8, 8, "'Documento'"}, {2, 194, 8, "'Cliente'"}, {3, 8, 86, "'Totales'"}};
    for (const auto &t : titles) {
        const QString title = QStringLiteral("fwLabelGrupo%1").arg(t.index);
        EXPECT_EQ(blockValue(text, title, QStringLiteral("Left")), QString::number(t.left));
        EXPECT_EQ(blockValue(text, title, QStringLiteral("Top")), QString::number(t.top));
        EXPECT_EQ(blockValue(text, title, QStringLiteral("Caption")), QString::fromUtf8(t.caption));
        EXPECT_EQ(blockValue(text, title, QStringLiteral("Font.Style")), QStringLiteral("[fsBold]"));
    }
    EXPECT_TRUE(text.startsWith(QStringLiteral("object TkvX_Form: TfwDesignDBForm\r\n")));
    // The right edge at 426 and the lower edge at 135 + 20 = 155 each get a margin of 8, which
    // gives 434 by 163.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n  Width = 434\r\n  Height = 163\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("    end\r\n  end\r\nend\r\n")));
}

} // namespace
} // namespace talvo
