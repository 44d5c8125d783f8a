/*
 * Drives a page report through the framework's report window, first to the screen preview and then
 * to a PDF, against a sales database created once for the suite. The test module builds its report
 * in mfOnCreate and hands it to the window, leaving a plain pointer behind so the test can reach
 * it. The fixture swaps in its own session connection before each test and puts the former one
 * back afterwards. Save dialogs are answered by scripted messages, so an answer has to be queued
 * before the click that needs it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/ui/fwModules.h"
#include "reports/PreparedPages.h"
#include "reports/ui/ReportPreviewWindows.h"
#include "reports/ui/fwModulPReport.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/reports/QueryPageReportFixture.h"
#include "tests/support/PdfTools.h"

using namespace talvo;
using namespace talvo::reports;
using talvo::test::settle;

namespace {

// Doesn't own the report: the window does after SetReport. It is set while the module is created,
// and TearDown clears it so that no later test sees an old address.
reports::test::TqpVentas *g_report = nullptr;

// The sales documents in the framework's page-report window.
class TkvVentasDocumentos : public TfwModulePageReport {
public:
    using TfwModulePageReport::TfwModulePageReport;
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Documentos"));
        auto report = TfwQueryPageReport::Create<reports::test::TqpVentas>(SessionConnection);
        report->SetFormatText(reports::test::documentFormat());
        report->Filters().Add(QStringLiteral("qr_ventas"), QStringLiteral("Serie"));
        report->Copies = 2;
        report->OpenPDFAfterRun = false;
        // The address is taken here because the move in the next line empties the local pointer.
        g_report = report.get();
        SetReport(std::move(report));
    }
};

class PageReportWindowTest : public talvo::test::FormsDatabaseTest<PageReportWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterReportPreviewWindows();
        RegisterModuleClass<TkvVentasDocumentos>(QStringLiteral("TkvVentasDocumentos"));
        OpenDatabase(QStringLiteral("reports_pagereportwindow"));
        reports::test::createSales(*s_db);
    }
    void SetUp() override
    {
        talvo::test::PointSessionAt(*s_db);
        CurrentCompany = 1;
        CurrentCompanyName = QStringLiteral("Empresa Uno");
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        m_previousSession = SessionConnection;
        // The module passes SessionConnection to its report when it is created, so the swap must
        // come before CreateModule.
        SessionConnection = m_conn.get();
        OpenMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        settle();
        CloseMainWindow();
        // Restored before m_conn is destroyed, so the global doesn't point at a dead connection.
        SessionConnection = m_previousSession;
        m_conn.reset();
        g_report = nullptr;
    }

    QTemporaryDir m_dir;
    talvo::test::SessionGuard m_guard;
    TfwScriptedMessages m_boxes;
    std::unique_ptr<TfwConnection> m_conn;
    TfwConnection *m_previousSession = nullptr;
};

} // namespace

TEST_F(PageReportWindowTest, TheWindowPreviewsAndWritesThePdfOfTheDocuments)
{
    QPointer<TkvVentasDocumentos> f = static_cast<TkvVentasDocumentos *>(CreateModule("TkvVentasDocumentos"));
    f->Views()->DefaultsFile = m_dir.filePath("none.xml");
    f->ShowModule();
    settle();
    ASSERT_NE(g_report, nullptr);

    f->StartButton()->click();
    settle();
    TfwModulePReportPreview *preview = nullptr;
    // The click returns no window, so the preview is looked for among the application's widgets.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *p = qobject_cast<TfwModulePReportPreview *>(w))
            preview = p;
    ASSERT_NE(preview, nullptr) << "the screen output shows the page preview";
    ASSERT_NE(preview->Pages(), nullptr);
    // Copies is 2, so four documents give 4 x 2 = 8 pages.
    EXPECT_EQ(preview->Pages()->PageCount(), 8) << "the company's four documents, two copies each";
    preview->CloseModule();
    settle();

    // The PDF: the save dialog proposes the caption and company without a folder.
    const QString file = m_dir.filePath("documentos.pdf");
    m_boxes.answer(TfwScriptedMessages::file(file));
    g_report->PDFEmailMode = 0;
    // The slash checks the proposed name: it has to come out as a space. Left in, QFileInfo would
    // take "Ventas" for a folder and return a name starting with "Documentos", and the check below
    // would fail.
    f->setWindowTitle(QStringLiteral("Ventas/Documentos"));
    f->PdfButton()->click();
    settle();
    ASSERT_EQ(m_boxes.fileRequests.size(), 1);
    EXPECT_EQ(m_boxes.fileRequests[0].title, "Guardar Archivo PDF en");
    EXPECT_TRUE(QFileInfo(m_boxes.fileRequests[0].fileName).fileName().startsWith("Ventas Documentos - Empresa Uno"))
        << m_boxes.fileRequests[0].fileName.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file));
    // The extracted text has a form feed between pages. Empty parts are dropped, so one after the
    // last page adds no page.
    const QStringList pages = talvo::testsupport::pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QStringList titles;
    for (const QString &page : pages)
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (line.trimmed().startsWith("Doc "))
                titles << line.simplified();
    // The order matters as well as the count: both copies of a document come out before the next
    // document starts.
    EXPECT_EQ(titles,
        QStringList({"Doc V01 copia 1 de 2", "Doc V01 copia 2 de 2", "Doc V02 copia 1 de 2", "Doc V02 copia 2 de 2",
            "Doc V03 copia 1 de 2", "Doc V03 copia 2 de 2", "Doc V04 copia 1 de 2", "Doc V04 copia 2 de 2"}));
    EXPECT_EQ(g_report->PDFFileName, file);
    EXPECT_TRUE(m_boxes.messages.isEmpty()) << m_boxes.texts().join('\n').toStdString();
    f->Free();
}
