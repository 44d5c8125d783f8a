/*
 * Checks that a report format survives the trip from stored text to design widgets and back, and
 * that edits change just what they should. The first fixture loads a format into a holder in
 * design mode, drives the designer and its inspector, then turns the layout back into format text,
 * which the engine classes can read again. The second works the expression builder, alone and from
 * the inspector. The third calls DesignFormat() on a report; that call lasts as long as the design
 * window is open, so a step queued beforehand acts inside it and closes it.
 */
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDesignReport.h"
#include "framework/forms/designer/fwDesigner.h"
#include "framework/util/fwReportConstants.h"
#include "framework/util/fwServices.h"
#include "platform/core/FormText.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagereport/PageReport.h"
#include "reports/PageFormatFunctions.h"
#include "reports/fwQueryPageReport.h"
#include "reports/ui/PageFormatDesign.h"
#include "reports/ui/PageFormatExprBuilder.h"
#include "tests/support/DeferredSteps.h"

using namespace talvo;
using namespace talvo::reports;

namespace {

// Creates a named child of the parent. The parent owns it, so a format is built without any
// delete, and the tests find each part again by this name.
template<class T> T *part(QObject *parent, const char *name)
{
    auto *o = new T(parent);
    o->setObjectName(QString::fromLatin1(name));
    return o;
}

// An image file of the format, filled with one colour.
QByteArray imageFile(const char *format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, and has to be open before save() can use it as a
    // device.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A format using every class, with measures the screen cannot show exactly.
QString everyClassFormat()
{
    using namespace talvo::pagereport;
    RegisterPageReportClasses();
    TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(101.6, 152.4);
    report.SetMargins(3.3, 4.4, 5.5, 6.6);
    report.SetColumns(3, 2.54);
    report.SetDataSetName(QStringLiteral("Cabecera"));
    // The format gets six bands: Titulo, Grupo, Detalle, Hija, Lineas and Pie. Tests below count
    // them, check their positions and look them up by name, so adding or renaming one here reaches
    // those tests.
    auto *title = part<TfwQRBand>(&report, "Titulo");
    title->SetBandType(TfwQRBand::rbTitle);
    title->SetHeight(12.34);
    auto *label = part<TfwQRLabel>(title, "Etiqueta");
    // The apostrophe makes the text go through quoting: it is stored doubled, as 'Factura:
    // O''Brien', and the copy and undo test counts that string.
    label->SetCaption(QStringLiteral("Factura: O'Brien"));
    label->SetGeometry(1.11, 2.22, 33.33, 4.44);
    label->SetAlignment(TfwQRElement::taCenter);
    part<TfwQRRotateLabel>(title, "Girada")->SetCaption(QStringLiteral("Lateral"));
    auto *group = part<TfwQRGroup>(&report, "Grupo");
    group->SetBandType(TfwQRBand::rbGroupHeader);
    group->SetExpression(QStringLiteral("Cabecera.Numero"));
    // Bands refer to each other by name, so the group can point to "Pie" before that band exists,
    // just as Hija later points to "Detalle".
    group->SetFooterBand(QStringLiteral("Pie"));
    group->SetForceNewPage(true);
    auto *detail = part<TfwQRBand>(&report, "Detalle");
    auto *number = part<TfwQRDBText>(detail, "Numero");
    number->SetField(QStringLiteral("Cabecera"), QStringLiteral("Numero"));
    number->setProperty("Mask", QStringLiteral("#,##0.00"));
    // The underline and the tag of 2 are searched for in the written text by the round-trip test.
    number->SetFontStyle(false, true, true);
    number->SetTag(2);
    part<TfwQRDBRotateText>(detail, "NumeroGirado")->SetField(QStringLiteral("Cabecera"), QStringLiteral("Numero"));
    part<TfwQRDBRichText>(detail, "Notas")->SetField(QStringLiteral("Cabecera"), QStringLiteral("Notas"));
    auto *expr = part<TfwQRExpr>(detail, "Total");
    expr->SetExpression(QStringLiteral("SUM(Lineas.Importe) + fwNumberToText(1, 2)"));
    expr->SetResetAfterPrint(true);
    part<TfwQRExprMemo>(detail, "Memo")->SetLines({QStringLiteral("Total {Cabecera.Numero}"), QStringLiteral("fin")});
    part<TfwQRShape>(detail, "Linea")->SetShape(TfwQRShape::qrsHorLine);
    part<TfwQRImage>(detail, "Logo")->SetPicture(imageFile("PNG", QSize(12, 6)));
    part<TfwQRDBImage>(detail, "Foto")->SetAutoHeight(true);
    auto *code = part<TfwQRDBBarcode>(detail, "Codigo");
    code->SetField(QStringLiteral("Cabecera"), QStringLiteral("Numero"));
    code->SetType(TfwQRDBBarcode::bcCodeEAN13);
    auto *child = part<TfwQRChildBand>(&report, "Hija");
    child->SetParentBand(QStringLiteral("Detalle"));
    child->SetPrintIfEmpty(true);
    auto *sub = part<TfwQRSubDetail>(&report, "Lineas");
    // Band and data set are both called "Lineas". Find by name gives the band, while the text
    // "DataSet = 'Lineas'" is this binding, which the rebinding test replaces.
    sub->SetDataSet(QStringLiteral("Lineas"));
    auto *footer = part<TfwQRBand>(&report, "Pie");
    footer->SetBandType(TfwQRBand::rbGroupFooter);
    footer->SetEnabled(false);
    // Just the text leaves the function; the report is a local object and takes all its parts with
    // it.
    return WritePageFormat(report);
}

dataset::MemTable *table(QObject *owner, const char *name, const QStringList &fields)
{
    // The table belongs to the owner. Its fields are all strings of 20 and are defined before
    // CreateTable() is called.
    auto *t = new dataset::MemTable(owner);
    t->setObjectName(QString::fromLatin1(name));
    for (const QString &f : fields)
        t->addFieldDef(f, dataset::FieldType::String, 20);
    t->CreateTable();
    return t;
}

// A design holder on a format, as the designer opens it.
struct DesignRun {
    explicit DesignRun(const QString &format)
        : holder(QStringLiteral("TqrPrueba"), PageFormatToDesignText(format, QStringLiteral("TqrPrueba")))
    {
        // The tables go in before LoadDesign(), so the data set names in the format have something
        // to bind to. Their order matters as well: Cabecera is expected as the first of
        // RealDataSets().
        holder.AddRealDataSet(table(&owner, "Cabecera", {QStringLiteral("Numero"), QStringLiteral("Notas")}));
        holder.AddRealDataSet(table(&owner, "Lineas", {QStringLiteral("Importe")}));
        holder.LoadDesign();
        holder.resize(900, 900);
        holder.show();
        holder.SetDesignMode(true);
    }
    ~DesignRun()
    {
        // Design mode ends while the tables and the message script still exist. The check covers a
        // test that has already left it.
        if (holder.DesignMode())
            holder.SetDesignMode(false);
    }
    template<class T = QWidget> T *find(const char *name) { return holder.findChild<T *>(QString::fromLatin1(name)); }
    // Gives a point of the widget in the holder's coordinates, the ones AddControl() is called
    // with.
    QPoint at(QWidget *w, QPoint offset = QPoint(2, 2)) { return w->mapTo(&holder, offset); }
    TfwDesigner &designer() { return *FormDesigner(&holder); }
    // The format as the engine would store it now.
    QString format()
    {
        // ApplyChanges() comes first so that LayoutText() holds the edits made so far. The name
        // passed on has to be the one the design text was made with in the constructor.
        holder.ApplyChanges();
        return DesignTextToPageFormat(holder.LayoutText(), QStringLiteral("TqrPrueba"));
    }

    // Members are built in this order and destroyed in reverse. The scope therefore covers the
    // holder's whole life, in which the format classes must be created as widgets, and the tables
    // and scripted answers outlive the holder too.
    TPageFormatDesignScope scope;
    QObject owner;
    TfwScriptedMessages boxes;
    TfwDesignReport holder;
};

class PageFormatDesignTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Derived fixtures inherit this function and gtest runs it for each of their suites, so
        // both calls can happen several times in one process.
        RegisterPageFormatDesignClasses();
        InstallLayoutDesigner();
    }
};

TEST_F(PageFormatDesignTest, TheReportPaletteHoldsTheEngineClassesAndOutsideADesignTheyStayEngineObjects)
{
    // The list is compared in order, so moving a class within the palette fails here as well as
    // adding or dropping one.
    EXPECT_EQ(layout::PaletteClasses(QStringLiteral("Report")),
        (QStringList {"TfwQRLabel", "TfwQRDBText", "TfwQRExpr", "TfwQRExprMemo", "TfwQRBand", "TfwQRChildBand",
            "TfwQRSubDetail", "TfwQRShape", "TfwQRImage", "TfwQRDBImage", "TfwQRGroup", "TfwQRDBBarcode",
            "TfwQRRotateLabel", "TfwQRDBRotateText", "TfwQRDBRichText"}));
    // The report class is not offered in the palette, but it has an engine and a design form like
    // the others, so it is added to the names.
    const QStringList names = layout::PaletteClasses(QStringLiteral("Report")) << QStringLiteral("TfwQuickReport");
    for (const QString &name : names) {
        std::unique_ptr<QObject> engine(FormClassRegistry::create(name));
        ASSERT_TRUE(engine) << name.toStdString();
        EXPECT_FALSE(engine->isWidgetType()) << name.toStdString();
        EXPECT_EQ(formClassName(engine->metaObject()), name);
        // From here to the end of the loop body the same name creates a widget. The scope ends
        // with each turn, so the next name starts with the engine class again.
        TPageFormatDesignScope scope;
        std::unique_ptr<QObject> design(FormClassRegistry::create(name));
        EXPECT_TRUE(design->isWidgetType()) << name.toStdString();
        EXPECT_EQ(formClassName(design->metaObject()), name);
    }
    // The engine still reads and writes its formats.
    const QString format = everyClassFormat();
    // No scope is alive any more, so reading works with engine objects; the text they write must
    // equal the one they were read from.
    pagereport::TfwQuickReport again;
    pagereport::ReadPageFormat(format, again);
    EXPECT_EQ(pagereport::WritePageFormat(again), format);
}

TEST_F(PageFormatDesignTest, AFormatComesBackFromTheDesignerIdentical)
{
    const QString format = everyClassFormat();
    // These three guard the comparison below: a fractional measure, a font style and a tag must
    // really be in the text before its return can prove anything.
    ASSERT_TRUE(format.contains(QStringLiteral("Top = 2.22")));
    ASSERT_TRUE(format.contains(QStringLiteral("FontUnderline = True")));
    ASSERT_TRUE(format.contains(QStringLiteral("Tag = 2")));
    const QString design = PageFormatToDesignText(format, QStringLiteral("TqrPrueba"));
    // The design text wraps the report in a holder object whose name is the given one plus
    // "_Form", which puts the report one level deeper.
    EXPECT_TRUE(design.startsWith(QStringLiteral("object TqrPrueba_Form: TfwDesignReport\r\n  object Report: ")));
    EXPECT_EQ(DesignTextToPageFormat(design, QStringLiteral("TqrPrueba")), format);

    // Through a whole design run with its data-set binding, saved unchanged.
    DesignRun run(format);
    EXPECT_EQ(run.format(), format);
}

TEST_F(PageFormatDesignTest, AnOlderBarcodeDataSourceIsReadAndNeverWritten)
{
    const QString old = QStringLiteral("object Report: TfwQuickReport\r\n"
                                       "  object Detalle: TfwQRBand\r\n"
                                       "    object Codigo: TfwQRDBBarcode\r\n"
                                       "      DataSource = dsArticulos\r\n"
                                       "      DataField = 'Codigo'\r\n"
                                       "    end\r\n"
                                       "  end\r\n"
                                       "end\r\n");
    // Just the two text conversions run here, with no holder. DataSource disappears while
    // DataField, in the same object, comes through.
    const QString back = DesignTextToPageFormat(PageFormatToDesignText(old, QString()), QString());
    EXPECT_FALSE(back.contains(QStringLiteral("DataSource")));
    EXPECT_TRUE(back.contains(QStringLiteral("DataField = 'Codigo'")));
}

TEST_F(PageFormatDesignTest, BandsStandOneUnderTheOtherAndOnlyTheirHeightChanges)
{
    DesignRun run(everyClassFormat());
    auto *report = qobject_cast<design::TfwQuickReport *>(run.holder.GetReport());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->size(), QSize(design::MmToPixels(101.6), design::MmToPixels(152.4)));
    const auto bands = report->Bands();
    ASSERT_EQ(bands.size(), 6);
    // The first band starts at the top and left margins, 4.4 and 3.3 in everyClassFormat(). Each
    // later band starts exactly where the one before it ends.
    EXPECT_EQ(bands[0]->y(), design::MmToPixels(4.4));
    EXPECT_EQ(bands[0]->x(), design::MmToPixels(3.3));
    for (int i = 1; i < bands.size(); ++i)
        EXPECT_EQ(bands[i]->y(), bands[i - 1]->y() + bands[i - 1]->height()) << i;

    auto *detail = run.find<design::TfwQRBand>("Detalle");
    // Taken before the resize, as Hija stands under Detalle and has to follow its lower edge.
    const int childTop = run.find("Hija")->y();
    run.designer().Select(detail);
    // Adds 19 pixels to the height, and Hija moves down by the same 19. The move by 30 and 40 that
    // follows must change nothing, since a band's place follows from the margins and the bands
    // above it.
    run.designer().SizeSelection(0, 19);
    run.designer().MoveSelection(30, 40);
    EXPECT_EQ(run.find("Hija")->y(), childTop + 19);
    EXPECT_EQ(detail->x(), design::MmToPixels(3.3));
    const QString format = run.format();
    // Detalle was given no height, so the expected value starts from 10 mm: converted to pixels,
    // made 19 larger and converted back. The line must come right after the object's header.
    EXPECT_TRUE(format.contains(QStringLiteral("object Detalle: TfwQRBand\r\n    Height = %1\r\n")
                                    .arg(design::PixelsToMm(design::MmToPixels(10) + 19))))
        << format.toStdString();
    // Nothing else moved.
    EXPECT_TRUE(format.contains(QStringLiteral("Height = 12.34")));

    // A wider page widens the bands and the window it is designed in.
    run.designer().Select(report);
    EXPECT_TRUE(run.designer().Inspector()->SetValue(QStringLiteral("PageWidth"), QStringLiteral("250")));
    // A band spans the page less its side margins: 250 - 3.3 - 5.5 = 241.2 mm.
    EXPECT_EQ(detail->width(), design::MmToPixels(250 - 3.3 - 5.5));
    EXPECT_GE(run.holder.width(), design::MmToPixels(250));
    const QString wider = run.format();
    EXPECT_TRUE(wider.contains(QStringLiteral("PageWidth = 250.0\r\n"))) << wider.left(300).toStdString();
}

TEST_F(PageFormatDesignTest, MovingAnElementChangesOnlyTheMeasureMoved)
{
    DesignRun run(everyClassFormat());
    auto *label = run.find<design::TfwQRLabel>("Etiqueta");
    run.designer().Select(label);
    // A purely horizontal move. Left is worked out again from whole pixels, the rounded 1.11 mm
    // plus 38, while Top keeps its exact 2.22 because it never goes through pixels.
    run.designer().MoveSelection(38, 0);
    EXPECT_DOUBLE_EQ(label->Left(), design::PixelsToMm(design::MmToPixels(1.11) + 38));
    EXPECT_DOUBLE_EQ(label->Top(), 2.22);
    EXPECT_DOUBLE_EQ(label->Width(), 33.33);
    run.designer().SizeSelection(0, 4);
    EXPECT_DOUBLE_EQ(label->Height(), design::PixelsToMm(design::MmToPixels(4.44) + 4));
    EXPECT_DOUBLE_EQ(label->Top(), 2.22);
    const QString format = run.format();
    // The untouched measures must be written with their original digits, even after the
    // neighbouring Left and Height were changed on screen.
    EXPECT_TRUE(format.contains(QStringLiteral("Top = 2.22\r\n      Width = 33.33\r\n")));
}

TEST_F(PageFormatDesignTest, ElementsGoIntoBandsAndBandsIntoTheReport)
{
    DesignRun run(everyClassFormat());
    TfwDesigner &d = run.designer();
    auto *detail = run.find("Detalle");
    auto *report = run.holder.GetReport();
    // What is clicked on is not always the parent. An element dropped on Etiqueta lands in Titulo,
    // the band holding that label, and a band dropped on Detalle goes to the report. A null parent
    // means that the designer must refuse.
    struct Case {
        const char *className;
        QWidget *clickOn;
        QWidget *expectedParent;
    } cases[] = {
        {"TfwQRLabel", detail, detail},
        {"TfwQRDBText", run.find("Etiqueta"), run.find("Titulo")},
        {"TfwQRBand", detail, report},
        {"TfwQRGroup", report, report},
        // An element needs a band; the card classes have no place in a format.
        {"TfwQRLabel", report, nullptr},
        {"TfwLabel", detail, nullptr},
        {"TfwDBEdit", report, nullptr},
    };
    for (const Case &c : cases) {
        // The point is worked out afresh for each case, because a band added by an earlier case
        // can push down those below it.
        QWidget *added = d.AddControl(QString::fromLatin1(c.className), run.at(c.clickOn, QPoint(1, 1)));
        if (!c.expectedParent) {
            EXPECT_EQ(added, nullptr) << c.className;
            continue;
        }
        ASSERT_NE(added, nullptr) << c.className;
        EXPECT_EQ(added->parentWidget(), c.expectedParent) << c.className;
    }
    const QString format = run.format();
    pagereport::TfwQuickReport engine;
    pagereport::ReadPageFormat(format, engine);
    // The six bands of the format plus the TfwQRBand and the TfwQRGroup added above. The group
    // counts because findChildren() also returns derived classes.
    EXPECT_EQ(engine.findChildren<pagereport::TfwQRBand *>(Qt::FindDirectChildrenOnly).size(), 8);
    // A new part is named after its class without the leading T, plus a number, so the first added
    // label is fwQRLabel1.
    auto *added = engine.findChild<pagereport::TfwQRLabel *>(QStringLiteral("fwQRLabel1"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->parent()->objectName(), QStringLiteral("Detalle"));
    EXPECT_TRUE(engine.findChild<pagereport::TfwQRDBText *>(QStringLiteral("fwQRDBText1")));
}

TEST_F(PageFormatDesignTest, TheInspectorEditsStoredPropertiesWithChoicesAndCopiesUndo)
{
    DesignRun run(everyClassFormat());
    TfwDesigner &d = run.designer();
    TfwInspector &inspector = *d.Inspector();
    d.Select(run.find("Numero"));
    // The fields offered are those of the element's own data set, Cabecera; Importe belongs to
    // Lineas and is left out. DataSet itself offers both tables.
    EXPECT_EQ(inspector.Choices(QStringLiteral("DataField")), (QStringList {"Numero", "Notas"}));
    EXPECT_EQ(inspector.Choices(QStringLiteral("DataSet")), (QStringList {"Cabecera", "Lineas"}));
    EXPECT_EQ(
        inspector.Choices(QStringLiteral("Alignment")), (QStringList {"taLeftJustify", "taRightJustify", "taCenter"}));
    // everyClassFormat() gives Numero no position, so Top reads as zero.
    EXPECT_EQ(inspector.Value(QStringLiteral("Top")), QStringLiteral("0"));
    EXPECT_TRUE(inspector.SetValue(QStringLiteral("DataField"), QStringLiteral("Notas")));
    EXPECT_TRUE(inspector.SetValue(QStringLiteral("Top"), QStringLiteral("7.25")));
    // A name outside the property's choices is refused, and SetValue() reports that by returning
    // false.
    EXPECT_FALSE(inspector.SetValue(QStringLiteral("Alignment"), QStringLiteral("taNada")));
    EXPECT_EQ(run.find("Numero")->y(), design::MmToPixels(7.25));

    d.Select(run.find("Lineas"));
    EXPECT_EQ(inspector.Choices(QStringLiteral("DataSet")), (QStringList {"Cabecera", "Lineas"}));

    // Copy an element into another band, then undo the paste.
    d.Select(run.find("Etiqueta"));
    d.CopySelection();
    // The selection at the time of Paste() decides the target, so the band is selected between
    // copying and pasting. Afterwards the pasted element is the selection.
    d.Select(run.find("Pie"));
    d.Paste();
    ASSERT_EQ(d.Selection().size(), 1);
    QWidget *pasted = d.Selection().first();
    EXPECT_EQ(pasted->parentWidget(), run.find("Pie"));
    // The copy needs a name of its own, since parts are looked up by name.
    EXPECT_NE(pasted->objectName(), QStringLiteral("Etiqueta"));
    const QString withCopy = run.format();
    // The original and its copy, with the apostrophe doubled as stored. One Undo() takes back the
    // whole paste and leaves 1.
    EXPECT_EQ(withCopy.count(QStringLiteral("Caption = 'Factura: O''Brien'")), 2);
    EXPECT_TRUE(withCopy.contains(QStringLiteral("DataField = 'Notas'")));
    EXPECT_TRUE(withCopy.contains(QStringLiteral("Top = 7.25")));
    d.Undo();
    EXPECT_EQ(run.format().count(QStringLiteral("Caption = 'Factura: O''Brien'")), 1);
}

TEST_F(PageFormatDesignTest, AnImagesPictureIsChosenFromAFile)
{
    // Has to live as long as the test: the files written below are removed together with it.
    QTemporaryDir dir;
    const QString original = everyClassFormat();
    ASSERT_TRUE(original.contains(QStringLiteral("Picture.Data = {")));
    // Writes the bytes into the temporary directory and returns the file's full path, ready to be
    // given as a dialog answer.
    const auto write = [&dir](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QByteArray jpeg = imageFile("JPEG", QSize(20, 10));
    const QByteArray bmp = imageFile("BMP", QSize(5, 3));
    const QString jpegFile = write("sello.jpg", jpeg);
    const QString bmpFile = write("firma.bmp", bmp);
    // Has an image extension but plain text inside, so it passes the dialog's filter and must be
    // turned down by its content.
    const QString textFile = write("nota.png", "no es una imagen");
    struct Case {
        std::optional<QString> file; // none: cancelled
        QByteArray picture; // the image afterwards; empty: unchanged
        bool errorBox;
    } cases[] = {
        {jpegFile, jpeg, false},
        {bmpFile, bmp, false},
        {std::nullopt, {}, false},
        {textFile, {}, true},
        {dir.filePath(QStringLiteral("no-existe.png")), {}, true},
    };
    for (const Case &c : cases) {
        // A new run for every case, so each starts from the original picture with an empty message
        // script.
        DesignRun run(original);
        TfwInspector &inspector = *run.designer().Inspector();
        run.designer().Select(run.find("Logo"));
        // A property's position in PropertyNames() is also its table row; column 1 holds the value
        // cell with the button in it.
        const int row = int(inspector.PropertyNames().indexOf(QStringLiteral("Picture.Data")));
        ASSERT_GE(row, 0) << inspector.PropertyNames().join(QLatin1Char(' ')).toStdString();
        QWidget *cell = inspector.Table()->cellWidget(row, 1);
        ASSERT_TRUE(cell);
        auto *button = cell->findChild<QToolButton *>(QStringLiteral("PropertyButton"));
        ASSERT_TRUE(button);
        // The file dialog takes the first queued answer. For a file that cannot be used a second
        // one is queued to dismiss the error box, and no answer may be left over at the end.
        run.boxes.answer(c.file ? TfwScriptedMessages::file(*c.file) : TfwScriptedMessages::cancel());
        if (c.errorBox)
            run.boxes.answer(TfwScriptedMessages::enter());
        button->click();
        QApplication::processEvents();
        ASSERT_EQ(run.boxes.fileRequests.size(), 1);
        EXPECT_TRUE(run.boxes.fileRequests.first().filter.contains(QStringLiteral("*.png *.jpg *.jpeg *.bmp")));
        EXPECT_EQ(run.boxes.messages.size(), c.errorBox ? 1 : 0);
        EXPECT_EQ(run.boxes.pendingAnswers(), 0);

        // The stored format has the chosen picture, the engine reads it back.
        const QString format = run.format();
        // Cancelling or choosing an unusable file must leave the whole format identical, not
        // merely the picture.
        if (c.picture.isEmpty()) {
            EXPECT_EQ(format, original);
            continue;
        }
        EXPECT_NE(format, original);
        EXPECT_TRUE(inspector.Value(QStringLiteral("Picture.Data")).endsWith(QStringLiteral(" bytes)")));
        pagereport::TfwQuickReport report;
        pagereport::ReadPageFormat(format, report);
        auto *logo = report.findChild<pagereport::TfwQRImage *>(QStringLiteral("Logo"));
        ASSERT_TRUE(logo);
        // Compared byte for byte with the chosen file: the picture is stored as it was read, not
        // encoded again.
        EXPECT_EQ(logo->Picture()->Image(), c.picture);
    }
}

TEST_F(PageFormatDesignTest, DataAwareElementsRebindByNameAndUnknownNamesAreDropped)
{
    QString format = everyClassFormat();
    // Rebinds the Lineas band to a name that neither table of DesignRun has. The expression
    // SUM(Lineas.Importe) is not touched by this text.
    format.replace(QStringLiteral("DataSet = 'Lineas'"), QStringLiteral("DataSet = 'Desconocido'"));
    DesignRun run(format);
    auto *number = run.find<design::TfwQRDBText>("Numero");
    // Index 0 is Cabecera, the first table DesignRun adds.
    EXPECT_EQ(number->ElementDataSet(), run.holder.RealDataSets().value(0));
    auto *sub = run.find<design::TfwQRSubDetail>("Lineas");
    EXPECT_EQ(sub->ElementDataSet(), nullptr);
    EXPECT_TRUE(run.holder.HasDataImage());
    // A name that was not found is lost on saving, and the designer's own data set class must not
    // show up in the text. The binding to Cabecera, which was found, is written as before.
    const QString saved = run.format();
    EXPECT_FALSE(saved.contains(QStringLiteral("Desconocido")));
    EXPECT_FALSE(saved.contains(QStringLiteral("TfwDesignDataSet")));
    EXPECT_TRUE(saved.contains(QStringLiteral("DataSet = 'Cabecera'")));
}

// The designer shows what prints: labels and shapes as the engine draws them,
// data and expressions by what they name.
TEST_F(PageFormatDesignTest, PartsAreDrawnAtTheirPlaceOnThePage)
{
    DesignRun run(everyClassFormat());
    const QImage page = run.holder.GetReport()->grab().toImage();
    auto darkPixels = [&](QWidget *w) {
        // Leaves out one pixel on each side, so a frame at the widget's edge does not count as
        // content. Widget coordinates serve directly as image pixels, which needs a grab at one
        // pixel per unit.
        const QRect r(w->mapTo(run.holder.GetReport(), QPoint(1, 1)), w->size() - QSize(2, 2));
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    for (const char *name : {"Etiqueta", "Linea", "Numero", "Total", "Foto"})
        EXPECT_GT(darkPixels(run.find(name)), 0) << name;
    // Above the first band the page is blank.
    const QRect margin(0, 0, page.width(), run.find("Titulo")->y() - 1);
    int dark = 0;
    for (int y = margin.top(); y <= margin.bottom(); ++y)
        for (int x = margin.left(); x <= margin.right(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_EQ(dark, 0);
}

// ---------------------------------------------------------------------------
// Expression builder

class ExprBuilderTest : public PageFormatDesignTest {
protected:
    void SetUp() override
    {
        RegisterPageFormatFunctions([] { return 1; });
        // Cleared first, so that Globals() can be compared with exactly the two constants
        // registered below, in that order.
        ClearReportConstants();
        RegisterReportConstant(QStringLiteral("Empresa_Nombre"), QStringLiteral("Talvo, S.L."));
        RegisterReportConstant(QStringLiteral("Empresa_NIF"), QStringLiteral("B00000000"));
    }
    void TearDown() override
    {
        ClearReportConstants();
        // Takes out the builder service that a test may have installed, so the next test starts
        // without it.
        ReplaceService(&TfwServices::expressionBuilder, {}, "expressionBuilder");
    }
};

TEST_F(ExprBuilderTest, ListsFieldsFunctionsWithTheirDescriptionsAndGlobals)
{
    DesignRun run(everyClassFormat());
    // The builder opens with the text "1 + " already in it; the insertions further down continue
    // from there.
    TfwExprBuilderForm form(run.find("Total"), QStringLiteral("1 + "));
    // Fields are listed as data set and field joined by a dot, data sets in the order DesignRun
    // added them.
    EXPECT_EQ(form.Fields(), (QStringList {"Cabecera.Numero", "Cabecera.Notas", "Lineas.Importe"}));
    EXPECT_EQ(form.Globals(), (QStringList {"Empresa_Nombre", "Empresa_NIF"}));
    for (const char *name : {"fwNumberToText", "fwDateToText", "fwGetField", "fwFormatDateTime", "ABS"})
        EXPECT_TRUE(form.Functions().contains(QString::fromLatin1(name))) << name;
    // The syntax shown comes from the function's description and can differ from its name, as with
    // fwNumberToText. A name that is not registered gives two empty texts, not an error.
    struct Case {
        const char *name;
        const char *syntax;
        const char *help;
    } cases[] = {
        {"fwNumberToText", "NumberToText(<X>, <Idiona>)",
            "Convierte un número en Texto - Idioma 1: Castellano; 2: Català"},
        {"fwGetField", "fwGetField(<Tabla>, <Campo>, <CampoClave>, <ValorClave>)", "Devuelve el valor de un campo"},
        {"ABS", "ABS(<X>)", "Returns Absolute Value of <X>"},
        {"NoExiste", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(form.FunctionSyntax(QString::fromLatin1(c.name)), QString::fromUtf8(c.syntax)) << c.name;
        EXPECT_EQ(form.FunctionHelp(QString::fromLatin1(c.name)), QString::fromUtf8(c.help)) << c.name;
    }

    form.InsertField(QStringLiteral("Cabecera.Numero"));
    form.Insert(QStringLiteral(" + "));
    // Inserts "ABS()" and leaves the cursor between the parentheses, so the global that follows
    // becomes the argument. The text grows from "1 + " to "1 + Cabecera.Numero + " and ends as "1
    // + Cabecera.Numero + ABS(Empresa_NIF)".
    form.InsertFunction(QStringLiteral("ABS"));
    form.InsertGlobal(QStringLiteral("Empresa_NIF"));
    EXPECT_EQ(form.Expression(), QStringLiteral("1 + Cabecera.Numero + ABS(Empresa_NIF)"));
    EXPECT_EQ(form.ShownHelp(), QStringLiteral("ABS(<X>)\nReturns Absolute Value of <X>"));
}

TEST_F(ExprBuilderTest, TheInspectorOpensItForExpressionsAndTakesTheAcceptedText)
{
    ReplaceService(&TfwServices::expressionBuilder, &RunExpressionBuilder, "expressionBuilder");
    DesignRun run(everyClassFormat());
    TfwInspector &inspector = *run.designer().Inspector();
    // Answers the builder when it shows: types a text and accepts, or cancels.
    auto answer = [](bool accept, const QString &text) {
        talvo::test::DeferredContext context = talvo::test::NewDeferredContext();
        // The timer is a child of the context, so it lasts only as long as the caller keeps the
        // returned value.
        auto *poll = new QTimer(context.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, accept, text] {
            // The builder is modal and holds up the caller, so the timer looks for it from inside
            // the builder's own event loop. A tick that finds no builder does nothing and waits
            // for the next one.
            auto *form = qobject_cast<TfwExprBuilderForm *>(QApplication::activeModalWidget());
            if (!form)
                return;
            // Stopped before the form closes, so no further tick can answer it a second time.
            poll->stop();
            form->SetExpression(text);
            accept ? form->accept() : form->reject();
        });
        poll->start(1);
        return context;
    };
    // A null stored text marks the cancelled case, where the typed text must not appear in the
    // format. For Memo, the two typed lines turn into two quoted entries of a string list.
    struct Case {
        const char *element;
        const char *property;
        bool accept;
        const char *typed;
        const char *stored;
    } cases[] = {
        {"Total", "Expression", true, "ABS(Lineas.Importe)", "Expression = 'ABS(Lineas.Importe)'"},
        {"Grupo", "Expression", true, "Cabecera.Notas", "Expression = 'Cabecera.Notas'"},
        {"Codigo", "Expression", false, "'X'", nullptr},
        {"Memo", "Lines", true, "uno\n{Empresa_Nombre}", "'uno'\r\n        '{Empresa_Nombre}')"},
    };
    for (const Case &c : cases) {
        run.designer().Select(run.find(c.element));
        // Kept in a named variable until EditExpression() returns; a discarded context would take
        // the timer with it and leave the builder without an answer.
        const talvo::test::DeferredContext answering = answer(c.accept, QString::fromLatin1(c.typed));
        EXPECT_EQ(inspector.EditExpression(QString::fromLatin1(c.property)), c.accept) << c.element;
    }
    // Not an expression: edited as text.
    run.designer().Select(run.find("Etiqueta"));
    // No answer is prepared, so this has to return false without opening the builder.
    EXPECT_FALSE(inspector.EditExpression(QStringLiteral("Caption")));

    // The expression's row has the builder's button.
    run.designer().Select(run.find("Total"));
    const int row = int(inspector.PropertyNames().indexOf(QStringLiteral("Expression")));
    ASSERT_GE(row, 0);
    QWidget *cell = inspector.Table()->cellWidget(row, 1);
    ASSERT_TRUE(cell);
    auto *button = cell->findChild<QToolButton *>(QStringLiteral("ExpressionButton"));
    ASSERT_TRUE(button);
    const talvo::test::DeferredContext answering = answer(true, QStringLiteral("Cabecera.Numero * 2"));
    button->click();
    QApplication::processEvents();
    EXPECT_EQ(inspector.Value(QStringLiteral("Expression")), QStringLiteral("Cabecera.Numero * 2"));
    // Puts back the text of the first case, which the button test has just replaced, so that the
    // loop below can check every case against one format.
    inspector.SetValue(QStringLiteral("Expression"), QStringLiteral("ABS(Lineas.Importe)"));
    const QString format = run.format();
    for (const Case &c : cases) {
        if (c.stored)
            EXPECT_TRUE(format.contains(QString::fromLatin1(c.stored))) << c.element << "\n" << format.toStdString();
        else
            EXPECT_FALSE(format.contains(QString::fromLatin1(c.typed))) << c.element;
    }
}

// ---------------------------------------------------------------------------
// The page reports' "design format"

class DesignFormatTest : public PageFormatDesignTest {
protected:
    void SetUp() override
    {
        InstallPageFormatDesigner();
        report = TfwQueryPageReport::Create<TfwQueryPageReport>();
        // The report gets Cabecera alone, although the format used below also names Lineas. The
        // table is a child of the report and goes with it.
        report->DataSets().Add(table(report.get(), "Cabecera", {QStringLiteral("Numero")}));
    }
    void TearDown() override
    {
        // Both services are emptied, so that no designer or builder stays installed for the tests
        // that follow.
        ReportsServices::Replace(&TReportsServices::pageFormatDesigner, nullptr, "test");
        ReplaceService(&TfwServices::expressionBuilder, {}, "expressionBuilder");
    }
    // The holder being designed, inside its design window.
    static TfwDesignReport *designedHolder()
    {
        // Searches the descendants of every top-level window and takes the first holder in design
        // mode. Null means that no design is open.
        for (QWidget *w : QApplication::topLevelWidgets())
            for (auto *h : w->findChildren<TfwDesignReport *>())
                if (h->DesignMode())
                    return h;
        return nullptr;
    }
    // While the designer runs: does something to the open design, then asks to close.
    // The step goes with the returned context.
    [[nodiscard]] static talvo::test::DeferredContext whileDesigning(std::function<void(TfwDesignReport &)> edit)
    {
        talvo::test::DeferredContext context = talvo::test::NewDeferredContext();
        // The zero timer fires once events are processed, which happens inside DesignFormat().
        // This has to be called before that method, and the returned context kept until it
        // returns.
        QTimer::singleShot(0, context.get(), [edit] {
            TfwDesignReport *holder = designedHolder();
            ASSERT_TRUE(holder);
            if (edit)
                edit(*holder);
            // Closing brings up the save question, so its answer must already be in the message
            // script.
            FormDesigner(holder)->RequestClose();
        });
        return context;
    }
    std::unique_ptr<TfwQueryPageReport> report;
    TfwScriptedMessages boxes;
};

TEST_F(DesignFormatTest, OpensTheDesignerWithTheReportsDataSetsAndTakesTheTextBack)
{
    const QString format = everyClassFormat();
    // Same edit, different answer: Yes takes the new text into the report, No leaves the format
    // exactly as it was set.
    struct Case {
        int answer;
        bool changed;
    } cases[] = {{mrYes, true}, {mrNo, false}};
    for (const Case &c : cases) {
        report->SetFormatText(format);
        boxes.answer(TfwScriptedMessages::result(c.answer));
        QStringList dataSets;
        // The lambda writes to dataSets by reference; that works because DesignFormat() runs the
        // step before this turn of the loop ends.
        const talvo::test::DeferredContext designing = whileDesigning([&dataSets](TfwDesignReport &holder) {
            for (dataset::DataSet *ds : holder.RealDataSets())
                dataSets << ds->Name();
            FormDesigner(&holder)->Select(holder.findChild<QWidget *>(QStringLiteral("Etiqueta")));
            FormDesigner(&holder)->Inspector()->SetValue(QStringLiteral("Caption"), QStringLiteral("Albarán"));
        });
        report->DesignFormat();
        // The report supplies VarsDataSet itself, ahead of the table that SetUp adds.
        EXPECT_EQ(dataSets, (QStringList {"VarsDataSet", "Cabecera"}));
        EXPECT_EQ(boxes.pendingAnswers(), 0);
        // The search text stops before the accented letter, so it does not depend on how that
        // letter is written in the format.
        EXPECT_EQ(report->FormatText().contains(QStringLiteral("Caption = 'Albar")), c.changed) << c.answer;
        if (!c.changed) {
            EXPECT_EQ(report->FormatText(), format);
        }
    }
}

TEST_F(DesignFormatTest, TheDesignWindowTakesTheReportsDesignerFont)
{
    const QFont font(QStringLiteral("Courier"), 17);
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own);
        // Without a font of its own the window must show some other font, which proves that the
        // first turn's match came from DesignerFont.
        report->DesignerFont = own ? std::optional<QFont>(font) : std::nullopt;
        boxes.answer(TfwScriptedMessages::result(mrNo));
        std::optional<QFont> shown;
        const talvo::test::DeferredContext designing
            = whileDesigning([&shown](TfwDesignReport &holder) { shown = holder.window()->font(); });
        report->DesignFormat();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(*shown == font, own);
    }
}

TEST_F(DesignFormatTest, AnEmptyOrUnreadableFormatStartsANewReport)
{
    // An empty text counts as a new report and opens quietly. The second text has a property the
    // report class does not know, which costs one error box first.
    struct Case {
        const char *text;
        int errorBoxes;
    } cases[] = {{"", 0}, {"object Report: TfwQuickReport\r\n  Nada = 1\r\nend\r\n", 1}};
    for (const Case &c : cases) {
        report->SetFormatText(QString::fromLatin1(c.text));
        // The message script is shared by both cases, so the earlier boxes are removed before
        // counting.
        boxes.messages.clear();
        if (c.errorBoxes)
            boxes.answer(TfwScriptedMessages::enter());
        // Queued after the error box's answer, because answers are used in the order the boxes
        // appear: the error on opening, the save question on closing.
        boxes.answer(TfwScriptedMessages::result(mrYes));
        const talvo::test::DeferredContext designing = whileDesigning(nullptr);
        report->DesignFormat();
        // Both cases are saved as a bare report; nothing of the unreadable text is kept.
        EXPECT_EQ(report->FormatText(), QStringLiteral("object Report: TfwQuickReport\r\nend\r\n")) << c.text;
        // The error box and the save question.
        EXPECT_EQ(int(boxes.messages.size()), c.errorBoxes + 1) << c.text;
    }
}

TEST_F(DesignFormatTest, APageLargerThanTheScreenScrollsAndClosingTheWindowAsksToSave)
{
    // A3 landscape: wider and taller than the screen.
    pagereport::TfwQuickReport big;
    big.setObjectName(QStringLiteral("Report"));
    big.SetPage(420, 297);
    auto *title = part<pagereport::TfwQRBand>(&big, "Titulo");
    title->SetBandType(pagereport::TfwQRBand::rbTitle);
    // A title of 250 mm pushes the footer band far down the page, out of the window's first view.
    title->SetHeight(250);
    auto *bottom = part<pagereport::TfwQRBand>(&big, "Pie");
    bottom->SetBandType(pagereport::TfwQRBand::rbPageFooter);
    bottom->SetHeight(20);
    report->SetFormatText(pagereport::WritePageFormat(big));
    // Read back from the report, so the final comparison is with its own text.
    const QString format = report->FormatText();

    // Cancelled, the window stays open; then closed without saving.
    boxes.answer({TfwScriptedMessages::result(mrCancel), TfwScriptedMessages::result(mrNo)});
    bool checked = false;
    // Serves as the timer's context: if the test ends before the step has run, the step is dropped
    // with it.
    QObject testScope;
    QTimer::singleShot(0, &testScope, [&checked] {
        TfwDesignReport *holder = designedHolder();
        ASSERT_TRUE(holder);
        auto *window = qobject_cast<QScrollArea *>(holder->window());
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        const QSize page = holder->GetReport()->size();
        EXPECT_EQ(page.width(), design::MmToPixels(420));
        // Needs a screen smaller than the page in pixels; the window then stays smaller and both
        // scroll bars get a range.
        EXPECT_LT(window->width(), page.width());
        EXPECT_LT(window->height(), page.height());
        EXPECT_GT(window->verticalScrollBar()->maximum(), 0);
        EXPECT_GT(window->horizontalScrollBar()->maximum(), 0);
        // The footer under the tall title comes into view.
        QWidget *footer = holder->findChild<QWidget *>(QStringLiteral("Pie"));
        ASSERT_TRUE(footer);
        window->ensureWidgetVisible(footer);
        EXPECT_GT(window->verticalScrollBar()->value(), 0);
        // The footer's rectangle is moved into the viewport's coordinates; an overlap is enough,
        // it need not be visible as a whole.
        EXPECT_TRUE(window->viewport()->rect().intersects(
            QRect(footer->mapTo(window->viewport(), QPoint(0, 0)), footer->size())));

        // The first close meets the Cancel answer, so window and design mode stay. The second
        // meets No and ends the design.
        window->close();
        EXPECT_TRUE(holder->DesignMode());
        EXPECT_TRUE(window->isVisible());
        window->close();
        EXPECT_FALSE(holder->DesignMode());
        // Set as the very last step, so the check after DesignFormat() also notices a step that
        // never ran or was left early.
        checked = true;
    });
    report->DesignFormat();
    EXPECT_TRUE(checked);
    EXPECT_EQ(boxes.pendingAnswers(), 0);
    // One question for each close, asked although nothing was edited.
    EXPECT_EQ(boxes.texts(), (QStringList {"¿Desea Guardar los Cambios?", "¿Desea Guardar los Cambios?"}));
    EXPECT_EQ(report->FormatText(), format);
}

} // namespace
