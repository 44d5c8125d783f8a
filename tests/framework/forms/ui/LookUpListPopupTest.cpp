#include "framework/forms/ui/fwLookUpListPopup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include "framework/data/fwLookUpList.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/MemTable.h"

using namespace talvo;

namespace {

class TluPopupPrueba : public TfwLookUpList {
    Q_OBJECT
public:
    explicit TluPopupPrueba(dataset::DataSet *table)
        : m_table(table)
    {
    }
    void PrepareList() override
    {
        TfwLookUpList::PrepareList();
        SetListDataSet(m_table);
        SetKeyField("Codigo");
        SetListField("Nombre;Codigo");
    }
    bool OpenList() override
    {
        openedFor << Company();
        m_table->Open();
        return true;
    }

    QList<int> openedFor;

private:
    dataset::DataSet *m_table;
};

class LookUpListPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TfwLookUpList::ResetLastSearchKeyTime();
        m_table.addFieldDef("Codigo", dataset::FieldType::Integer);
        m_table.addFieldDef("Nombre", dataset::FieldType::String, 20);
        m_table.CreateTable();
        for (auto [code, name] : {std::pair {1, "Uno"}, {3, "Tres"}, {12, "Doce"}}) {
            m_table.Append();
            m_table.FieldByName("Codigo")->setValue(code);
            m_table.FieldByName("Nombre")->setValue(QString::fromLatin1(name));
            m_table.Post();
        }
        m_table.FieldByName("Nombre")->setDisplayWidth(2);
        m_table.FieldByName("Codigo")->setDisplayWidth(2);
        m_edit.resize(400, 20);
    }
    void TearDown() override { TfwLookUpList::SetModuleOpener(nullptr); }
    void press(QWidget &w, int key, const QString &text = QString())
    {
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&w, &ev);
    }

    dataset::MemTable m_table;
    QLineEdit m_edit;
};

TEST_F(LookUpListPopupTest, DropsDownAsWideAsItsControlAndSearchesTypedKeys)
{
    TluPopupPrueba list(&m_table);
    TfwLookUpListPopup popup(&list);
    EXPECT_FALSE(popup.isVisible()) << "the list starts hidden";
    popup.DropDown(&m_edit);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.width(), 400) << "narrow columns take the control's width";
    EXPECT_EQ(popup.View()->model()->rowCount(), 3);
    EXPECT_EQ(popup.PopupMenu(), nullptr) << "no edit module, no menu";

    press(popup, Qt::Key_D, "d");
    press(popup, Qt::Key_O, "o");
    EXPECT_EQ(list.KeyValue(), 12);
    ASSERT_TRUE(popup.View()->selectionModel()->hasSelection());
    EXPECT_EQ(popup.View()->selectionModel()->selectedRows().first().row(), 2);

    press(popup, Qt::Key_Backspace);
    EXPECT_EQ(list.SearchText(), "");

    press(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(list.GetListDataSet(), nullptr);
    EXPECT_FALSE(m_table.Active());
}

TEST_F(LookUpListPopupTest, EachDropDownOffersTheRowsOfTheOpenCompany)
{
    const int open = CurrentCompany;
    TluPopupPrueba list(&m_table);
    TfwLookUpListPopup popup(&list);
    for (int company : {2, 3}) {
        CurrentCompany = company;
        popup.DropDown(&m_edit);
        press(popup, Qt::Key_Escape);
    }
    CurrentCompany = open;
    EXPECT_EQ(list.openedFor, (QList<int> {2, 3}));
}

TEST_F(LookUpListPopupTest, EditItemOpensTheEditModule)
{
    TluPopupPrueba list(&m_table);
    list.SetEditModule("TkvPrueba");
    QString opened;
    TfwLookUpList::SetModuleOpener([&](const QString &className, const QVariant &) { opened = className; });
    TfwLookUpListPopup popup(&list);
    popup.DropDown(&m_edit);
    ASSERT_NE(popup.PopupMenu(), nullptr);
    const QList<QAction *> actions = popup.PopupMenu()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first()->text(), "Editar...");
    EXPECT_FALSE(list.IsForeignControl(popup.PopupMenu())) << "focus on the menu keeps the list open";
    EXPECT_TRUE(list.IsForeignControl(&m_edit));
    actions.first()->trigger();
    EXPECT_EQ(opened, "TkvPrueba");
}

} // namespace

#include "LookUpListPopupTest.moc"
