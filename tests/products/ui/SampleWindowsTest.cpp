// The sample card and its tables offscreen: "Nueva" numbers and stores a
// sample at once, the lines embedded under the card's sample, the billing
// command off without the sales area's seam, the two table windows.
#include <QAction>

#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwDesignClasses.h"
#include "platform/dataset/core/DataSet.h"
#include "products/LabSamples.h"
#include "products/ui/kvPR545.h"
#include "products/ui/kvPR548.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/DeferredSteps.h"

namespace talvo {
namespace {

// Each test opens its windows by class name on the one database the suite opens once, reads
// captions and data through the window's own components, and closes them through close. The lines
// window is opened by sample number, so the card must have stored that sample first. The tests
// drive the window objects directly and look up an action only to read its state.
class SampleWindowsTest : public test::ProductWindowTest<SampleWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenProductsDatabase(QStringLiteral("products_sample_windows")); }
    // The pointer is dead for the caller after this. Settling here keeps work queued by the free
    // from running into the next window.
    static void close(TfwModuleForm *w)
    {
        w->Free();
        test::settle();
    }
    // Searches all nested children and compares the whole text, so a mnemonic mark in the label
    // would stop the match. Gives null when nothing matches, which callers must check.
    static QAction *action(QWidget *w, const QString &text)
    {
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

TEST_F(SampleWindowsTest, NewSamplesAreNumberedAndStoredAtOnce)
{
    auto *w = open<TkvPR545>(QStringLiteral("TkvPR545"), QVariant());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Control de Muestras"));
    // The centre has to be in place before NewSample, so the test supplies a fixed one.
    w->Card()->UserCentre = [] { return QStringLiteral("C1"); };
    w->NewSample();
    EXPECT_EQ(w->Sample()->Numero->AsInteger(), 1);
    // Browse means the row is already posted. A sample still being inserted would also leave the
    // second NewSample nothing stored to count on from.
    EXPECT_EQ(w->Sample()->State(), dataset::DataSetState::Browse);
    w->NewSample();
    EXPECT_EQ(w->Sample()->Numero->AsInteger(), 2);
    QAction *bill = action(w, QStringLiteral("Facturar"));
    ASSERT_NE(bill, nullptr);
    EXPECT_FALSE(bill->isEnabled());

    // Key 2 is the sample stored just above; the new line must take its Numero from that key, and
    // 10000 as the first line of a sample without lines.
    auto *lines = open<TkvPR545L>(QStringLiteral("TkvPR545L"), 2);
    EXPECT_EQ(lines->ModuleCaption(), QStringLiteral("Control de Muestras Líneas"));
    TdcAnalisisMuestrasLin *l = lines->Lines()->Lines();
    l->OpenAndAppend();
    EXPECT_EQ(l->Numero->AsInteger(), 2);
    EXPECT_EQ(l->Linea->AsInteger(), 10000);
    l->Cancel();
    close(lines);
    close(w);
}

// The sample card on a layout of two pages, saved with the second active.
class FxSampleCardOfTwoPages final : public TkvPR545 {
public:
    using TkvPR545::TkvPR545;
    // The layout names Dos as the active page on purpose: a card that left its layout alone would
    // show Dos, so finding Uno proves the walk back.
    QString BuildDefaultLayout() const override
    {
        return QStringLiteral("object TM011002_Form: TfwDesignDBForm\r\n"
                              "  Width = 800\r\n"
                              "  Height = 400\r\n"
                              "  object DesignerArea: TPanel\r\n"
                              "    Align = alClient\r\n"
                              "    object PageControl: TfwPageControl\r\n"
                              "      ActivePage = Dos\r\n"
                              "      Align = alClient\r\n"
                              "      object Uno: TTabSheet\r\n"
                              "        Caption = 'Uno'\r\n"
                              "      end\r\n"
                              "      object Dos: TTabSheet\r\n"
                              "        Caption = 'Dos'\r\n"
                              "      end\r\n"
                              "    end\r\n"
                              "  end\r\n"
                              "end\r\n");
    }
};

// Shown, the card walks its pages back to the first.
TEST_F(SampleWindowsTest, TheCardOpensOnItsFirstPage)
{
    // The class must be registered before it is opened, because open finds it by this name.
    RegisterModuleClass<FxSampleCardOfTwoPages>(QStringLiteral("TkvFxSampleCardOfTwoPages"));
    auto *w = open<TkvPR545>(QStringLiteral("TkvFxSampleCardOfTwoPages"), QVariant());
    auto *pages = w->findChild<layout::TfwPageControl *>(QStringLiteral("PageControl"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->Pages().size(), 2);
    EXPECT_EQ(pages->ActivePage()->objectName(), QStringLiteral("Uno"));
    close(w);
}

TEST_F(SampleWindowsTest, LaboratoriesAndAnalysisTypesOpen)
{
    auto *labs = open<TkvPR548>(QStringLiteral("TkvPR548"), QVariant());
    EXPECT_EQ(labs->ModuleCaption(), QStringLiteral("Laboratorios"));
    close(labs);
    auto *types = open<TkvPR549>(QStringLiteral("TkvPR549"), QVariant());
    EXPECT_EQ(types->ModuleCaption(), QStringLiteral("Tipos Análisis"));
    close(types);
}

TEST_F(SampleWindowsTest, ThePrintAndListingWindowsOpen)
{
    // The captions hold accented letters and are read as UTF-8 below, while the class names are
    // plain ASCII.
    const struct {
        const char *cls;
        const char *caption;
    } cases[] = {{"TkvPR546", "Buscar Análisis Muestras"}, {"TkvPR547", "Listado Control de Muestras"},
        {"TkvPR052", "Listado Fichas Técnicas"}, {"TkvPR545S", "Imprimir Solicitud"},
        {"TkvPR545EB", "Imprimir Etiqueta Bulto"}, {"TkvPR545P", "Imprimir Certificado"},
        {"TkvPR545E", "Etiquetas Envase"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cls);
        // The base form type is enough here, since only the caption is read; the name alone picks
        // the window.
        auto *w = open<TfwModuleForm>(QLatin1String(c.cls));
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        close(w);
    }
}

} // namespace
} // namespace talvo
