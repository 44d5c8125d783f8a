// The SII reconciliation windows offscreen against the fake agency through
// the real library: a range of months of both books fills one list in the
// months-by-books order, the tab of the rows that did not reconcile counts
// and filters them, and a wrong year or range stops before any list opens.
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QTemporaryDir>

#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/PasswordScrambler.h"
#include "tax/TributorDLL.h"
#include "tax/kvLDGConciliacionSII.h"
#include "tax/ui/kvLDG561.h"
#include "tax/ui/kvLDG561LS.h"
#include "tax/ui/kvLDG577.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/tax/ui/TaxWindowTest.h"
#include "tests/taxlib/sii/SIITestSupport.h"

namespace talvo {
namespace {

using testing::FakeAgency;
using testing::TestPki;

// Invoices go into the database, matching or differing records go into the scripted replies of a
// local agency, and the windows then compare the two through the library. The certificates are
// made once for the suite, while the agency and its configuration belong to a single test.
class SIIReconciliationWindowTest : public test::TaxWindowTest<SIIReconciliationWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("tax_sii_reconciliation_windows"));
        s_pkiDir = new QTemporaryDir;
        s_pki = new TestPki(s_pkiDir->path());
        s_pki->Create();
    }
    static void TearDownTestSuite()
    {
        // The certificates go before the folder that holds them. The base's own teardown has to be
        // called by name, because this static function hides it.
        delete s_pki;
        delete s_pkiDir;
        s_pki = nullptr;
        s_pkiDir = nullptr;
        test::TaxWindowTest<SIIReconciliationWindowTest>::TearDownTestSuite();
    }
    void SetUp() override
    {
        test::TaxWindowTest<SIIReconciliationWindowTest>::SetUp();
        // Test mode: the agency's CSV is not compared.
        useParameters(QStringList {QStringLiteral("SII_Activo=1"), QStringLiteral("SII_FechaInicio=01-01-2017"),
            QStringLiteral("SIIModoPruebas=1"),
            QStringLiteral("CertificadoDigital=") + s_pki->Path(QStringLiteral("client.p12")),
            QStringLiteral("CertificadoContrasenya=")
                + ScrambleText(QString::fromLatin1(TestPki::Password), CertificatePasswordKey())});
        // Unloads a library that may still be loaded, so that the next use loads the file named
        // here.
        FreeTributorLibrary();
        SetTributorLibraryFileName(QString::fromLocal8Bit(TRIBUTOR_LIBRARY_FILE));
    }
    void TearDown() override
    {
        // The library is released while the agency still exists: m_agency is a member and goes
        // only with the fixture, after TearDown().
        FreeTributorLibrary();
        test::TaxWindowTest<SIIReconciliationWindowTest>::TearDown();
    }
    // Starts an agency with its replies in the order they will be asked for, then writes the
    // configuration that leads the library to it. Call it before a window runs a query.
    FakeAgency &agency(const QList<QJsonObject> &replies)
    {
        m_agency = std::make_unique<FakeAgency>(
            *s_pki, m_dir.filePath(QStringLiteral("agency")), replies, FakeAgency::Options {});
        EXPECT_GT(m_agency->Port(), 0);
        // Written after the start because the configuration needs the host of the running agency,
        // along with the authority and the store to trust.
        testing::WriteTributorIni(m_dir.filePath(QStringLiteral("config")), m_agency->Host(),
            s_pki->Path(QStringLiteral("ca.crt")), s_pki->MakeStore(QStringLiteral("store")));
        return *m_agency;
    }
    // An issued invoice of March with one line of 100 at 21 %; registered
    // (state 3) as the agency accepted it, or still to send (state 0).
    void writeIssued(int number, int state)
    {
        test::FxVatInvoice i;
        i.book = 1;
        i.number = number;
        i.account = QStringLiteral("43000001");
        i.document = QStringLiteral("E-") + QString::number(number);
        i.name = QStringLiteral("Contraparte");
        i.siiState = state;
        // Only a registered invoice carries the classification and the agency's state. One still
        // to send leaves them at their defaults.
        if (state == 3) {
            i.siiInvoiceKind = QStringLiteral("F1");
            i.siiRegime = QStringLiteral("01");
            i.siiNotExempt = QStringLiteral("S1");
            i.siiAgencyState = 1;
        }
        test::writeVatInvoice(*s_db, i);
    }
    // The amounts are fixed at 100.00, 21.00 % and 21.00, the same as the line of writeIssued(). A
    // record thus reconciles when an invoice with its document exists, and a test only chooses
    // document and date.
    static testing::QueryRecord issuedRecord(const char *document, const char *date)
    {
        testing::QueryRecord r;
        r.num = QLatin1String(document);
        r.fecha = QLatin1String(date);
        r.contraNIF = QStringLiteral("B12345674");
        r.nombre = QStringLiteral("CONTRAPARTE");
        r.desglose = QStringLiteral("<c:DesgloseFactura><sii:Sujeta><sii:NoExenta><sii:TipoNoExenta>S1"
                                    "</sii:TipoNoExenta><sii:DesgloseIVA>")
            + testing::DetallesIVA(
                {{QStringLiteral("100.00"), QStringLiteral("21.00"), QStringLiteral("21.00")}}, "CuotaRepercutida")
            + QStringLiteral("</sii:DesgloseIVA></sii:NoExenta></sii:Sujeta></c:DesgloseFactura>");
        return r;
    }
    // One reply for one book and month. With no records, the last argument marks the page as
    // having no data.
    static QJsonObject page(bool received, const char *month, const std::vector<testing::QueryRecord> &records)
    {
        return testing::Reply(
            testing::Envelope(testing::QueryPage(received, QLatin1String(month), false, records, records.empty())));
    }
    // The shown rows as "Documento|Conciliada|Incidencia", in list order.
    static QStringList rows(tax::TkvLDG577L *list)
    {
        QStringList out;
        dataset::DataSet *set = list->Results()->DataSet();
        // The position is saved and put back, because the tests also check which row the window
        // itself has made current.
        const int at = set->RecNo();
        for (set->First(); !set->Eof(); set->Next())
            out << set->FieldByName(QStringLiteral("Documento"))->AsString() + u'|'
                    + set->FieldByName(QStringLiteral("Conciliada"))->AsString() + u'|'
                    + set->FieldByName(QStringLiteral("Incidencia"))->AsString();
        set->setRecNo(at);
        return out;
    }
    // Where the Conciliada cell of the current row, 40 x 20, draws anything
    // on its background; empty when it draws nothing but the background.
    static QRect drawnInReconciledCell(tax::TkvLDG577L *list)
    {
        TfwDBGrid *grid = list->Grid();
        TColumn *column = nullptr;
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            if (grid->ColumnAt(i)->FieldName() == QLatin1String("Conciliada"))
                column = grid->ColumnAt(i);
        }
        // A missing column gives a rectangle that is not empty and lies outside the cell, so it
        // fails both the check for an empty cell and the one for the tick's place.
        if (!column)
            return QRect(-1, -1, 1, 1);
        QImage cell(40, 20, QImage::Format_ARGB32);
        // Starts black while the brush is white, so background that the handler fails to clear
        // counts as drawn, just like a tick or a text.
        cell.fill(Qt::black);
        {
            // The inner block ends the painter before the pixels of the image are read.
            QPainter painter(&cell);
            painter.setBrush(Qt::white);
            grid->OnDrawColumnCell(*grid, painter, cell.rect(), 0, column, TGridDrawState {});
        }
        // Begins empty and grows by each pixel that is not white, ending as the smallest rectangle
        // around the drawing.
        QRect drawn;
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                if (cell.pixel(x, y) != QColor(Qt::white).rgb())
                    drawn |= QRect(x, y, 1, 1);
            }
        }
        return drawn;
    }
    // The document of the row the window has selected, read without moving the cursor.
    static QString current(tax::TkvLDG577L *list)
    {
        return list->Results()->DataSet()->FieldByName(QStringLiteral("Documento"))->AsString();
    }

    static inline QTemporaryDir *s_pkiDir = nullptr;
    static inline TestPki *s_pki = nullptr;
    std::unique_ptr<FakeAgency> m_agency;
};

TEST_F(SIIReconciliationWindowTest, ARangeOfBothBooksFillsTheListAndItsPendingTab)
{
    // Three outcomes are prepared: E-71 is on both sides, E-74 only in the program and not yet
    // sent, and E-99 only at the agency.
    writeIssued(71, 3);
    writeIssued(74, 0);
    // The replies follow the order of the queries: received then issued for March, and the same
    // for April. A change in that order would hand a book the wrong page.
    FakeAgency &fake = agency({page(true, "03", {}), page(false, "03", {issuedRecord("E-71", "01-03-2026")}),
        page(true, "04", {}), page(false, "04", {issuedRecord("E-99", "02-04-2026")})});
    auto *options = open<tax::TkvLDG577>(QStringLiteral("TkvLDG577"));
    TfwDataSheet *sheet = options->DataSheet();
    sheet->FindNode(QStringLiteral("Ejercicio"))->SetValue(2026);
    sheet->FindNode(QStringLiteral("Periodo"))->SetValue(QStringLiteral("03..04"));
    // Zero asks for both books, which is why two months lead to four queries.
    sheet->FindNode(QStringLiteral("Libro"))->SetValue(0);
    QStringList seen;
    // Execute() shows the list modally, so the checks are registered first and run while it is
    // open. Closing the list at the end lets Execute() return.
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG577L>({[&seen](tax::TkvLDG577L *w) {
        QTabBar *tabs = w->Tabs();
        seen << w->ModuleCaption() << QString::number(tabs->count()) << tabs->tabText(0) << tabs->tabText(1)
             << current(w) << rows(w).join(u',');
        // The cell is cleared: no text on a row that did not reconcile, the
        // tick within the centred 12 x 12 square on one that did.
        const QRect pending = drawnInReconciledCell(w);
        // The list opens on E-74, the first row that did not reconcile, so the cell drawn before
        // this is a pending one. The first row, E-71, is the reconciled one.
        w->Results()->DataSet()->First();
        const QRect reconciled = drawnInReconciledCell(w);
        EXPECT_TRUE(pending.isEmpty());
        EXPECT_FALSE(reconciled.isEmpty());
        // The square is centred in the 40 x 20 cell: (40 - 12) / 2 = 14 and (20 - 12) / 2 = 4.
        EXPECT_TRUE(QRect(14, 4, 12, 12).contains(reconciled));
        tabs->setCurrentIndex(1);
        seen << rows(w).join(u',');
        // Going back to the first tab must lift the filter and show the three rows again.
        tabs->setCurrentIndex(0);
        seen << rows(w).join(u',');
        w->CloseModule();
    }});
    options->Execute();
    const QString all = QStringLiteral("E-71|1|,E-74|0|Pendiente de Enviar al SII,E-99|0|No existe en TALVO sql");
    // The count on the second tab, 2, stands for E-74 and E-99, the same two rows that the tab
    // then shows.
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("Resultado de la Conciliación de Facturas con el Sistema SII - 2026 - Periodo: "
                                     "03..04 - [  *** S E R V I D O R   S. I. I.   D E   P R U E B A S  *** ]"),
            QStringLiteral("2"), QStringLiteral(" Todas "), QStringLiteral(" No Conciliadas (2) "),
            QStringLiteral("E-74"), all,
            QStringLiteral("E-74|0|Pendiente de Enviar al SII,E-99|0|No existe en TALVO sql"), all}));
    // Read from the requests the agency received, so the order of months and books is checked at
    // the far end and not only by the resulting list.
    QStringList queries;
    for (const auto &r : fake.Requests()) {
        const sii::TXmlElement body = testing::LoadXml(r.bodyFile);
        queries << body.name + u'|'
                + testing::TextAt(body, QStringLiteral("FiltroConsulta/PeriodoLiquidacion/Periodo"));
    }
    EXPECT_EQ(queries,
        (QStringList {QStringLiteral("ConsultaLRFacturasRecibidas|03"), QStringLiteral("ConsultaLRFacturasEmitidas|03"),
            QStringLiteral("ConsultaLRFacturasRecibidas|04"), QStringLiteral("ConsultaLRFacturasEmitidas|04")}));
    // The values asked are the user's next time.
    options->CloseModule();
    options = open<tax::TkvLDG577>(QStringLiteral("TkvLDG577"));
    EXPECT_EQ(
        options->DataSheet()->FindNode(QStringLiteral("Periodo"))->GetValue().toString(), QStringLiteral("03..04"));
    options->CloseModule();
}

TEST_F(SIIReconciliationWindowTest, WhenAllReconcileThePendingTabCountsNone)
{
    writeIssued(71, 3);
    writeIssued(72, 3);
    // A single page is enough because the run below covers only the issued book of March.
    agency({page(false, "03", {issuedRecord("E-71", "01-03-2026"), issuedRecord("E-72", "01-03-2026")})});
    auto *list = open<tax::TkvLDG577L>(QStringLiteral("TkvLDG577L"));
    list->Run(2026, 3, 2, 3);
    ASSERT_EQ(list->Tabs()->count(), 2);
    EXPECT_EQ(list->Tabs()->tabText(1), QStringLiteral(" No Conciliadas (0) "));
    // With nothing pending there is no row to jump to, so the list stays on its first one.
    EXPECT_EQ(current(list), QStringLiteral("E-71"));
    list->Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(list->Results()->DataSet()->IsEmpty());
    list->CloseModule();
}

TEST_F(SIIReconciliationWindowTest, VisualizarAndTheLogOpenFromARowOfTheProgram)
{
    writeIssued(71, 3);
    test::writeSiiLog(*s_db,
        {.book = 1, .number = 71, .sent = QDateTime(QDate(2026, 3, 2), QTime(10, 0)), .result = QStringLiteral("OK")});
    agency({page(false, "03", {issuedRecord("E-71", "01-03-2026"), issuedRecord("E-99", "02-03-2026")})});
    auto *list = open<tax::TkvLDG577L>(QStringLiteral("TkvLDG577L"));
    list->Run(2026, 3, 2, 3);
    QStringList seen;
    // A handler is registered for each kind of window, since ViewInvoice() and ShowHistory() both
    // block until their window closes.
    const test::DeferredContext cards = test::answerModals<tax::TkvLDG561>({[&](tax::TkvLDG561 *card) {
        // The class name comes from the object itself. The handler is registered for TkvLDG561,
        // yet the card that opens for an issued invoice is a TkvLDG565.
        seen << QString::fromLatin1(card->metaObject()->className()) + u'|' + card->Header()->Documento->AsString();
        // Queued for the question that closing the card may raise.
        boxes.answer(TfwScriptedMessages::result(mrYes));
        card->CloseModule();
    }});
    const test::DeferredContext logs = test::answerModals<tax::TkvLDG561LS>({[&](tax::TkvLDG561LS *log) {
        seen << log->Header()->Documento->AsString() + u'|' + QString::number(log->Log()->DataSet()->RecordCount());
        log->CloseModule();
    }});
    dataset::DataSet *set = list->Results()->DataSet();
    set->First();
    list->ViewInvoice();
    list->ShowHistory();
    // A record only the agency holds has no card to show.
    set->Last();
    ASSERT_EQ(current(list), QStringLiteral("E-99"));
    // Must return without opening a card: no further entry appears in the list of windows seen,
    // which still holds just the two from E-71.
    list->ViewInvoice();
    EXPECT_EQ(seen, (QStringList {QStringLiteral("talvo::tax::TkvLDG565|E-71"), QStringLiteral("E-71|1")}));
    list->CloseModule();
}

TEST_F(SIIReconciliationWindowTest, AFailedMonthLeavesTheMonthsBeforeItListed)
{
    writeIssued(71, 3);
    // March is answered in full, and the first query of April gets a fault with HTTP status 500.
    // No fourth reply is needed, because the run stops there.
    agency({page(true, "03", {}), page(false, "03", {issuedRecord("E-71", "01-03-2026")}),
        testing::Reply(testing::Fault(QStringLiteral("Servicio no disponible")), 500)});
    auto *options = open<tax::TkvLDG577>(QStringLiteral("TkvLDG577"));
    TfwDataSheet *sheet = options->DataSheet();
    sheet->FindNode(QStringLiteral("Ejercicio"))->SetValue(2026);
    sheet->FindNode(QStringLiteral("Periodo"))->SetValue(QStringLiteral("03..04"));
    QStringList seen;
    // The list still opens after the failure, with the March row reconciled and nothing counted as
    // pending.
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG577L>({[&seen](tax::TkvLDG577L *w) {
        seen << rows(w).join(u',') << w->Tabs()->tabText(1);
        w->CloseModule();
    }});
    options->Execute();
    EXPECT_EQ(seen, (QStringList {QStringLiteral("E-71|1|"), QStringLiteral(" No Conciliadas (0) ")}));
    // One failure gives one message, which must carry the agency's own text but not the
    // certificate's password.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QLatin1String("Servicio no disponible")))
        << boxes.texts().first().toStdString();
    EXPECT_FALSE(boxes.texts().first().contains(QLatin1String(TestPki::Password)));
    options->CloseModule();
}

TEST_F(SIIReconciliationWindowTest, AWrongYearOrRangeStopsBeforeAnyList)
{
    // Each case fails in its own way: no year, a single dot in place of two, a range that runs
    // backwards, and a month beyond 12. No agency is started, since the values are refused before
    // a query.
    const struct {
        int year;
        const char *period;
        const char *error;
    } cases[] = {
        {0, "01", "Debe Introducir un Ejercicio"},
        {2026, "04.", "Rango Incorrecto. Falta un punto entre los meses"},
        {2026, "06..04", "El Rango de Meses Incorrecto"},
        {2026, "13", "El Rango de Meses Incorrecto"},
    };
    auto *options = open<tax::TkvLDG577>(QStringLiteral("TkvLDG577"));
    for (const auto &c : cases) {
        options->DataSheet()->FindNode(QStringLiteral("Ejercicio"))->SetValue(c.year);
        options->DataSheet()->FindNode(QStringLiteral("Periodo"))->SetValue(QLatin1String(c.period));
        EXPECT_EQ(test::RaisedBy([&] { options->Execute(); }), QString::fromUtf8(c.error)) << c.period;
        // Looks through the widgets of the whole application, hidden ones included, so a list that
        // was created but not shown would be found too.
        for (QWidget *w : QApplication::allWidgets())
            EXPECT_EQ(qobject_cast<tax::TkvLDG577L *>(w), nullptr);
    }
    options->CloseModule();
}

} // namespace
} // namespace talvo
