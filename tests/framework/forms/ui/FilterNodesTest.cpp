/*
 * Checks how filters and input fields become nodes of a data sheet, how edits return to their
 * collections, and how the selector dialogs change filters, columns and orders. The fixture
 * registers two sources, Clientes and Pedidos. A sheet test fills the nodes from them, acts on a
 * node or on the cell editor, and calls the read functions before it looks at the collections. The
 * selector tests queue a script first, because Execute blocks until the dialog closes.
 * FilterSymbolsMenu() is shared between tests, so a test that replaces its Today hook puts the
 * real date back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwFilterRules.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwSelectors.h"
#include "framework/util/fwClass.h"
#include "platform/core/FormatSettings.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;

namespace {

// The source with the richer metadata: Codigo names an edit module that its filter node must copy,
// and Tipo has a list of texts that becomes the node's items. Nombre has no display label, so its
// node is captioned with the field name.
class TdcFnClientes : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "Clientes";
        p.PrimaryKeyFields = "Codigo";
        Customizable = false;
    }
    void DefineFields() override
    {
        TfwStringField *codigo = AddStringField("Codigo");
        codigo->setDisplayLabel("Código");
        codigo->GetAnnex()->EditModule = "TkvClientes";
        codigo->GetAnnex()->EditModuleField = "Codigo";
        TfwSmallintField *tipo = AddSmallintField("Tipo");
        tipo->setDisplayLabel("Tipo cliente");
        // The text opens with a bar, yet the node's items are just Normal, Preferente and Moroso,
        // with no empty entry in front.
        tipo->SetEnumText("|Normal|Preferente|Moroso");
        AddStringField("Nombre");
    }
};

// No field here has a label, so captions equal field names. Fecha is the date field that makes a
// filter node offer the list of periods and a button.
class TdcFnPedidos : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "Pedidos";
        p.PrimaryKeyFields = "Numero";
        Customizable = false;
    }
    void DefineFields() override
    {
        AddIntegerField("Numero");
        AddStringField("Cliente");
        AddDateTimeField("Fecha");
    }
};

class FilterNodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The Spanish settings are in force before anything is formatted; the tests expect dates
        // such as 01-02-2026..28-02-2026.
        setFormatSettings(FormatSettings::spanish());
        CurrentCompany = 1;
        m_conn = std::make_unique<TfwConnection>();
        m_owner = std::make_unique<QObject>();
        clientes = TfwDataComponent::Create<TdcFnClientes>(m_owner.get(), QString(), m_conn.get(), SessionContext());
        pedidos = TfwDataComponent::Create<TdcFnPedidos>(m_owner.get(), QString(), m_conn.get(), SessionContext());
        // The order counts: the selectors list the tables as they were added, Clientes before
        // Pedidos.
        sources.Add(clientes);
        sources.Add(pedidos);
        auto *layout = new QVBoxLayout(&host);
        sheet = new TfwDataSheet(&host);
        layout->addWidget(sheet);
    }
    void show()
    {
        // The in-place editor can take focus only in a shown, active window, so tests that type or
        // use the symbol menu call this after filling the sheet. Tests that only inspect nodes
        // skip it.
        sheet->FullExpand();
        host.resize(400, 300);
        host.show();
        host.activateWindow();
        talvo::test::settle();
    }
    // Caption and edit text of every node under the group, in order.
    QStringList children(TfwDataSheetNode *group) const
    {
        QStringList out;
        for (int i = 0; i < group->ChildCount(); ++i)
            out << group->Child(i)->GetCaption() + "=" + group->Child(i)->GetEditText();
        return out;
    }

    talvo::test::ScratchErrorLog m_log;
    TfwScriptedMessages messages;
    // Declared before m_owner, so it is destroyed after it: the components are deleted while the
    // connection they were created with still exists.
    std::unique_ptr<TfwConnection> m_conn;
    std::unique_ptr<QObject> m_owner;
    TdcFnClientes *clientes = nullptr;
    TdcFnPedidos *pedidos = nullptr;
    TfwQuerySources sources;
    // Filter nodes keep plain pointers to these items in Data. The host, declared later, is
    // destroyed first and takes the sheet and its nodes with it, so no node outlives its filter.
    TfwQueryFilters filters;
    TfwQueryCols calculated;
    QWidget host;
    TfwDataSheet *sheet = nullptr;
};

} // namespace

// Five filters go in and the presets act on them: Codigo changes from 1..10 to 5, filters without
// a preset are emptied, and Pedidos.Cliente, which had no filter, is appended as the sixth.
// Almacenes has no source, so six filters give five nodes.
TEST_F(FilterNodesTest, FillFilterNodesExBuildsFieldAndCalculatedNodesAfterThePresets)
{
    filters.Add("Clientes", "Codigo")->Expression = "1..10";
    // Neither name has the case of the definition, and the filter still finds its field: its node
    // is captioned "Tipo cliente".
    filters.Add("clientes", "TIPO");
    filters.Add("Pedidos", "Fecha")->Expression = "Hoy";
    filters.Add("Almacenes", "Codigo")->Expression = "A"; // no source, no column
    // With no table name, the filter is matched by its name to the calculated column added next.
    filters.Add("", "Vencido");
    TfwQueryCol *vencido
        = calculated.AddExpression("Vencido", "GETDATE()", "Fecha vencida", FilterFieldType::Date, QString());
    TfwFieldFilters presets;
    presets.Add("Clientes", "Codigo", "5");
    presets.Add("Pedidos", "Cliente", "C1");
    FillFilterNodesEx(sheet, sources, filters, &calculated, &presets);

    TfwDataSheetNode *group = sheet->NodeByName("Filtros");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetCaption(), "Filtros");
    EXPECT_TRUE(group->ReadOnly);
    EXPECT_EQ(sheet->Root()->ChildCount(), 1);
    EXPECT_EQ(children(group), QStringList({"Código=5", "Tipo cliente=", "Fecha=", "Fecha vencida=", "Cliente=C1"}));
    EXPECT_EQ(filters.Count(), 6);
    EXPECT_EQ(filters.GetItem(3)->Expression, ""); // emptied by the presets, no node

    TfwDataSheetNode *codigo = group->Child(0);
    // Data links a node to its filter. Positions cannot be used for that: the Almacenes filter at
    // index 3 has no node, so child 3 belongs to filter 4.
    EXPECT_EQ(codigo->Data, filters.GetItem(0));
    EXPECT_EQ(codigo->EditModule, "TkvClientes");
    EXPECT_EQ(codigo->EditModuleField, "Codigo");
    EXPECT_FALSE(codigo->HasItems());
    EXPECT_EQ(group->Child(1)->Items(), QStringList({"Normal", "Preferente", "Moroso"}));
    // A real date field and a calculated column declared as Date get the same list of periods and
    // the same button.
    for (TfwDataSheetNode *date : {group->Child(2), group->Child(3)}) {
        ASSERT_EQ(date->Items().size(), PeriodCount) << date->GetCaption().toStdString();
        EXPECT_EQ(date->Items().first(), "Hoy");
        EXPECT_TRUE(date->OnButtonClick);
    }
    EXPECT_EQ(filters.GetItem(4)->Column, vencido);
    for (int i = 0; i < group->ChildCount(); ++i)
        EXPECT_EQ(group->Child(i)->PopupMenu, FilterSymbolsMenu()->PopupMenu());
}

// The counterpart of the preset case: when no presets are passed nothing is emptied, so filters
// that get no node, Almacenes and Vencido, come through with their expressions intact.
TEST_F(FilterNodesTest, WithoutPresetsAFilterWithoutFieldKeepsItsExpression)
{
    filters.Add("Almacenes", "Codigo")->Expression = "A";
    filters.Add("", "Vencido")->Expression = "1";
    filters.Add("Clientes", "Nombre")->Expression = "*Ana*";
    calculated.AddExpression("Vencido", "GETDATE()", "Fecha vencida");
    FillSourceFilterNodes(sheet, sources, filters);
    TfwDataSheetNode *group = sheet->NodeByName("Filtros");
    EXPECT_EQ(children(group), QStringList({"Nombre=*Ana*"})); // columns are not offered here
    EXPECT_EQ(filters.GetItem(0)->Expression, "A");
    EXPECT_EQ(filters.GetItem(1)->Expression, "1");
}

// Filters and options share one sheet but are read by separate calls, and clearing the filters
// must leave the option nodes alone.
TEST_F(FilterNodesTest, ReadAndClearGoThroughTheFilterNodesOnly)
{
    filters.Add("Clientes", "Nombre")->Expression = "*Ana*";
    filters.Add("Pedidos", "Numero")->Expression = "1..9";
    TfwInputFields fields;
    fields.Add("Copias", "Copias", TfwInputField::vtInteger)->SetValue(2);
    FillFilterNodesEx(sheet, sources, filters, nullptr);
    FillOptionNodes(sheet, fields);
    TfwDataSheetNode *group = sheet->NodeByName("Filtros");
    group->Child(0)->SetText("*Eva*");
    sheet->NodeByName("Copias")->SetValue(3);
    ReadFilterNodes(sheet);
    EXPECT_EQ(filters.GetItem(0)->Expression, "*Eva*");
    EXPECT_EQ(filters.GetItem(1)->Expression, "1..9");
    EXPECT_EQ(fields.GetItem(0)->GetValue().toInt(), 2); // options are read apart
    ReadOptionNodes(sheet);
    EXPECT_EQ(fields.GetItem(0)->GetValue().toInt(), 3);
    // The checks come after a clear and a read together, so they vouch for the pair of calls, not
    // for the clear alone. Copias keeps its 3 because it is not a filter node.
    ClearFilterNodes(sheet);
    ReadFilterNodes(sheet);
    EXPECT_EQ(filters.GetItem(0)->Expression, "");
    EXPECT_EQ(filters.GetItem(1)->Expression, "");
    EXPECT_EQ(sheet->NodeByName("Copias")->AsInteger(), 3);
}

TEST_F(FilterNodesTest, OptionNodesGroupFromKeyZAndMapTheValueTypes)
{
    TfwInputFields fields;
    struct Case {
        TfwInputField::ValueType type;
        TfwNodeType node;
    };
    // The position is the link between the three lists: case i creates field i, which must become
    // child i of the group. Fields that belong elsewhere are therefore added after these.
    const Case cases[] = {{TfwInputField::vtList, ntList}, {TfwInputField::vtInteger, ntInteger},
        {TfwInputField::vtFloat, ntFloat}, {TfwInputField::vtCurrency, ntCurrency},
        {TfwInputField::vtBoolean, ntBoolean}, {TfwInputField::vtDate, ntDate},
        {TfwInputField::vtTextButton, ntButtonText}, {TfwInputField::ValueType(9), ntString}};
    int n = 0;
    // The counter gives each field its own name, Campo0, Campo1 and so on, since nodes are named
    // after their fields and a repeated node name throws.
    for (const Case &c : cases)
        fields.Add(QString("Campo %1").arg(n), QString("Campo%1").arg(n), c.type), ++n;
    // A field that is not visible gets no node at all, and it does not count among the group's
    // children.
    TfwInputField *hidden = fields.Add("Oculto", "Oculto", TfwInputField::vtText);
    hidden->SetVisible(false);
    // The group's name and its caption are separate: the node is found as "Fechas" but shows
    // "Periodo". The date filter kind adds the periods, the button and the symbol menu to what is
    // otherwise a text field.
    TfwInputField *desde = fields.Add("Desde", "Desde", TfwInputField::vtText, "Fechas", "Periodo");
    desde->SetFilterKind(TfwInputField::fkDateFilter);
    desde->SetValue("Hoy");
    // Directly follows Desde and differs from its group only in case, so it joins that group
    // instead of opening another. Its own items, A and B, are kept.
    TfwInputField *serie = fields.Add("Serie", "Serie", TfwInputField::vtList, "fechas");
    serie->GetItems() = QStringList({"A", "B"});
    serie->SetFilterKind(TfwInputField::fkFieldFilter);
    FillOptionNodes(sheet, fields);

    TfwDataSheetNode *opciones = sheet->NodeByName("Opciones");
    ASSERT_TRUE(opciones); // an empty group name differs from the first key "Z"
    EXPECT_EQ(opciones->GetCaption(), "Opciones");
    EXPECT_TRUE(opciones->ReadOnly);
    ASSERT_EQ(opciones->ChildCount(), int(std::size(cases)));
    for (int i = 0; i < opciones->ChildCount(); ++i) {
        EXPECT_EQ(opciones->Child(i)->ValueType(), cases[i].node) << i;
        EXPECT_EQ(opciones->Child(i)->Data, fields.GetItem(i));
        EXPECT_EQ(opciones->Child(i)->PopupMenu, nullptr);
    }
    EXPECT_FALSE(sheet->FindNode("Oculto"));
    TfwDataSheetNode *fechas = sheet->NodeByName("Fechas");
    EXPECT_EQ(fechas->GetCaption(), "Periodo");
    ASSERT_EQ(fechas->ChildCount(), 2); // group names compared in upper case
    TfwDataSheetNode *desdeNode = fechas->Child(0);
    EXPECT_EQ(desdeNode->GetEditText(), "Hoy");
    EXPECT_EQ(desdeNode->Items().size(), PeriodCount);
    EXPECT_TRUE(desdeNode->OnButtonClick);
    EXPECT_EQ(desdeNode->PopupMenu, FilterSymbolsMenu()->PopupMenu());
    EXPECT_EQ(fechas->Child(1)->Items(), QStringList({"A", "B"}));

    // No new fill is needed in this direction. The opposite one is not immediate: an edited node
    // reaches its field through ReadOptionNodes.
    desde->SetValue("Ayer"); // the field reaches its node
    EXPECT_EQ(desdeNode->GetEditText(), "Ayer");
}

// A group is opened whenever the name differs from that of the previous field. With A, B, A the
// third field opens A again, and its node name is already taken. Fields of one group must
// therefore be added next to each other.
TEST_F(FilterNodesTest, AGroupComingBackFailsAsADuplicateNode)
{
    TfwInputFields fields;
    fields.Add("Uno", "Uno", TfwInputField::vtText, "A");
    fields.Add("Dos", "Dos", TfwInputField::vtText, "B");
    fields.Add("Tres", "Tres", TfwInputField::vtText, "A");
    EXPECT_THROW(FillOptionNodes(sheet, fields), ENodeError);
    // The exception leaves the fill halfway, and the sheet must still have ended its update.
    EXPECT_FALSE(sheet->IsUpdating());
}

TEST_F(FilterNodesTest, NoHookRunsWhileTheOptionsAreFilled)
{
    TfwInputFields fields;
    TfwInputField *f = fields.Add("Uno", "Uno", TfwInputField::vtText);
    f->SetValue("x");
    int changes = 0;
    // Set after the value, so that only changes made by the fill would be counted. The node still
    // has to receive "x".
    f->OnChange = [&](TfwInputField &) { ++changes; };
    FillOptionNodes(sheet, fields);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sheet->NodeByName("Uno")->GetEditText(), "x");
}

// Traces two insertions: with the cursor after "10", item 5 gives "10&"; with "10" selected, item
// 0 replaces it and gives "..&", leaving the cursor at 2, just after the inserted dots.
TEST_F(FilterNodesTest, SymbolMenuInsertsItsTextsInTheEditor)
{
    filters.Add("Clientes", "Nombre")->Expression = "10";
    FillFilterNodesEx(sheet, sources, filters, nullptr);
    show();
    TfwDataSheetNode *node = sheet->NodeByName("Filtros")->Child(0);
    sheet->SelectNode(node);
    QLineEdit *line = sheet->EditorLine();
    ASSERT_TRUE(line);
    // The test never hands the line to the menu, so the editor has to hold the focus before an
    // item is triggered.
    line->setFocus();
    TfwPopupMenuFilters *menu = FilterSymbolsMenu();
    // In a Qt action text "&&" shows as a single ampersand, since one alone marks a shortcut
    // letter. The text inserted is one "&".
    EXPECT_EQ(menu->Item(5)->text(), "&&     Y ");
    EXPECT_TRUE(menu->Item(7)->isSeparator());
    EXPECT_TRUE(menu->Item(9)->isSeparator());
    line->setCursorPosition(2);
    menu->Item(5)->trigger();
    EXPECT_EQ(line->text(), "10&");
    line->setSelection(0, 2);
    menu->Item(0)->trigger();
    EXPECT_EQ(line->text(), "..&");
    EXPECT_EQ(line->cursorPosition(), 2);
    // Moves the selection off the edited node, so the filters are read once its editing is over.
    sheet->SelectNode(sheet->NodeByName("Filtros"));
    ReadFilterNodes(sheet);
    EXPECT_EQ(filters.GetItem(0)->Expression, "..&");
}

TEST_F(FilterNodesTest, FechaShowsTheDatesOfTheTypedPeriod)
{
    filters.Add("Pedidos", "Fecha")->Expression = "Mes actual";
    filters.Add("Clientes", "Nombre");
    FillFilterNodesEx(sheet, sources, filters, nullptr);
    show();
    TfwPopupMenuFilters *menu = FilterSymbolsMenu();
    // Fixes the current day, so "Mes actual" has a known answer: from 10 February 2026 it runs
    // from the 1st to the 28th.
    menu->Today = [] { return QDate(2026, 2, 10); };
    TfwDataSheetNode *group = sheet->NodeByName("Filtros");
    sheet->SelectNode(group->Child(0));
    QLineEdit *line = sheet->EditorLine();
    line->setFocus();
    menu->Popup();
    QAction *fecha = menu->Item(FilterSymbolDateItem);
    EXPECT_TRUE(fecha->isEnabled());
    EXPECT_EQ(fecha->text(), "01-02-2026..28-02-2026");
    // The item replaces the selection, so selecting everything turns the period's name into its
    // dates instead of adding them to it.
    line->selectAll();
    fecha->trigger();
    EXPECT_EQ(group->Child(0)->GetEditText(), "01-02-2026..28-02-2026");
    EXPECT_EQ(line->text(), "01-02-2026..28-02-2026");

    sheet->SelectNode(group->Child(1)); // no periods: "Fecha" is off
    sheet->EditorLine()->setFocus();
    // The state of "Fecha" is worked out when the menu pops up; it has to pop up again after the
    // node changes to show the item disabled and with its plain text.
    menu->Popup();
    EXPECT_FALSE(fecha->isEnabled());
    EXPECT_EQ(fecha->text(), "Fecha");
    // The menu outlives this test, and a date left fixed would reach the tests that follow.
    menu->Today = [] { return QDate::currentDate(); };
}

namespace {

// Runs `script` on the selector's dialog once it is shown modally.
void whenShown(TfwBaseSelectorEx &selector, std::function<void(TfwFormDualList &)> script)
{
    // Call this before Execute. The zero timer fires once Execute runs the dialog's event loop,
    // and the dialog as context drops the call if it is destroyed first. The script must end in
    // accept() or reject(), or Execute does not return. It may capture the test's locals by
    // reference, since they outlive Execute.
    TfwFormDualList *dialog = selector.Dialog();
    QTimer::singleShot(0, dialog, [dialog, script] { script(*dialog); });
}

QStringList chosenTexts(TfwFormDualList &d)
{
    QStringList out;
    for (QTreeWidgetItem *leaf : d.ChosenNodes())
        out << leaf->text(0);
    return out;
}

QTreeWidgetItem *leafNamed(TfwFormDualList &d, const QString &text)
{
    // The search is recursive because the leaves hang from a node per table. Leaf texts include
    // the table, as in "Clientes.Código", so equal field names in two tables stay apart. Gives
    // nullptr when nothing matches.
    const auto found = d.SourceList()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

TEST_F(FilterNodesTest, FiltersSelectorKeepsTheExpressionOfAFieldAddedBack)
{
    filters.Add("Clientes", "Codigo")->Expression = "1..10";
    filters.Add("Clientes", "Tipo")->Expression = "Normal";
    // Unlike the filling of nodes, the selector compares table names with their case. An accepted
    // change rebuilds the collection from the chosen leaves, so this filter is gone afterwards.
    filters.Add("clientes", "Nombre")->Expression = "x"; // not the exact table name: left out
    calculated.AddExpression("Vencido", "GETDATE()", "Fecha vencida");
    TfwFiltersSelectorEx selector;
    selector.Sources = &sources;
    selector.CalculatedCols = &calculated;
    QStringList shown;
    QStringList parents;
    QString title;
    whenShown(selector, [&](TfwFormDualList &d) {
        title = d.windowTitle();
        shown = chosenTexts(d);
        for (int i = 0; i < d.SourceList()->topLevelItemCount(); ++i)
            parents << d.SourceList()->topLevelItem(i)->text(0);
        // Exclude acts on the current row of the chosen list and Include on the current item of
        // the source list, so each call needs its selection set first.
        d.DstList()->setCurrentRow(0);
        d.Exclude(); // Código out ...
        d.SourceList()->setCurrentItem(leafNamed(d, "Clientes.Código"));
        d.Include(); // ... and back at the end
        d.SourceList()->setCurrentItem(leafNamed(d, "Fecha vencida"));
        d.Include();
        d.accept();
    });
    ASSERT_TRUE(selector.Execute(filters));
    EXPECT_EQ(title, "Seleccionar Campos a Filtrar");
    EXPECT_EQ(parents, QStringList({"Clientes", "Pedidos", "Calculados BD"}));
    EXPECT_EQ(shown, QStringList({"Clientes.Código", "Clientes.Tipo cliente"}));
    // Two leaves shown, Código moved to the end and Fecha vencida added: three filters in the
    // order Tipo, Codigo, Vencido. Codigo recovers 1..10 although it left the list; the new one
    // starts empty.
    ASSERT_EQ(filters.Count(), 3);
    EXPECT_EQ(filters.GetItem(0)->FieldName, "Tipo");
    EXPECT_EQ(filters.GetItem(0)->Expression, "Normal");
    EXPECT_EQ(filters.GetItem(1)->FieldName, "Codigo");
    EXPECT_EQ(filters.GetItem(1)->Expression, "1..10");
    EXPECT_EQ(filters.GetItem(2)->FieldName, "Vencido");
    EXPECT_EQ(filters.GetItem(2)->Expression, "");
}

TEST_F(FilterNodesTest, SelectorsReturnFalseWithoutAChangeAndKeepTheCollection)
{
    // Two ways to get false: accepting an untouched list, and rejecting after a column was taken
    // out. The second shows that changes in the dialog do not touch the collection unless it is
    // accepted.
    for (bool accept : {true, false}) {
        TfwQueryCols columns;
        columns.Add("Clientes", "Codigo");
        columns.Add("Pedidos", "Fecha");
        TfwColumnsSelectorEx selector;
        selector.Sources = &sources;
        QString title;
        whenShown(selector, [&](TfwFormDualList &d) {
            title = d.windowTitle();
            if (accept) {
                d.accept();
            } else {
                d.DstList()->setCurrentRow(0);
                d.Exclude();
                d.reject();
            }
        });
        EXPECT_FALSE(selector.Execute(columns)) << accept;
        EXPECT_EQ(title, "Seleccionar Campos a Mostrar");
        EXPECT_EQ(columns.Count(), 2);
    }
}

// The direction belongs to the leaf and not to its row. Fecha, descending, is state 1 and Codigo
// is state 0; after Fecha moves down, the order is Codigo ascending, then Fecha descending.
TEST_F(FilterNodesTest, OrderSelectorKeepsTheDirectionsWhenReordered)
{
    TfwQueryOrder order;
    order.Add("Pedidos", "Fecha", true);
    order.Add("Clientes", "Codigo");
    TfwOrderSelectorEx selector;
    selector.Sources = &sources;
    QList<int> states;
    whenShown(selector, [&](TfwFormDualList &d) {
        for (QTreeWidgetItem *leaf : d.ChosenNodes())
            states << TfwFormDualList::StateIndex(leaf);
        EXPECT_TRUE(d.OptionsShown());
        EXPECT_EQ(d.RadioGroup()->title(), " Orden ");
        d.DstList()->setCurrentRow(0);
        d.MoveDown();
        d.accept();
    });
    ASSERT_TRUE(selector.Execute(order));
    EXPECT_EQ(states, QList<int>({1, 0}));
    ASSERT_EQ(order.Count(), 2);
    EXPECT_EQ(order.GetItem(0)->FieldName, "Codigo");
    EXPECT_FALSE(order.GetItem(0)->Descendent);
    EXPECT_EQ(order.GetItem(1)->FieldName, "Fecha");
    EXPECT_TRUE(order.GetItem(1)->Descendent);
}

TEST_F(FilterNodesTest, GroupSelectorRebuildsTheColumns)
{
    // Starts empty, so the single column found at the end comes from the leaf included in the
    // dialog.
    TfwQueryCols columns;
    TfwGroupBySelector selector;
    selector.Sources = &sources;
    QString title;
    whenShown(selector, [&](TfwFormDualList &d) {
        title = d.windowTitle();
        d.SourceList()->setCurrentItem(leafNamed(d, "Pedidos.Cliente"));
        d.Include();
        d.accept();
    });
    ASSERT_TRUE(selector.Execute(columns));
    EXPECT_EQ(title, "Seleccionar Campos para Agrupar");
    ASSERT_EQ(columns.Count(), 1);
    EXPECT_EQ(columns.GetItem(0)->TableName, "Pedidos");
    EXPECT_EQ(columns.GetItem(0)->FieldName, "Cliente");
}

TEST_F(FilterNodesTest, HelpWindowListsTheSymbols)
{
    // The window has no parent and must delete itself when closed; the QPointer turns null at that
    // moment, which is what the last check looks for.
    QPointer<TfrmHelpFilters> help = new TfrmHelpFilters();
    EXPECT_EQ(help->windowTitle(), "Criterios en Filtros");
    QTableWidget *grid = help->Grid();
    ASSERT_EQ(grid->rowCount(), 22);
    EXPECT_EQ(grid->item(14, 2)->text(), ">=200");
    EXPECT_EQ(grid->columnWidth(0), 50);
    EXPECT_EQ(grid->columnWidth(2), 150);
    help->show();
    help->resize(900, 400);
    talvo::test::settle();
    // The last column follows the window's width, so it is measured after the resize has been
    // processed.
    EXPECT_EQ(grid->columnWidth(3), grid->width() - 344);
    help->close();
    talvo::test::settle();
    // Closing only schedules the deletion; delivering the DeferredDelete events here carries it
    // out before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(help.isNull());
}

// Only the selected part of the expression is replaced. With today fixed at 17 March 2026, "Ayer"
// opens the picker on the 16th, and the range accepted there takes its place after "Hoy|".
TEST_F(FilterNodesTest, CalendarItemPutsThePickedRangeInPlaceOfTheSelection)
{
    filters.Add("Pedidos", "Fecha")->Expression = "Hoy|Ayer";
    FillFilterNodesEx(sheet, sources, filters, nullptr);
    show();
    TfwDataSheetNode *node = sheet->NodeByName("Filtros")->Child(0);
    sheet->SelectNode(node);
    QLineEdit *line = sheet->EditorLine();
    line->setFocus();
    line->setSelection(4, 4); // "Ayer"
    FilterSymbolsMenu()->Today = [] { return QDate(2026, 3, 17); };
    QString preset;
    // Context of the timer: should the test end before the timer fires, the call is dropped and
    // cannot write to a preset that no longer exists.
    QObject testScope;
    QTimer::singleShot(0, &testScope, [&preset] {
        auto *picker = qobject_cast<TfwPickDateRangeForm *>(QApplication::activeModalWidget());
        // With no picker open, preset stays empty and the comparison below fails.
        if (!picker)
            return;
        preset = picker->GetRangeText();
        picker->SetRangeText("01-03-2026..05-03-2026");
        picker->accept();
    });
    // Opens the picker modally, so the timer had to be queued before this; the call returns once
    // the script accepts the dialog.
    FilterSymbolsMenu()->Item(FilterSymbolCalendarItem)->trigger();
    FilterSymbolsMenu()->Today = [] { return QDate::currentDate(); };
    EXPECT_EQ(preset, "16-03-2026"); // the picker opens on the selected period's dates
    EXPECT_EQ(node->GetEditText(), "Hoy|01-03-2026..05-03-2026");
    EXPECT_EQ(sheet->EditorLine()->selectedText(), "Hoy|01-03-2026..05-03-2026");
}
