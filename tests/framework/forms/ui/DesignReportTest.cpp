/*
 * Exercises TfwDesignReport with small fake report elements: a format text is loaded, the caller's
 * real data sets are added, and BindDataSets connects the elements to them by name. The fakes are
 * registered once for the suite, under the class names written in the formats, so that loading can
 * create them. The fixture owns three in-memory tables and records message boxes, and its load()
 * helper stops short of binding. The tests then bind, save and reload, print, or open the designer
 * on the result.
 */
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwDesignReport.h"
#include "framework/forms/designer/fwDesigner.h"
#include "platform/core/FormText.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

// Stand-ins for the report engine's classes, under the names formats use.
namespace talvo::fakereport {

class TfwQuickReport : public QWidget, public layout::ILayoutControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
public:
    explicit TfwQuickReport(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};

class TfwQRDBText : public QWidget,
                    public layout::ILayoutControl,
                    public IfwReportDataElement,
                    public IfwReportTextElement {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    Q_CLASSINFO("FormTextReferences", "DataSet")
    Q_PROPERTY(QString DataSet READ ElementDataSetName WRITE SetDataSetName)
    Q_PROPERTY(QString DataField MEMBER DataField)
public:
    explicit TfwQRDBText(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    dataset::DataSet *ElementDataSet() const override { return m_dataSet; }
    void SetElementDataSet(dataset::DataSet *ds) override
    {
        // The name is copied while the data set is alive. m_dataSet is a QPointer and turns null
        // when the data set is destroyed, and from then on the copied name still answers. Passing
        // null clears both.
        m_dataSet = ds;
        m_name = ds ? ds->Name() : QString();
    }
    // An attached data set's current name wins over the stored one, which answers only while
    // nothing is attached.
    QString ElementDataSetName() const override { return m_dataSet ? m_dataSet->Name() : m_name; }
    void SetDataSetName(const QString &name)
    {
        // Dropping the pointer matters: with Cabecera still attached, setting the name to Lineas
        // would go on reading back as Cabecera.
        m_dataSet = nullptr;
        m_name = name;
    }
    void SetPrintTextRelay(std::function<void(QObject *, QString &)> relay) override { Relay = std::move(relay); }
    // Returns the field's name, not a field's value. The relay gets a local copy by reference, so
    // it can change what is printed without touching DataField; with no relay the name comes back
    // as it is.
    QString Print()
    {
        QString text = DataField;
        if (Relay)
            Relay(this, text);
        return text;
    }
    QString DataField;
    std::function<void(QObject *, QString &)> Relay;

private:
    QPointer<dataset::DataSet> m_dataSet;
    QString m_name;
};

class TfwQRDBImage : public TfwQRDBText {
    Q_OBJECT
public:
    using TfwQRDBText::TfwQRDBText;
    bool IsDataImage() const override { return true; }
};

} // namespace talvo::fakereport

namespace talvo {
namespace {

using fakereport::TfwQRDBText;

void registerFakeReportClasses()
{
    // The container is only made known to the form class registry. The two elements are registered
    // under the palette page "Report", which the designer test later looks for.
    FormClassRegistry::registerClass<fakereport::TfwQuickReport>();
    layout::RegisterPaletteClass(
        QStringLiteral("Report"), &TfwQRDBText::staticMetaObject, [] { return new TfwQRDBText; });
    layout::RegisterPaletteClass(QStringLiteral("Report"), &fakereport::TfwQRDBImage::staticMetaObject,
        [] { return new fakereport::TfwQRDBImage; });
}

// Covers three kinds of name: Cabecera has a placeholder here and a real table, Lineas has a real
// table but no placeholder, and Desconocido has neither.
const char *kFormat = "object Informe_Form: TfwDesignReport\r\n"
                      "  object Cabecera: TfwDesignDataSet\r\n"
                      "  end\r\n"
                      "  object Report: TfwQuickReport\r\n"
                      "    object Texto1: TfwQRDBText\r\n"
                      "      DataSet = Cabecera\r\n"
                      "      DataField = 'Numero'\r\n"
                      "    end\r\n"
                      "    object Texto2: TfwQRDBText\r\n"
                      "      DataSet = Lineas\r\n"
                      "    end\r\n"
                      "    object Texto3: TfwQRDBText\r\n"
                      "      DataSet = Desconocido\r\n"
                      "    end\r\n"
                      "  end\r\n"
                      "end\r\n";

class DesignReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerFakeReportClasses();
        InstallLayoutDesigner();
    }
    dataset::MemTable *table(const char *name)
    {
        // The tables belong to owner, and the reports only borrow them. A report is a local of the
        // test body, so it is gone before owner deletes the tables.
        auto *t = new dataset::MemTable(&owner);
        t->setObjectName(QString::fromLatin1(name));
        t->addFieldDef(QStringLiteral("Numero"), dataset::FieldType::Integer);
        t->CreateTable();
        return t;
    }
    std::unique_ptr<TfwDesignReport> load(const QString &text)
    {
        auto report = std::make_unique<TfwDesignReport>(QStringLiteral("Informe"), text);
        // The design is loaded before the real data sets are added. Adding them does not replace
        // the explicit BindDataSets call that most tests make next.
        report->LoadDesign();
        for (auto *ds : real)
            report->AddRealDataSet(ds);
        return report;
    }
    template<class T = TfwQRDBText> T *element(TfwDesignReport &r, const char *name)
    {
        return r.findChild<T *>(QString::fromLatin1(name));
    }
    // Must stay declared before real: the initialiser of real calls table(), which uses owner as
    // the parent of each new table.
    QObject owner;
    QList<dataset::DataSet *> real {table("Cabecera"), table("Lineas"), table("Pagos")};
    // Constructing it is enough for message boxes to be recorded in messages instead of being
    // shown.
    TfwScriptedMessages boxes;
};

TEST_F(DesignReportTest, BindingPutsRealDataSetsBackByNameAndUnknownNamesBindNone)
{
    auto report = load(QString::fromUtf8(kFormat));
    ASSERT_NE(report->GetReport(), nullptr);
    // Texto1 moves from the placeholder to the real table of the same name, Texto2 finds Lineas
    // although the format declares no placeholder for it, and Texto3 stays unbound without an
    // error.
    report->BindDataSets(true);
    EXPECT_EQ(element(*report, "Texto1")->ElementDataSet(), real[0]);
    EXPECT_EQ(element(*report, "Texto2")->ElementDataSet(), real[1]);
    EXPECT_EQ(element(*report, "Texto3")->ElementDataSet(), nullptr);
    // The placeholder read from the format is gone.
    EXPECT_TRUE(report->PlaceholderDataSets().isEmpty());
    EXPECT_FALSE(report->HasDataImage());
}

TEST_F(DesignReportTest, SavedFormatNamesOnePlaceholderPerRealDataSetAndReadsBack)
{
    auto report = load(QString::fromUtf8(kFormat));
    report->BindDataSets(true);
    report->ApplyChanges();
    const QString text = report->LayoutText();
    // The loaded text declared one placeholder and the saved one has three, one for each added
    // data set. Pagos is written although no element uses it, and Desconocido gets none.
    EXPECT_EQ(text.count(QStringLiteral(": TfwDesignDataSet\r\n")), 3);
    for (const char *name : {"Cabecera", "Lineas", "Pagos"})
        EXPECT_TRUE(text.contains(QStringLiteral("object %1: TfwDesignDataSet\r\n").arg(QLatin1String(name))));
    // The class of the caller's tables must not reach the text, or the format would depend on the
    // kind of data set it was saved with.
    EXPECT_FALSE(text.contains(QStringLiteral("MemTable")));
    EXPECT_TRUE(text.contains(QStringLiteral("DataSet = Cabecera\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("DataSet = Lineas\r\n")));
    // The elements now point at placeholders, never at the caller's data sets.
    EXPECT_TRUE(qobject_cast<TfwDesignDataSet *>(element(*report, "Texto1")->ElementDataSet()));

    auto again = load(text);
    again->BindDataSets(true);
    EXPECT_EQ(element(*again, "Texto1")->ElementDataSet(), real[0]);
    EXPECT_EQ(element(*again, "Texto2")->ElementDataSet(), real[1]);
    EXPECT_EQ(element(*again, "Texto3")->ElementDataSet(), nullptr);
    EXPECT_EQ(again->RealDataSets().size(), 3); // the caller's data sets are never freed
}

TEST_F(DesignReportTest, DataImagesAndThePrintTextRelay)
{
    auto report = load(QString::fromUtf8("object Informe_Form: TfwDesignReport\r\n"
                                         "  object Report: TfwQuickReport\r\n"
                                         "    object Foto: TfwQRDBImage\r\n"
                                         "      DataSet = Lineas\r\n"
                                         "    end\r\n"
                                         "    object Texto: TfwQRDBText\r\n"
                                         "      DataField = 'Numero'\r\n"
                                         "    end\r\n"
                                         "  end\r\n"
                                         "end\r\n"));
    QStringList printed;
    // printed records the text before the handler changes it, so the test can check both what the
    // relay was given, Numero, and what Print returned, NUMERO.
    report->OnPrintText = [&](QObject *, QString &text) {
        printed << text;
        text = text.toUpper();
    };
    report->BindDataSets(true);
    EXPECT_TRUE(report->HasDataImage());
    EXPECT_EQ(element(*report, "Texto")->Print(), QStringLiteral("NUMERO"));
    EXPECT_EQ(printed, QStringList {QStringLiteral("Numero")});
}

TEST_F(DesignReportTest, MissingReportIsALoadErrorAndTheReportIsNeverDeleted)
{
    // The text does hold a TfwQuickReport, but it is named Otro and not Report, and the load is
    // expected to abort. One message comes first, prefixed with the name given to the constructor.
    TfwDesignReport broken(QStringLiteral("Informe"),
        QStringLiteral("object X: TfwDesignReport\r\n  object Otro: TfwQuickReport\r\n  end\r\nend\r\n"));
    EXPECT_THROW(broken.LoadDesign(), EAbort);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(
        boxes.messages[0].text, QStringLiteral("Informe: Error cargando form.\n\r\n\r\"Report Designer not found.\""));

    auto report = load(QString::fromUtf8(kFormat));
    report->show();
    report->SetDesignMode(true);
    TfwDesigner *designer = FormDesigner(report.get());
    ASSERT_NE(designer, nullptr);
    EXPECT_TRUE(designer->Palette()->Pages().contains(QStringLiteral("Report")));
    // Selects and deletes the report itself, as a user could; the designer has to leave it in
    // place.
    designer->Select(report->GetReport());
    designer->DeleteSelection();
    EXPECT_NE(report->GetReport(), nullptr);
    // Data-field choices of an element come from its data set.
    designer->Select(element(*report, "Texto1"));
    // This test does not call BindDataSets itself, yet Texto1 already offers Numero, the one field
    // that table() defines.
    EXPECT_EQ(designer->Inspector()->Choices(QStringLiteral("DataField")), QStringList {QStringLiteral("Numero")});
    // The choices are the added data sets, so Lineas and Pagos are listed although the format
    // declares only Cabecera.
    EXPECT_EQ(designer->Inspector()->Choices(QStringLiteral("DataSet")), (QStringList {"Cabecera", "Lineas", "Pagos"}));
    // Expressions are plain text until the report engine registers its builder.
    EXPECT_FALSE(designer->Inspector()->EditExpression(QStringLiteral("Expression")));
    report->SetDesignMode(false);
}

} // namespace
} // namespace talvo

#include "DesignReportTest.moc"
