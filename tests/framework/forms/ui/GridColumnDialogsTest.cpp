/*
 * Runs the column chooser, the column format dialog and the stored-layout picker against a grid on
 * a database table, answering the user's part from code. The suite opens one database and fills
 * its grid, company and user rows once; SetUp then builds a fresh panel with three columns for
 * each test. The chooser's dialog is a replaceable service, so a test swaps in a function that
 * edits the request, while message boxes take their answers from a queue filled beforehand. Tests
 * then read the grid's columns back to see what was applied.
 */
#include "framework/forms/ui/kwDlgCustomGrid.h"
#include "framework/forms/ui/kwDlgCustomGridCols.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QTabWidget>

#include "framework/data/fwDBQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwSelectGridModel.h"
#include "framework/util/fwServices.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"

using namespace talvo;

namespace {

// The database is shared by the suite, but the panel, data set and columns are made anew per test,
// so column changes don't carry over. Rows written to tables do stay, which is why the layout test
// empties its table before filling it.
class GridColumnDialogsTest : public test::FormsDatabaseTest<GridColumnDialogsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("griddialogs"));
        test::createGridRows(*s_db, {{1, QStringLiteral("Ana"), QStringLiteral("5"), QString(), 0}});
        test::setCompanies(*s_db, {{1, QStringLiteral("Talleres Ruiz"), QString()}});
        // The picker's test looks users up by name: its stored layouts carry user ids 1 and 2,
        // which have to resolve to "ana" and "luis".
        s_db->exec(
            QStringLiteral("DELETE FROM USUARIOS; INSERT INTO USUARIOS (Id, Nombre) VALUES (1, 'ana'), (2, 'luis')"));
    }
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        ds = OpenFxRejilla(s_session, &panel);
        source.setDataSet(ds);
        panel.resize(600, 300);
        // The grid has to exist before it is given a data source and columns; grid() hands out
        // what this call made.
        panel.CreateGrid();
        panel.SetDataSource(&source);
        // "Nombre Largo" is shown in the grid but missing from this list, so the restoreList check
        // can tell the default columns from the current ones.
        panel.DefaultColumns = QStringLiteral("Codigo;Importe");
        ApplyDefaultColumns(QStringLiteral("Codigo;Nombre Largo;Importe"), grid());
    }
    // The runner is a global service and a test's replacement captures that test's locals by
    // reference, so it must not outlive the test.
    void TearDown() override { ReplaceService(&TfwServices::dualListRunner, {}, "dualListRunner"); }
    TfwDBGrid *grid() { return panel.Grid(); }
    QStringList fieldNames()
    {
        QStringList out;
        for (int i = 0; i < grid()->ColumnCount(); ++i)
            out << grid()->ColumnAt(i)->FieldName();
        return out;
    }

    // Members are destroyed in reverse order: the source goes before the panel, whose grid was
    // attached to it.
    TfwGridPanel panel;
    dataset::SqlDataSet *ds = nullptr;
    dataset::DataSource source;
    TfwScriptedMessages boxes;
};

TEST_F(GridColumnDialogsTest, ChooserKeepsSameFieldColumnsAndSizesNewOnes)
{
    grid()->ColumnAt(1)->setWidth(99);
    grid()->ColumnAt(1)->setColor(TColor(0x00FFFF));
    grid()->ColumnAt(1)->Title()->setCaption(QStringLiteral("Nombre"));
    grid()->ColumnAt(1)->Format = QStringLiteral("#,##0");
    grid()->ColumnAt(1)->Mask = QStringLiteral("000");
    TfwDualListRequest seen;
    ReplaceService(
        &TfwServices::dualListRunner,
        [&](TfwDualListRequest &r) {
            // The copy is taken before the request is edited, so the checks below see what the
            // chooser was offered, not what the answer turned it into.
            seen = r;
            // The user puts "Nombre Largo" first, adds "Estado" and drops the others.
            r.destination = {r.destination[1], r.source[1]};
            // Both signals are needed for the choice to be applied: this flag and the true result.
            // The two later runs each leave one out.
            r.changed = true;
            return true;
        },
        "dualListRunner");
    panel.ShowColumns();
    EXPECT_EQ(seen.caption, QStringLiteral("Seleccionar Columnas"));
    EXPECT_EQ(seen.srcLabel, QStringLiteral("&Columnas Disponibles"));
    EXPECT_EQ(seen.dstLabel, QStringLiteral("Columnas &Visibles"));
    EXPECT_TRUE(seen.restoreVisible);
    // The restore list comes from DefaultColumns, not from the three columns on show.
    EXPECT_EQ(seen.restoreList, QStringLiteral("Codigo;Importe"));
    ASSERT_EQ(seen.destination.size(), 3);
    ASSERT_EQ(seen.source.size(), 3); // Fecha, Estado, Doble: visible and not shown
    EXPECT_EQ(seen.source[1].first, QStringLiteral("Estado"));

    EXPECT_EQ(fieldNames(), QStringList({"Nombre Largo", "Estado"}));
    TColumn *kept = grid()->ColumnAt(0);
    EXPECT_EQ(kept->Width(), 99);
    EXPECT_EQ(kept->Color(), TColor(0x00FFFF));
    EXPECT_EQ(kept->Title()->Caption(), QStringLiteral("Nombre"));
    // A column kept by the chooser holds on to its width, colour and title, but its display format
    // and mask, set above to "#,##0" and "000", are dropped.
    EXPECT_EQ(kept->Format, QString());
    EXPECT_EQ(kept->Mask, QString());
    const int zero = QFontMetrics(grid()->CellFont(nullptr)).horizontalAdvance(QLatin1Char('0'));
    // "Estado" was not in the grid before, so it gets the default width: six characters of the
    // digit zero plus 14 pixels. With a zero 7 pixels wide that is 6 * 7 + 14 = 56.
    EXPECT_EQ(grid()->ColumnAt(1)->Width(), 6 * zero + 14);

    // Unchanged or cancelled: the columns stay.
    ReplaceService(
        &TfwServices::dualListRunner,
        [](TfwDualListRequest &r) {
            // The dialog is accepted here without the changed flag, so even an emptied list must
            // not clear the grid.
            r.destination.clear();
            return true;
        },
        "dualListRunner");
    panel.ShowColumns();
    ReplaceService(
        &TfwServices::dualListRunner,
        [](TfwDualListRequest &r) {
            // The opposite case: the list is marked as changed but the dialog is cancelled.
            r.destination.clear();
            r.changed = true;
            return false;
        },
        "dualListRunner");
    panel.ShowColumns();
    EXPECT_EQ(fieldNames(), QStringList({"Nombre Largo", "Estado"}));
}

TEST_F(GridColumnDialogsTest, FormatDialogAppliesWidthsFormatsAndRestores)
{
    // Remembered before any edit, to prove later that applying the first column leaves the second
    // one's width alone.
    const int secondWidth = grid()->ColumnAt(1)->Width();
    TDlgCustomGridCols dlg;
    dlg.SetGrid(grid());
    dlg.FillColumns();
    dlg.ShowSelectedColumn(); // as showing the dialog does
    ASSERT_EQ(dlg.lbColumnas->count(), 3);
    ASSERT_EQ(dlg.ShownColumn(), grid()->ColumnAt(0));
    EXPECT_EQ(dlg.cmbAlineacionValor->currentText(), QStringLiteral("Derecha"));
    // Text that is no number doesn't stop the other edits: the width ends up as 10 and the formats
    // and title are still applied.
    dlg.edtAncho->setText(QStringLiteral("ancho"));
    dlg.cmbFormato->setCurrentText(QStringLiteral("#,##0.00"));
    dlg.cmbMask->setCurrentText(QStringLiteral("000 000 000"));
    dlg.edtEtiquetaTitulo->setText(QStringLiteral("Código Cliente"));
    dlg.lbColumnas->setCurrentRow(1); // showing another column applies the edits
    TColumn *first = grid()->ColumnAt(0);
    EXPECT_EQ(first->Width(), 10);
    EXPECT_EQ(first->Format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(first->Mask, QStringLiteral("000 000 000"));
    EXPECT_EQ(grid()->GetEditMask(first), QStringLiteral("000 000 000"));
    EXPECT_EQ(first->Title()->Caption(), QStringLiteral("Código Cliente"));
    EXPECT_EQ(grid()->ColumnAt(1)->Width(), secondWidth); // only the column shown changes

    dlg.lbColumnas->setCurrentRow(0);
    dlg.cmbFormato->setCurrentText(QString()); // cleared: no display format
    dlg.lbColumnas->setCurrentRow(1);
    EXPECT_EQ(first->Format, QString());

    // Answers are queued before the call that shows the box, since RestoreValues waits for its
    // answer. With No the width stays at 10.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    dlg.RestoreValues();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("¿Confirma la Restautación de los valores por defecto?"));
    EXPECT_EQ(first->Width(), 10);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // Set directly on the column after the dialog's edits, so that the second restore has a mask
    // to leave in place.
    first->Mask = QStringLiteral("000");
    dlg.RestoreValues();
    EXPECT_FALSE(first->WidthAssigned());
    EXPECT_EQ(first->Title()->Caption(), QString());
    EXPECT_EQ(first->Mask, QStringLiteral("000")); // not a layout value: kept

    // A closed data set: an empty list and nothing to edit.
    ds->Close();
    // The list has to be filled again after the close; the pages and the width box are then
    // disabled because no column is selected.
    dlg.FillColumns();
    dlg.ShowSelectedColumn();
    EXPECT_EQ(dlg.lbColumnas->count(), 0);
    EXPECT_FALSE(dlg.PageControl->isEnabled());
    EXPECT_FALSE(dlg.gbxAncho->isEnabled());
}

TEST_F(GridColumnDialogsTest, ModelPickerListsStoredLayoutsOfTheModuleAndCopiesOne)
{
    TfwGridPanel other;
    other.CreateGrid();
    // A second panel on the same source supplies a layout that differs from the tested panel in
    // both columns and widths.
    other.SetDataSource(&source);
    ApplyDefaultColumns(QStringLiteral("Estado;Fecha"), other.Grid());
    other.Grid()->ColumnAt(0)->setWidth(55);
    const QString layout = other.LayoutText();
    s_db->exec(QStringLiteral("DELETE FROM _ModulesUser"));
    QSqlQuery q(s_db->connection());
    q.prepare(QStringLiteral("INSERT INTO _ModulesUser (ID, Usr, VarName, V_Object, Empresa) VALUES (?, ?, ?, ?, ?)"));
    // Of these four rows two match: the other two differ in VarName ("UserData") or in module
    // ("TkvOtro"). The row without a company must still be listed, so the lookup of the company
    // name may not drop it.
    const QList<QVariantList> rows = {{"TkvMod'X", 2, "Grid", layout, 1}, {"TkvMod'X", 1, "Grid", layout, QVariant()},
        {"TkvMod'X", 1, "UserData", "x", 1}, {"TkvOtro", 1, "Grid", layout, 1}};
    for (const QVariantList &r : rows) {
        for (const QVariant &v : r)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
    }

    TfrmSelectGridModel picker;
    picker.Query()->SetSession(s_session);
    picker.OpenModels(QStringLiteral("TkvMod'X")); // the quote is part of the identifier
    ASSERT_EQ(picker.Query()->RecordCount(), 2);
    QMap<QString, QString> companyOfUser;
    for (picker.Query()->First(); !picker.Query()->Eof(); picker.Query()->Next())
        companyOfUser[picker.Query()->FieldByName(QStringLiteral("NombreUsuario"))->AsString()]
            = picker.Query()->FieldByName(QStringLiteral("NombreEmpresa"))->AsString();
    EXPECT_EQ(companyOfUser.value(QStringLiteral("luis")), QStringLiteral("Talleres Ruiz"));
    // The "?" fallback separates the two outcomes: a missing row for ana would give "?", while a
    // listed row without a company gives an empty text.
    EXPECT_EQ(companyOfUser.value(QStringLiteral("ana"), QStringLiteral("?")), QString()); // no company: empty
    // The loop above has run to the end of the query. Both listed rows hold the same layout, so
    // the result doesn't depend on which of them is current.
    picker.TakeModel(&panel);
    EXPECT_EQ(fieldNames(), QStringList({"Estado", "Fecha"}));
    EXPECT_EQ(grid()->ColumnAt(0)->Width(), 55);

    picker.OpenModels(QStringLiteral("TkvNinguno"));
    EXPECT_EQ(picker.Query()->RecordCount(), 0);
}

} // namespace
