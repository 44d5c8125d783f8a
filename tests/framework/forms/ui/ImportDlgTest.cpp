/*
 * Drives the import wizard against a small in-memory target table and checks the preview grid, the
 * column assignments and the definition file it writes. A test builds a data file in a temporary
 * folder, sets it on the dialog and passes a step function to the run helper, which queues it so
 * that it executes inside the dialog's modal loop. The small readers turn the field list, the
 * headers and the cells into plain strings for comparison. Message boxes are answered from a
 * script, so answers have to be queued before the step that asks. Cases in which the wizard must
 * not appear call Execute directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <stdexcept>

#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwImportDlg.h"
#include "framework/util/fwExternalDefinition.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/forms/ui/FieldTable.h"
#include "tests/support/DeferredSteps.h"

using namespace talvo;
using dataset::FieldType;

namespace {

// Product lines as a target: three visible fields and a hidden one.
class ImportDlgTest : public ::testing::Test, public test::FieldTable {
protected:
    QTemporaryDir dir;
    TfwScriptedMessages messages;

    void SetUp() override
    {
        // Name and label agree here but differ for PrecioVenta, labelled "Precio", so the tests
        // can tell whether the wizard uses the one or the other.
        add<TfwStringField>("Producto", "Producto", FieldType::String, 20);
        add<TfwFloatField>("Cantidad", "Cantidad", FieldType::Float);
        add<TfwFloatField>("PrecioVenta", "Precio", FieldType::Float);
        // Kept out of the field list: the expected lists name just the three visible fields.
        add<TfwStringField>("Oculto", "Oculto", FieldType::String, 5)->setVisible(false);
        table.CreateTable();
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        // The file is closed, and so flushed, when the local QFile goes at the return, so the
        // caller can read the path at once.
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    QByteArray contents(const QString &path)
    {
        QFile f(path);
        // A missing file and an empty one both come back as an empty array; callers that care must
        // check existence separately.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList entries(const TfrmImportDlg *d)
    {
        QStringList texts;
        for (int i = 0; i < d->FieldList()->count(); ++i)
            texts << d->FieldList()->item(i)->text();
        return texts;
    }
    static int entry(const TfrmImportDlg *d, const QString &text)
    {
        for (int i = 0; i < d->FieldList()->count(); ++i)
            if (d->FieldList()->item(i)->text() == text)
                return i;
        // Reached when the text is not in the list, for instance because that field already sits
        // on a column.
        return -1;
    }
    static QString title(const TfrmImportDlg *d, int column)
    {
        const QTableWidgetItem *item = d->Preview()->horizontalHeaderItem(column);
        // A column without a header item reads as an empty title, which is how the tests recognise
        // a column with no field.
        return item ? item->text() : QString();
    }
    static QString cell(const TfrmImportDlg *d, int row, int column)
    {
        const QTableWidgetItem *item = d->Preview()->item(row, column);
        return item ? item->text() : QString();
    }
    // Runs the wizard, `drive` acting on it once it shows; Cancel unless
    // the step closed it.
    static bool run(TfrmImportDlg &d, std::function<void(TfrmImportDlg *)> drive)
    {
        const test::DeferredContext context = test::NewDeferredContext();
        // Queued before Execute is entered, because Execute blocks in its modal loop; the zero
        // timer fires once that loop turns. Tying it to the context drops the step if the context
        // is destroyed first.
        QTimer::singleShot(0, context.get(), [drive] {
            auto *w = qobject_cast<TfrmImportDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            // A failing ASSERT inside the step returns from the step alone, so control still comes
            // back here and the Cancel click below ends the modal loop instead of leaving the test
            // hanging.
            drive(w);
            if (w->isVisible())
                w->CancelButton()->click();
        });
        // Carries the dialog's result: true in the tests that finish the wizard, false in the one
        // that leaves it to the Cancel click.
        return d.Execute();
    }
};

// Walks the whole wizard once, from page 1 with the data file already given to page 4, where the
// structure is saved.
TEST_F(ImportDlgTest, ANewStructureKeepsEveryColumnInItsPosition)
{
    // Two lines of four TAB-separated values: the preview gets four columns, "a" at row 0 column 0
    // and "4" at row 1 column 3.
    const QString data = file("datos.txt", "a\tb\tc\td\r\n1\t2\t3\t4\r\n");
    const QString edd = dir.filePath(QStringLiteral("lineas.edd"));
    TfrmImportDlg d;
    d.DataSet = &table;
    d.DataFileName = data;
    const bool saved = run(d, [&](TfrmImportDlg *w) {
        EXPECT_EQ(w->PageIndex(), 1);
        EXPECT_FALSE(w->BackButton()->isEnabled());
        EXPECT_TRUE(w->TabOption()->isChecked());
        EXPECT_EQ(
            w->PreviewLabel()->text(), QStringLiteral("Vista Previa: ") + data + QStringLiteral(" (Hasta 100 Filas)"));
        ASSERT_EQ(w->Preview()->columnCount(), 4);
        // The grid has 99 rows although the file holds two lines, so its row count does not tell
        // how much data was read.
        EXPECT_EQ(w->Preview()->rowCount(), 99);
        EXPECT_EQ(cell(w, 0, 0), QStringLiteral("a"));
        EXPECT_EQ(cell(w, 1, 3), QStringLiteral("4"));
        // Visible fields only, by their labels, alphabetically.
        EXPECT_EQ(entries(w), (QStringList {"Cantidad", "Precio", "Producto"}));
        w->StartRowDown()->click();
        EXPECT_EQ(w->StartRowEdit()->text(), QStringLiteral("0"));
        // The second click shows that 0 is the floor: the value stays there and does not go
        // negative.
        w->StartRowDown()->click();
        EXPECT_EQ(w->StartRowEdit()->text(), QStringLiteral("0"));
        w->GoNext();
        w->GoNext();
        EXPECT_EQ(w->PageIndex(), 3);
        // Positions are looked up again for each drop because an assigned field leaves the list
        // and shifts the rest. Producto starts at 2 and Cantidad at 0; once both are gone, Precio
        // has moved from 1 to 0.
        EXPECT_TRUE(w->DropFieldOnColumn(entry(w, QStringLiteral("Producto")), 0));
        EXPECT_TRUE(w->DropFieldOnColumn(entry(w, QStringLiteral("Cantidad")), 2));
        EXPECT_TRUE(w->DropFieldOnColumn(entry(w, QStringLiteral("Precio")), 3));
        EXPECT_EQ(title(w, 0), QStringLiteral("Producto"));
        EXPECT_TRUE(entries(w).isEmpty());
        // A column with a field must be emptied first; a field dragged back
        // returns to the list.
        EXPECT_TRUE(w->ReturnColumnToList(3));
        EXPECT_EQ(title(w, 3), QString());
        // The list now holds only Precio, at position 0, while column 0 still carries Producto, so
        // the drop is refused with a message and Precio stays available.
        EXPECT_FALSE(w->DropFieldOnColumn(0, 0));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].caption, QStringLiteral("Columna Asignada"));
        EXPECT_EQ(messages.messages[0].text,
            QStringLiteral("Si desea cambiar esta columna, primero debe arrastrar esta columna a la lista de Campos."));
        // Valid columns run from 0 to 3, so 4 is the first one past the end.
        EXPECT_FALSE(w->DropFieldOnColumn(0, 4)); // outside the columns
        // The same entry is still at position 0, which shows that the two refused drops did not
        // take it off the list.
        EXPECT_TRUE(w->DropFieldOnColumn(0, 3));
        w->GoNext();
        EXPECT_EQ(w->NextButton()->text(), QStringLiteral("&Finalizar"));
        w->FileNameEdit()->setText(edd);
        // On the last page GoNext finishes: it writes the file and closes the dialog, so the
        // helper finds it hidden and does not click Cancel.
        w->GoNext();
    });
    EXPECT_TRUE(saved);
    const QByteArray written = contents(edd);
    EXPECT_TRUE(written.contains("StartRow=0\n")) << written.constData();
    EXPECT_TRUE(written.contains("DecimalChar=,\n"));
    // Column 1 got no field yet keeps its line as "1=,0", so later columns hold their positions.
    // Column 3 is stored under the field name PrecioVenta, not the label Precio shown in the list.
    EXPECT_TRUE(written.endsWith("[Fields]\n0=Producto,0\n1=,0\n2=Cantidad,0\n3=PrecioVenta,0\n"))
        << written.constData();
}

// Loads a stored definition into the wizard, cancels, and then tries a definition file that does
// not exist.
TEST_F(ImportDlgTest, AStoredStructureIsShownWithTheColumnsWhoseNamesMatchExactly)
{
    const QString data = file("datos.txt", "x;y;z\r\n");
    // The stored values show up in the controls: delimiter 59 is the character code of ";", origin
    // 1 selects the MS-DOS entry and date order 2 selects "MDA". Four columns are stored while the
    // data line has three.
    const QString edd = file("s.edd",
        "[Structure]\nFieldDelimiter=59\nOrigin=1\nDateOrder=2\nLongYear=0\n[Fields]\n0=producto,0\n1=Cantidad,0\n"
        "2=,0\n3=PrecioVenta,0\n");
    const QByteArray before = contents(edd);
    TfrmImportDlg d;
    d.DataSet = &table;
    d.DataFileName = data;
    d.DefinitionFileName = edd;
    const bool saved = run(d, [&](TfrmImportDlg *w) {
        EXPECT_TRUE(w->SemicolonOption()->isChecked());
        EXPECT_EQ(w->OriginCombo()->currentText(), QStringLiteral("MS-DOS (PC-8)"));
        EXPECT_EQ(w->DateOrderCombo()->currentText(), QStringLiteral("MDA"));
        EXPECT_EQ(w->FileNameEdit()->text(), edd);
        ASSERT_EQ(w->Preview()->columnCount(), 3);
        EXPECT_EQ(title(w, 0), QString()); // "producto" is not "Producto"
        EXPECT_EQ(title(w, 1), QStringLiteral("Cantidad"));
        // The fourth stored column lies beyond the file's three.
        EXPECT_EQ(entries(w), (QStringList {"Precio", "Producto"}));
    });
    EXPECT_FALSE(saved);
    // Taken before the dialog ran and compared after it, this shows that cancelling leaves the
    // definition untouched.
    EXPECT_EQ(contents(edd), before);

    TfrmImportDlg missing;
    missing.DataSet = &table;
    missing.DataFileName = data;
    missing.DefinitionFileName = dir.filePath(QStringLiteral("none.edd"));
    // Called without a queued step because no window is expected: the missing definition is
    // reported in a message and Execute returns false by itself.
    EXPECT_FALSE(missing.Execute());
    EXPECT_EQ(messages.texts(), QStringList {missing.DefinitionFileName + QStringLiteral(": Fichero Inexistente.")});
    EXPECT_FALSE(QFile::exists(missing.DefinitionFileName));
}

TEST_F(ImportDlgTest, DelimiterAndOriginRebuildThePreview)
{
    // 0x82 is "é" in the MS-DOS code page.
    const QString data = file("datos.txt", "caf\x82 con leche\r\nuno dos\r\n");
    TfrmImportDlg d;
    d.DataSet = &table;
    d.DataFileName = data;
    run(d, [&](TfrmImportDlg *w) {
        // No TAB on the first line: each line whole in one wide column, to
        // which no field can go.
        ASSERT_EQ(w->Preview()->columnCount(), 1);
        EXPECT_EQ(w->Preview()->columnWidth(0), 32767);
        EXPECT_EQ(w->Preview()->font().family(), QStringLiteral("Courier New"));
        EXPECT_EQ(cell(w, 1, 0), QStringLiteral("uno dos"));
        EXPECT_FALSE(w->DropFieldOnColumn(0, 0));
        // Changing the origin decodes the file again at once; the cell is read straight after,
        // with no page change in between.
        w->OriginCombo()->setCurrentIndex(1);
        EXPECT_EQ(cell(w, 0, 0), QStringLiteral("café con leche"));
        // "Otro:" with nothing typed separates by blanks.
        w->OtherEdit()->clear();
        w->OtherOption()->setChecked(true);
        EXPECT_EQ(w->Definition().FieldDelimiter(), QChar(u' '));
        // The first line splits at its blanks into "café", "con" and "leche", giving three
        // columns; the second line fills just two of them.
        ASSERT_EQ(w->Preview()->columnCount(), 3);
        EXPECT_EQ(cell(w, 0, 2), QStringLiteral("leche"));
        EXPECT_EQ(cell(w, 1, 1), QStringLiteral("dos"));
        w->TabOption()->setChecked(true);
        EXPECT_EQ(w->Preview()->columnCount(), 1);
    });
}

TEST_F(ImportDlgTest, AnExistingFileIsReplacedOnlyOnYes)
{
    const QString data = file("datos.txt", "a\tb\r\n");
    const QString edd = file("s.edd", "viejo\n");
    TfrmImportDlg d;
    d.DataSet = &table;
    d.DataFileName = data;
    // The answers are used in order: No for the first attempt to finish, Yes for the second.
    messages.answer({TfwScriptedMessages::result(mrNo), TfwScriptedMessages::result(mrYes)});
    const bool saved = run(d, [&](TfrmImportDlg *w) {
        // Three steps lead from page 1 to page 4, where the file name is entered.
        for (int i = 0; i < 3; ++i)
            w->GoNext();
        w->FileNameEdit()->setText(edd);
        // Answered No: the wizard stays open on its last page with the old file intact, so the
        // user can choose another name or try again.
        w->GoNext();
        EXPECT_EQ(w->PageIndex(), 4);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(contents(edd), QByteArray("viejo\n"));
        w->GoNext();
    });
    EXPECT_TRUE(saved);
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[0].text, edd + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"));
    EXPECT_EQ(messages.messages[0].type, mtWarning);
    EXPECT_EQ(messages.messages[0].defaultButton, 2);
    // No field was assigned, so both columns of "a\tb" are written with empty names.
    EXPECT_TRUE(contents(edd).contains("[Fields]\n0=,0\n1=,0\n"));
}

// Execute is called directly since the error has to come before the window opens; a step waiting
// for the dialog would find none.
TEST_F(ImportDlgTest, WithoutATargetNothingShows)
{
    TfrmImportDlg d;
    d.DataFileName = file("datos.txt", "a\r\n");
    try {
        d.Execute();
        // Reached only when Execute returns normally; an exception of an unrelated type would
        // leave the try block and fail the test by itself.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "DataSet is nil");
    }
    EXPECT_FALSE(d.isVisible());
}

} // namespace
