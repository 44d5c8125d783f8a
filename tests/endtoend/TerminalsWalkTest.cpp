// The time-clock terminals walked from the menu of a new installation at
// 1280x800, as a user does: a terminal typed into "Terminales" with its
// password; without a terminal driver "Versión" and a reception say so;
// over a fake terminal the punches are received to their punch and
// presence rows, the employee's fingerprints received and sent back, the
// punches exported to a file and imported again; and the seven entries of
// the sub-area open.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSecretColumn.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/SecretBox.h"
#include "hr/TimeClock.h"
#include "hr/ui/kvPE401.h"
#include "hr/ui/kvPE402.h"
#include "hr/ui/kvPE405.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/support/FakeTimeClock.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

const QString kClock = QStringLiteral("10.0.0.1");

class TerminalsWalkTest : public FreshProgramTest {
protected:
    // Secrets sealed with a key of the test's own: the temporary home keeps
    // no installation key.
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        const QByteArray key = m_key;
        m_keys = SetSecretColumnKeys([key] { return QList<QByteArray> {key}; });
    }
    void TearDown() override
    {
        FreshProgramTest::TearDown();
        SetSecretColumnKeys(m_keys);
    }
    // The wizard's list shown with "Siguiente >" and its first row ticked.
    bool listAndTickFirst(TfwModuleQueryWizard *w)
    {
        if (!test::clickButton(w->NextButton()))
            return false;
        test::waitUntil([w] { return w->RunMaker()->GetQuery() && w->RunMaker()->GetQuery()->Active(); });
        TfwDBGrid *grid = w->Grid();
        for (int c = 0; grid && c < grid->model()->columnCount(); ++c)
            if (grid->ColumnAt(c) == w->CheckColumn())
                return test::clickCell(grid, grid->model()->index(0, c));
        return false;
    }
    QByteArray m_key = NewSecretKey();
    TfwSecretColumnKeys m_keys;

    bool shown(const QString &text)
    {
        for (const TfwMessageRequest &box : newBoxes())
            if (box.text == text)
                return true;
        return false;
    }
};

TEST_F(TerminalsWalkTest, ATerminalItsPunchesUsersAndFiles)
{
    exec(QStringLiteral("INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Alias, Estatus, ControlMarcajes,"
                        " TerminalID, FechaAlta, FechaContrato) VALUES (1, 1, 'Ana', 'Ana', 0, 1, 1, now(), now())"));

    // "Terminales": a terminal typed in, its password kept sealed.
    auto *list = fromMenu<hr::TkvPE401>(QStringLiteral("PE401"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ModuleCaption(), QStringLiteral("Terminales"));
    TfwDBGrid *grid = list->Grid();
    ASSERT_TRUE(test::ensureActive(grid));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetInsert"));
    const int row = grid->currentIndex().row();
    const struct {
        const char *field;
        const char *text;
    } cells[] = {{"Codigo", "1"}, {"Descripcion", "Entrada"}, {"IP", "10.0.0.1"}, {"Contrasenya", "4321"}};
    for (const auto &cell : cells) {
        const QString missing = typeIntoCell(grid, row, cell.field, QString::fromLatin1(cell.text));
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
        pressInGrid(grid, Qt::Key_Return);
    }
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    test::settle();
    shot("terminales");
    noErrors("guardar el terminal");
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, IP, Activa, substr(Contrasenya, 1, 5) = 'enc1:'"
                                  " FROM RHTerminales WHERE Empresa = 1")),
        QStringList {QStringLiteral("1|Entrada|10.0.0.1|1|true")});

    // No terminal driver on this computer: "Versión" says so.
    ASSERT_TRUE(test::clickWindowMenuItem(list, QStringLiteral("SDK"), QStringLiteral("Versión")));
    EXPECT_TRUE(shown(hr::NoTimeClockText())) << m_messages.texts().join(u'\n').toStdString();
    close(list);

    // ... and so does a reception, which stores nothing.
    {
        QPointer<hr::TkvPE402> w = fromMenu<hr::TkvPE402>(QStringLiteral("PE402"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(listAndTickFirst(w));
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        EXPECT_TRUE(shown(hr::NoTimeClockText())) << m_messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RHMarcajes")), QStringList {QStringLiteral("0")});
        close(w);
    }

    // The terminal on the network, with two punches and Ana's fingerprints.
    test::FakeTimeClockNetwork network;
    test::FakeTimeClockTerminal &clock = network.terminal(kClock);
    clock.punches = {{.user = 1, .at = QDateTime(QDate(2026, 3, 2), QTime(9, 0))},
        {.user = 1, .at = QDateTime(QDate(2026, 3, 2), QTime(13, 30))}};
    clock.users[1] = {.password = QStringLiteral("1234"),
        .card = QStringLiteral("77"),
        .templates = {{2, QStringLiteral("T2")}, {7, QStringLiteral("T7")}}};

    // "Recepción Marcajes": the punches stored, the day computed, the terminal cleared.
    {
        QPointer<hr::TkvPE402> w = fromMenu<hr::TkvPE402>(QStringLiteral("PE402"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(listAndTickFirst(w));
        shot("recepcion_marcajes");
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        test::waitUntil([w] { return w.isNull() || !w->isVisible(); });
        noErrors("recibir marcajes");
        EXPECT_EQ(rows(QStringLiteral("SELECT Empleado, to_char(Fecha, 'YYYY-MM-DD'), Hora, Operacion, IDTerminal,"
                                      " Modo FROM RHMarcajes ORDER BY Hora")),
            (QStringList {QStringLiteral("1|2026-03-02|0900|0|1|1"), QStringLiteral("1|2026-03-02|1330|1|1|1")}));
        EXPECT_EQ(rows(QStringLiteral("SELECT Empleado, to_char(Fecha, 'YYYY-MM-DD'), CAST(HorasReales AS"
                                      " numeric(9,2)) FROM RHPresencia")),
            QStringList {QStringLiteral("1|2026-03-02|4.50")});
        EXPECT_TRUE(clock.punches.isEmpty());
    }

    // "Recibir Usuarios/Huellas" from terminal 1.
    {
        auto *w = fromMenu<hr::TkvPE403>(QStringLiteral("PE403"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(test::typeIntoSheet(w->FilterSheet(), QStringLiteral("Terminal Origen"), QStringLiteral("1")));
        ASSERT_TRUE(listAndTickFirst(w));
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        EXPECT_TRUE(shown(QStringLiteral("Recepción Finalizada."))) << m_messages.texts().join(u'\n').toStdString();
        noErrors("recibir usuarios");
        EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Template FROM RHEmpleadosIdentificacion WHERE Empleado = 1"
                                      " AND Tipo = 0 ORDER BY Codigo")),
            (QStringList {QStringLiteral("2|T2"), QStringLiteral("7|T7")}));
        EXPECT_EQ(rows(QStringLiteral("SELECT CodigoInterno FROM RHEmpleados WHERE Codigo = 1")),
            QStringList {QStringLiteral("77")});
        close(w);
    }

    // "Enviar Usuarios/Huellas" back to it, after the terminal lost them.
    clock.users.clear();
    {
        auto *w = fromMenu<hr::TkvPE404>(QStringLiteral("PE404"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(test::typeIntoSheet(w->FilterSheet(), QStringLiteral("Terminales Destino"), QStringLiteral("1")));
        ASSERT_TRUE(listAndTickFirst(w));
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        EXPECT_TRUE(shown(QStringLiteral("Envio Finalizado."))) << m_messages.texts().join(u'\n').toStdString();
        noErrors("enviar usuarios");
        EXPECT_EQ(clock.users[1].name, QStringLiteral("Ana"));
        EXPECT_EQ(clock.users[1].password, QStringLiteral("1234"));
        EXPECT_EQ(clock.users[1].templates.keys(), (QList<int> {2, 7}));
        close(w);
    }

    // "Exportar Marcajes" to a file, then "Importar Marcajes" of it into a
    // table emptied meanwhile gives the same rows.
    const QString file = QDir(m_folder.path()).filePath(QStringLiteral("marcajes.txt"));
    {
        QPointer<hr::TkvPE502> w = fromMenu<hr::TkvPE502>(QStringLiteral("PE502"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(test::typeIntoSheet(w->FilterSheet(), QStringLiteral("Fichero Destino"), file));
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        test::waitUntil([w] { return w->RunMaker()->GetQuery() && w->RunMaker()->GetQuery()->Active(); });
        w->CheckAll()->click();
        test::settle();
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        test::waitUntil([w] { return w.isNull() || !w->isVisible(); });
        EXPECT_TRUE(shown(QStringLiteral("Fichero Generado: ") + file)) << m_messages.texts().join(u'\n').toStdString();
        noErrors("exportar");
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 3);
    const QStringList before = rows(QStringLiteral("SELECT Empleado, Fecha, Hora, Operacion, Modo FROM RHMarcajes"
                                                   " ORDER BY Hora"));
    exec(QStringLiteral("DELETE FROM RHMarcajes"));
    {
        QPointer<hr::TkvPE501> w = fromMenu<hr::TkvPE501>(QStringLiteral("PE501"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(test::typeIntoSheet(w->DataSheet(), QStringLiteral("Fichero  a Importar"), file));
        ASSERT_TRUE(test::clickButton(w->btnStart()));
        test::waitUntil([w] { return w.isNull() || !w->isVisible(); });
        EXPECT_TRUE(shown(QStringLiteral("Importación Finalizada"))) << m_messages.texts().join(u'\n').toStdString();
        noErrors("importar");
    }
    // The export keeps no verification kind: the file's punches come back as manual ones.
    QStringList manual = before;
    for (QString &line : manual)
        line = line.section(u'|', 0, 3) + QStringLiteral("|0");
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Empleado, Fecha, Hora, Operacion, Modo FROM RHMarcajes ORDER BY Hora")), manual);

    // The seven entries of the sub-area open from the menu.
    const char *const entries[] = {"PE401", "PE402", "PE405", "PE403", "PE404", "PE501", "PE502"};
    for (const char *code : entries) {
        SCOPED_TRACE(code);
        auto *w = fromMenu<TfwModuleForm>(QString::fromLatin1(code));
        ASSERT_NE(w, nullptr);
        noErrors("abrir");
        shot(code);
        close(w);
    }
}

} // namespace
} // namespace talvo::endtoend
