#pragma once

// Steps several walks take the same way on a window they opened.
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QString>
#include <QStringList>
#include <memory>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/fwQueryPageReport.h"
#include "rental/ui/kvAL301I.h"
#include "sales/ui/kvVE290.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/shell/app/UserGestures.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {

// A window closed as its user closes it: Escape where the focus is. A
// window that stays open fails the test and is closed, so that a modal one
// does not hold the walk.
inline void closeWithEscape(TfwModuleForm *w, const char *what)
{
    QPointer<TfwModuleForm> window(w);
    if (test::ensureActive(w)) {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused && w->isAncestorOf(focused) ? focused : static_cast<QWidget *>(w), Qt::Key_Escape);
        test::waitUntil([window] { return !window || !window->isVisible(); });
    }
    if (window && window->isVisible()) {
        ADD_FAILURE() << "Escape no cierra " << what;
        window->CloseModule();
    }
}

// "Crear Albaranes" run as its user runs it on every order it lists:
// "Siguiente >", the "Todo" box clicked, "Siguiente >" to the options and
// "Finalizar"; the delivery notes that "Albaranes Generados" shows.
inline QStringList serveEveryOrder(sales::TkvVE290 *w)
{
    auto notes = std::make_shared<QStringList>();
    [&] {
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        ASSERT_TRUE(test::waitUntil([w] { return w->RunMaker()->GetQuery() && w->RunMaker()->GetQuery()->Active(); }))
            << "Crear Albaranes no lista los pedidos";
        test::settle();
        QCheckBox *all = w->CheckAll();
        ASSERT_TRUE(all && all->isVisible() && test::ensureActive(all));
        QTest::mouseClick(all, Qt::LeftButton, Qt::NoModifier, QPoint(8, all->height() / 2));
        test::settle();
        ASSERT_GT(w->Selection()->Count(), 0) << "Todo no marca los pedidos";
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        ASSERT_EQ(w->CurrentPage(), TfwWizardPage::Finish);
        const test::DeferredContext answering = test::answerModals<sales::TkvVE290A>({[notes](sales::TkvVE290A *list) {
            *notes = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumAlbaran"));
            list->CloseModule();
        }});
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        test::settle();
    }();
    return *notes;
}

// While the context lives, a rental contract's print is answered with its
// PDF, written into `folder` without questions. The report's PDF settings
// stand for the installation's print set-up, which no window of the walk
// types: the written file is not opened in a viewer nor mailed.
inline test::DeferredContext printContractToPdf(const QString &folder)
{
    return test::answerModals<rental::TkvAL301I>({[folder](rental::TkvAL301I *w) {
        auto *report = dynamic_cast<reports::TfwQueryPageReport *>(w->Report());
        auto *pdf = w->findChild<QPushButton *>(QStringLiteral("btnPDF"));
        if (!report || !pdf) {
            ADD_FAILURE() << "no contract report or PDF button";
            w->CloseModule();
            return;
        }
        report->PDFFolder = folder + u'/';
        report->ConfirmPDFFileName = false;
        report->OpenPDFAfterRun = false;
        report->PDFEmailMode = 0;
        pdf->click();
    }});
}

} // namespace talvo::endtoend
