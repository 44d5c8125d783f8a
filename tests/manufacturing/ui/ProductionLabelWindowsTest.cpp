// The label windows of order lines offscreen: their captions and options,
// the output labels' SSCC button (a new code with extension 1, the question
// before replacing one, the code kept over a loaded view).
#include <QPointer>

#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/util/fwClass.h"
#include "manufacturing/kvPR550ET.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/kvPR550ET.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo::manufacturing {
namespace {

// Opens the label windows on one order and checks their captions, their options and the numbering
// of SSCC codes. The product is written once for the suite, while each test gets its own order and
// manufacturer number from SetUp. openLabels builds a window, filters it to that order and then
// shows it; the tests read the result through the report's options. The SSCC test depends on its
// sequence, since each code is compared with the one taken before it.
class ProductionLabelWindowsTest : public test::AreaWindowTest<ProductionLabelWindowsTest, RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("production_label_windows"));
        test::writeProductionProduct(*s_db, {.code = QStringLiteral("KIT")});
    }
    void SetUp() override
    {
        test::AreaWindowTest<ProductionLabelWindowsTest, RegisterArea>::SetUp();
        // Codes carry this number after their extension digit: 1 followed by 8410000 gives the
        // prefix 18410000 the SSCC test expects.
        SetCompanyParameter(m_conn.get(), 1, QStringLiteral("NumeroEANFabricante"), QStringLiteral("8410000"));
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
        test::writeOutputLine(*s_db, QStringLiteral("OP1"), {.line = 100000, .product = "KIT", .produced = "12.5"});
    }
    // The cast is unchecked, so W must be the class that className creates or one of its bases.
    // The table name tells which lines the filter applies to: OrdenesProduccionEnt for outputs,
    // OrdenesProduccionCon for consumptions.
    template<class W> W *openLabels(const char *className, const char *table)
    {
        auto *w = static_cast<W *>(CreateModule(QString::fromLatin1(className)));
        // The defaults file and the order filter are both set before ShowModule, so they are in
        // place when the window first loads. The fixture writes no none.xml.
        w->Views()->DefaultsFile = m_dir.filePath(QStringLiteral("none.xml"));
        PresetFiltersOf(w)->Add(QString::fromLatin1(table), QStringLiteral("Numero"), QStringLiteral("OP1"));
        w->ShowModule();
        test::settle();
        return w;
    }
    // Captions come in index order, so comparing the list also checks the order in which the
    // options are offered.
    static QStringList optionNames(TfwModulePageLabels *w)
    {
        QStringList names;
        for (int i = 0; i < w->Report()->Options().Count(); ++i)
            names << w->Report()->Options().GetItem(i)->Caption();
        return names;
    }
};

TEST_F(ProductionLabelWindowsTest, CaptionsAndOptionsOfTheThreeWindows)
{
    // SetUp writes an output line but no consumption line, so the two OrdenesProduccionCon windows
    // are checked on an order without matching lines.
    const struct {
        const char *className;
        const char *table;
        const char *caption;
        QStringList options;
    } cases[] = {
        {"TkvPR550ET", "OrdenesProduccionEnt", "Etiquetas Resultado Producción",
            {QStringLiteral("Cantidad x Palet"), QStringLiteral("Código SSCC")}},
        {"TkvPR551ET", "OrdenesProduccionCon", "Etiquetas Preparación", {QStringLiteral("Cantidad")}},
        {"TkvPR551ES", "OrdenesProduccionCon", "Etiquetas Stock", {QStringLiteral("Cantidad")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        // The QPointer turns null if the window is destroyed while opening, which the assert then
        // reports instead of a stale pointer being used.
        QPointer<TfwModulePageLabels> w = openLabels<TfwModulePageLabels>(c.className, c.table);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        // The label base's printer and start position come first.
        EXPECT_EQ(optionNames(w),
            QStringList({QStringLiteral("Impresora"), QStringLiteral("Iniciar en Posición")}) + c.options);
        w->Free();
        test::settle();
    }
}

TEST_F(ProductionLabelWindowsTest, TheSSCCButtonAsksBeforeReplacingAndSurvivesAView)
{
    QPointer<TkvPR550ET> w = openLabels<TkvPR550ET>("TkvPR550ET", "OrdenesProduccionEnt");
    ASSERT_TRUE(w);
    TfwInputField *option = w->Report()->Options().FindField(QString::fromLatin1(kLabelSSCCOption));
    ASSERT_TRUE(option);
    // Empty: no question, a code of extension 1.
    w->NewSSCC();
    EXPECT_TRUE(boxes.messages.isEmpty());
    // An SSCC has 18 digits: the extension digit, the manufacturer number, the serial and a check
    // digit. With seven digits in the manufacturer number, nine are left for the serial (1 + 7 + 9
    // + 1).
    const QString first = option->GetValue().toString();
    EXPECT_EQ(first.size(), 18);
    EXPECT_TRUE(first.startsWith(QStringLiteral("18410000"))) << first.toStdString();
    // Declined: the code stays and no serial is taken.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->NewSSCC();
    // A single text in the list also confirms that the first call, on an empty option, asked
    // nothing.
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("¿Desea substituir el número actual?")});
    EXPECT_EQ(option->GetValue().toString(), first);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->NewSSCC();
    const QString second = option->GetValue().toString();
    // The last digit is a check digit that changes with the others, so only the first 17 are
    // compared; as a number they fit in 64 bits. A difference of exactly 1 shows that the "No"
    // used up no serial.
    EXPECT_EQ(second.left(17).toLongLong(), first.left(17).toLongLong() + 1) << "the declined question took none";
    // A view loaded afterwards brings its own value; the code taken stays.
    option->SetValue(QString());
    w->AfterLoadView();
    EXPECT_EQ(option->GetValue().toString(), second);
    w->Free();
}

} // namespace
} // namespace talvo::manufacturing
