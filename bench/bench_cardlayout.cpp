// Reading and applying a card layout of 120 fields against building the
// same controls in code: the stored layout should cost well under twice the
// hand-built one.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "platform/core/ProcessTimeZone.h"

using namespace talvo;

namespace {

// Times two ways of making a card form from the same 120 field descriptions. One benchmark turns
// them into layout text once and loads a new form from it in each iteration; the other creates and
// sets the controls one by one. In both the form is a local of the loop body, so its construction
// and destruction are part of the measured time. main creates the QApplication that Qt widgets
// need before it runs either.
QList<TfwCardLayoutField> benchFields()
{
    QList<TfwCardLayoutField> fields;
    fields << TfwCardLayoutField {
        QStringLiteral("Empresa"), QStringLiteral("Empresa"), TfwCardLayoutField::Kind::Other, 0};
    for (int i = 1; i < 120; ++i) {
        // Multiples of 3 are dates and the rest strings, while the last value alternates by
        // parity: Campo3 is a DateTime with 20, Campo4 a String with 50.
        const auto kind = i % 3 == 0 ? TfwCardLayoutField::Kind::DateTime : TfwCardLayoutField::Kind::String;
        fields << TfwCardLayoutField {
            QStringLiteral("Campo%1").arg(i), QStringLiteral("Campo %1").arg(i), kind, i % 2 ? 20 : 50};
    }
    return fields;
}

void BM_ReadCardLayout(benchmark::State &state)
{
    // Built ahead of the loop, so that writing the layout text is not timed, only reading it.
    const QString text = BuildStandardCardLayout(QStringLiteral("Clientes"), benchFields());
    for (auto _ : state) {
        TfwDesignDBForm form(QStringLiteral("TkvBench"), text);
        form.LoadDesign();
        benchmark::DoNotOptimize(form.GetDesignArea());
    }
}
BENCHMARK(BM_ReadCardLayout)->Unit(benchmark::kMillisecond);

// The same tree, properties set through the classes' own setters.
void BM_BuildCardInCode(benchmark::State &state)
{
    const auto fields = benchFields();
    for (auto _ : state) {
        TfwDesignDBForm form(QStringLiteral("TkvBench"));
        form.SetWidth(800);
        form.SetHeight(int(fields.size()) * 17 + 160);
        auto *area = new layout::TPanel(&form);
        area->setObjectName(QStringLiteral("DesignerArea"));
        area->SetBevelOuter(layout::bvNone);
        area->setLayoutColor(TColor(15921906));
        area->setLayoutAlign(layout::alClient);
        auto *pages = new layout::TfwPageControl(area);
        pages->setLayoutAlign(layout::alClient);
        auto *sheet = new layout::TTabSheet(pages);
        sheet->setObjectName(QStringLiteral("TabSheet1"));
        sheet->SetCaption(QStringLiteral("Generales"));
        auto *frame = new layout::TfwFrame(sheet);
        frame->setLayoutAlign(layout::alClient);
        frame->SetInnerEdgeSet({});
        frame->SetOuterEdgeSet({});
        auto *title = new layout::TfwLabel(frame);
        title->setLayoutLeft(150);
        title->setLayoutTop(7);
        title->SetAlignment(layout::taRightJustify);
        title->setLayoutAnchors(layout::TAnchors(layout::akTop | layout::akRight));
        title->setText(QStringLiteral("CLIENTES"));
        title->layoutFont()->SetHeight(-21);
        title->layoutFont()->SetName(QStringLiteral("Verdana"));
        int left = 120, top = 46;
        for (int i = 0; i < fields.size(); ++i) {
            // Starts a new column back at the top: Campo1 to Campo48 stand in the first, Campo49
            // to Campo98 in the second, Campo99 to Campo119 in the third.
            if (i == 49 || i == 99) {
                left = i == 49 ? 590 : 1030;
                top = 46;
            }
            // Skipped before top moves on, so Empresa leaves no gap and Campo1 stands at 46.
            if (fields[i].FieldName == QLatin1String("Empresa"))
                continue;
            auto *label = new layout::TfwLabel(frame);
            label->setLayoutLeft(left);
            label->setLayoutTop(top + 2);
            label->SetAlignment(layout::taRightJustify);
            label->setText(fields[i].DisplayLabel + QLatin1Char(':'));
            label->layoutFont()->SetName(QStringLiteral("Verdana"));
            auto *edit = new layout::TfwDBEdit(frame);
            edit->setLayoutLeft(left + 10);
            edit->setLayoutTop(top);
            edit->setLayoutWidth(StandardEditWidth(fields[i]));
            edit->setLayoutHeight(17);
            edit->SetDataSourceName(QStringLiteral("DSClientes"));
            edit->SetDataField(fields[i].FieldName);
            edit->setLayoutTabOrder(i + 1);
            // One less than the edits' height of 17, so neighbours overlap by one unit.
            top += 16;
        }
        layout::AlignTree(&form);
        benchmark::DoNotOptimize(area);
    }
}
BENCHMARK(BM_BuildCardInCode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    // Must come before the QApplication, whose construction picks the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
