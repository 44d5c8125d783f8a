// The pallets window's spreadsheet and transfer dialogs offscreen: the
// commands by right and installation setting, the packing list's folder
// kept for every user and its mail, the transfer's warehouses, the card it
// opens, a stock warning listed with nothing written, and a second transfer
// of the line refused.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwServices.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR553.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/kvPR553.h"
#include "manufacturing/ui/kvPR553EX.h"
#include "platform/core/MessageError.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/RecordedWindowOpens.h"

namespace talvo::manufacturing {
namespace {

// The mail program: records the mails that would have been prepared.
class PackingListMailDesktop final : public TfwDesktop {
public:
    // One entry for each start of xdg-email, holding its arguments.
    QList<QStringList> mails;
    // Starts no process. It reports success for other programs too, but records only xdg-email, so
    // a count of mails is not disturbed by something else being launched.
    bool StartDetached(const QString &program, const QStringList &arguments) override
    {
        if (program == QLatin1String("xdg-email"))
            mails << arguments;
        return true;
    }
};

class PalletDialogsTest : public test::AreaWindowTest<PalletDialogsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<PalletDialogsTest, RegisterArea>;
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("production_pallet_dialogs"));
        test::writeProductionProduct(*s_db, {.code = QStringLiteral("KIT")});
    }
    void SetUp() override
    {
        Base::SetUp();
        test::writeWarehouse(*s_db, {.code = QStringLiteral("Tienda"), .name = QStringLiteral("Tienda")});
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
        // 80 units produced, matched by the two pallets of 40 boxes written below: 40 + 40 = 80.
        test::writeOutputLine(*s_db, QStringLiteral("OP1"),
            {.line = 100000, .product = "KIT", .produced = "80", .date = QStringLiteral("2026-03-02")});
        // The expiry date is far ahead so that the stock check has no expired batch to warn about;
        // the stock warning test overrides it.
        test::setOutputLineBatch(
            *s_db, QStringLiteral("OP1"), 100000, QStringLiteral("L1"), QStringLiteral("2099-12-31"));
        // Increased before use, so the pallets get the orders 1 and 2.
        int order = 0;
        for (const int boxes : {40, 40})
            test::writePallet(*s_db, QStringLiteral("OP1"), {.order = ++order, .state = 1, .boxes = boxes});
        // Read after all the rows are written, because the component holds the line as it was when
        // selected. A test that changes the line afterwards has to select it again.
        m_lines = create<TdcOrdenesProduccionEnt>();
        ASSERT_TRUE(m_lines->SelectByPK(QVariantList {QStringLiteral("OP1"), 100000}));
        // The previous desktop is kept so that TearDown can put it back.
        m_previousDesktop = SetDesktop(&m_desktop);
    }
    void TearDown() override
    {
        // Must happen before the fixture goes away: m_desktop is a member, and the program would
        // otherwise keep a pointer to a destroyed object.
        SetDesktop(m_previousDesktop);
        Base::TearDown();
    }
    void setRestrictedRight(bool on)
    {
        // The other rights keep their values, since only this flag of the copy is changed before
        // it is stored.
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = on;
        State().SetUserRights(rights);
    }
    static TfwDataSheetNode *node(reports::TfwModuleOptionsForm *w, const char *name)
    {
        return w->DataSheet()->FindNode(QString::fromLatin1(name));
    }
    static QStringList captions(reports::TfwModuleOptionsForm *w)
    {
        QStringList out;
        for (int row = 0; row < w->DataSheet()->RowCount(); ++row)
            out << w->DataSheet()->RowNode(row)->GetCaption();
        return out;
    }
    QString storedTransfer()
    {
        // A new component reads the line from the database, so the result does not depend on what
        // m_lines still holds from its last selection. Empty text means that no transfer is
        // recorded.
        auto *lines = create<TdcOrdenesProduccionEnt>();
        lines->SelectByPK(QVariantList {QStringLiteral("OP1"), 100000});
        return lines->NumeroTraspaso->AsString();
    }

    // The output line every window of these tests is opened on.
    TdcOrdenesProduccionEnt *m_lines = nullptr;
    PackingListMailDesktop m_desktop;
    TfwDesktop *m_previousDesktop = nullptr;
};

TEST_F(PalletDialogsTest, TheCommandsFollowTheRightAndTheInstallationSetting)
{
    // The two conditions act differently: the right enables or disables the commands, which are
    // listed either way, while the setting adds the third command.
    const struct {
        bool restricted;
        bool secondLayout;
        QStringList commands;
        bool enabled;
    } cases[] = {
        {false, false, {QStringLiteral("Generar Traspaso..."), QStringLiteral("Generar Excel...")}, false},
        {true, false, {QStringLiteral("Generar Traspaso..."), QStringLiteral("Generar Excel...")}, true},
        {true, true,
            {QStringLiteral("Generar Traspaso..."), QStringLiteral("Generar Excel..."),
                QStringLiteral("Generar Excel (Segundo Formato)...")},
            true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.restricted << c.secondLayout);
        setRestrictedRight(c.restricted);
        // Written on every pass, also as 0, so that a case never inherits the value of the one
        // before, and before the window opens.
        TfwApplicationRegistry(InstallationKey())
            .WriteInteger(QStringLiteral("PaletsExcelSegundoFormato"), c.secondLayout ? 1 : 0);
        QPointer<TkvPR553> w = open<TkvPR553>(QStringLiteral("TkvPR553"), {}, m_lines);
        ASSERT_TRUE(w);
        auto *menu = w->findChild<QMenu *>(QStringLiteral("MenuPalets"));
        ASSERT_TRUE(menu);
        QStringList commands;
        // The prefix keeps the three generating commands and skips the printing ones and the
        // separators.
        for (const QAction *a : menu->actions())
            if (a->text().startsWith(QStringLiteral("Generar"))) {
                commands << a->text();
                EXPECT_EQ(a->isEnabled(), c.enabled) << a->text().toStdString();
            }
        EXPECT_EQ(commands, c.commands);
        // Each pass closes its window; the next one opens a new window under the changed right and
        // setting.
        w->Free();
        test::settle();
    }
}

TEST_F(PalletDialogsTest, ThePackingListKeepsItsFolderForEveryUserAndOffersTheMail)
{
    setRestrictedRight(true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The QPointer turns null once the window is destroyed, which lets the test tell a window that
    // stayed from one that closed.
    QPointer<TkvPR553EX> w = open<TkvPR553EX>(QStringLiteral("TkvPR553EX"), {}, m_lines);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Generar Excel"));
    EXPECT_EQ(captions(w), QStringList {QStringLiteral("Carpeta Destino Archivo")});
    // No folder: refused, nothing asked, the window stays.
    try {
        w->Execute();
        // Reached only when Execute accepts the empty folder without throwing.
        ADD_FAILURE();
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Carpeta Destino Archivo: No puede quedarse sin rellenar."));
    }
    // The refusal comes before the mail question: no box was shown and the window is still alive.
    EXPECT_TRUE(boxes.messages.isEmpty());
    ASSERT_TRUE(w);

    // The folder is given with its final slash, and the second window below must show it in
    // exactly the same form.
    node(w, "CarpetaDestino")->SetValue(QString(dir.path() + QStringLiteral("/")));
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->Execute();
    // The file name is built from the order number: OP1 gives Palets_OP_OP1.xlsx.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Palets_OP_OP1.xlsx"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("¿Enviar por EMail?")});
    ASSERT_EQ(m_desktop.mails.size(), 1);
    // The expected arguments come from the same helper that builds mail arguments, so this
    // compares the subject, text and attachment passed to it and not how xdg-email is called.
    EXPECT_EQ(m_desktop.mails.first(),
        SendMailArguments(QString(), QString(), QStringLiteral("Palets_OP_OP1 - ") + SessionIdentity().CompanyName,
            QStringLiteral("Palets_OP_OP1"), file));
    test::settle();

    // Another user of the installation finds the folder; declining the mail
    // still writes the file and closes.
    CurrentUserId = 2;
    // Removed so that the file found after the second Execute can only be the one it wrote.
    QFile::remove(file);
    // Opened under user 2, who never chose a folder; finding the one set before shows that it is
    // not kept per user.
    w = open<TkvPR553EX>(QStringLiteral("TkvPR553EX"), {}, m_lines);
    ASSERT_TRUE(w);
    EXPECT_EQ(node(w, "CarpetaDestino")->GetValue().toString(), dir.path() + QStringLiteral("/"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->Execute();
    EXPECT_TRUE(QFile::exists(file));
    // Still the single mail of the first run, since this time the answer was No.
    EXPECT_EQ(m_desktop.mails.size(), 1);
    test::settle();
    // After a successful run the window has closed and been destroyed, also when the mail is
    // declined.
    EXPECT_FALSE(w);
}

// Follows one line through three windows: the first transfer, a second dialog that remembers the
// destination, and the pallets window that refuses to transfer the line again.
TEST_F(PalletDialogsTest, TheTransferOpensItsCardAndIsNotMadeTwice)
{
    setRestrictedRight(true);
    QPointer<TkvPR553T> w = open<TkvPR553T>(QStringLiteral("TkvPR553T"), {}, m_lines);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Generar Traspaso"));
    EXPECT_EQ(captions(w),
        (QStringList {
            QStringLiteral("Fecha Traspaso"), QStringLiteral("Almacen Origen"), QStringLiteral("Almacen Destino")}));
    EXPECT_EQ(node(w, "FechaTraspaso")->GetValue().toDate(), QDate::currentDate());
    EXPECT_EQ(node(w, "AlmacenOrigen")->GetValue().toString(), QStringLiteral("Central"));
    // No destination is proposed the first time, so the test has to choose one.
    EXPECT_EQ(node(w, "AlmacenDestino")->GetValue().toString(), QString());
    node(w, "AlmacenDestino")->SetValue(QStringLiteral("Tienda"));
    test::RecordedWindowOpens opens;
    w->Execute();
    // The window may close itself after Execute, so the pointer is checked before it is used; a
    // window already gone counts as 0 and fails here. The number is copied before settle() lets a
    // pending close go through.
    ASSERT_GT(w ? w->TransferNumber() : 0, 0);
    const QString number = QString::number(w->TransferNumber());
    EXPECT_EQ(opens.opened, QStringList {QStringLiteral("TkvPR335=") + number});
    // The number has to be on the output line too, as the refusal of a second transfer names it.
    EXPECT_EQ(storedTransfer(), number);
    test::settle();

    // The destination is the user's last one.
    w = open<TkvPR553T>(QStringLiteral("TkvPR553T"), {}, m_lines);
    ASSERT_TRUE(w);
    EXPECT_EQ(node(w, "AlmacenDestino")->GetValue().toString(), QStringLiteral("Tienda"));
    w->Free();
    test::settle();

    // The pallets window refuses a second transfer of the line, naming the first.
    m_lines->SelectByPK(QVariantList {QStringLiteral("OP1"), 100000});
    // Opened after m_lines was selected again, so the line it receives already carries the
    // transfer number.
    QPointer<TkvPR553> pallets = open<TkvPR553>(QStringLiteral("TkvPR553"), {}, m_lines);
    ASSERT_TRUE(pallets);
    try {
        pallets->TransferOutput();
        ADD_FAILURE();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ya se ha Generado el Traspaso Nº: ") + number);
    }
    // The refused attempt opened no second card.
    EXPECT_EQ(opens.opened.size(), 1);
}

TEST_F(PalletDialogsTest, AStockWarningIsListedAndNothingIsWritten)
{
    setRestrictedRight(true);
    // An expired batch is a warning of the stock check.
    test::setOutputLineBatch(*s_db, QStringLiteral("OP1"), 100000, QStringLiteral("L1"), QStringLiteral("2026-03-01"));
    // Selected again so that the component handed to the dialog has the new expiry date,
    // 2026-03-01, one day before the line's own date.
    m_lines->SelectByPK(QVariantList {QStringLiteral("OP1"), 100000});
    QStringList listed;
    // Replaces the window that lists incidences with a function that collects their texts. It
    // refers to the local list, so the previous service has to be back before this test ends.
    const auto previous = ReplaceService(
        &TfwServices::incidencesWindow,
        [&listed](const TfwIncidenceCollection &incidences, const QString &) {
            for (int i = 0; i < incidences.Count(); ++i)
                listed << incidences.Items(i)->Text;
        },
        "test");
    QPointer<TkvPR553T> w = open<TkvPR553T>(QStringLiteral("TkvPR553T"), {}, m_lines);
    ASSERT_TRUE(w);
    node(w, "AlmacenDestino")->SetValue(QStringLiteral("Tienda"));
    test::RecordedWindowOpens opens;
    w->Execute();
    // Put back before the next ASSERT, which leaves the test at once when it fails.
    ReplaceService(&TfwServices::incidencesWindow, previous, "test");
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed.first().contains(QStringLiteral("Lote Caducado: L1"))) << listed.first().toStdString();
    // A warning is enough to stop the transfer: no card opens and the line has no transfer number.
    EXPECT_TRUE(opens.opened.isEmpty());
    EXPECT_EQ(storedTransfer(), QString());
    test::settle();
    // Unlike the packing list after a successful run, this dialog is still open once pending work
    // is done.
    EXPECT_TRUE(w);
}

} // namespace
} // namespace talvo::manufacturing
