#pragma once

// Steps several walks take the same way on a window they opened.
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/dataset/core/DataSet.h"
#include "reports/fwQueryPageReport.h"
#include "rental/ui/kvAL301I.h"
#include "sales/ui/kvVE290.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {

// "Servir Pedidos" run on every order it lists; the delivery notes that
// "Albaranes Generados" shows.
inline QStringList serveEveryOrder(sales::TkvVE290 *w)
{
    w->Run();
    test::settle();
    w->SelectAll();
    auto notes = std::make_shared<QStringList>();
    const test::DeferredContext answering = test::answerModals<sales::TkvVE290A>({[notes](sales::TkvVE290A *list) {
        *notes = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumAlbaran"));
        list->CloseModule();
    }});
    w->ProcessSelected();
    return *notes;
}

// While the context lives, a rental contract's print is answered with its
// PDF, written into `folder` without questions.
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
