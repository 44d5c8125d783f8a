#include "framework/forms/ui/fwLocateForm.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDBSear.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using talvo::test::settle;

namespace {

class TdcFxLocalizar : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = QStringLiteral("fx_localizar");
        p.PrimaryKeyFields = QStringLiteral("Codigo");
        p.PerCompany = false;
        Customizable = false;
    }
    void DefineFields() override
    {
        AddStringField(QStringLiteral("Codigo"));
        AddStringField(QStringLiteral("Nombre"));
        AddIntegerField(QStringLiteral("Numero"));
    }
};

const QString kLocateTable = QStringLiteral("fx_localizar");

// A locate window as the program's subclasses build it: a digit searches the
// number from there on, other text the name.
class TkvFxLocalizar : public TfwLocateForm {
public:
    using TfwLocateForm::TfwLocateForm;
    static inline TfwConnection *connection = nullptr;
    TfwQueryMaker *maker = nullptr;
    QStringList searched;
    int accepted = 0;

    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Localizar Pruebas"));
        auto *dc = TfwDataComponent::Create<TdcFxLocalizar>(this, QString(), connection, SessionContext());
        maker = new TfwQueryMaker(CurrentCompany, this);
        maker->SetConnection(connection);
        maker->Sources().Add(dc);
        maker->Cols().Add(kLocateTable, QStringLiteral("Codigo"));
        maker->Cols().Add(kLocateTable, QStringLiteral("Nombre"));
        maker->Cols().Add(kLocateTable, QStringLiteral("Numero"));
        maker->Order().Add(kLocateTable, QStringLiteral("Codigo"));
        SetDataSet(maker->QueryData());
        SetDefaultColumns(QStringLiteral("Codigo;Nombre"));
        OptionsSheet()->BeginUpdate();
        AddMaxRowsOption();
        OptionsSheet()->EndUpdate();
        AddOkMenu();
        resize(500, 400);
    }
    void Search(const QString &text) override
    {
        searched << text;
        maker->Close();
        maker->Filters().Clear();
        if (!text.trimmed().isEmpty()) {
            if (text[0].isDigit())
                maker->Filters().Add(kLocateTable, QStringLiteral("Numero"))->Expression = QStringLiteral(">=") + text;
            else
                maker->Filters().Add(kLocateTable, QStringLiteral("Nombre"))->Expression = u'*' + text + u'*';
        }
        maker->Top = GetMaxRows();
        maker->Prepare();
        maker->Open();
    }
    void AcceptRow() override
    {
        ++accepted;
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = maker->QueryData()->FieldByName(QStringLiteral("Codigo"))->AsString();
        CloseWithResult(mrOk);
    }
    QString current() const { return maker->QueryData()->FieldByName(QStringLiteral("Codigo"))->AsString(); }
};

void locateKey(QWidget *w, int k, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

void locateType(QLineEdit *edit, const QString &text)
{
    for (QChar c : text)
        locateKey(edit, c.isDigit() ? Qt::Key_0 + (c.unicode() - u'0') : Qt::Key_A + (c.toUpper().unicode() - u'A'),
            QString(c));
}

class LocateFormTest : public test::DataConnectionTest<LocateFormTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvFxLocalizar>(QStringLiteral("TkvFxLocalizar"));
        OpenDatabase(QStringLiteral("fwforms_locate"),
            QStringLiteral("CREATE TABLE fx_localizar (Codigo varchar(10) COLLATE es_ci PRIMARY KEY,"
                           " Nombre varchar(60) COLLATE es_ci, Numero integer);"
                           " INSERT INTO fx_localizar SELECT 'L' || lpad(i::text, 4, '0'), 'Cuenta ' || i, i"
                           " FROM generate_series(1, 5000) AS i"));
    }
    void SetUp() override
    {
        s_db->exec(QStringLiteral("DELETE FROM _ModulesUser"));
        DataConnectionTest::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        TkvFxLocalizar::connection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 5;
    }
    void TearDown() override
    {
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        DataConnectionTest::TearDown();
    }
    TkvFxLocalizar *create() { return static_cast<TkvFxLocalizar *>(CreateModule(QStringLiteral("TkvFxLocalizar"))); }
    TkvFxLocalizar *open()
    {
        TkvFxLocalizar *w = create();
        w->ShowModule();
        settle();
        return w;
    }
    static QVariant stored(int user, const QString &name)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("SELECT v_integer FROM _modulesuser WHERE id = 'TkvFxLocalizar' AND usr = ? AND "
                                 "varname = ?"));
        q.addBindValue(user);
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }

    TfwScriptedMessages boxes;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
};

} // namespace

TEST_F(LocateFormTest, MaxRowsStaysWithinItsRangeAndIsStoredForEveryUser)
{
    TkvFxLocalizar *w = open();
    TfwDataSheetNode *node = w->MaxRowsNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetCaption(), QStringLiteral("Nº Máx.de Filas en Resultado"));
    EXPECT_EQ(w->GetMaxRows(), 500);
    struct Case {
        int value;
        const char *message;
    };
    for (const Case &c :
        {Case {50, "El número minímo permitido son 100"}, Case {6000, "El número máximo permitido son 5000"}}) {
        try {
            node->SetValue(c.value);
            ADD_FAILURE() << c.value;
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(w->GetMaxRows(), 500);
    }

    // The arrow points down while the options are folded, up while they show.
    EXPECT_EQ(w->OptionsButton()->arrowType(), Qt::DownArrow);
    EXPECT_TRUE(w->OptionsButton()->text().isEmpty());
    w->SpeedButtonClick();
    EXPECT_TRUE(w->OptionsOpen());
    EXPECT_EQ(w->OptionsButton()->arrowType(), Qt::UpArrow);
    node->SetValue(700);
    w->SpeedButtonClick();
    EXPECT_FALSE(w->OptionsOpen());
    EXPECT_EQ(w->OptionsButton()->arrowType(), Qt::DownArrow);
    // Closing the options searches with the new limit.
    EXPECT_EQ(w->searched, QStringList {QString()});
    EXPECT_EQ(w->ResultRowCount(), 700);
    EXPECT_EQ(stored(-1, QStringLiteral("MaxRows")), QVariant(700));
    EXPECT_FALSE(stored(5, QStringLiteral("MaxRows")).isValid());
    ASSERT_TRUE(w->CloseModule());
    settle();

    CurrentUserId = 6;
    w = open();
    EXPECT_EQ(w->GetMaxRows(), 700);
}

TEST_F(LocateFormTest, AKeyIsSearchedOnceShownSelectedAndEnterAcceptsIt)
{
    TkvFxLocalizar *w = create();
    w->Link()->KeyValue = QStringLiteral("4300");
    w->ShowModule();
    settle();
    EXPECT_EQ(w->searched, QStringList {QStringLiteral("4300")});
    EXPECT_EQ(w->SearchEdit()->text(), QStringLiteral("4300"));
    EXPECT_EQ(w->SearchEdit()->selectedText(), QStringLiteral("4300"));
    EXPECT_EQ(w->current(), QStringLiteral("L4300"));
    // Not counted as typed: Enter accepts.
    QPointer<TkvFxLocalizar> guard(w);
    locateKey(w->SearchEdit(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->accepted, 1);
    settle();
    EXPECT_FALSE(guard);
}

TEST_F(LocateFormTest, TypingSearchesAfterThePauseAndEnterSearchesAChangedText)
{
    TkvFxLocalizar *w = open();
    locateType(w->SearchEdit(), QStringLiteral("4990"));
    EXPECT_TRUE(w->Timer()->isActive());
    w->TimerTimer();
    w->TimerTimer();
    EXPECT_EQ(w->searched, QStringList {QStringLiteral("4990")});
    EXPECT_EQ(w->ResultRowCount(), 11);

    // Home and End in the box move to the first and the last row.
    locateKey(w->SearchEdit(), Qt::Key_End);
    EXPECT_EQ(w->current(), QStringLiteral("L5000"));
    locateKey(w->SearchEdit(), Qt::Key_Home);
    EXPECT_EQ(w->current(), QStringLiteral("L4990"));
    locateKey(w->SearchEdit(), Qt::Key_Down);
    EXPECT_EQ(w->current(), QStringLiteral("L4991"));

    // Enter right after typing searches instead of accepting.
    locateType(w->SearchEdit(), QStringLiteral("0"));
    locateKey(w->SearchEdit(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->searched, (QStringList {QStringLiteral("4990"), QStringLiteral("49900")}));
    EXPECT_EQ(w->accepted, 0);
    EXPECT_EQ(w->ResultRowCount(), 0);

    // An empty box is searched too (the full list).
    w->SearchEdit()->clear();
    locateKey(w->SearchEdit(), Qt::Key_Backspace);
    w->TimerTimer();
    EXPECT_EQ(w->searched.constLast(), QString());
    EXPECT_EQ(w->ResultRowCount(), 500);
}

TEST_F(LocateFormTest, EnterWithoutRowsSearchesAgainAndWithoutResultDoesNothing)
{
    TkvFxLocalizar *w = open();
    locateKey(w->SearchEdit(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(w->searched.isEmpty());
    w->SetSearchText(QStringLiteral("nadie"));
    EXPECT_EQ(w->ResultRowCount(), 0);
    locateKey(w->SearchEdit(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->searched, (QStringList {QStringLiteral("nadie"), QStringLiteral("nadie")}));
    EXPECT_EQ(w->accepted, 0);
}

TEST_F(LocateFormTest, FindCommandOpensTheSearchWindowOnceOnTheResult)
{
    TkvFxLocalizar *w = open();
    w->SetSearchText(QStringLiteral("4990"));
    int shown = 0;
    dataset::DataSet *searched = nullptr;
    TfwDBSearch::SetWindowHook([&](TfwDBSearch &search) {
        ++shown;
        searched = search.DataSet();
    });
    w->ExecuteCommand(3);
    TfwDBSearch::SetWindowHook(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(searched, w->GetDataSet());
}

TEST_F(LocateFormTest, ConfirmWarningAsksWithNoAsDefaultAndABeep)
{
    TkvFxLocalizar *w = open();
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
    EXPECT_TRUE(w->ConfirmWarning(QStringLiteral("¿Borrar la cuenta?")));
    EXPECT_FALSE(w->ConfirmWarning(QStringLiteral("¿Borrar la cuenta?")));
    ASSERT_EQ(boxes.messages.size(), 2);
    const TfwMessageRequest &r = boxes.messages.first();
    EXPECT_EQ(r.text, QStringLiteral("¿Borrar la cuenta?"));
    EXPECT_EQ(r.type, mtWarning);
    EXPECT_EQ(r.buttons, MsgButtons({mbYes, mbNo}));
    EXPECT_EQ(r.defaultButton, 2);
    EXPECT_TRUE(r.beep);
}
