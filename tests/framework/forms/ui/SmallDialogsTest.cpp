/*
 * Runs the two dual list dialogs and the paste window and checks the lists, columns and table rows
 * they leave behind. Where a dialog runs modally, a step queued beforehand through onModal works
 * on it and closes it, because the call that opens it blocks. The other tests call the move, drop
 * and paste methods directly. The field list and paste tests share the table of LinesTable, while
 * the tree tests build their own nodes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QGroupBox>
#include <QTreeWidget>
#include <QTimer>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwPasteFromExcel.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/kwDlgCustomGrid.h"
#include "framework/forms/ui/kwDlgDualList.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/FieldTable.h"
#include "tests/support/DeferredSteps.h"

using namespace talvo;
using dataset::FieldType;

namespace {

// Queues the action for the next turn of the event loop, so it has to be called before the
// blocking call that opens the dialog. The timer is bound to the returned context and does not
// fire once that is destroyed, so the caller must keep it in a variable. If the active modal
// widget is not a T, the action is skipped and nothing closes the dialog.
template<class T> [[nodiscard]] test::DeferredContext onModal(std::function<void(T *)> action)
{
    test::DeferredContext context = test::NewDeferredContext();
    QTimer::singleShot(0, context.get(), [action] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget()))
            action(d);
    });
    return context;
}

// Product lines as the document editors paste them.
class LinesTable : public ::testing::Test, public test::FieldTable {
protected:
    // Two fields have a label that differs from the name, Descripcion with "Descripción" and
    // PrecioVenta with "Precio". This lets the tests tell whether a dialog works with names or
    // with labels.
    void SetUp() override
    {
        add<TfwStringField>("Producto", "Producto", FieldType::String, 20);
        add<TfwStringField>("Descripcion", "Descripción", FieldType::String, 40);
        add<TfwFloatField>("Cantidad", "Cantidad", FieldType::Float);
        add<TfwFloatField>("PrecioVenta", "Precio", FieldType::Float);
        table.CreateTable();
    }
    // Reads one field from every row in table order as text. It moves the table's cursor and
    // leaves it at the end.
    QStringList column(const QString &name)
    {
        QStringList values;
        for (table.First(); !table.Eof(); table.Next())
            values << table.FindField(name)->AsString();
        return values;
    }
};

} // namespace

class DualListTest : public LinesTable {
protected:
    // Offers every field of the table under its label, with the field itself attached to the
    // entry.
    void fill(TDlgDualList &d)
    {
        for (dataset::Field *f : table.Fields())
            d.AddSource(f->DisplayLabel(), f);
    }
};

TEST_F(DualListTest, ExecuteWithMovesNamedFieldsInOrderAndSkipsUnknownOrRepeatedNames)
{
    TDlgDualList d;
    fill(d);
    EXPECT_EQ(d.AvailableTexts(), (QStringList {"Cantidad", "Descripción", "Precio", "Producto"})); // sorted
    // Starts as true, so the false expected below can only come from the queued step having run.
    bool changedAtOpen = true;
    const test::DeferredContext answering = onModal<TDlgDualList>([&](TDlgDualList *dlg) {
        changedAtOpen = dlg->Changed();
        dlg->accept();
    });
    // Names are matched without regard to case, so "precioventa" finds PrecioVenta. NoExiste is
    // skipped, the repeated PrecioVenta adds nothing, and the order of the names becomes the order
    // of the list.
    EXPECT_TRUE(d.ExecuteWith(QStringLiteral("precioventa;NoExiste;Producto;PrecioVenta")));
    EXPECT_EQ(d.ChosenTexts(), (QStringList {"Precio", "Producto"}));
    EXPECT_FALSE(changedAtOpen);
    EXPECT_FALSE(d.Changed()) << "closing without a move keeps the caller's choice";
}

TEST_F(DualListTest, MovesSetTheChangedFlagAndButtonsFollowTheLists)
{
    TDlgDualList d;
    fill(d);
    // Nothing has been chosen yet, so the buttons that act on the chosen list are off and only
    // moving entries in is possible.
    const test::DeferredContext answering = onModal<TDlgDualList>([](TDlgDualList *dlg) {
        EXPECT_FALSE(dlg->Button(QStringLiteral("<"))->isEnabled());
        EXPECT_FALSE(dlg->Button(QStringLiteral("<<"))->isEnabled());
        EXPECT_FALSE(dlg->Button(QStringLiteral("Subir"))->isEnabled());
        EXPECT_FALSE(dlg->Button(QStringLiteral("Bajar"))->isEnabled());
        EXPECT_TRUE(dlg->Button(QStringLiteral(">"))->isEnabled());
        dlg->reject();
    });
    EXPECT_FALSE(d.Execute());

    d.SrcList()->item(0)->setSelected(true); // Cantidad
    d.SrcList()->item(3)->setSelected(true); // Producto
    d.IncludeSelected();
    EXPECT_TRUE(d.Changed());
    EXPECT_EQ(d.ChosenTexts(), (QStringList {"Producto", "Cantidad"})); // from the last selected to the first
    // Row 1 is "Cantidad". The current row moves up with the entry, so the second MoveUp starts
    // from the top row.
    d.DstList()->setCurrentRow(1);
    d.MoveUp();
    EXPECT_EQ(d.ChosenTexts(), (QStringList {"Cantidad", "Producto"}));
    EXPECT_EQ(d.DstList()->currentRow(), 0);
    d.MoveUp(); // nothing above the top
    EXPECT_EQ(d.ChosenTexts(), (QStringList {"Cantidad", "Producto"}));
    d.ExcludeAll();
    EXPECT_TRUE(d.ChosenTexts().isEmpty());

    // The default list holds field names while the dialog shows labels. Restoring replaces all
    // four entries chosen by IncludeAll with these two, in this order.
    d.DefaultList = QStringLiteral("Producto;Descripcion");
    d.IncludeAll();
    d.RestoreDefaults();
    EXPECT_EQ(d.ChosenTexts(), (QStringList {"Producto", "Descripción"}));
}

TEST_F(DualListTest, DropsInsertUnderTheMouseAndMoveWithinTheChosenList)
{
    TDlgDualList d;
    fill(d); // Cantidad, Descripción, Precio, Producto
    d.SrcList()->item(3)->setSelected(true);
    // The first argument says that the drop comes from the available list. The second is the row
    // under the mouse, with -1 for no entry.
    ASSERT_TRUE(d.DropOnChosen(true, -1)); // below the last entry: the end
    d.SrcList()->item(0)->setSelected(true);
    // A drop over an entry inserts before it, so "Cantidad" lands ahead of "Producto" and becomes
    // the current entry.
    ASSERT_TRUE(d.DropOnChosen(true, 0)); // over the first entry
    EXPECT_EQ(d.ChosenTexts(), (QStringList {"Cantidad", "Producto"}));
    EXPECT_EQ(d.AvailableTexts(), (QStringList {"Descripción", "Precio"}));
    EXPECT_EQ(d.DstList()->currentItem()->text(), QStringLiteral("Cantidad"));
    EXPECT_TRUE(d.Changed());
    EXPECT_TRUE(d.Button(QStringLiteral("<"))->isEnabled());
    // Within the chosen list only over an entry.
    d.DstList()->setCurrentRow(0);
    EXPECT_FALSE(d.DropOnChosen(false, -1));
    // The current entry goes from row 0 to row 1, so the two change places and "Cantidad" stays
    // current.
    ASSERT_TRUE(d.DropOnChosen(false, 1));
    EXPECT_EQ(d.ChosenTexts(), (QStringList {"Producto", "Cantidad"}));
    EXPECT_EQ(d.DstList()->currentItem()->text(), QStringLiteral("Cantidad"));
    // Nothing selected in the available list: no drop.
    d.SrcList()->clearSelection();
    EXPECT_FALSE(d.DropOnChosen(true, 0));
}

TEST_F(DualListTest, SpaceMovesTheSelectedEntriesOfTheFocusedList)
{
    TDlgDualList d;
    fill(d);
    // The dialog is shown without a modal loop, so that its lists can take the focus and the test
    // can go on.
    d.show();
    d.SrcList()->setFocus();
    d.SrcList()->item(1)->setSelected(true);
    test::pressKey(d.SrcList(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(d.ChosenTexts(), (QStringList {"Descripción"}));
    d.DstList()->item(0)->setSelected(true);
    test::pressKey(d.DstList(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(d.ChosenTexts().isEmpty());
    EXPECT_EQ(d.AvailableTexts().size(), 4);
}

TEST_F(DualListTest, ChosenFieldNamesGoToTheClipboardWhenConfirmed)
{
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::result(mrYes));
    TDlgDualList d;
    fill(d);
    // This entry has no field attached, so it adds no name to the copied text. The clipboard gets
    // only "Producto;", with a semicolon after the name.
    d.AddDestination(QStringLiteral("Sin campo"));
    d.SrcList()->item(3)->setSelected(true);
    d.IncludeSelected();
    d.CopyChosenNames();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Producto;"));
}

TEST_F(DualListTest, RunsTheColumnChoosersRequest)
{
    TfwDualListRequest request;
    request.caption = QStringLiteral("Personalizar Lista");
    // Each entry pairs a label with its field. The field comes back untouched in the result, so
    // the caller can use it without looking up the label.
    request.source = {{QStringLiteral("Cantidad"), table.FindField(QStringLiteral("Cantidad"))}};
    request.destination = {{QStringLiteral("Producto"), table.FindField(QStringLiteral("Producto"))}};
    const test::DeferredContext answering = onModal<TDlgDualList>([](TDlgDualList *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Personalizar Lista"));
        d->IncludeAll();
        d->accept();
    });
    ASSERT_TRUE(RunDualList(request));
    // The outcome is written back into the request itself, both the flag and the new destination
    // list.
    EXPECT_TRUE(request.changed);
    ASSERT_EQ(request.destination.size(), 2);
    EXPECT_EQ(request.destination.at(1).first, QStringLiteral("Cantidad"));
    EXPECT_EQ(request.destination.at(1).second, table.FindField(QStringLiteral("Cantidad")));
}

class PasteWindowTest : public LinesTable {
protected:
    talvo::test::ScratchErrorLog log;
    TfwScriptedMessages messages;
};

TEST_F(PasteWindowTest, PreviewShowsOneLetteredColumnPerKnownField)
{
    TfwFormPasteFromExcel w;
    w.DataSet = &table;
    w.PastedColumns = QStringLiteral("Producto;NoExiste;Cantidad;");
    w.BuildPreview();
    QTableWidget *g = w.Preview();
    // Column 0 holds the row numbers. NoExiste gets neither a column nor a letter, so Cantidad is
    // B and not C.
    ASSERT_EQ(g->columnCount(), 3);
    // Row 0 shows the letters and row 1 the labels. Rows are numbered from 0, so the fifth row
    // carries the number 4.
    EXPECT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("        A"));
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("        B"));
    EXPECT_EQ(g->item(1, 2)->text(), QStringLiteral("Cantidad"));
    EXPECT_EQ(g->item(4, 0)->text(), QStringLiteral("4"));
    EXPECT_EQ(g->item(3, 1)->text(), QStringLiteral("     xxxxxx"));
    EXPECT_EQ(g->columnWidth(1), 90);
}

TEST_F(PasteWindowTest, ARefusedValueIsShownAndTheRowsBeforeStay)
{
    TfwFormPasteFromExcel w;
    w.DataSet = &table;
    w.PastedColumns = QStringLiteral("Producto;Cantidad");
    // The blank line between B and C is skipped and does not end the paste. "cinco" is no number
    // for Cantidad, so row E is refused and F is not reached.
    QApplication::clipboard()->setText(QStringLiteral("A\t1\r\nB\t2\r\n\r\nC\t3\r\nD\t4\r\nE\tcinco\r\nF\t6\r\n"));
    w.PasteRows();
    ASSERT_EQ(messages.texts().size(), 1);
    // Drops a row still being edited, so only the finished rows are read back.
    if (table.State() != dataset::DataSetState::Browse)
        table.Cancel();
    EXPECT_EQ(column(QStringLiteral("Producto")), (QStringList {"A", "B", "C", "D"}));
}

TEST_F(PasteWindowTest, IgnoredColumnsReceiveNothingAndAreNamedInTheIncidences)
{
    TfwFormPasteFromExcel w;
    w.DataSet = &table;
    w.PastedColumns = QStringLiteral("Producto;Cantidad;Descripcion");
    // "cantidad" matches the field Cantidad in spite of the case. "Precio" is not among the pasted
    // columns, so it leads to no incidence.
    w.IgnoredColumns = QStringList {QStringLiteral("cantidad"), QStringLiteral("Precio")};
    w.IgnoredNote = QStringLiteral("Sin pegar: ");
    QApplication::clipboard()->setText(QStringLiteral("A\t7\tUno\r\nB\t8\tDos\r\n"));
    w.PasteRows();
    EXPECT_EQ(column(QStringLiteral("Producto")), (QStringList {"A", "B"}));
    EXPECT_EQ(column(QStringLiteral("Descripcion")), (QStringList {"Uno", "Dos"})) << "later cells keep their place";
    for (const QString &cantidad : column(QStringLiteral("Cantidad")))
        EXPECT_NE(cantidad, QStringLiteral("7")) << "an ignored column's cells are not pasted";
    const QString label = table.FindField(QStringLiteral("Cantidad"))->DisplayLabel();
    // There is one entry per ignored column, not one per row: the note's text followed by the
    // field's label. The same list is also shown as messages.
    EXPECT_EQ(w.Incidences, QStringList {QStringLiteral("Sin pegar: ") + label});
    EXPECT_EQ(messages.texts(), w.Incidences);

    // A list without them pastes everything and notes nothing.
    w.Incidences.clear();
    w.PastedColumns = QStringLiteral("Producto");
    QApplication::clipboard()->setText(QStringLiteral("C\r\n"));
    // The ignored names are still set, but neither is among the pasted columns now, so there is
    // nothing to note.
    w.PasteRows();
    EXPECT_TRUE(w.Incidences.isEmpty());
}

TEST_F(PasteWindowTest, AClipboardWithoutTextIsRefused)
{
    TfwFormPasteFromExcel w;
    w.DataSet = &table;
    QApplication::clipboard()->clear();
    // The refusal reaches the caller as an EStop exception, and the table is still empty
    // afterwards.
    EXPECT_THROW(w.PasteRows(), EStop);
    EXPECT_TRUE(column(QStringLiteral("Producto")).isEmpty());
}

TEST_F(PasteWindowTest, TheColumnChooserOffersWritableColumnsAndTakesTheNewOrder)
{
    // A field that can never be edited is not offered. Producto and Cantidad are already chosen,
    // so "Precio" is all that is left in the available list.
    FieldAnnexOf(table.FindField(QStringLiteral("Descripcion")))->EditRestriction = TfwEditRestriction::Never;
    TfwFormPasteFromExcel w;
    w.DataSet = &table;
    // PastedColumns is left unset, so the chooser starts from these default columns.
    w.DefaultColumns = QStringLiteral("Producto;Cantidad");
    QStringList offered;
    // Two modal loops are nested here. The outer step runs once the paste window is open and must
    // queue the inner one before ChoosePastedColumns, because that call blocks until the chooser
    // is closed.
    const test::DeferredContext answering = onModal<TfwFormPasteFromExcel>([&](TfwFormPasteFromExcel *pw) {
        const test::DeferredContext choosing = onModal<TDlgDualList>([&](TDlgDualList *d) {
            offered = d->AvailableTexts();
            EXPECT_EQ(d->ChosenTexts(), (QStringList {"Producto", "Cantidad"}));
            d->DstList()->setCurrentRow(1);
            d->MoveUp();
            d->accept();
        });
        pw->ChoosePastedColumns();
        pw->reject();
    });
    EXPECT_FALSE(w.Execute());
    EXPECT_EQ(offered, (QStringList {"Precio"}));
    // The new order is stored as field names, each followed by a semicolon. It stays although the
    // paste window itself was rejected, and the preview already shows Cantidad first.
    EXPECT_EQ(w.PastedColumns, QStringLiteral("Cantidad;Producto;"));
    EXPECT_EQ(w.Preview()->item(1, 1)->text(), QStringLiteral("Cantidad"));
}

TEST(TreeDualList, OnlyLeavesAreChosenAndTheSameLeafMayBeChosenTwice)
{
    TfwFormDualList d;
    QTreeWidgetItem *clientes = d.AddSource(QStringLiteral("Clientes"));
    QTreeWidgetItem *nombre = d.AddSource(QStringLiteral("Nombre"), clientes);
    QTreeWidgetItem *ciudad = d.AddSource(QStringLiteral("Ciudad"), clientes);
    // This node has children, so including it adds nothing and does not count as a change.
    d.SourceList()->setCurrentItem(clientes);
    d.Include();
    EXPECT_TRUE(d.ChosenNodes().isEmpty());
    EXPECT_FALSE(d.Changed);
    d.SourceList()->setCurrentItem(nombre);
    d.Include();
    // A chosen leaf stays available in the tree, so a second call adds another line for the same
    // node.
    d.Include();
    d.SourceList()->setCurrentItem(ciudad);
    d.Include();
    EXPECT_EQ(d.ChosenNodes(), (QList<QTreeWidgetItem *> {nombre, nombre, ciudad}));
    EXPECT_TRUE(d.Changed);

    // The last line removed: the new last line is selected.
    d.DstList()->setCurrentRow(2);
    d.Exclude();
    EXPECT_EQ(d.ChosenNodes(), (QList<QTreeWidgetItem *> {nombre, nombre}));
    EXPECT_EQ(d.DstList()->currentRow(), 1);
    // Both remaining lines stand for the same node, so the current row is the only thing that
    // shows the move.
    d.DstList()->setCurrentRow(0);
    d.MoveDown();
    EXPECT_EQ(d.DstList()->currentRow(), 1);
    d.ExcludeAll();
    EXPECT_TRUE(d.ChosenNodes().isEmpty());
    d.Exclude(); // nothing left: no error
    // Empties the source tree as well as the chosen lines, so the node pointers above must not be
    // used after this.
    d.Clear();
    EXPECT_FALSE(d.Changed);
    EXPECT_EQ(d.SourceList()->topLevelItemCount(), 0);
}

TEST(TreeDualList, OptionsAreKeptInTheNodesStateIndex)
{
    TfwFormDualList d;
    QTreeWidgetItem *fecha = d.AddSource(QStringLiteral("Fecha"));
    QTreeWidgetItem *importe = d.AddSource(QStringLiteral("Importe"));
    d.SetOptions(QStringLiteral(" Orden "), {QStringLiteral("Ascendente"), QStringLiteral("Descendente")});
    d.ShowOptions(true);
    // A node has no option until it is chosen. Include then gives it index 0, the first option.
    EXPECT_EQ(TfwFormDualList::StateIndex(fecha), -1);
    d.SourceList()->setCurrentItem(fecha);
    d.Include();
    EXPECT_EQ(TfwFormDualList::StateIndex(fecha), 0);
    d.AddChosen(importe);
    // Adding a node may already have set the flag, so it is cleared to show that choosing an
    // option sets it.
    d.Changed = false;
    d.DstList()->setCurrentRow(1);
    EXPECT_TRUE(d.RadioGroup()->isEnabled());
    // Applies to the current line only: row 1 is "Importe", which goes to index 1 while "Fecha"
    // keeps 0.
    d.ChooseOption(1);
    EXPECT_EQ(TfwFormDualList::StateIndex(importe), 1);
    EXPECT_EQ(TfwFormDualList::StateIndex(fecha), 0);
    EXPECT_TRUE(d.Changed);
    // With the options hidden a choice changes nothing.
    d.ShowOptions(false);
    d.Changed = false;
    // Index 0 differs from the stored 1, so a choice that wrongly took effect would show in both
    // checks below.
    d.ChooseOption(0);
    EXPECT_EQ(TfwFormDualList::StateIndex(importe), 1);
    EXPECT_FALSE(d.Changed);
}
