#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModulWizard.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwServices.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// A reception wizard: a destination is required; the result is three
// documents; processing records one warning per run.
class TkvFxAsistente : public TfwModuleWizard {
public:
    explicit TkvFxAsistente(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TfwModuleWizard(owner, embedded, master)
        , m_table(new TfwMemoryDataSet(this))
    {
        m_table->addFieldDef(QStringLiteral("Documento"), dataset::FieldType::Integer);
        m_table->addFieldDef(QStringLiteral("Cliente"), dataset::FieldType::String, 20);
        m_table->CreateTable();
    }
    static inline bool withOldOption = false;
    int builds = 0;
    int details = 0;
    int processed = 0;
    TfwMemoryDataSet *Table() const { return m_table; }

protected:
    void mfOnCreate() override
    {
        if (withOldOption)
            Options()->Add(QStringLiteral("Viejo"), QStringLiteral("Viejo"), TfwInputField::vtText);
        Options()->Add(QStringLiteral("Destino"), QStringLiteral("Destino"), TfwInputField::vtText);
        Options()->Add(QStringLiteral("Desde"), QStringLiteral("Desde"), TfwInputField::vtDate);
        Options()->Add(QStringLiteral("Importe mínimo"), QStringLiteral("ImporteMin"), TfwInputField::vtCurrency);
    }
    void BuildResult() override
    {
        if (Options()->FindField(QStringLiteral("Destino"))->GetAsString().trimmed().isEmpty())
            RaiseStop(QStringLiteral("Falta el destino"));
        ++builds;
        m_table->EmptyTable();
        for (int i = 1; i <= 3; ++i) {
            m_table->Append();
            m_table->FieldByName(QStringLiteral("Documento"))->setAsInteger(i);
            m_table->FieldByName(QStringLiteral("Cliente"))->setAsString(QStringLiteral("C%1").arg(i));
            m_table->Post();
        }
        SetResultDataSet(m_table);
    }
    void ProcessSelected() override
    {
        ++processed;
        Incidences()->Add(QStringLiteral("Documento repetido"), ikWarning);
        ShowIncidences();
    }
    void ShowDetail() override { ++details; }

private:
    TfwMemoryDataSet *m_table;
};

class ModulWizardTest : public test::FormsDatabaseTest<ModulWizardTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvFxAsistente>(QStringLiteral("TkvFxAsistente"));
        OpenDatabase(QStringLiteral("fwforms_wizard"));
    }
    void SetUp() override
    {
        OpenMainWindow(QSize(900, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        TkvFxAsistente::withOldOption = false;
    }
    void TearDown() override
    {
        settle();
        CloseMainWindow();
    }
    TkvFxAsistente *open()
    {
        auto *form = static_cast<TkvFxAsistente *>(CreateModule(QStringLiteral("TkvFxAsistente")));
        form->ShowModule();
        settle();
        return form;
    }
    static TfwDataSheetNode *node(TkvFxAsistente *form, const QString &name)
    {
        return form->OptionSheet()->NodeByName(name);
    }
    struct Buttons {
        bool next, prior, finish;
        bool operator==(const Buttons &) const = default;
    };
    static Buttons buttons(TkvFxAsistente *form)
    {
        return {form->NextButton()->isEnabled(), form->PriorButton()->isEnabled(), form->FinishButton()->isEnabled()};
    }
};

} // namespace

TEST_F(ModulWizardTest, OptionValuesComeBackByNameAndForgetOptionsThatAreGone)
{
    TkvFxAsistente::withOldOption = true;
    QPointer<TkvFxAsistente> form = open();
    node(form, QStringLiteral("Viejo"))->SetValue(QStringLiteral("ya no existe"));
    node(form, QStringLiteral("Destino"))->SetValue(QStringLiteral("Almacén 2"));
    node(form, QStringLiteral("Desde"))->SetValue(QDate(2026, 3, 1));
    node(form, QStringLiteral("ImporteMin"))->SetValue(QVariant::fromValue(Currency::parse(QStringLiteral("20.5"))));
    form->OptionSheet()->SelectNode(node(form, QStringLiteral("Desde")));
    const int desdeRow = form->OptionSheet()->GetSelectedItem();
    form->Free();
    settle();

    TkvFxAsistente::withOldOption = false;
    form = open();
    EXPECT_EQ(form->OptionSheet()->FindNode(QStringLiteral("Viejo")), nullptr);
    EXPECT_EQ(node(form, QStringLiteral("Destino"))->GetValue().toString(), QStringLiteral("Almacén 2"));
    EXPECT_EQ(form->Options()->FindField(QStringLiteral("Desde"))->GetValue().toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(form->Options()->FindField(QStringLiteral("ImporteMin"))->GetValue().value<Currency>(),
        Currency::parse(QStringLiteral("20.5")));
    EXPECT_EQ(form->OptionSheet()->GetSelectedItem(), desdeRow) << "the remembered node is current again";
    EXPECT_EQ(form->ActivePage(), QStringLiteral("Filters"));
    form->Free();
}

TEST_F(ModulWizardTest, PagesAndButtonStatesFollowTheSteps)
{
    QPointer<TkvFxAsistente> form = open();
    EXPECT_EQ(form->ActivePage(), QStringLiteral("Filters"));
    EXPECT_EQ(buttons(form), (Buttons {true, false, false}));
    EXPECT_FALSE(form->Grid()->isVisible());

    node(form, QStringLiteral("Destino"))->SetValue(QStringLiteral("Tienda"));
    form->NextButton()->click();
    EXPECT_EQ(form->ActivePage(), QStringLiteral("Grid"));
    EXPECT_EQ(buttons(form), (Buttons {false, true, true}));
    EXPECT_TRUE(form->Grid()->isVisible());
    ASSERT_EQ(form->Grid()->Columns().count(), 2) << "one column per field";
    EXPECT_EQ(form->ResultDataSet(), form->Table());

    form->PriorButton()->click();
    EXPECT_EQ(form->ActivePage(), QStringLiteral("Filters"));
    EXPECT_EQ(buttons(form), (Buttons {true, false, false}));
    form->Free();
}

TEST_F(ModulWizardTest, AStopInBuildResultLeavesTheFiltersPageAndTheGridAsTheyWere)
{
    TfwScriptedMessages boxes;
    QPointer<TkvFxAsistente> form = open();
    node(form, QStringLiteral("Destino"))->SetValue(QString());
    form->NextButton()->click();
    EXPECT_EQ(boxes.texts(), (QStringList {"Falta el destino"}));
    EXPECT_EQ(form->ActivePage(), QStringLiteral("Filters"));
    EXPECT_EQ(buttons(form), (Buttons {true, false, false}));
    EXPECT_FALSE(form->Grid()->isVisible());
    EXPECT_EQ(form->ResultDataSet(), nullptr);
    form->Free();
}

TEST_F(ModulWizardTest, TheSelectionIsTheBookmarkListOfTheResultAndEveryRunEmptiesIt)
{
    QPointer<TkvFxAsistente> form = open();
    node(form, QStringLiteral("Destino"))->SetValue(QStringLiteral("Tienda"));
    form->Run();
    form->Table()->First();
    form->Selection()->setCurrentRowSelected(true);
    form->Table()->Last();
    form->Selection()->setCurrentRowSelected(true);
    form->Selection()->setCurrentRowSelected(true);
    EXPECT_EQ(form->Selection()->Count(), 2);
    EXPECT_TRUE(form->Selection()->CurrentRowSelected());
    form->Table()->Prior();
    EXPECT_FALSE(form->Selection()->CurrentRowSelected());

    form->PriorButton()->click();
    form->NextButton()->click();
    EXPECT_EQ(form->builds, 2);
    EXPECT_EQ(form->Selection()->Count(), 0);
    form->Free();
}

TEST_F(ModulWizardTest, MarkAllClearAllAndTheAllBoxMarkTheListAsTheirCaptionsSay)
{
    QPointer<TkvFxAsistente> form = open();
    node(form, QStringLiteral("Destino"))->SetValue(QStringLiteral("Tienda"));
    form->NextButton()->click();
    auto *markAll = form->findChild<QPushButton *>(QStringLiteral("btnSelectAll"));
    auto *clearAll = form->findChild<QPushButton *>(QStringLiteral("btnClear"));
    auto *all = form->findChild<QCheckBox *>(QStringLiteral("chkAll"));
    ASSERT_TRUE(markAll && clearAll && all);
    EXPECT_EQ(markAll->text(), QStringLiteral("&Marcar Todos"));
    EXPECT_EQ(clearAll->text(), QStringLiteral("&Desmarcar Todos"));
    EXPECT_EQ(all->text(), QStringLiteral("&Todos"));
    auto document = [&] { return form->Table()->FieldByName(QStringLiteral("Documento"))->AsInteger(); };
    auto marked = [&] {
        QList<int> rows;
        for (int row = 0; row < form->Table()->RecordCount(); ++row)
            if (form->Grid()->IsRowSelected(row))
                rows << row + 1;
        return rows;
    };
    form->Table()->First();
    form->Table()->Next();

    markAll->click();
    EXPECT_EQ(form->Selection()->Count(), 3);
    EXPECT_EQ(marked(), (QList<int> {1, 2, 3})) << "the grid shows the marks";
    EXPECT_EQ(document(), 2) << "the current row stays";
    EXPECT_TRUE(all->isChecked());
    // Moving through the rows keeps them marked.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(form->Grid(), &down);
    EXPECT_EQ(document(), 3);
    EXPECT_EQ(form->Selection()->Count(), 3);

    clearAll->click();
    EXPECT_EQ(form->Selection()->Count(), 0);
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_FALSE(all->isChecked());

    all->click();
    EXPECT_EQ(form->Selection()->Count(), 3);
    all->click();
    EXPECT_EQ(form->Selection()->Count(), 0);

    // A click marks or unmarks the row under it.
    form->Grid()->show();
    settle();
    const QRect first = form->Grid()->visualRect(form->Grid()->model()->index(0, 0));
    ASSERT_TRUE(first.isValid());
    for (int click = 0; click < 2; ++click) {
        QMouseEvent press(QEvent::MouseButtonPress, first.center(),
            form->Grid()->viewport()->mapToGlobal(first.center()), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->Grid()->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, first.center(),
            form->Grid()->viewport()->mapToGlobal(first.center()), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->Grid()->viewport(), &release);
        EXPECT_EQ(marked(), click == 0 ? QList<int> {1} : QList<int> {}) << "click " << click;
    }

    // Back to the options and on again: the new list starts unmarked.
    markAll->click();
    form->PriorButton()->click();
    EXPECT_FALSE(all->isChecked());
    form->NextButton()->click();
    EXPECT_EQ(form->Selection()->Count(), 0);
    form->Free();
}

TEST_F(ModulWizardTest, FinishProcessesAndShowsTheIncidencesUnderTheCaption)
{
    QStringList shown;
    const auto saved = ReplaceService(
        &TfwServices::incidencesWindow,
        [&shown](const TfwIncidenceCollection &incidences, const QString &title) {
            shown << title << QString::number(incidences.Count());
        },
        "test");
    QPointer<TkvFxAsistente> form = open();
    form->SetModuleCaption(QStringLiteral("Recepción de pedidos"));
    node(form, QStringLiteral("Destino"))->SetValue(QStringLiteral("Tienda"));
    form->NextButton()->click();
    form->FinishButton()->click();
    form->FinishButton()->click();
    EXPECT_EQ(form->processed, 2);
    EXPECT_EQ(shown, (QStringList {"Recepción de pedidos", "1", "Recepción de pedidos", "1"}))
        << "the incidences start empty on every finish";
    ReplaceService(&TfwServices::incidencesWindow, saved, "test");
    form->Free();
}

TEST_F(ModulWizardTest, CommandsMoveTheResultAndEnterShowsTheDetail)
{
    QPointer<TkvFxAsistente> form = open();
    node(form, QStringLiteral("Destino"))->SetValue(QStringLiteral("Tienda"));
    form->Run();
    auto document = [&] { return form->Table()->FieldByName(QStringLiteral("Documento"))->AsInteger(); };
    const struct {
        int code;
        int expected;
    } cases[] = {{10, 3}, {8, 2}, {7, 1}, {9, 2}, {4, 2}};
    for (const auto &c : cases) {
        form->ExecuteCommand(c.code);
        EXPECT_EQ(document(), c.expected) << "command " << c.code;
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(form->Grid(), &enter);
    EXPECT_EQ(form->details, 1);
    form->Free();
}
