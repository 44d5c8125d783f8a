/*
 * Turns layout text into live forms and checks what comes out: control geometry, data bindings,
 * messages and the text written back. A form takes its text in the constructor, but controls
 * appear, and bad text fails, only in LoadDesign(), so that call comes before data binding or a
 * change of design mode. ApplyChanges() goes the other way and turns the controls into
 * LayoutText() again. Messages land in the fixture's scripted recorder instead of being passed to
 * the form, and the designer factory is a shared service, so a test that swaps it has to put it
 * back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/designer/fwDesigner.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/MemTable.h"

namespace talvo {
namespace {

// Builds 120 fields: Empresa at index 0, then Campo1 to Campo119, so a field's number equals its
// list index. Multiples of 3 are DateTime and the rest String; odd numbers get size 20 and even
// ones 50. Campo3 is thus a DateTime of 20 and Campo4 a String of 50. The column counts and names
// expected further down depend on this mix.
QList<TfwCardLayoutField> hundredTwentyFields()
{
    QList<TfwCardLayoutField> fields;
    fields << TfwCardLayoutField {
        QStringLiteral("Empresa"), QStringLiteral("Empresa"), TfwCardLayoutField::Kind::Other, 0};
    for (int i = 1; i < 120; ++i) {
        const auto kind = i % 3 == 0 ? TfwCardLayoutField::Kind::DateTime : TfwCardLayoutField::Kind::String;
        fields << TfwCardLayoutField {
            QStringLiteral("Campo%1").arg(i), QStringLiteral("Campo %1").arg(i), kind, i % 2 ? 20 : 50};
    }
    return fields;
}

// A layout whose design area is not the first child, with a data source
// already in it, a dock panel and an anchored label.
const char *kSmallLayout = "object TkvPrueba_Form: TfwDesignDBForm\r\n"
                           "  Width = 400\r\n"
                           "  Height = 300\r\n"
                           "  object Otro: TfwPanel\r\n"
                           "    Left = 5\r\n"
                           "    Top = 5\r\n"
                           "  end\r\n"
                           "  object designerarea: TPanel\r\n"
                           "    Align = alClient\r\n"
                           "    object Titulo: TfwLabel\r\n"
                           "      Left = 300\r\n"
                           "      Top = 4\r\n"
                           "      Anchors = [akTop, akRight]\r\n"
                           "      Caption = 'Título'\r\n"
                           "    end\r\n"
                           "    object Arriba: TfwPanel\r\n"
                           "      Height = 30\r\n"
                           "      Align = alTop\r\n"
                           "    end\r\n"
                           "    object Dock: TfwDockPanel\r\n"
                           "      Top = 100\r\n"
                           "      Module = 'TkvModuloHijo'\r\n"
                           "    end\r\n"
                           "    object Nombre: TfwDBEdit\r\n"
                           "      Left = 10\r\n"
                           "      Top = 40\r\n"
                           "      DataSource = DSClientes\r\n"
                           "      DataField = 'Nombre'\r\n"
                           "      TabOrder = 1\r\n"
                           "    end\r\n"
                           "    object Ciudad: TfwDBText\r\n"
                           "      Left = 10\r\n"
                           "      Top = 60\r\n"
                           "      DataSource = DSCiudades\r\n"
                           "      DataField = 'Nombre'\r\n"
                           "    end\r\n"
                           "  end\r\n"
                           "  object DSClientes: TDataSource\r\n"
                           "  end\r\n"
                           "end\r\n";

// Forms are locals of the test bodies, so they are destroyed before the fixture members. Tables
// parented to the owner member therefore outlive each form bound to them.
class DesignLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { InstallLayoutDesigner(); }
    // Makes a one-row table whose object name matters as much as its data, because
    // BindDataSources() matches tables to data sources by it. The field definition has to precede
    // CreateTable(), and the table must exist before Append().
    dataset::MemTable *table(const QString &name)
    {
        auto *t = new dataset::MemTable(&owner);
        t->setObjectName(name);
        t->addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 40);
        t->CreateTable();
        t->Append();
        // The value carries the table name, so a bound control shows which table it reads:
        // Clientes yields "Clientes 1", Ciudades yields "Ciudades 1".
        t->FieldByName(QStringLiteral("Nombre"))->setValue(QString(name + QStringLiteral(" 1")));
        t->Post();
        return t;
    }
    QObject owner;
    // Collects the messages forms raise and hands out prepared answers. It lives for a whole test,
    // so loops over several cases clear its list at the start of each round.
    TfwScriptedMessages messages;
};

// The form is constructed without any layout text, so SetEmptyLayout() has to supply one before
// LoadDesign(). The area then fills the whole 800 by 512 form from the origin.
TEST_F(DesignLayoutTest, EmptyLayoutGivesAClientDesignArea)
{
    TfwDesignDBForm form(QStringLiteral("TkvPrueba"));
    form.SetEmptyLayout();
    form.LoadDesign();
    ASSERT_NE(form.GetDesignArea(), nullptr);
    EXPECT_EQ(form.size(), QSize(800, 512));
    EXPECT_EQ(form.GetDesignArea()->geometry(), QRect(0, 0, 800, 512));
    EXPECT_EQ(form.GetDesignArea()->BevelOuter(), layout::bvNone);
    EXPECT_TRUE(form.GetDesignArea()->layoutParentColor());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Runs the generated layout for the 120 fields through a real load and checks the resulting
// widgets, not the text.
TEST_F(DesignLayoutTest, StandardLayoutLoadsAsThreeColumns)
{
    TfwDesignDBForm form(QStringLiteral("TkvPrueba"),
        BuildStandardCardLayout(QStringLiteral("Clientes"), hundredTwentyFields(), QStringLiteral("Clientes")));
    form.LoadDesign();
    ASSERT_NE(form.GetDesignArea(), nullptr);
    EXPECT_EQ(form.height(), 2200);
    EXPECT_EQ(form.GetDesignArea()->height(), 2200);
    // Counts edits per left position; a missing key starts at 0, so the first edit in a column
    // makes it 1. Comparing the whole map also rules out a fourth column.
    QMap<int, int> editsByLeft;
    for (auto *edit : form.findChildren<layout::TfwDBEdit *>())
        ++editsByLeft[edit->x()];
    // 48 + 50 + 21 = 119 edits for 120 fields: one field gets no TfwDBEdit. Edit numbers still
    // match field numbers, as fwDBEdit2 is bound to Campo2 below.
    EXPECT_EQ(editsByLeft, (QMap<int, int> {{130, 48}, {600, 50}, {1040, 21}}));
    auto *page = form.findChild<layout::TfwPageControl *>(QStringLiteral("PageControl"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Pages().size(), 1);
    EXPECT_EQ(page->TabBar()->tabText(0), QStringLiteral("Generales"));
    EXPECT_EQ(page->ActivePage(), page->Pages().first());
    auto *frame = form.findChild<layout::TfwFrame *>(QStringLiteral("fwFrame1"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), page->Pages().first());
    // The frame has to fill the page area, not the whole page control, which also holds the tab
    // bar.
    EXPECT_EQ(frame->size(), page->PageArea().size());
    EXPECT_EQ(frame->InnerEdges(), layout::TEdgeBorders());
    auto *title = form.findChild<layout::TfwLabel *>(QStringLiteral("fwLabelTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->layoutFont()->Style(), layout::TFontStyles(layout::fsBold | layout::fsItalic));
    EXPECT_EQ(title->layoutFont()->Height(), -21);
    EXPECT_EQ(title->Alignment(), layout::taRightJustify);
    // The title keeps its distance to the right edge as the frame grew.
    EXPECT_GT(title->x(), 150);
    auto *edit = form.findChild<layout::TfwDBEdit *>(QStringLiteral("fwDBEdit2"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->DataSourceName(), QStringLiteral("DSClientes"));
    EXPECT_EQ(edit->DataField(), QStringLiteral("Campo2"));
    // The second edit has tab order 3, so this number is not a plain index among the edits.
    EXPECT_EQ(edit->layoutTabOrder(), 3);
    EXPECT_EQ(layout::FirstControlInTabOrder(&form), form.findChild<layout::TfwDBEdit *>(QStringLiteral("fwDBEdit1")));
}

// The area is the second child here and its name is written in lower case, so the lookup may
// depend neither on position nor on letter case.
TEST_F(DesignLayoutTest, DesignAreaFoundAnywhereAmongDirectChildren)
{
    TfwDesignDBForm form(QStringLiteral("TkvPrueba"), QString::fromUtf8(kSmallLayout));
    form.LoadDesign();
    // Comparing the texts with an empty list, not just checking a count, makes a failure print the
    // load error itself.
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_NE(form.GetDesignArea(), nullptr);
    EXPECT_EQ(form.GetDesignArea()->objectName(), QStringLiteral("designerarea"));
    auto *top = form.findChild<layout::TfwPanel *>(QStringLiteral("Arriba"));
    // The top-aligned panel sits one pixel inside the area on each side: 400 - 2 = 398 wide. Its
    // height of 30 comes from the layout.
    EXPECT_EQ(top->geometry(), QRect(1, 1, 398, 30));
    ASSERT_EQ(form.DockPanels().size(), 1);
    EXPECT_EQ(form.DockPanels().first()->Module, QStringLiteral("TkvModuloHijo"));
    // Anchored to the right: follows the design area when the form grows.
    auto *title = form.findChild<layout::TfwLabel *>(QStringLiteral("Titulo"));
    // Taken after the load and before the resize, so the check covers only the movement: 100
    // pixels more width moves a right-anchored label by 100.
    const int before = title->x();
    form.SetWidth(500);
    EXPECT_EQ(title->x(), before + 100);
    // The same one-pixel inset applies after the resize: 500 - 2 = 498.
    EXPECT_EQ(top->width(), 498);
}

// Each bad text must yield exactly one error box, then EAbort, and leave the form without a design
// area. The cases are a layout with no panel of the required name, a class that is not registered,
// and text that breaks off after a quoted width.
TEST_F(DesignLayoutTest, LoadFailuresShowTheErrorBoxThenAbortSilently)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"object X_Form: TfwDesignDBForm\r\n  object Panel1: TPanel\r\n  end\r\nend\r\n",
            "DesignerArea Panel not found."},
        // Only registered classes are ever created from a layout.
        {"object X_Form: TfwDesignDBForm\r\n  object DesignerArea: TPanel\r\n    object B: QPushButton\r\n    end\r\n  "
         "end\r\nend\r\n",
            "clase QPushButton no encontrada"},
        {"object X_Form: TfwDesignDBForm\r\n  object DesignerArea: TPanel\r\n    Width = 'x'\r\n",
            "Texto de componente no válido"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        messages.messages.clear();
        TfwDesignDBForm form(QStringLiteral("TkvPrueba"), QString::fromUtf8(c.text));
        EXPECT_THROW(form.LoadDesign(), EAbort);
        ASSERT_EQ(messages.messages.size(), 1);
        // The box starts with the form name and puts the cause in double quotes. The line breaks
        // are compared literally, including their unusual \n\r order.
        EXPECT_TRUE(messages.messages[0].text.startsWith(QStringLiteral("TkvPrueba: Error cargando form.\n\r\n\r\"")))
            << messages.messages[0].text.toStdString();
        EXPECT_TRUE(messages.messages[0].text.contains(QString::fromUtf8(c.message)));
        EXPECT_TRUE(messages.messages[0].text.endsWith(QLatin1Char('"')));
        EXPECT_EQ(messages.messages[0].type, mtError);
        EXPECT_EQ(form.GetDesignArea(), nullptr);
        // Only the second case names a control B; it must not exist under any widget class, not
        // even as a leftover from the aborted load.
        EXPECT_TRUE(form.findChildren<QWidget *>(QStringLiteral("B")).isEmpty());
    }
}

// Covers four outcomes of one call: a data source from the layout is reused, a missing one is
// created, a name held by another kind of object is skipped, and a table without a name is
// skipped.
TEST_F(DesignLayoutTest, BindDataSourcesKeepsCreatesAndLeavesAlone)
{
    TfwDesignDBForm form(QStringLiteral("TkvPrueba"), QString::fromUtf8(kSmallLayout));
    form.LoadDesign();
    auto *existing = form.findChild<layout::TDataSource *>(QStringLiteral("DSClientes"));
    ASSERT_NE(existing, nullptr);
    auto *clientes = table(QStringLiteral("Clientes"));
    auto *ciudades = table(QStringLiteral("Ciudades"));
    auto *otro = table(QStringLiteral("tro")); // "DStro" is no data source: left alone
    auto *unnamed = table(QString());
    // A plain QObject takes the name that the table "tro" would lead to, so a lookup by name finds
    // something that is not a data source.
    auto *blocker = new QObject(&form);
    blocker->setObjectName(QStringLiteral("DStro"));
    // The flag works opposite to AutoEdit: Clientes is added with false and ends with AutoEdit on,
    // Ciudades with true and ends with it off.
    form.AddDataSet(clientes, false);
    form.AddDataSet(ciudades, true);
    form.AddDataSet(otro, false);
    form.AddDataSet(unnamed, false);
    form.BindDataSources();
    EXPECT_EQ(form.findChild<layout::TDataSource *>(QStringLiteral("DSClientes")), existing);
    EXPECT_EQ(existing->Source()->dataSet(), clientes);
    EXPECT_TRUE(existing->AutoEdit());
    auto *created = form.findChild<layout::TDataSource *>(QStringLiteral("DSCiudades"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Source()->dataSet(), ciudades);
    EXPECT_FALSE(created->AutoEdit());
    // Two data sources for four tables: neither the blocked name nor the empty one produced an
    // extra.
    EXPECT_EQ(form.findChildren<layout::TDataSource *>().size(), 2);
    auto *edit = form.findChild<layout::TfwDBEdit *>(QStringLiteral("Nombre"));
    // The edit is linked to the inner source of the TDataSource component, not to the component,
    // hence the comparison with Source().
    EXPECT_EQ(edit->DataSource(), existing->Source());
    EXPECT_EQ(edit->text(), QStringLiteral("Clientes 1"));
    // This control named DSCiudades in the layout when no such data source existed. Its text shows
    // that the binding is made once the source is created, not only at load.
    auto *text = form.findChild<layout::TfwDBText *>(QStringLiteral("Ciudad"));
    EXPECT_EQ(text->text(), QStringLiteral("Ciudades 1"));
}

// Saves a loaded form, loads the saved text into a second form and compares the two widget trees.
// Saving the second form must give identical text, so repeated saves don't drift.
TEST_F(DesignLayoutTest, SavedLayoutReadsBackToEqualControls)
{
    TfwDesignDBForm form(
        QStringLiteral("TkvVE002E"), BuildStandardCardLayout(QStringLiteral("Clientes"), hundredTwentyFields()));
    form.LoadDesign();
    form.ApplyChanges();
    EXPECT_TRUE(form.Modified());
    const QString saved = form.LayoutText();
    EXPECT_TRUE(saved.startsWith(QStringLiteral("object TkvVE002E_Form: TfwDesignDBForm\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("DataSource = DSClientes\r\n")));
    // The tab bar is a widget the page control makes for itself. Written to the layout, it would
    // be read back as an unregistered class and the load would fail.
    EXPECT_FALSE(saved.contains(QStringLiteral("QTabBar")));

    TfwDesignDBForm again(QStringLiteral("TkvVE002E"), saved);
    again.LoadDesign();
    const auto before = form.findChildren<QWidget *>();
    const auto after = again.findChildren<QWidget *>();
    // Fatal on purpose, as the loop indexes both lists with one counter. Pairing by position also
    // demands that the children come back in the same order.
    ASSERT_EQ(before.size(), after.size());
    for (int i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i]->objectName().toStdString());
        EXPECT_EQ(before[i]->objectName(), after[i]->objectName());
        EXPECT_EQ(before[i]->geometry(), after[i]->geometry());
        // Comparing meta-objects requires exactly the same class; a base class with equal name and
        // geometry would not pass.
        EXPECT_EQ(before[i]->metaObject(), after[i]->metaObject());
    }
    again.ApplyChanges();
    EXPECT_EQ(again.LayoutText(), saved);
}

// Nothing is edited here, yet the question is still asked once, and Yes still stores the layout
// and marks the form modified. No closes and keeps the old text; Cancel keeps both the old text
// and design mode.
TEST_F(DesignLayoutTest, ClosingQuestionSavesOnYesOnly)
{
    const struct {
        int answer;
        bool closes;
        bool modified;
    } cases[] = {{mrYes, true, true}, {mrNo, true, false}, {mrCancel, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        messages.messages.clear();
        // The name carries a folder and a suffix to show that both are dropped: dir/TkvPrueba.pas
        // is saved as TkvPrueba_Form.
        TfwDesignDBForm form(QStringLiteral("dir/TkvPrueba.pas"), QString::fromUtf8(kSmallLayout));
        form.LoadDesign();
        form.SetDesignMode(true);
        // The answer has to be queued before DesignerClosing(), which asks and acts on the reply
        // within the same call.
        messages.answer(TfwScriptedMessages::result(c.answer));
        EXPECT_EQ(form.DesignerClosing(), c.closes);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].text, QStringLiteral("¿Desea Guardar los Cambios?"));
        EXPECT_EQ(form.DesignMode(), !c.closes);
        EXPECT_EQ(form.Modified(), c.modified);
        if (c.modified)
            EXPECT_TRUE(form.LayoutText().startsWith(QStringLiteral("object TkvPrueba_Form: TfwDesignDBForm\r\n")));
        else
            EXPECT_EQ(form.LayoutText(), QString::fromUtf8(kSmallLayout));
    }
}

TEST_F(DesignLayoutTest, WithoutADesignerAFormStaysOutOfDesignMode)
{
    // Nothing could end the design: Design() must come back at once.
    const TfwDesignerFactory installed = ReplaceService(&TfwServices::designerFactory, {}, "designerFactory");
    TfwDesignDBForm form(QStringLiteral("TkvPrueba"), QString::fromUtf8(kSmallLayout));
    form.LoadDesign();
    form.Design();
    EXPECT_FALSE(form.DesignMode());
    EXPECT_EQ(form.DesignerObject(), nullptr);
    // Puts the factory back before the second half, which needs it to enter design mode. The
    // checks above are EXPECT, which carry on after a failure, so a failed one does not skip this
    // step.
    ReplaceService(&TfwServices::designerFactory, installed, "designerFactory");
    form.SetDesignMode(true);
    EXPECT_TRUE(form.DesignMode());
    EXPECT_NE(FormDesigner(&form), nullptr);
    form.SetDesignMode(false);
}

// Covers parts that are not data controls: a button inside the area, and an action nested in a
// list that sits beside the area, directly under the form.
TEST_F(DesignLayoutTest, ButtonsAndActionsReadBack)
{
    const QString text = QStringLiteral("object X_Form: TfwDesignDBForm\r\n"
                                        "  object DesignerArea: TPanel\r\n"
                                        "    Align = alClient\r\n"
                                        "    object Boton: TfwSpeedButton\r\n"
                                        "      Left = 8\r\n"
                                        "      Caption = 'Ver'\r\n"
                                        "      Module = 'TkvOtra'\r\n"
                                        "    end\r\n"
                                        "  end\r\n"
                                        "  object Acciones: TActionList\r\n"
                                        "    object Accion1: TAction\r\n"
                                        "      Caption = 'Calcular'\r\n"
                                        "    end\r\n"
                                        "  end\r\n"
                                        "end\r\n");
    TfwDesignDBForm form(QStringLiteral("X"), text);
    form.LoadDesign();
    auto *button = form.findChild<layout::TfwSpeedButton *>(QStringLiteral("Boton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Module, QStringLiteral("TkvOtra"));
    EXPECT_EQ(button->text(), QStringLiteral("Ver"));
    auto *action = form.findChild<layout::TAction *>(QStringLiteral("Accion1"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Caption, QStringLiteral("Calcular"));
    form.ApplyChanges();
    // The leading spaces are part of the check: two per nesting level, so six for a property of a
    // control inside the area. The action check after it also requires Caption to be the first
    // property written.
    EXPECT_TRUE(form.LayoutText().contains(QStringLiteral("      Module = 'TkvOtra'\r\n")));
    EXPECT_TRUE(
        form.LayoutText().contains(QStringLiteral("    object Accion1: TAction\r\n      Caption = 'Calcular'\r\n")));
}

// Separates two sets: classes offered on the palette and the wider set a layout may create.
// TfwSpeedButton, for instance, can be loaded but is not on the Standard page.
TEST_F(DesignLayoutTest, StandardPaletteHoldsElevenCreatableClasses)
{
    RegisterDesignClasses();
    const QStringList standard = layout::PaletteClasses(QStringLiteral("Standard"));
    // List equality fixes the order as well as the content, so adding or moving a palette class
    // means changing this list.
    EXPECT_EQ(standard,
        (QStringList {"TfwLabel", "TfwDBEdit", "TfwDBText", "TfwPageControl", "TfwPanel", "TfwDockPanel", "TfwFrame",
            "TfwShape", "TfwGridPanel", "TfwSplitter", "TfwDBFieldLabel"}));
    for (const QString &name : standard)
        EXPECT_TRUE(layout::IsLayoutClass(name)) << name.toStdString();
    for (const char *name : {"TLabel", "TPanel", "TTabSheet", "TDataSource", "TDBEdit", "TShape", "TButton",
             "TfwButton", "TfwSpeedButton", "TAction", "TActionList", "TfwDesignDBForm"})
        EXPECT_TRUE(layout::IsLayoutClass(QString::fromLatin1(name))) << name;
    // The registry is a closed list: neither a real Qt widget class nor a name with the usual
    // prefix gets in unless it is registered.
    EXPECT_FALSE(layout::IsLayoutClass(QStringLiteral("QPushButton")));
    EXPECT_FALSE(layout::IsLayoutClass(QStringLiteral("TfwModuleForm")));
}

} // namespace
} // namespace talvo
