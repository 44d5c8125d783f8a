// The base-tariff windows offscreen: the brands, the spreadsheet import
// from a clipboard fixture through its dialogs and preview, the layout's
// column picker, the catalogue finder and its product dialog, and the
// barcode-reader import cancelled.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/data/fwExceptions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductosLector.h"
#include "products/TarbaseFinder.h"
#include "products/TarbaseSheetImport.h"
#include "products/dmTarbase.h"
#include "products/ui/kvPR002.h"
#include "products/ui/kvPR401.h"
#include "products/ui/kvPR410.h"
#include "products/ui/kvPR900.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/TarbaseBuilders.h"

namespace talvo {
namespace {

// Runs `handler` once on the first shown modal window of class W, polling
// the event loop until one is up.
template<class W> test::DeferredContext whenModal(std::function<void(W *)> handler)
{
    // The returned context owns the timer and bounds the callback. The caller must keep it in a
    // named variable: dropping it at once would end the polling before any window appears.
    test::DeferredContext context = test::NewDeferredContext();
    auto *timer = new QTimer(context.get());
    QObject::connect(timer, &QTimer::timeout, context.get(), [timer, handler] {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *w = qobject_cast<W *>(widget);
            // Being shown is not enough. The handler usually ends the window, so it waits until
            // the modal loop is running.
            if (w && w->Shown() && w->ModalLoop()) {
                // Stopped before the handler runs, since a handler may open further dialogs whose
                // event loop would fire this timer again.
                timer->stop();
                handler(w);
                // Leaves the loop at once: the handler may have destroyed widgets that the copied
                // list still points to.
                return;
            }
        }
    });
    timer->start(5);
    return context;
}

// Counts windows of W and of classes derived from it, without the hidden ones. Callers compare two
// counts, as others may already be open.
template<class W> int countShown()
{
    int n = 0;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *w = qobject_cast<W *>(widget); w && w->Shown())
            ++n;
    }
    return n;
}

// Brands, articles and catalogue products are written by builders, the windows work on them, and
// the tables are read back as joined text. Blocking dialogs are driven by handlers that must be
// armed before the call that opens them, each waiting for its own window class. Windows that may
// free themselves are held through a QPointer and freed only if still there.
class TarbaseWindowsTest : public test::ProductWindowTest<TarbaseWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        InstallIncidencesForm();
        OpenProductsDatabase(QStringLiteral("products_tarbase_ui"));
    }
    // The 21 % of GENERAL is what turns the sheet's price of 12,10 with VAT into 10 without it:
    // 12.10 / 1.21.
    void SetUp() override
    {
        test::ProductWindowTest<TarbaseWindowsTest>::SetUp();
        test::clearTarbase(*s_db);
        test::writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}});
    }
    // Ties article fields to sheet columns, A to D in the order of the clipboard text below, and
    // gives it in the form a brand stores. Column C is the price with VAT.
    static QString sheetLayout()
    {
        TTarbaseLayout layout;
        layout.SetValue(QStringLiteral("REFERENCIA"), QStringLiteral("A"));
        layout.SetValue(QStringLiteral("DESCRIPCION"), QStringLiteral("B"));
        layout.SetValue(QStringLiteral("PVP_IVA_INCLUIDO"), QStringLiteral("C"));
        layout.SetValue(QStringLiteral("EAN"), QStringLiteral("D"));
        return layout.Text();
    }
};

TEST_F(TarbaseWindowsTest, BrandsWindowListsEveryBrand)
{
    // B is written before A, so the sorted list comes from the window.
    test::writeTarbaseBrand(*s_db, {.marca = QStringLiteral("B")});
    test::writeTarbaseBrand(*s_db, {.marca = QStringLiteral("A")});
    auto *w = open<TkvPR401>(QStringLiteral("TkvPR401"));
    ASSERT_TRUE(w);
    EXPECT_EQ(test::ColumnValues(w->Brands()->DataSet(), QStringLiteral("Marca")),
        (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    w->Free();
}

TEST_F(TarbaseWindowsTest, SpreadsheetImportFromTheClipboard)
{
    test::writeTarbaseBrand(
        *s_db, {.marca = QStringLiteral("HOJA"), .formato = sheetLayout(), .tipoIVA = QStringLiteral("GENERAL")});
    // OLD is not in the pasted sheet. It and its product P2 are there to show that the import
    // leaves other articles and products alone.
    test::writeTarbaseArticle(*s_db, {.referencia = QStringLiteral("OLD"), .tarifa = QStringLiteral("3")});
    test::writeCatalogueProduct(*s_db, QStringLiteral("P1"), QStringLiteral("R-1"), 7, QStringLiteral("111"));
    test::writeCatalogueProduct(*s_db, QStringLiteral("P2"), QStringLiteral("OLD"), 7, QStringLiteral("222"));
    // The first row has text only in column A and so counts as a heading. The second is an article
    // with a decimal comma and an empty last column, its EAN. Columns are parted by tabs and rows
    // by line ends.
    QApplication::clipboard()->setText(QStringLiteral("MODELO X\t\t\t\r\nR-1\tFiltro\t12,10\t\r\n"));

    auto *brands = open<TkvPR401>(QStringLiteral("TkvPR401"));
    ASSERT_TRUE(brands);
    QPointer<TkvPR402> guard;
    auto *sheet = CreateModuleOfClass<TkvPR402>(QStringLiteral("TkvPR402"), guard);
    // The brand, with its layout and VAT type, comes from the current row of the brands window,
    // which therefore stays open until the import is over.
    sheet->SetBrand(brands->Brands());
    boxes.answer(TfwScriptedMessages::result(mrOk));
    QString incidencesCaption;
    // All four handlers are armed before Execute, which blocks in one window after another. The
    // named contexts keep them alive until the test ends.
    const auto layout = whenModal<TkvPR402D>([](TkvPR402D *d) { d->Execute(); });
    const auto vat = whenModal<TkvPR402IVA>([](TkvPR402IVA *d) { d->Execute(); });
    const auto preview = whenModal<TkvPR402R>([](TkvPR402R *r) { r->Accept(); });
    // Writes to a local by reference. That local is declared before the context, so it outlives
    // the callback.
    const auto incidences = whenModal<TkvIncidencias>([&incidencesCaption](TkvIncidencias *i) {
        incidencesCaption = i->windowTitle();
        i->CloseWithResult(mrOk);
    });
    sheet->Execute();
    test::settle();
    // One product, P1, matches a pasted article; P2 belongs to OLD and is not counted.
    EXPECT_TRUE(incidencesCaption.contains(QStringLiteral("Número Total de Productos Actualizados en TALVO: 1")))
        << incidencesCaption.toStdString();
    // The heading went into the notes, the price without VAT came from the one with it.
    EXPECT_EQ(test::tarbaseArticles(*s_db, QStringLiteral("HOJA")),
        (QStringList {QStringLiteral("OLD|Articulo|3|0|0||"), QStringLiteral("R-1|Filtro|0|10|12.1||MODELO X")}));
    // Only the pasted article's product changed: its barcode went with the empty EAN.
    EXPECT_EQ(test::catalogueProducts(*s_db),
        (QStringList {QStringLiteral("P1|Producto|R-1|7|1|"), QStringLiteral("P2|Producto|OLD|7|1|222")}));
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Importación Finalizada")));
    // The import window may have freed itself during Execute, so the raw pointer is not used
    // again.
    if (guard)
        guard->Free();
    brands->Free();
}

TEST_F(TarbaseWindowsTest, LayoutPickerRefusesFiveColumns)
{
    QPointer<TkvPR402D> dialog;
    auto *d = CreateModuleOfClass<TkvPR402D>(QStringLiteral("TkvPR402D"), dialog);
    d->SetLayoutText(sheetLayout());
    // Stands in for the user's choice of columns; five is one more than a field takes.
    d->ColumnPicker = [](const QStringList &) -> std::optional<QStringList> {
        return QStringList {"A", "B", "C", "D", "E"};
    };
    try {
        d->PickColumns(QStringLiteral("DESCRIPCION"));
        // Reached only if nothing was thrown. The try block is used because the text of the
        // exception is checked as well.
        ADD_FAILURE() << "five columns taken";
    } catch (const EStop &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("El límite máximo es de 4 columnas"));
    }
    // The layout had given this field column B. After the refusal it is empty: it holds neither
    // the five columns nor the old one.
    EXPECT_TRUE(d->DataSheet()->FindNode(QStringLiteral("DESCRIPCION"))->GetValue().toString().isEmpty());
    // Adds F to the columns the field already has. NOTAS has none in the layout, so the result is
    // F alone.
    d->ColumnPicker = [](const QStringList &current) -> std::optional<QStringList> {
        return current + QStringList {QStringLiteral("F")};
    };
    d->PickColumns(QStringLiteral("NOTAS"));
    EXPECT_EQ(d->DataSheet()->FindNode(QStringLiteral("NOTAS"))->GetValue().toString(), QStringLiteral("F"));
    d->Free();
}

TEST_F(TarbaseWindowsTest, FinderSearchesAndOpensTheProductsOfAnArticle)
{
    test::writeTarbaseBrand(*s_db, {.marca = QStringLiteral("HOJA")});
    test::writeTarbaseArticle(
        *s_db, {.referencia = QStringLiteral("FA-1"), .descripcion = QStringLiteral("Filtro de aceite")});
    test::writeTarbaseArticle(*s_db,
        {.referencia = QStringLiteral("Z9"), .descripcion = QStringLiteral("Junta"), .ean = QStringLiteral("8414")});
    // Has the same two words as FA-1 in the other order, to show that the search respects the
    // order typed.
    test::writeTarbaseArticle(
        *s_db, {.referencia = QStringLiteral("AC-2"), .descripcion = QStringLiteral("Aceite filtro")});
    // Two products share the article's reference, so choosing it must open two product windows.
    test::writeCatalogueProduct(*s_db, QStringLiteral("D1"), QStringLiteral("FA-1"), 7);
    test::writeCatalogueProduct(*s_db, QStringLiteral("D2"), QStringLiteral("FA-1"), 7);
    auto *w = open<TkvPR410>(QStringLiteral("TkvPR410"));
    ASSERT_TRUE(w);
    w->Link()->SetMode(QStringLiteral("LOOKUP"));
    // Types the text, searches, and gives the references found in the order of the result.
    const auto found = [w](const QString &text) {
        w->SearchEdit()->setText(text);
        w->Search();
        return test::ColumnValues(w->Result(), QStringLiteral("Referencia"));
    };
    // Filtro de aceite matches with a word in between; Aceite filtro does not.
    EXPECT_EQ(found(QStringLiteral("filtro aceite")), QStringList {QStringLiteral("FA-1")});
    // The text 8414 is in no reference or description, only in the EAN of Z9.
    EXPECT_EQ(found(QStringLiteral("8414")), QStringList {QStringLiteral("Z9")});
    // Run only to leave the result on FA-1 for ChooseRow.
    found(QStringLiteral("FA-1"));
    const int before = countShown<TkvPR002>();
    // In this mode choosing a row opens its products and hands nothing back, hence the empty
    // result. The windows are counted after settling.
    EXPECT_TRUE(w->ChooseRow().isEmpty());
    test::settle();
    EXPECT_EQ(countShown<TkvPR002>() - before, 2);
    w->Free();
}

TEST_F(TarbaseWindowsTest, ProductDialogGivesTheProposedNumberBack)
{
    test::writeProductCounter(*s_db, QStringLiteral("00041"));
    QPointer<TkvPR410P> dialog;
    auto *d = CreateModuleOfClass<TkvPR410P>(QStringLiteral("TkvPR410P"), dialog);
    // The counter stood at 00041, and creating the dialog already takes 00042 and stores it as
    // used.
    EXPECT_EQ(d->ProposedNumber(), QStringLiteral("00042"));
    EXPECT_EQ(test::counterLastUsed(*s_db, 2), QStringLiteral("00042"));
    TTarbaseProductValues values = d->Values();
    // A code typed over the proposed one, so 00042 will not be needed.
    values.codigo = QStringLiteral("TECLEADO");
    d->SetValues(values);
    try {
        d->Execute();
        ADD_FAILURE() << "empty VAT type taken";
    } catch (const EStop &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Tipo IVA: No puede quedarse sin rellenar."));
    }
    // A refused Execute must keep the number, as the dialog is still open and may yet use it.
    EXPECT_EQ(test::counterLastUsed(*s_db, 2), QStringLiteral("00042"));
    values.tipoIVA = QStringLiteral("GENERAL");
    d->SetValues(values);
    d->Execute();
    // The product was stored under the typed code, so the counter goes back from 00042 to 00041.
    EXPECT_EQ(test::counterLastUsed(*s_db, 2), QStringLiteral("00041"));
    d->Free();
}

TEST_F(TarbaseWindowsTest, CancelledReaderImportLeavesTheFile)
{
    // Its barcode is the one in the file written below, so the line read belongs to a known
    // product.
    test::writeCatalogueProduct(*s_db, QStringLiteral("LECT"), QString(), 0, QStringLiteral("8412345678905"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lector.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("3,8412345678905,5,\r\n");
    // Closed before the import, so that the line is on disk when the file is read.
    f.close();
    auto *w = static_cast<TkvPR900 *>(CreateModule(QStringLiteral("TkvPR900")));
    EXPECT_EQ(w->NodeValue(QStringLiteral("ProgramaLector")).toString(), QStringLiteral("IR_Read.exe"));
    // The entry warehouse is hidden by default, so this import runs without one.
    EXPECT_FALSE(w->NodeShown(QStringLiteral("AlmacenEntrada")));
    w->SetNodeValue(QStringLiteral("ProgramaLector"), QString());
    w->SetNodeValue(QStringLiteral("Fichero"), path);
    w->SetNodeValue(QStringLiteral("Almacen"), QStringLiteral("Central"));
    // Answers the question that closing the result window brings up: yes, cancel the import.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // Starts at -1 so that a handler that never ran cannot pass for a file with no lines.
    int readLines = -1;
    // The lines are counted while the result window is up, before closing it cancels the import.
    const auto result = whenModal<TkvPR900R>([&readLines, w](TkvPR900R *r) {
        readLines = w->Reader()->Lines()->DataSet()->RecordCount();
        r->CloseModule();
    });
    QPointer<TkvPR900> guard(w);
    int grouped = -1;
    w->Execute();
    // Stays at -1 if the window is gone and is 0 if the data set is closed. The check for at most
    // 0 accepts both and fails on any grouped product left behind.
    if (guard)
        grouped = w->Products()->DataSet()->Active() ? w->Products()->DataSet()->RecordCount() : 0;
    test::settle();
    EXPECT_EQ(readLines, 1);
    // A cancelled import leaves the file where it was, so it can be read again; it must not turn
    // up in the Ok folder.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Ok/Lector.txt"))));
    EXPECT_LE(grouped, 0);
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("¿Desea cancelar la Importación de estos datos?")));
    if (guard)
        guard->Free();
}

TEST_F(TarbaseWindowsTest, ReaderImportNeedsTheShownWarehouses)
{
    auto *w = static_cast<TkvPR900 *>(CreateModule(QStringLiteral("TkvPR900")));
    // Once shown, the entry warehouse is required. Almacen is filled in so that this is the only
    // one lacking.
    w->SetNodeShown(QStringLiteral("AlmacenEntrada"), true);
    w->SetNodeValue(QStringLiteral("Almacen"), QStringLiteral("Central"));
    try {
        w->Execute();
        ADD_FAILURE() << "no warehouse asked";
    } catch (const EStop &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Debe Indicar el \"Almacén Entrada\""));
    }
    w->Free();
}

TEST_F(TarbaseWindowsTest, DocumentLineTakesTheArticleWithoutProduct)
{
    test::writeTarbaseBrand(*s_db, {.marca = QStringLiteral("HOJA")});
    // No catalogue product has this reference, so the finder must offer the article itself. Rate 4
    // and price 9 differ, so the result shows which one was handed over.
    test::writeTarbaseArticle(*s_db,
        {.referencia = QStringLiteral("FA-1"),
            .descripcion = QStringLiteral("Filtro"),
            .tarifa = QStringLiteral("4"),
            .pvp = QStringLiteral("9")});
    auto *w = static_cast<TkvPR410 *>(CreateModule(QStringLiteral("TkvPR410")));
    // The key kind is set before showing, as it decides that accepting gives an article back to a
    // document line.
    w->Link()->SetKeyKind(QStringLiteral("DOCUMENT"));
    QPointer<TkvPR410> guard(w);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    const test::DeferredContext scope = test::NewDeferredContext();
    // Runs inside the modal loop started below. If accepting the row did not end the window with
    // mrOk, it is cancelled, so the test cannot hang.
    QTimer::singleShot(0, scope.get(), [guard] {
        if (!guard)
            return;
        guard->SearchEdit()->setText(QStringLiteral("FA-1"));
        guard->Search();
        guard->AcceptRow();
        if (guard && guard->Shown() && guard->ModalResult() != mrOk)
            guard->CloseWithResult(mrCancel);
    });
    EXPECT_EQ(w->ShowModuleModal(), mrOk);
    ASSERT_TRUE(guard);
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("TARBASE"));
    const QVariantList row = w->Link()->ResultValue.toList();
    // The size is asserted first because reading past the end of the list by index is not allowed.
    ASSERT_EQ(row.size(), 8);
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("FA-1"));
    EXPECT_EQ(row.at(3).toString(), QStringLiteral("GENERAL"));
    // Position 2 carries the price of 9, not the rate of 4.
    EXPECT_EQ(row.at(2).value<Currency>(), Currency::fromInt(9));
    // value(0) gives an empty text if no box was shown, so the check fails cleanly without reading
    // past the end.
    EXPECT_EQ(boxes.texts().value(0), TTarbaseArticleChoice::DocumentQuestion());
    // Taking the article into a document must not create a product for it.
    EXPECT_TRUE(test::catalogueProducts(*s_db).isEmpty());
    w->Free();
    test::settle();
}

} // namespace
} // namespace talvo
