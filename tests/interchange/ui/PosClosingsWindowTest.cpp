// The point-of-sale closings reception offscreen at 1280x800 on a database:
// the shops it finds, the failure it tells, the documents it shows and the
// accounts it keeps for every user.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "interchange/ui/InterchangeArea.h"
#include "interchange/ui/kvTP020A.h"
#include "interchange/ui/kvTP021.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/PosBuilders.h"
#include "tests/support/RecordedWindowOpens.h"

#include <QPushButton>

namespace talvo {
namespace {

using interchange::TkvTP020A;
using interchange::TkvTP021;
using interchange::TkvTP021B;
using interchange::TTPVParametros;

// Each line ends in CR LF and is written as Latin-1, so the text passed in must stay within that
// character set. The ASSERT_TRUE leaves only this helper when the file cannot be opened; the
// calling test carries on and fails later at its own checks.
void posWindowFile(const QString &path, const QStringList &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString &line : lines)
        file.write(line.toLatin1() + "\r\n");
}

// The database is opened once for the suite, while the shop, the product and the empty
// delivery-note tables are set up again before each test. Tests open a window through the base
// class, drive its options and methods directly, and answer the dialogs it raises with handlers
// installed beforehand.
class PosClosingsWindowTest : public test::AreaWindowTest<PosClosingsWindowTest, interchange::RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("pos_closings_windows")); }
    void SetUp() override
    {
        test::AreaWindowTest<PosClosingsWindowTest, interchange::RegisterArea>::SetUp();
        test::writeShop(*s_db, {.customer = 700, .name = QStringLiteral("Tienda Centro")});
        test::writeProduct(*s_db, {.code = QStringLiteral("PAN"), .name = QStringLiteral("Pan")});
        // The counters go together with the notes, so numbering starts over: the first test
        // expects its delivery note to be A000001 whatever ran before it.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab; "
                                  "DELETE FROM Contadores"));
    }
};

// "Siguiente >" lists the shops with the kinds of files found; "Finalizar"
// receives them, tells the file that failed and shows what it made in
// "Documentos Generados", whose row opens the delivery note.
TEST_F(PosClosingsWindowTest, WizardListsTheShopsAndShowsWhatItMade)
{
    QTemporaryDir folder;
    // A heading line comes before the record. The date is day first: 04/03/2024 must come out as
    // 2024-03-04 in the list of documents. PAN is the product written in SetUp.
    posWindowFile(QDir(folder.path()).filePath(QStringLiteral("a_b_c_7_VendesA.txt")),
        {QStringLiteral("Cabecera"), QStringLiteral("04/03/2024|1|PAN|21|1|0|1.21|0")});
    // NOEXISTE is not a product SetUp writes, so this file is the one that fails while the sales
    // file next to it still gives its note.
    posWindowFile(QDir(folder.path()).filePath(QStringLiteral("a_b_c_7_Devolucions.txt")),
        {QStringLiteral("Cabecera"), QStringLiteral("04/03/2024|NOEXISTE|1")});

    auto *w = open<TkvTP021>(QStringLiteral("TkvTP021"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recibir Cierre de TPV's"));
    EXPECT_EQ(w->Options()->FindField(QStringLiteral("SerieVentas"))->GetItems().join(QString()),
        QStringLiteral("ABCDEFGHIJKL"));
    // The literal's doubled backslashes are C++ escapes; the proposed folder starts with a single
    // one.
    EXPECT_EQ(w->Options()->FindField(QStringLiteral("ServidorCarpeta"))->GetItems(),
        QStringList {QStringLiteral("\\IPV5\\IE\\Export")});
    ASSERT_NE(w->Options()->FindField(QStringLiteral("Parametros")), nullptr);
    // The folder has to be set before BuildResult, which would otherwise look in the proposed one
    // instead of the temporary one.
    w->Options()->FindField(QStringLiteral("ServidorCarpeta"))->SetValue(folder.path());
    w->BuildResult();
    TfwMemoryDataSet *tiendas = w->Tiendas();
    // Both files carry the 7 in their names and fold into one row. This is an ASSERT because the
    // cells below are read from that row.
    ASSERT_EQ(tiendas->RecordCount(), 1);
    tiendas->First();
    QStringList cells;
    for (const char *f : {"Tienda", "Ventas", "Cierre", "Devoluciones", "VentasCredito", "Traspasos"})
        cells << tiendas->FieldByName(QLatin1String(f))->AsString();
    // "Sí" marks a kind with a file and "?" one without: sales and returns were written above, the
    // other three kinds were not.
    EXPECT_EQ(cells.join(u'|'), QStringLiteral("T07|Sí|?|Sí|?|?"));

    // The handler runs later, inside ProcessSelected, and holds its own share of both lists, so
    // they live as long as either side needs them.
    auto shown = std::make_shared<QStringList>();
    auto opened = std::make_shared<QStringList>();
    // The handler must be in place before ProcessSelected, because the list opens, is read and is
    // closed during that call.
    const test::DeferredContext answering = test::answerModals<TkvTP020A>({[shown, opened](TkvTP020A *list) {
        dataset::DataSet *rows = list->MainDataSet();
        for (rows->First(); !rows->Eof(); rows->Next())
            *shown << rows->FieldByName(QStringLiteral("TipoDoc"))->AsString() + u' '
                    + rows->FieldByName(QStringLiteral("NumPedido"))->AsString() + u' '
                    + rows->FieldByName(QStringLiteral("Fecha"))->AsDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                    + u' ' + rows->FieldByName(QStringLiteral("NombreCliente"))->AsString();
        // The loop above leaves the cursor past the last row; it has to return to a row before
        // SelectRow can act on one.
        rows->First();
        // The recorder lives only inside the handler, around SelectRow, so what it recorded is
        // copied out before it goes.
        test::RecordedWindowOpens opens;
        list->SelectRow();
        *opened = opens.opened;
        // Closing the list ends the dialog and lets ProcessSelected return to the test.
        list->CloseModule();
    }});
    w->ProcessSelected();
    EXPECT_EQ(*shown, QStringList {QStringLiteral("Albaran A000001 2024-03-04 T07")});
    EXPECT_EQ(*opened, QStringList {QStringLiteral("TkvVE302=A000001")});
    // Only information boxes are counted, so a box of another type does not disturb the result.
    // One is expected, for the returns file.
    int informations = 0;
    for (const TfwMessageRequest &box : boxes.messages)
        if (box.type == mtInformation)
            ++informations;
    EXPECT_EQ(informations, 1);
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("Error/Error.log"))));
    // QDir::Files leaves out folders and does not look inside them, so "Error" is not counted.
    // Zero means that both the received file and the failed one have left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 0);
}

// A row of the point-of-sale list opens quotes and bills too, which the EDI
// lists do not make.
TEST_F(PosClosingsWindowTest, DocumentListOpensEveryKindItKnows)
{
    auto *list = open<TkvTP020A>(QStringLiteral("TkvTP020A"));
    EXPECT_EQ(list->ModuleCaption(), QStringLiteral("Documentos Generados"));
    // The result rows are created under this owner, which lasts until the test ends and so
    // outlives the loop that walks them.
    QObject owner;
    TfwMemoryDataSet *resultado = interchange::CreatePosResultDataSet(&owner);
    for (const char *kind : {"Pedido", "Presupuesto", "Albaran", "Devol.", "Traspaso", "Cobro", "Asiento"})
        interchange::AppendPosResult(*resultado, {QLatin1String(kind), QStringLiteral("7"), {}, {}});
    list->SetResultData(resultado);
    test::RecordedWindowOpens opens;
    // The list works on the very data set it was given: moving the cursor here is what chooses the
    // row that SelectRow opens.
    for (resultado->First(); !resultado->Eof(); resultado->Next())
        list->SelectRow();
    // Seven rows give six openings, so not every kind leads to a window. The order is compared
    // too. Some windows take a number before the document's, as in "2,7", others the 7 alone.
    EXPECT_EQ(opens.opened,
        (QStringList {QStringLiteral("TkvVE202=2,7"), QStringLiteral("TkvVE102=1,7"), QStringLiteral("TkvVE302=7"),
            QStringLiteral("TkvPR310=0,7"), QStringLiteral("TkvPR335=7"), QStringLiteral("TkvCA601=7")}));
}

// "Parametros" shows the four accounts, their defaults first; "Aceptar"
// stores them for every user, "Cancelar" leaves them.
TEST_F(PosClosingsWindowTest, ParametersKeepTheFourAccounts)
{
    auto *w = open<TkvTP021>(QStringLiteral("TkvTP021"));
    // No account has been stored yet, so this reads the defaults. Only the credit card account
    // differs from the other three.
    const TTPVParametros defaults = w->ReadParametros();
    EXPECT_EQ(
        QStringList({defaults.CuentaCaja, defaults.CuentaTarjetaCredito, defaults.CuentaPagos, defaults.CuentaCredito}),
        (QStringList {QStringLiteral("57000001"), QStringLiteral("57000002"), QStringLiteral("57000001"),
            QStringLiteral("57000001")}));

    auto seen = std::make_shared<QStringList>();
    // Builds one handler per button. The pointer it captures stays valid because both calls pass
    // string literals.
    const auto step = [seen](const char *button) {
        return [seen, button](TkvTP021B *dialog) {
            *seen << dialog->ModuleCaption();
            for (const char *node : {"CuentaCaja", "CuentaTarjetaCredito", "CuentaPagos", "CuentaCredito"})
                *seen << dialog->DataSheet()->FindNode(QLatin1String(node))->GetValue().toString();
            // Both runs type the same new account after noting the old ones, so the button pressed
            // is the only difference between them.
            dialog->DataSheet()->FindNode(QStringLiteral("CuentaCredito"))->SetValue(QStringLiteral("43100001"));
            // QByteArray makes this a comparison of text; two plain char pointers would compare
            // addresses.
            QPushButton *pressed = QByteArray(button) == "ok" ? dialog->btnOk() : dialog->btnCancel();
            pressed->click();
        };
    };
    {
        // The block ends this handler's life before the one for "ok" is installed.
        const test::DeferredContext answering = test::answerModals<TkvTP021B>({step("cancel")});
        w->EditParametros();
    }
    EXPECT_EQ(w->ReadParametros().CuentaCredito, QStringLiteral("57000001"));
    {
        const test::DeferredContext answering = test::answerModals<TkvTP021B>({step("ok")});
        w->EditParametros();
    }
    // Ten texts: the caption and four accounts, twice. The last one is still 57000001, so the
    // account typed before "Cancelar" does not come back when the dialog opens again.
    EXPECT_EQ(*seen,
        (QStringList {QStringLiteral("Recibir TPV: Parametros"), QStringLiteral("57000001"), QStringLiteral("57000002"),
            QStringLiteral("57000001"), QStringLiteral("57000001"), QStringLiteral("Recibir TPV: Parametros"),
            QStringLiteral("57000001"), QStringLiteral("57000002"), QStringLiteral("57000001"),
            QStringLiteral("57000001")}));
    EXPECT_EQ(w->ReadParametros().CuentaCredito, QStringLiteral("43100001"));
    w->CloseModule();
    test::settle();

    // Another user's window reads what was stored.
    CurrentUserId = 2;
    // The user number is changed before this window opens, so it works for user 2 from the start.
    auto *again = open<TkvTP021>(QStringLiteral("TkvTP021"));
    EXPECT_EQ(again->ReadParametros().CuentaCredito, QStringLiteral("43100001"));
    // An account that was not edited keeps its default after "Aceptar" has stored the set.
    EXPECT_EQ(again->ReadParametros().CuentaCaja, QStringLiteral("57000001"));
}

} // namespace
} // namespace talvo
