/*
 * Checks the database search window together with the TfwDBSearch object that opens it. The
 * fixture loads three customer rows into a memory table; each test calls Execute(), then works the
 * shared window through its widgets and reads the result from the table's current row, the search
 * object and the recorded messages. The window is a single instance that outlives a test, so
 * settings, history and the search it serves can carry over, and the tests set the text or column
 * they depend on.
 */
#include "framework/forms/ui/fwDBSeaF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "framework/data/fwDBSear.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"

using namespace talvo;
using dataset::FieldType;

namespace {

class DBSearchFormTest : public ::testing::Test {
protected:
    // TearDown() clears both search hooks, so the window is installed again for each test. The
    // table is not rewound after loading, which means a search for the first match has to find its
    // own way back to the top.
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        InstallDBSearchForm();
        t.addFieldDef("Codigo", FieldType::String, 10);
        t.addFieldDef("Nombre", FieldType::String, 40);
        t.addFieldDef("Oculto", FieldType::String, 10);
        t.Open();
        t.FieldByName("Nombre")->setDisplayLabel("Nombre cliente");
        t.FieldByName("Oculto")->setVisible(false);
        for (const char *const *row : {rowA, rowB, rowC}) {
            t.Append();
            t.FieldByName("Codigo")->setAsString(row[0]);
            t.FieldByName("Nombre")->setAsString(QString::fromUtf8(row[1]));
            t.Post();
        }
        search.SetDataSet(&t);
    }
    // The fixture's table and search still exist here and are destroyed afterwards, so the shared
    // window is closed before the objects it was working on go away.
    void TearDown() override
    {
        form()->close();
        TfwDBSearch::SetWindowHook(nullptr);
        TfwDBSearch::SetNotFoundHook(nullptr);
    }
    static TfwDBSearchForm *form() { return TfwDBSearchForm::Instance(); }
    // QLineEdit::setText() emits textChanged but not textEdited, so the button states checked
    // after this call cannot hang on textEdited.
    void type(const QString &text) { form()->TextBox()->lineEdit()->setText(text); }
    QString current() const { return t.FieldByName("Codigo")->AsString(); }

    static constexpr const char *rowA[2] = {"C1", "Ana"};
    static constexpr const char *rowB[2] = {"C2", "Bea"};
    static constexpr const char *rowC[2] = {"C3", "Ana María"};
    // Members are destroyed in reverse order: the search goes before the table it points to.
    dataset::MemTable t;
    TfwDBSearch search;
    TfwScriptedMessages boxes;
};

} // namespace

TEST_F(DBSearchFormTest, ExecuteShowsTheSharedWindowPreset)
{
    search.ColumnName = "NOMBRE";
    search.SearchText = "An";
    search.MatchMode = smWhole;
    search.CaseInsensitive = false;
    search.Execute();
    TfwDBSearchForm *f = form();
    ASSERT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->windowTitle(), "Buscar");
    QStringList items;
    for (int i = 0; i < f->ColumnBox()->count(); ++i)
        items << f->ColumnBox()->itemText(i);
    // The hidden field Oculto gets no entry. Entry 0 stands for all columns, so Nombre, the second
    // visible field, has index 2; the preset "NOMBRE" finds it in spite of its case and its
    // different caption.
    EXPECT_EQ(items, (QStringList {" (Todas las columnas) ", "Código", "Nombre cliente"}));
    EXPECT_EQ(f->ColumnBox()->currentIndex(), 2);
    EXPECT_EQ(f->TextBox()->currentText(), "An");
    EXPECT_EQ(f->TextBox()->lineEdit()->selectedText(), "An");
    EXPECT_TRUE(f->ModeButton(smWhole)->isChecked());
    EXPECT_FALSE(f->CaseBox()->isChecked());
    EXPECT_EQ(f->Search(), &search);

    // The same window serves the next search; an unknown column selects all.
    TfwDBSearch other;
    other.SetDataSet(&t);
    other.ColumnName = "Nada";
    other.SearchText = "x";
    other.Execute();
    EXPECT_EQ(form(), f);
    EXPECT_EQ(f->Search(), &other);
    EXPECT_EQ(f->ColumnBox()->currentIndex(), 0);
    EXPECT_TRUE(f->ModeButton(smAnywhere)->isChecked());
    EXPECT_TRUE(f->CaseBox()->isChecked());
    EXPECT_EQ(f->TextBox()->lineEdit()->cursorPosition(), 1);
    EXPECT_TRUE(f->TextBox()->lineEdit()->selectedText().isEmpty());
}

TEST_F(DBSearchFormTest, FirstAndNextMoveTheRowAndTheDefaultButton)
{
    search.Execute();
    TfwDBSearchForm *f = form();
    type("");
    EXPECT_FALSE(f->FirstButton()->isEnabled());
    EXPECT_FALSE(f->NextButton()->isEnabled());
    type("ana");
    EXPECT_TRUE(f->FirstButton()->isEnabled());
    EXPECT_TRUE(f->FirstButton()->isDefault());

    // "ana" matches "Ana" in C1 and "Ana María" in C3, so First stops at C1 and Next skips C2.
    f->FirstButton()->click();
    EXPECT_EQ(current(), "C1");
    EXPECT_TRUE(f->NextButton()->isDefault());
    f->NextButton()->click();
    EXPECT_EQ(current(), "C3");
    EXPECT_TRUE(boxes.messages.isEmpty());
    // No match is left after C3. The row stays where it was, one message is recorded, and First
    // becomes the default button again so that Enter would restart the search.
    f->NextButton()->click();
    EXPECT_EQ(current(), "C3");
    EXPECT_TRUE(f->FirstButton()->isDefault());
    EXPECT_EQ(boxes.texts(), QStringList {"\"ana\": no hallado."});
    EXPECT_EQ(search.SearchText, "ana");

    // A chosen column is searched alone and named in the message.
    f->ColumnBox()->setCurrentIndex(1);
    f->FirstButton()->click();
    EXPECT_EQ(boxes.texts().last(), "\"ana\": no hallado en columna Código.");
    // The search object receives the field name, not the caption "Código" shown in the box.
    EXPECT_EQ(search.ColumnName, "Codigo");
}

TEST_F(DBSearchFormTest, HistoryKeepsTheLatestFortyOneTexts)
{
    search.Execute();
    TfwDBSearchForm *f = form();
    f->TextBox()->clear();
    for (int i = 0; i < 45; ++i) {
        type(QString::number(i));
        f->FirstButton()->click();
    }
    // The texts 0 to 44 are 45 entries. With 41 kept, newest first, the list runs from "44" down
    // to "4", and "0" to "3" have dropped out.
    ASSERT_EQ(f->History().size(), TfwDBSearchForm::MaxHistory);
    EXPECT_EQ(f->History().first(), "44");
    EXPECT_EQ(f->History().last(), "4");
    // A repeated text moves to the top, a differently written one does not replace it.
    type("10");
    f->NextButton()->click();
    type("Ana");
    f->NextButton()->click();
    type("ana");
    f->NextButton()->click();
    // "10" was already in the list, so it only moves up. "Ana" and "ana" count as two texts; each
    // goes in at the top and pushes one entry off the end, which keeps the size at the limit.
    EXPECT_EQ(f->History().mid(0, 4), (QStringList {"ana", "Ana", "10", "44"}));
    EXPECT_EQ(f->History().size(), TfwDBSearchForm::MaxHistory);
    EXPECT_EQ(f->TextBox()->currentText(), "ana");

    // Taken from the history: copied into the box and selected whole.
    f->TextBox()->setCurrentIndex(2);
    // Qt emits activated() only when the user picks an entry, not on setCurrentIndex(), so the
    // signal is sent by hand.
    emit f->TextBox()->activated(2);
    EXPECT_EQ(f->TextBox()->currentText(), "10");
    EXPECT_EQ(f->TextBox()->lineEdit()->selectedText(), "10");
}

TEST_F(DBSearchFormTest, PlacedBesideItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 80, 400, 300);
    owner.show();
    search.SetOwnerForm(&owner);
    search.Execute();
    TfwDBSearchForm *f = form();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The expected point comes from the same placement function, so this checks that the window
    // uses it with the owner's screen position and its own frame size, not the arithmetic inside
    // it.
    EXPECT_EQ(
        f->pos(), DBSearchDialogPosition(true, owner.mapToGlobal(QPoint(0, 0)), f->frameGeometry().size(), screen));
    f->CloseButton()->click();
    EXPECT_FALSE(f->isVisible());
}
