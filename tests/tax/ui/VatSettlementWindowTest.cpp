// The VAT settlement's windows offscreen: the entry window dates the entry
// after the period, writes it as a draft, opens its card and keeps the
// accounts per user; the close proposes and stores the settled date; the
// model 303 window writes its file, asks for a negative carried credit and
// stops on a blank folder.
#include <QApplication>
#include <QDir>
#include <QFile>

#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/core/Currency.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDGTotalesFacturas.h"
#include "tax/ui/kvLDG568A.h"
#include "tax/ui/kvLDG568M.h"
#include "tax/ui/kvLDG568M3.h"
#include "tests/tax/ui/TaxWindowTest.h"

namespace talvo {
namespace {

// Each case starts with the same six accounts and two March invoices. The opening balance of
// 47000001 is not part of the set-up: a case that needs one calls carriedCredit before it gives
// the window its period.
class VatSettlementWindowTest : public test::TaxWindowTest<VatSettlementWindowTest> {
protected:
    // Googletest runs this once for the whole suite, so whatever must be fresh for each case
    // belongs in SetUp.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tax_vat_settlement_windows")); }

    void SetUp() override
    {
        test::TaxWindowTest<VatSettlementWindowTest>::SetUp();
        // Each case starts from the default accounts and settings.
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        // Two debtor accounts exist, 47000001 and 47000009, so that a case can change from the
        // default to another one and see the change kept.
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("47000001"), .title = QStringLiteral("HP Deudora")},
                {.code = QStringLiteral("47000009"), .title = QStringLiteral("HP Deudora 2")},
                {.code = QStringLiteral("47200001"), .title = QStringLiteral("IVA Soportado")},
                {.code = QStringLiteral("47500001"), .title = QStringLiteral("HP Acreedora")},
                {.code = QStringLiteral("47700001"), .title = QStringLiteral("IVA Repercutido")},
                {.code = QStringLiteral("57200001"), .title = QStringLiteral("Banco")}});
        // March: 1 000 at 21 % issued, 400 at 21 % received.
        test::FxVatInvoice issued;
        issued.book = 1;
        issued.number = 1;
        issued.account = QStringLiteral("43000001");
        issued.lines = {{.base = QStringLiteral("1000"), .vat = QStringLiteral("210")}};
        test::writeVatInvoice(*s_db, issued);
        test::FxVatInvoice received;
        // The deductible part equals the VAT, so the whole 84 counts against the 210 issued: 210 -
        // 84 = 126 to pay before any carried credit.
        received.lines
            = {{.base = QStringLiteral("400"), .vat = QStringLiteral("84"), .deductible = QStringLiteral("84")}};
        test::writeVatInvoice(*s_db, received);
    }

    // Posts entry 1 of 1 January 2026 between 47000001 and the bank. "20" debits 47000001 by 20, a
    // credit to carry forward; "-20" puts the 20 on its H side instead. The entry number is fixed,
    // so call it at most once in a case.
    void carriedCredit(const char *amount)
    {
        // The sign only chooses the side and the lines carry a positive amount: "-20" becomes "20"
        // with H on 47000001 and D on the bank.
        const bool credit = QByteArray(amount).startsWith('-');
        const QString plain = credit ? QString::fromLatin1(amount + 1) : QString::fromLatin1(amount);
        test::writeJournalEntry(*s_db,
            {.year = 2026,
                .number = 1,
                .date = QDate(2026, 1, 1),
                .type = 0,
                .month = 0,
                .lines = {{.account = QStringLiteral("47000001"), .sign = credit ? "H" : "D", .amount = plain},
                    {.account = QStringLiteral("57200001"), .sign = credit ? "D" : "H", .amount = plain}}});
    }
    // The name must be that of a node on the window's sheet, as the node found is used directly.
    // The same holds for setNode.
    static QVariant node(reports::TfwModuleOptionsForm *w, const char *name)
    {
        return w->DataSheet()->FindNode(QLatin1String(name))->GetValue();
    }
    // Where SetPeriod also fills the node, as with Periodo in the close, call this after it, or
    // the proposal replaces the value.
    static void setNode(reports::TfwModuleOptionsForm *w, const char *name, const QVariant &value)
    {
        w->DataSheet()->FindNode(QLatin1String(name))->SetValue(value);
    }
};

// Both ends count as part of the period. The windows take their own values from this text: 1 April
// for the entry's date, 31 March for the settled date, "03" for the models' period.
const QString kMarch = QStringLiteral("01-03-2026..31-03-2026");

TEST_F(VatSettlementWindowTest, TheEntryIsADraftShownInItsCardAndTheAccountsStayPerUser)
{
    carriedCredit("20");
    auto *entry = open<tax::TkvLDG568A>(QStringLiteral("TkvLDG568A"));
    EXPECT_EQ(entry->windowTitle().section(u' ', 0, 2), QStringLiteral("Asiento Liquidación IVA"));
    entry->SetPeriod(kMarch);
    // The entry is dated the day after the period's last day, 31 March.
    EXPECT_EQ(node(entry, "FechaAsiento").toDate(), QDate(2026, 4, 1));
    EXPECT_EQ(node(entry, "CtaHPDeudorPorIVA").toString(), QStringLiteral("47000001"));
    // Without a carried credit larger than the VAT due, the result is payable, so this is the
    // account that must receive the 126 below.
    setNode(entry, "CtaHPAcreedorPorIVA", QStringLiteral("47500001"));
    entry->Execute();
    test::settle();
    ASSERT_EQ(test::OpenedStandIns().size(), 1);
    const QString opened = test::OpenedStandIns().front();
    EXPECT_TRUE(opened.startsWith(QStringLiteral("TkvLDG521|2026;"))) << opened.toStdString();
    // The text has the form "TkvLDG521|2026;N" and the part after the semicolon is N. It is read
    // from there because the entry of carriedCredit already holds a number in 2026.
    const int number = opened.section(u';', 1).toInt();
    // DEV 210, DED 84, carried credit 20.
    EXPECT_EQ(test::journalEntryLines(*s_db, 2026, number),
        QStringList({"10000|47700001|D|210.00", "20000|47200001|H|84.00", "30000|47500001|H|126.00",
            "40000|47000001|H|20.00", "50000|47500001|D|20.00"}));

    // The account is set before the period here, so it must also survive SetPeriod. After the run,
    // SettlementDebtorAccount has to give the changed account and no longer the default 47000001.
    auto *again = open<tax::TkvLDG568A>(QStringLiteral("TkvLDG568A"));
    setNode(again, "CtaHPDeudorPorIVA", QStringLiteral("47000009"));
    again->SetPeriod(kMarch);
    again->Execute();
    test::settle();
    EXPECT_EQ(tax::SettlementDebtorAccount(), QStringLiteral("47000009"));
}

TEST_F(VatSettlementWindowTest, TheCloseProposesTheLaterDateAndStoresIt)
{
    // The proposal is the later of the stored date and the period's end. With 30 April stored,
    // March proposes 30 April and June proposes 30 June.
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), QStringLiteral("30-04-2026"));
    auto *close = open<tax::TkvLDG568C>(QStringLiteral("TkvLDG568C"));
    close->SetPeriod(kMarch);
    EXPECT_EQ(node(close, "Periodo").toDate(), QDate(2026, 4, 30));
    close->SetPeriod(QStringLiteral("01-06-2026..30-06-2026"));
    EXPECT_EQ(node(close, "Periodo").toDate(), QDate(2026, 6, 30));
    // An earlier date typed is stored as it is.
    setNode(close, "Periodo", QDate(2026, 3, 31));
    // What counts is the node's value when the run starts, so the stored date moves back from 30
    // April to 31 March.
    close->Execute();
    test::settle();
    EXPECT_EQ(
        GetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha")), QStringLiteral("31-03-2026"));
}

TEST_F(VatSettlementWindowTest, Model303WritesItsFileAndKeepsTheSettingsForEveryone)
{
    carriedCredit("20");
    auto *model = open<tax::TkvLDG568M3>(QStringLiteral("TkvLDG568M3"));
    model->SetPeriod(kMarch);
    EXPECT_EQ(node(model, "Ejercicio").toInt(), 2026);
    EXPECT_EQ(node(model, "Periodo").toString(), QStringLiteral("03"));
    EXPECT_EQ(model->CarriedCredit().toString(2), QStringLiteral("20.00"));

    // A blank folder stops before anything is written.
    EXPECT_EQ(test::RaisedBy([&] { model->Execute(); }),
        QStringLiteral("Carpeta Destino Archivo: No puede quedarse sin rellenar."));

    setNode(model, "CarpetaDestino", m_dir.path());
    // The answer is queued before Execute because the option box comes up during the run. The stop
    // on the blank folder left the window usable, so the same one runs again.
    boxes.answer(TfwScriptedMessages::option(2)); // "Salir"
    model->Execute();
    test::settle();
    const QString file = m_dir.filePath(QStringLiteral("IVA 303_2026_03_Empresa de Pruebas.txt"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_EQ(text.size(), 2889);
    // The opening mark ends in the year and the period, 2026 and 03, the same values checked in
    // the nodes above.
    EXPECT_TRUE(text.startsWith("<T3030202603"));
    ASSERT_EQ(boxes.optionRequests.size(), 1);
    EXPECT_EQ(boxes.optionRequests.front().options.at(1), QStringLiteral("Abrir Carpeta con el Archivo Generado"));
    EXPECT_EQ(boxes.optionRequests.front().optionIndex, 1);

    // A second window must come up with the folder that the first one ran with. It is never
    // executed, so the case closes it itself.
    auto *next = open<tax::TkvLDG568M3>(QStringLiteral("TkvLDG568M3"));
    EXPECT_EQ(node(next, "CarpetaDestino").toString(), m_dir.path());
    next->CloseModule();
}

TEST_F(VatSettlementWindowTest, Model303AsksForANegativeCarriedCredit)
{
    carriedCredit("-20");
    auto *model = open<tax::TkvLDG568M3>(QStringLiteral("TkvLDG568M3"));
    model->SetPeriod(kMarch);
    // The folder is filled so that the stop on a blank folder cannot be what keeps the file from
    // being written.
    setNode(model, "CarpetaDestino", m_dir.path());
    // Answering No must end the run before the file is written, so no name in the folder may match
    // the pattern below.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    model->Execute();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().front(), QStringLiteral("¿Confirma la Cuota a Compensar: -20?"));
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("IVA 303_*")}).isEmpty());
    model->CloseModule();
}

TEST_F(VatSettlementWindowTest, Model340NewDeclarationWritesTheFileAndMovesTheSettledDate)
{
    // March ends after the stored 28 February, so the period counts as a new declaration and takes
    // the number after the counter: 2 + 1 = 3.
    useParameters({QStringLiteral("LiquidacionIVAContador=2"), QStringLiteral("LiquidacionIVAHastaFecha=28-02-2026")});
    auto *model = open<tax::TkvLDG568M>(QStringLiteral("TkvLDG568M"));
    EXPECT_TRUE(node(model, "CarpetaDestino").toString().endsWith(QStringLiteral("/AEAT/340")));
    EXPECT_EQ(node(model, "NIFDeclarante").toString(), QStringLiteral("B00000000"));
    EXPECT_EQ(node(model, "NombreDeclarante").toString(), QStringLiteral("Empresa de Pruebas"));
    model->SetPeriod(kMarch);
    EXPECT_EQ(model->Mode(), T340Mode::New);
    EXPECT_EQ(node(model, "Numero").toInt(), 3);
    EXPECT_EQ(node(model, "Periodo").toString(), QStringLiteral("03"));

    // The generation and the file show their phases in the program's progress window.
    ASSERT_NE(dynamic_cast<tax::TSIIProcessWindow *>(model->Model()->Progress), nullptr);
    setNode(model, "CarpetaDestino", m_dir.filePath(QStringLiteral("340")));
    // The run asks twice, first for a confirmation and then with the option box, so the answers
    // are queued in that order.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::option(2)});
    model->Execute();
    test::settle();
    EXPECT_EQ(TfwModuleStatusBar::Instance().ProcessDialog(), nullptr);
    // The year is added to the name of the folder chosen: "340" becomes "340_2026", and the file
    // goes inside it.
    const QString file = m_dir.filePath(QStringLiteral("340_2026/B00000000_2026_03.340"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().size(), 3 * 502);
    ASSERT_EQ(boxes.optionRequests.size(), 1);
    EXPECT_EQ(boxes.optionRequests.front().optionIndex, 0);
    // The run moves both parameters on, the counter from 2 to 3 and the date from 28 February to
    // 31 March. That is what turns March into a repetition for the next window.
    EXPECT_EQ(GetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAContador")), QStringLiteral("3"));
    EXPECT_EQ(GetVATSettlementDate(m_conn.get(), 1), QDate(2026, 3, 31));

    // The same period again is a repetition, asked for first.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // The question comes up inside SetPeriod, so the No is queued before it, and the refusal ends
    // the call with an abort instead of a message.
    auto *again = open<tax::TkvLDG568M>(QStringLiteral("TkvLDG568M"));
    EXPECT_EQ(test::RaisedBy([&] { again->SetPeriod(kMarch); }), QStringLiteral("<abort>"));
    // The folder is remembered as it was chosen, without the year, so a later run does not add a
    // second suffix to it.
    EXPECT_EQ(node(again, "CarpetaDestino").toString(), m_dir.filePath(QStringLiteral("340")));
    again->CloseModule();
}

} // namespace
} // namespace talvo
