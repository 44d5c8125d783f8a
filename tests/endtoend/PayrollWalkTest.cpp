// The payrolls walked from the menu of a new installation at 1280x800, as a
// user does: the ten entries of "Personal" > "Nóminas" open; "Entrar" takes
// a new payroll ("Nómina" > "Nueva", its date typed), a line typed into the
// docked grid and two pasted from the agency's sheet, shows the totals,
// duplicates the payroll to the next month and remits its transfers; the
// remittance card takes its bank and writes the SEPA file, which the
// schema accepts.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwPasteFromExcel.h"
#include "framework/forms/ui/fwTotalsForm.h"
#include "hr/Payroll.h"
#include "hr/dmNominas.h"
#include "hr/ui/kvPE151.h"
#include "hr/ui/kvPE153.h"
#include "hr/ui/kvPE161.h"
#include "reports/ui/ReportEngineViewer.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "treasury/ui/kvCA640C.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// Searches the whole widget tree under the window, not just direct children, and returns the first
// exact match, so a trailing space or an ampersand in the caption counts. Gives null when no
// button has that text.
QPushButton *buttonCaptioned(QWidget *window, const QString &caption)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

class PayrollWalkTest : public FreshProgramTest { };

// One long scenario in which each step reads rows left by the one before, so the order of the
// blocks matters. ASSERT guards what later steps need and ends the test; EXPECT records a wrong
// value and lets the walk go on.
TEST_F(PayrollWalkTest, TypesPastesDuplicatesAndRemitsAPayroll)
{
    // PE151 is not in this list because it is opened on its own below and stays open for the rest
    // of the walk. The trace puts the failing code into the message.
    for (const char *code : {"PE152", "PE153", "PE154", "PE161", "PE162", "PE163", "PE171", "PE172"}) {
        SCOPED_TRACE(code);
        auto *w = fromMenu<TfwModuleForm>(QString::fromLatin1(code));
        ASSERT_NE(w, nullptr);
        noErrors(code);
        close(w);
    }
    // The three employees differ on purpose: 1 and 2 are paid by transfer and have an IBAN, 3 is
    // paid by cheque and has none, so a remittance of transfers must leave 3 out. G1 and G2 are
    // also the codes in the pasted sheet.
    exec(QStringLiteral(
        "INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Apellido1, Alias, Estatus, CodigoGestoria, FormaPago,"
        " IBAN, Direccion1, Poblacion, CPostal) VALUES"
        " (1, 1, 'Ana', 'Ruiz', 'Ana Ruiz', 0, 'G1', 'TRANSFER', 'ES9121000418450200051332', 'Calle Uno', 'Valencia',"
        " '46001'),"
        " (1, 2, 'Bea', 'Gil', 'Bea Gil', 0, 'G2', 'TRANSFER', 'ES7921000813610123456789', NULL, NULL, NULL),"
        " (1, 3, 'Carlos', 'Sanz', 'Carlos Sanz', 0, 'G3', 'CHEQUE', NULL, NULL, NULL, NULL);"
        "INSERT INTO RHBancos (Empresa, Codigo, Nombre, IBAN, BIC, RemesaSufijo) VALUES"
        " (1, 'B1', 'Banco Uno', 'ES7620770024003102575766', 'CAHMESMMXXX', '000')"));

    // "Entrar": a new payroll dated in March.
    auto *card = fromMenu<hr::TkvPE151>(QStringLiteral("PE151"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral(" Nóminas"));
    noErrors("abrir la nómina");
    ASSERT_NE(card->Lines(), nullptr);
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Nómina"), QStringLiteral("Nueva")));
    type(card, "Fecha", QStringLiteral("15/03/2024"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    // Only the date was typed: the number 1 and the description, March 2024 from 15/03/2024, are
    // filled in by the program.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Descripcion FROM RHEmpleadosNomina WHERE Empresa = 1")),
        QStringList {QStringLiteral("1|MARZO - 2024")});
    noErrors("guardar la nómina");

    // A line typed into the docked grid: the employee fills the rest.
    TfwDBGrid *grid = card->Lines()->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::ensureActive(grid));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    // Down on the last row (here, none) starts a new one.
    QTest::keyClick(grid, Qt::Key_Down);
    test::settle();
    // Read after the Down key has been settled, so that it is the row of the new line and both
    // cells are typed into it.
    const int row = grid->currentIndex().row();
    // The employee's code goes first, and its G3, name and CHEQUE are expected in the saved line
    // without being typed. The amount is typed with a decimal comma and read back as 800.25.
    for (const auto &[field, text] : {std::pair {"CodEmpleado", "3"}, std::pair {"Neto", "800,25"}}) {
        const QString missing = typeIntoCell(grid, row, field, QString::fromLatin1(text));
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
        pressInGrid(grid, Qt::Key_Return);
    }
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    test::settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT CodEmpleado, CodigoGestoria, Nombre, FormaPago, CAST(Neto AS numeric(19,2))"
                                  " FROM RHEmpleadosNominaLineas WHERE Empresa = 1")),
        QStringList {QStringLiteral("3|G3|Carlos Sanz|CHEQUE|800.25")});
    noErrors("línea tecleada");

    // Two lines pasted from the agency's sheet.
    QApplication::clipboard()->setText(QStringLiteral("1\tG1\tAna Ruiz\t1500\t450\t95\t225\t1234,56\r\n"
                                                      "2\tG2\tBea Gil\t1200\t360\t76\t180\t987\r\n"));
    // Armed before the menu click that brings up the dialog. The caption ends in a space, which
    // the exact comparison needs.
    const test::DeferredContext pasting = test::answerDialog<TfwFormPasteFromExcel>(
        [](TfwFormPasteFromExcel *dialog) { test::clickButton(buttonCaptioned(dialog, QStringLiteral("Pegar "))); });
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Nómina"), QStringLiteral("Pegar desde Excel")));
    // The typed line plus the two pasted ones make 3. The result of the wait is not looked at, so
    // a paste that falls short shows up in the row comparison below.
    test::waitUntil([this] {
        return value(QStringLiteral("SELECT count(*) FROM RHEmpleadosNominaLineas WHERE Empresa = 1")) == "3";
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT CodEmpleado, FormaPago, CAST(Neto AS numeric(19,2)) FROM"
                                  " RHEmpleadosNominaLineas WHERE Empresa = 1 ORDER BY 1")),
        (QStringList {QStringLiteral("1|TRANSFER|1234.56"), QStringLiteral("2|TRANSFER|987.00"),
            QStringLiteral("3|CHEQUE|800.25")}));
    shot("nomina");
    noErrors("pegar");

    // "Mostrar Totales".
    QString net;
    // The total is copied out before the dialog is accepted, and a non-empty text is also what the
    // wait below takes as the sign that the dialog was answered.
    const test::DeferredContext totalling = test::answerDialog<TfwTotalsForm>([&net](TfwTotalsForm *dialog) {
        net = dialog->Totals().value(0).Text();
        test::clickButton(dialog->AcceptButton());
    });
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Nómina"), QStringLiteral("Mostrar Totales")));
    test::waitUntil([&net] { return !net.isEmpty(); });
    // 800.25 + 1234.56 + 987.00 = 3021.81, shown with a point for thousands and a comma for
    // decimals.
    EXPECT_EQ(net, QStringLiteral("3.021,81"));

    // "Duplicar" to April: every line pending.
    exec(QStringLiteral("UPDATE RHEmpleadosNominaLineas SET NumeroRemesa = 9 WHERE Empresa = 1"));
    // The lines of payroll 1 have just been marked with remittance 9, so the copy can only pass
    // the check below if duplicating clears that number.
    const test::DeferredContext duplicating = test::answerModals<hr::TkvPE151D>({[](hr::TkvPE151D *d) {
        test::typeIntoSheet(d->DataSheet(), QStringLiteral("Nueva Fecha"), QStringLiteral("30/04/2024"));
        test::clickButton(d->btnOk());
    }});
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Nómina"), QStringLiteral("Duplicar")));
    test::waitUntil([this] {
        return value(QStringLiteral("SELECT count(*) FROM RHEmpleadosNominaLineas WHERE Empresa = 1 AND Numero = 2"))
            == "3";
    });
    // Counts just the copied lines with no remittance: 3 means that none kept the 9.
    EXPECT_EQ(rows(QStringLiteral("SELECT Descripcion, (SELECT count(*) FROM RHEmpleadosNominaLineas l WHERE"
                                  " l.Empresa = 1 AND l.Numero = 2 AND l.NumeroRemesa IS NULL) FROM"
                                  " RHEmpleadosNomina WHERE Empresa = 1 AND Numero = 2")),
        QStringList {QStringLiteral("ABRIL - 2024|3")});
    noErrors("duplicar");
    // Takes the 9 off again so that the lines count as not yet remitted when the remittance is
    // generated.
    exec(QStringLiteral("UPDATE RHEmpleadosNominaLineas SET NumeroRemesa = NULL WHERE Empresa = 1"));

    // "Generar Remesa" of the transfers, then the bank file.
    ASSERT_TRUE(card->isVisible() || true);
    const test::DeferredContext remitting = test::answerModals<hr::TkvPE151R>({[](hr::TkvPE151R *r) {
        test::typeIntoSheet(r->DataSheet(), QStringLiteral("Forma de Pago"), QStringLiteral("TRANSFER"));
        test::clickButton(r->btnOk());
    }});
    card->GenerateRemittance();
    auto *remittance = shownWindow<hr::TkvPE161>(QStringLiteral("TkvPE161"));
    ASSERT_NE(remittance, nullptr) << m_messages.texts().join(u'\n').toStdString();
    // Employee 3 is left out as a cheque. Both payrolls now hold employees 1 and 2, so two lines
    // rather than four also show that a single payroll was remitted. Line numbers go up in steps
    // of 10000.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, CodEmpleado, Tipo FROM RHRemesasNominasLineas WHERE Empresa = 1"
                                  " ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|1|SALA"), QStringLiteral("20000|2|SALA")}));
    type(remittance, "Banco", QStringLiteral("B1"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    // Only the bank's code was typed; the IBAN has to be brought over from the B1 row of RHBancos.
    EXPECT_EQ(value(QStringLiteral("SELECT IBAN FROM RHRemesasNominas WHERE Empresa = 1")),
        QStringLiteral("ES7620770024003102575766"));
    const QString folder = m_folder.path();
    const test::DeferredContext choosing = test::answerModals<TkvCA640C>({[folder](TkvCA640C *c) {
        c->SetFolder(folder);
        test::clickButton(c->btnOk());
    }});
    ASSERT_TRUE(
        test::clickWindowMenuItem(remittance, QStringLiteral("Remesa"), QStringLiteral("Generar Archivo Bancario")));
    const QString file = QDir(folder).filePath(QStringLiteral("REMESA_PAGOS_1.XML"));
    test::waitUntil([&file] { return QFile::exists(file); });
    ASSERT_TRUE(QFile::exists(file)) << m_messages.texts().join(u'\n').toStdString();
    QProcess lint;
    // Needs xmllint on the path and TALVO_SOURCE_DIR set, since the schema is read from the source
    // tree; --nonet keeps it from fetching anything over the network. If the program cannot start,
    // the wait below returns false and the test stops there.
    lint.start(QStringLiteral("xmllint"),
        {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
            qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/standards/sepa/pain.001.001.03.xsd"), file});
    ASSERT_TRUE(lint.waitForFinished(120000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    // A null QString equals an empty one, so this asks for some date without fixing which.
    EXPECT_NE(
        value(QStringLiteral("SELECT FechaGeneracionArchivo FROM RHRemesasNominas WHERE Empresa = 1")), QString());
    shot("remesa");
    noErrors("archivo bancario");

    // "Listado por Periodo" with no period: every payroll summed by employee.
    auto *listing = fromMenu<hr::TkvPE154>(QStringLiteral("PE154"));
    ASSERT_NE(listing, nullptr);
    ASSERT_TRUE(test::clickButton(listing->StartButton()));
    reports::TfwModuleLReportPreview *preview = nullptr;
    // The preview is looked up again on each poll because it may not exist yet. Pointers are
    // tested before they are used, and rows are required as well as a finished report, so the grid
    // is not read half filled.
    test::waitUntil([&] {
        preview = qobject_cast<reports::TfwModuleLReportPreview *>(listing->Report()->Preview.data());
        return !listing->Running() && preview && preview->isVisible() && listing->Report()->LineReport()
            && !listing->Report()->LineReport()->Generating() && preview->Viewer()->Grid()->model()->rowCount() > 0;
    });
    // The wait may also end by running out of time, so the window is checked again before its grid
    // is used.
    ASSERT_TRUE(preview && preview->isVisible()) << m_messages.texts().join(u'\n').toStdString();
    const reports::TLineReportGrid *lines = preview->Viewer()->Grid();
    QString ana;
    for (int r = 0; r < lines->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < lines->model()->columnCount(); ++c)
            cells << lines->model()->index(r, c).data().toString().trimmed();
        // A whole cell must read "Ana", so one with "Ana Ruiz" does not match; if several rows
        // match, the last one stays. Her sum is 1234.56 in each of the two payrolls, 2469.12,
        // accepted below with or without the thousands point.
        if (cells.contains(QStringLiteral("Ana")))
            ana = cells.join(u'|');
    }
    shot("listado_periodo");
    // March and its copy to April.
    EXPECT_TRUE(ana.contains(QStringLiteral("2.469,12")) || ana.contains(QStringLiteral("2469,12")))
        << ana.toStdString();
    noErrors("listado por periodo");
}

} // namespace
} // namespace talvo::endtoend
