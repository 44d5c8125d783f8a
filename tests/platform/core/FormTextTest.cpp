/*
 * Exercises a text format for object trees in both directions: writeFormText turns a QObject into
 * nested object and end blocks, readFormText fills an existing object from such text, and
 * checkFormText tests the grammar without a target. The QObject classes below are fixtures whose
 * Qt properties give the text its names, order and value types, and whose initial member values
 * are the defaults the writer leaves out. The suite registers the classes that can be named in
 * object headers before its first test runs. Because these classes are declared in a source file,
 * the moc output is included at the end.
 */
#include "platform/core/FormText.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <limits>

#include "platform/core/Color.h"

using talvo::checkFormText;
using talvo::FormClassRegistry;
using talvo::FormCollection;
using talvo::FormCollectionOf;
using talvo::FormTextError;
using talvo::readFormText;
using talvo::TColor;
using talvo::writeFormText;
namespace colors = talvo::colors;

// Used as a property of the store, this object gets no block of its own: its properties appear
// under dotted names such as Font.Color. They are written in the order declared here, so moving a
// Q_PROPERTY line changes the expected text.
class TTestFont : public QObject {
    Q_OBJECT
public:
    // Each style is a separate bit, so bold and italic combine to 3 and are written as [fsBold,
    // fsItalic].
    enum Style { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(Styles, Style)
    Q_FLAG(Styles)

private:
    Q_PROPERTY(talvo::TColor Color MEMBER m_color)
    Q_PROPERTY(int Height MEMBER m_height)
    Q_PROPERTY(QString Name MEMBER m_name)
    Q_PROPERTY(Styles Style READ style WRITE setStyle)

public:
    Styles style() const { return m_style; }
    void setStyle(Styles s) { m_style = s; }

    // These initial values are the defaults that writing compares with. A font left at height -11
    // writes no Height line, so changing one of them also changes the expected text.
    TColor m_color = colors::clWindowText;
    int m_height = -11;
    QString m_name = QStringLiteral("Tahoma");
    // QFlags starts out with no flags set, so an untouched font writes no Style.
    Styles m_style;
};
// Makes fsBold | fsItalic yield a Styles value. Without it the result is a plain integer, which
// does not convert to Styles.
Q_DECLARE_OPERATORS_FOR_FLAGS(TTestFont::Styles)

class TTestTitle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(TAlignment Alignment MEMBER m_alignment)
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    // Puts the enumerator names into the meta-object, which lets the text say taCenter instead of
    // 2.
    Q_ENUM(TAlignment)

    QString m_caption;
    TAlignment m_alignment = taLeftJustify;
};

// One entry of the store's Columns collection. In the text it is an unnamed "item" block without a
// class name.
class TTestColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FieldName MEMBER m_fieldName)
    Q_PROPERTY(TTestTitle *Title READ title)
    Q_PROPERTY(int Width MEMBER m_width)
    Q_PROPERTY(bool Visible MEMBER m_visible)
    Q_PROPERTY(talvo::TColor Color MEMBER m_color)
public:
    // The property has no setter, so Title.Caption can only be read by changing the object behind
    // this pointer, which stays a member of the column.
    TTestTitle *title() { return &m_title; }

    QString m_fieldName;
    TTestTitle m_title;
    // A column of width 64 writes no Width line, as the second column in the expected text shows.
    int m_width = 64;
    bool m_visible = true;
    TColor m_color = colors::clWindow;
};

using TTestColumns = FormCollectionOf<TTestColumn>;

class TTestChild : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Tag MEMBER m_tag)
    Q_PROPERTY(double Ratio MEMBER m_ratio)
    Q_PROPERTY(QVariant Value MEMBER m_value)
public:
    int m_tag = 0;
    double m_ratio = 1.0;
    // An invalid variant is the default and is not written. A variant holding nullptr is a value
    // of its own and is written as Null.
    QVariant m_value;
};

// Tag is declared after Data so that it follows the binary block in the text, which shows that
// reading goes on correctly after the closing brace.
class TTestBlob : public QObject {
    Q_OBJECT
    Q_PROPERTY(QByteArray Data MEMBER m_data)
    Q_PROPERTY(int Tag MEMBER m_tag)
public:
    QByteArray m_data;
    int m_tag = 0;
};

// Covers the exceptions to the rule of writing only changed values. Oblong is listed under
// FormTextAlways and is written even at its default of true, while Transient is declared STORED
// false, so it is neither written nor accepted when read.
class TTestStore : public QObject {
    Q_OBJECT
    Q_CLASSINFO("FormTextAlways", "Oblong")
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(QStringList SQL MEMBER m_sql)
    Q_PROPERTY(TTestFont *Font READ font)
    Q_PROPERTY(talvo::FormCollection *Columns READ columns)
    Q_PROPERTY(TOrientation Orientation MEMBER m_orientation)
    Q_PROPERTY(bool Oblong MEMBER m_oblong)
    Q_PROPERTY(talvo::TColor OblongColor MEMBER m_oblongColor)
    Q_PROPERTY(int MarginLeft MEMBER m_marginLeft)
    Q_PROPERTY(QString Transient MEMBER m_transient STORED false)
public:
    // The numeric order matters as well as the names, because the text may give an enumeration as
    // an integer: 1 is poPortrait.
    enum TOrientation { poDefault, poPortrait, poLandscape };
    Q_ENUM(TOrientation)

    TTestFont *font() { return &m_font; }
    // The property exposes the base type. The typed cols() below returns the same collection, so
    // that tests get TTestColumn pointers from add() and item().
    FormCollection *columns() { return &m_columns; }
    TTestColumns &cols() { return m_columns; }

    QString m_caption;
    QStringList m_sql;
    TTestFont m_font;
    TTestColumns m_columns;
    TOrientation m_orientation = poDefault;
    bool m_oblong = true;
    // Neither this default nor MarginLeft's -1 is a zero value, so the writer cannot tell
    // unchanged properties by testing for zero or empty.
    TColor m_oblongColor {0xEEEEEE};
    int m_marginLeft = -1;
    QString m_transient;
};

namespace {

class FormText : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The reader creates nested objects from the
    // class name in the text and refuses an unknown one, so TTestChild has to be known before any
    // text that contains it is read.
    static void SetUpTestSuite()
    {
        FormClassRegistry::registerClass<TTestStore>();
        FormClassRegistry::registerClass<TTestChild>();
        FormClassRegistry::registerClass<TTestBlob>();
    }

    // A store with a bit of everything the format has.
    static void fill(TTestStore &s)
    {
        s.setObjectName(QStringLiteral("Store1"));
        // Combines the cases that need escaping: a letter outside ASCII, quotes, and a line break.
        s.m_caption = QStringLiteral("Año 'x'\r\nB");
        s.m_sql = {QStringLiteral("select *"), QStringLiteral("from T")};
        s.m_font.m_name = QStringLiteral("Arial");
        s.m_font.m_color = colors::clRed;
        s.m_font.m_style = TTestFont::fsBold | TTestFont::fsItalic;
        auto *c1 = s.cols().add();
        c1->m_fieldName = QStringLiteral("Codigo");
        c1->m_title.m_caption = QStringLiteral("Código");
        c1->m_width = 80;
        auto *c2 = s.cols().add();
        c2->m_fieldName = QStringLiteral("Nombre");
        c2->m_title.m_alignment = TTestTitle::taCenter;
        c2->m_visible = false;
        // Red is the lowest byte, so the value is 0xC4FFFF. No colour name matches it, and it is
        // written as the decimal number 12910591.
        c2->m_color = TColor::fromRgb(255, 255, 196);
        s.m_orientation = TTestStore::poLandscape;
        // Set only to show that the value is lost on the way through the text.
        s.m_transient = QStringLiteral("not streamed");
        // The parent given below makes the child part of the written tree, and also its owner, so
        // the child is deleted with the store.
        auto *child = new TTestChild;
        child->setObjectName(QStringLiteral("Child1"));
        child->m_tag = 7;
        child->m_ratio = 0.25;
        child->setParent(&s);
    }
};

// The text for a store prepared by fill(), to be matched character by character. Characters
// outside printable ASCII leave the quotes as decimal codes, so ñ is #241 and the line break
// #13#10, and a quote inside a string is doubled. Height, OblongColor and MarginLeft are missing
// because they keep their defaults. Child objects come after all the properties of their parent.
const char *const kExpected = "object Store1: TTestStore\r\n"
                              "  Caption = 'A'#241'o ''x'''#13#10'B'\r\n"
                              "  SQL.Strings = (\r\n"
                              "    'select *'\r\n"
                              "    'from T')\r\n"
                              "  Font.Color = clRed\r\n"
                              "  Font.Name = 'Arial'\r\n"
                              "  Font.Style = [fsBold, fsItalic]\r\n"
                              "  Columns = <\r\n"
                              "    item\r\n"
                              "      FieldName = 'Codigo'\r\n"
                              "      Title.Caption = 'C'#243'digo'\r\n"
                              "      Width = 80\r\n"
                              "    end\r\n"
                              "    item\r\n"
                              "      FieldName = 'Nombre'\r\n"
                              "      Title.Alignment = taCenter\r\n"
                              "      Visible = False\r\n"
                              "      Color = 12910591\r\n"
                              "    end>\r\n"
                              "  Orientation = poLandscape\r\n"
                              "  Oblong = True\r\n"
                              "  object Child1: TTestChild\r\n"
                              "    Tag = 7\r\n"
                              "    Ratio = 0.25\r\n"
                              "  end\r\n"
                              "end\r\n";

TEST_F(FormText, WritesOnlyValuesThatDifferFromTheDefaults)
{
    TTestStore s;
    fill(s);
    EXPECT_EQ(writeFormText(&s), QString::fromUtf8(kExpected));
}

TEST_F(FormText, DefaultObjectWritesTheAlwaysPropertiesOnly)
{
    TTestStore s;
    // An object without a name is written without the colon too, and the header holds just the
    // class.
    EXPECT_EQ(writeFormText(&s), QStringLiteral("object TTestStore\r\n  Oblong = True\r\nend\r\n"));
}

TEST_F(FormText, ReadsBackIntoAnEqualObject)
{
    TTestStore original;
    fill(original);
    TTestStore copy;
    readFormText(writeFormText(&original), &copy);

    EXPECT_EQ(copy.objectName(), QStringLiteral("Store1"));
    EXPECT_EQ(copy.m_caption, original.m_caption);
    EXPECT_EQ(copy.m_sql, original.m_sql);
    EXPECT_EQ(copy.m_font.m_style, TTestFont::Styles(TTestFont::fsBold | TTestFont::fsItalic));
    EXPECT_EQ(copy.m_font.m_color, colors::clRed);
    // Fatal on purpose, since the lines below use items 0 and 1.
    ASSERT_EQ(copy.cols().count(), 2);
    EXPECT_EQ(copy.cols().item(0)->m_title.m_caption, QStringLiteral("Código"));
    EXPECT_EQ(copy.cols().item(1)->m_color, TColor::fromRgb(255, 255, 196));
    EXPECT_FALSE(copy.cols().item(1)->m_visible);
    EXPECT_EQ(copy.m_orientation, TTestStore::poLandscape);
    EXPECT_TRUE(copy.m_transient.isEmpty());
    auto *child = copy.findChild<TTestChild *>(QStringLiteral("Child1"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->m_tag, 7);
    EXPECT_EQ(child->m_ratio, 0.25);
    // Compares the whole text, which also catches differences in properties that have no check of
    // their own above.
    EXPECT_EQ(writeFormText(&copy), writeFormText(&original));
}

TEST_F(FormText, ReadingReplacesCollectionsAndReusesNamedChildren)
{
    TTestStore original;
    fill(original);
    TTestStore target;
    fill(target);
    // The target now has three columns and three SQL lines. Finding two of each afterwards proves
    // that reading replaces lists and does not append to them.
    target.cols().add()->m_fieldName = QStringLiteral("Extra");
    target.m_sql << QStringLiteral("where 1=1");

    readFormText(writeFormText(&original), &target);
    EXPECT_EQ(target.cols().count(), 2);
    EXPECT_EQ(target.m_sql.size(), 2);
    // The text names Child1, which the target already has. Creating it anew without regard to the
    // name would leave two children.
    EXPECT_EQ(target.findChildren<TTestChild *>().size(), 1);
}

TEST_F(FormText, CollectionItemsMoveWithTheirValues)
{
    TTestStore store;
    for (const char *name : {"A", "B", "C"})
        store.cols().add()->m_fieldName = QString::fromLatin1(name);
    // The arguments are the old and the new index: moving 2 to 0 turns A, B, C into C, A, B, and
    // moving 0 to 2 restores the first order.
    store.cols().move(2, 0);
    EXPECT_EQ(store.cols().item(0)->m_fieldName, QStringLiteral("C"));
    EXPECT_EQ(store.cols().item(1)->m_fieldName, QStringLiteral("A"));
    store.cols().move(0, 2);
    EXPECT_EQ(store.cols().item(2)->m_fieldName, QStringLiteral("C"));
    // With three items the last valid target is 2. An index equal to the count is refused and does
    // not mean "append".
    EXPECT_THROW(store.cols().move(0, 3), FormTextError);
}

TEST_F(FormText, LongAndSpecialStringsRoundTrip)
{
    // Covers a string too long for one line, one made up only of quotes, one that starts with
    // control characters, and one with a character beyond Latin-1.
    const QString texts[] = {
        QString(150, QLatin1Char('x')) + QStringLiteral("é"),
        QStringLiteral("''"),
        QStringLiteral("\t\x01 end"),
        QStringLiteral("€ 1.234,50"),
    };
    for (const auto &t : texts) {
        TTestStore s;
        s.m_caption = t;
        const QString text = writeFormText(&s);
        TTestStore back;
        readFormText(text, &back);
        EXPECT_EQ(back.m_caption, t) << text.toStdString();
    }
    TTestStore s;
    s.m_caption = QString(130, QLatin1Char('a'));
    // Two joins mean three pieces. With pieces of 65 characters or more, 130 would need only one
    // join and this would fail.
    EXPECT_EQ(writeFormText(&s).count(QStringLiteral(" +\r\n")), 2);
}

TEST_F(FormText, ReadsThePlatformsOtherSpellings)
{
    // Hand-written text: LF line ends, any case, hexadecimal numbers, #$ codes,
    // an unnamed root, an integer enumeration and an empty set.
    const QString text = QStringLiteral("OBJECT TTestStore\n"
                                        "  caption = 'a'#$41 + 'b'\n"
                                        "  OblongColor = $00C4FFFF\n"
                                        "  Orientation = 1\n"
                                        "  Font.Style = []\n"
                                        "  Font.Color = clBtnFace\n"
                                        "  MarginLeft = -20\n"
                                        "  Columns = <>\n"
                                        "END\n");
    TTestStore s;
    // The style and the column are set beforehand so that [] and <> have something to clear. On a
    // fresh store both checks would pass even if the reader ignored those lines.
    s.m_font.m_style = TTestFont::fsBold;
    s.cols().add();
    readFormText(text, &s);
    // Adjacent parts and parts joined by + form one string, and #$41 is the hexadecimal code of A.
    EXPECT_EQ(s.m_caption, QStringLiteral("aAb"));
    EXPECT_EQ(s.m_oblongColor, TColor::fromRgb(255, 255, 196));
    EXPECT_EQ(s.m_orientation, TTestStore::poPortrait);
    EXPECT_EQ(s.m_font.m_style, TTestFont::Styles());
    EXPECT_EQ(s.m_font.m_color, colors::clBtnFace);
    EXPECT_EQ(s.m_marginLeft, -20);
    EXPECT_EQ(s.cols().count(), 0);
}

struct BadText {
    const char *text;
    const char *message; // part of the error text
};

TEST_F(FormText, BadTextRaisesAClearError)
{
    // Messages name the innermost class reached, so Font.Size is reported against TTestFont.
    // Caption.Text is reported as a missing Caption, because a string property has no properties
    // below it. In the collection without its closing bracket, the store's own "end" stands where
    // another item or the bracket was due.
    const BadText cases[] = {
        {"object S: TTestStore\r\n  object C: TNoSuchClass\r\n  end\r\nend\r\n", "clase TNoSuchClass no encontrada"},
        {"object S: TTestStore\r\n  Colour = clRed\r\nend\r\n", "la propiedad Colour no existe en TTestStore"},
        {"object S: TTestStore\r\n  Font.Size = 3\r\nend\r\n", "la propiedad Font.Size no existe en TTestFont"},
        {"object S: TTestStore\r\n  Caption.Text = 'x'\r\nend\r\n", "la propiedad Caption no existe en TTestStore"},
        {"object S: TTestStore\r\n  MarginLeft = 'x'\r\nend\r\n",
            "línea 2): valor no válido para la propiedad MarginLeft"},
        {"object S: TTestStore\r\n  Oblong = Yes\r\nend\r\n", "valor no válido para la propiedad Oblong"},
        {"object S: TTestStore\r\n  Orientation = poSideways\r\nend\r\n",
            "valor no válido para la propiedad Orientation"},
        {"object S: TTestStore\r\n  Font.Style = [fsBold, fsShadow]\r\nend\r\n",
            "valor no válido para la propiedad Font.Style"},
        {"object S: TTestStore\r\n  OblongColor = clPink\r\nend\r\n", "valor no válido para la propiedad OblongColor"},
        {"object S: TTestStore\r\n  Caption = 'open\r\nend\r\n", "cadena sin terminar"},
        {"object S: TTestStore\r\n  Caption = 'x'\r\n", "falta 'end'"},
        {"object S: TTestStore\r\n  Columns = <\r\n    item\r\n      Width = 3\r\n    end\r\nend\r\n",
            "se esperaba 'item'"},
        {"object S: TTestStore\r\n  Columns = < thing end >\r\nend\r\n", "se esperaba 'item'"},
        {"object S: TTestStore\r\nend\r\nend\r\n", "texto después del último 'end'"},
        {"S: TTestStore\r\nend\r\n", "se esperaba 'object'"},
        {"", "se esperaba 'object'"},
        {"object S: TTestStore\r\n  Caption ~ 'x'\r\nend\r\n", "carácter inesperado '~'"},
        {"object S: TTestStore\r\n  Transient = 'x'\r\nend\r\n", "la propiedad Transient no existe"},
    };
    for (const auto &c : cases) {
        // A new store for each text, so that a partial read before one error cannot affect the
        // next case.
        TTestStore s;
        try {
            readFormText(QString::fromUtf8(c.text), &s);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const FormTextError &e) {
            // Only part of the message is compared, because the full one also carries details such
            // as the line number.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.message)))
                << "text: " << c.text << "\nerror: " << e.what();
        }
    }
}

// A design nested deeper than any real one is refused with the message, by
// the reader and by the check that runs before an imported design is stored,
// and never by exhausting the stack.
TEST_F(FormText, DeepNestingIsRefusedWithoutCrashing)
{
    // Far above the limit of 64, and enough to make a reader that recurses without a limit run out
    // of stack.
    const int levels = 60000;
    QString objects;
    for (int i = 0; i < levels; ++i)
        objects += QStringLiteral("object C%1: TTestChild\r\n").arg(i);
    for (int i = 0; i < levels; ++i)
        objects += QStringLiteral("end\r\n");
    QString items = QStringLiteral("object S: TTestStore\r\n  Columns = <");
    for (int i = 0; i < levels; ++i)
        items += QStringLiteral(" item Columns = <");
    // TTestFont has no property Font, so the reader must count dotted levels before it looks the
    // names up. Otherwise it would report a missing property and not the nesting.
    QString dotted = QStringLiteral("object S: TTestStore\r\n  Font");
    for (int i = 0; i < levels; ++i)
        dotted += QStringLiteral(".Font");
    dotted += QStringLiteral(" = 1\r\nend\r\n");
    // The reader stops collections earlier, at the first property an item
    // does not have; the grammar check counts their levels.
    struct Case {
        QString text;
        bool readerSeesNesting;
    };
    for (const Case &c : {Case {objects, true}, Case {items, false}, Case {dotted, true}}) {
        // Each text goes through the reader and then through the grammar check, since both have to
        // enforce the limit.
        for (const bool check : {false, true}) {
            try {
                TTestStore target;
                if (check)
                    checkFormText(c.text);
                else
                    readFormText(c.text, &target);
                ADD_FAILURE() << "no error";
            } catch (const FormTextError &e) {
                // For the nested collections the reader may fail with another message, so there it
                // is enough that a FormTextError is raised.
                if (check || c.readerSeesNesting) {
                    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("más de 64 niveles anidados")))
                        << e.what();
                }
            }
        }
    }
    // 64 levels still read.
    QString deepest;
    // Gives the root C0 and 63 objects inside one another, which must pass because only more than
    // 64 levels are refused.
    for (int i = 0; i < 64; ++i)
        deepest += QStringLiteral("object C%1: TTestChild\r\n").arg(i);
    for (int i = 0; i < 64; ++i)
        deepest += QStringLiteral("end\r\n");
    TTestChild root;
    EXPECT_NO_THROW(readFormText(deepest, &root));
    EXPECT_NO_THROW(checkFormText(deepest));
}

TEST_F(FormText, CheckFollowsTheGrammarOnly)
{
    TTestStore s;
    fill(s);
    // Whatever the writer produces must pass the check, or a design just written could be refused.
    EXPECT_NO_THROW(checkFormText(writeFormText(&s)));
    // Classes and properties are not looked up.
    EXPECT_NO_THROW(checkFormText(QStringLiteral("object X: TNoSuchClass\r\n  Whatever.Name = 'a' + 'b'\r\n"
                                                 "  Set = [a, b]\r\n  List.Strings = ('a' 'b')\r\n  Data = {0A0B}\r\n"
                                                 "  Items = <\r\n    item\r\n      N = -1.5\r\n    end>\r\n"
                                                 "  inherited Y: TOther [2]\r\n  end\r\nend\r\n")));
    // Names such as Set, Data and L do not exist in TTestStore, but they are not looked up here,
    // so each text has to fail on its form alone: [a b] lacks a comma, {0A0} has an odd number of
    // digits, and the last list is not closed.
    const char *const bad[] = {"", "card", "object S: TTestStore\r\n  Caption = 'x'\r\n",
        "object S: TTestStore\r\nend\r\nend\r\n", "object S: TTestStore\r\n  Caption = \r\nend\r\n",
        "object S: TTestStore\r\n  Set = [a b]\r\nend\r\n", "object S: TTestStore\r\n  Data = {0A0}\r\nend\r\n",
        "object S: TTestStore\r\n  C = < x >\r\nend\r\n", "object S: TTestStore\r\n  L = ('a' 'b'\r\nend\r\n"};
    for (const char *text : bad)
        EXPECT_THROW(checkFormText(QString::fromUtf8(text)), FormTextError) << text;
}

TEST_F(FormText, VariantPropertiesWriteWhatTheyHold)
{
    // The text has to show the kind of value, as the property type does not tell it. The date is
    // written as days since 30 December 1899, which makes 5 March 2024 45356, and the ".0" marks
    // it as a floating-point number. 50000000000 does not fit in 32 bits and must not be cut. An
    // empty string is still written, unlike an invalid variant.
    const std::pair<QVariant, const char *> cases[] = {
        {QVariant(7), "7"},
        {QVariant(qint64(50000000000)), "50000000000"},
        {QVariant(2.5), "2.5"},
        {QVariant(QStringLiteral("Peña")), "'Pe'#241'a'"},
        {QVariant(QString()), "''"},
        {QVariant(true), "True"},
        {QVariant::fromValue(nullptr), "Null"},
        {QVariant(QDate(2024, 3, 5)), "45356.0"},
        {QVariant(QByteArray("\x01\xAB")), "{\r\n    01AB}"},
    };
    for (const auto &[value, text] : cases) {
        TTestChild c;
        c.m_value = value;
        const QString written = writeFormText(&c);
        EXPECT_EQ(written,
            QStringLiteral("object TTestChild\r\n  Value = ") + QString::fromUtf8(text)
                + QStringLiteral("\r\nend\r\n"));
        TTestChild back;
        readFormText(written, &back);
        if (value.typeId() == QMetaType::QDate)
            EXPECT_EQ(back.m_value, QVariant(45356.0)); // dates come back as date-time numbers
        else if (value.isNull() && value.typeId() != QMetaType::QString)
            EXPECT_TRUE(back.m_value.isNull());
        else
            EXPECT_EQ(back.m_value, value) << text;
    }
    TTestChild empty;
    EXPECT_EQ(writeFormText(&empty), QStringLiteral("object TTestChild\r\nend\r\n"));
    // A variant accepts many kinds of value but not a set, since nothing says which flags the
    // names would stand for.
    EXPECT_THROW(readFormText(QStringLiteral("object TTestChild\r\n  Value = [a]\r\nend\r\n"), &empty), FormTextError);
}

TEST_F(FormText, IntegersOutOfRangeAreRefused)
{
    TTestChild c;
    // The largest int is 2147483647, so this value must be refused and not wrapped to a negative
    // number.
    EXPECT_THROW(readFormText(QStringLiteral("object TTestChild\r\n  Tag = 3000000000\r\nend\r\n"), &c), FormTextError);
    // The lowest int is valid although its digits without the sign exceed the largest int, so the
    // range check has to apply to the signed value.
    readFormText(QStringLiteral("object TTestChild\r\n  Tag = -2147483648\r\nend\r\n"), &c);
    EXPECT_EQ(c.m_tag, std::numeric_limits<int>::min());
}

// Builds test data in which byte i is the low eight bits of i * 7 + 1, giving 1, 8, 15 and so on.
// As 7 is odd, the pattern repeats only after 256 bytes, so 1000 bytes contain every byte value,
// and a lost or swapped byte shows up.
QByteArray bytesUpTo(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(i * 7 + 1);
    return b;
}

TEST_F(FormText, BinaryValuesRoundTripAsHexLines)
{
    // A null text means that only the line layout and the round trip are checked. The sizes 32 and
    // 33 lie on either side of a full line.
    const std::pair<QByteArray, const char *> cases[] = {
        {QByteArray(1, '\0'), "{\r\n    00}"},
        {QByteArray("\x0ATJPEGImage"), "{\r\n    0A544A504547496D616765}"},
        {bytesUpTo(32), nullptr}, // one full line
        {bytesUpTo(33), nullptr}, // a second line with one byte
        {bytesUpTo(1000), nullptr},
    };
    for (const auto &[bytes, text] : cases) {
        TTestBlob b;
        b.m_data = bytes;
        b.m_tag = 5;
        const QString written = writeFormText(&b);
        if (text) {
            EXPECT_EQ(written,
                QStringLiteral("object TTestBlob\r\n  Data = ") + QString::fromLatin1(text)
                    + QStringLiteral("\r\n  Tag = 5\r\nend\r\n"));
        }
        // Lines of at most 64 digits, each indented under the property.
        const QStringList lines = written.split(QStringLiteral("\r\n"));
        // Rounds up to whole lines of 32 bytes: 32 bytes need one line, 33 need two, and 1000 need
        // 32.
        const qsizetype hexLines = (bytes.size() + 31) / 32;
        for (qsizetype i = 0; i < hexLines; ++i) {
            // The hex lines start at index 2, after the object header and the "Data = {" line.
            const QString line = lines[2 + i];
            EXPECT_TRUE(line.startsWith(QStringLiteral("    "))) << line.toStdString();
            // The closing brace shares the last hex line, so it is taken off before counting. 64
            // digits are 32 bytes.
            EXPECT_LE(line.trimmed().remove(QLatin1Char('}')).size(), 64);
        }
        TTestBlob back;
        readFormText(written, &back);
        EXPECT_EQ(back.m_data, bytes) << bytes.size();
        EXPECT_EQ(back.m_tag, 5) << "the property after the block is read";
    }
    // Empty is the default and not written; an empty block reads as empty;
    // lower case and blanks inside the block are accepted.
    TTestBlob empty;
    EXPECT_EQ(writeFormText(&empty), QStringLiteral("object TTestBlob\r\nend\r\n"));
    TTestBlob read;
    // Filled first, so that reading {} has to replace the old value to pass.
    read.m_data = "x";
    readFormText(QStringLiteral("object TTestBlob\r\n  Data = {}\r\nend\r\n"), &read);
    EXPECT_TRUE(read.m_data.isEmpty());
    readFormText(
        QStringLiteral("object TTestBlob\r\n  Data = {\r\n    0a 1B\r\n    ff\r\n  }\r\n  Tag = 2\r\nend\r\n"), &read);
    EXPECT_EQ(read.m_data, QByteArray("\x0A\x1B\xFF"));
    EXPECT_EQ(read.m_tag, 2);
}

TEST_F(FormText, MalformedBinaryValuesAreRefused)
{
    // In the text without a closing brace the block runs on into "end". The e there is itself a
    // hexadecimal digit, so the error names 'n' as the first character that does not fit.
    const BadText cases[] = {
        {"object B: TTestBlob\r\n  Data = {\r\n    0A1\r\n  }\r\nend\r\n", "número impar de dígitos"},
        {"object B: TTestBlob\r\n  Data = {\r\n    0A1G}\r\nend\r\n",
            "(línea 3): carácter 'G' no válido en datos binarios"},
        {"object B: TTestBlob\r\n  Data = {\r\n    0A'1B'}\r\nend\r\n", "no válido en datos binarios"},
        {"object B: TTestBlob\r\n  Data = {\r\n    0A1B\r\nend\r\n", "carácter 'n' no válido"},
        {"object B: TTestBlob\r\n  Data = {\r\n    0A1B", "falta '}'"},
        {"object B: TTestBlob\r\n  Data = '0A'\r\nend\r\n", "valor no válido para la propiedad Data"},
        {"object B: TTestBlob\r\n  Tag = {01}\r\nend\r\n", "valor no válido para la propiedad Tag"},
        // Digits of other scripts are not hexadecimal digits.
        {"object B: TTestBlob\r\n  Data = {\r\n    \xd9\xa1\xd9\xa2}\r\nend\r\n", "no válido en datos binarios"},
    };
    for (const auto &c : cases) {
        TTestBlob b;
        // The old value must survive every failure here, so a block has to be read completely
        // before the property is set.
        b.m_data = "kept";
        try {
            readFormText(QString::fromUtf8(c.text), &b);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const FormTextError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.message)))
                << "text: " << c.text << "\nerror: " << e.what();
        }
        EXPECT_EQ(b.m_data, QByteArray("kept")) << c.text;
    }
}

TEST(FormTextColor, NamesAndNumbers)
{
    QString ident;
    // The name is found by value, so a colour built from a plain number still gets its identifier.
    // 0xC4FFFF below has none, and the caller must be ready for false.
    EXPECT_TRUE(talvo::ColorToIdent(TColor(0xFFFFFF), &ident));
    EXPECT_EQ(ident, QStringLiteral("clWhite"));
    EXPECT_TRUE(talvo::ColorToIdent(colors::clBtnFace, &ident));
    EXPECT_EQ(ident, QStringLiteral("clBtnFace"));
    EXPECT_FALSE(talvo::ColorToIdent(TColor(0xC4FFFF), &ident));
    TColor c;
    // Names are matched without regard to case, which hand-written text relies on.
    EXPECT_TRUE(talvo::IdentToColor(QStringLiteral("CLWINDOW"), &c));
    EXPECT_EQ(c, colors::clWindow);
    // Blue is the high byte: 196 is C4, followed by FF for green and FF for red.
    EXPECT_EQ(TColor::fromRgb(255, 255, 196).value, 0xC4FFFF);
}

} // namespace

#include "FormTextTest.moc"
