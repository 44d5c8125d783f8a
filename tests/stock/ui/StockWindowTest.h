#pragma once

// The shared set-up of the stock windows' tests: a database per suite, the
// session pointing at it in company 1, a shown main window, administrator
// rights, the stock windows registered and the module opener installed.
#include <QAbstractItemModel>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "stock/ui/StockWindows.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace talvo::test {

template<class Suite> class StockWindowTest : public DataConnectionTest<Suite> {
protected:
    static void OpenStockDatabase(const QString &name, const QString &fixtureSql = QString())
    {
        RegisterStockWindows();
        DataConnectionTest<Suite>::OpenDatabase(name, fixtureSql);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest<Suite>::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = this->m_conn.get();
        m_main = ShowTestMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        m_opener = SetModuleWindowOpener(nullptr);
        InstallModuleWindowOpener();
    }
    void TearDown() override
    {
        settle();
        SetModuleWindowOpener(m_opener);
        CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        DataConnectionTest<Suite>::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }

    // Opens the class modally through the opener with `key`; once it shows,
    // `act` runs on it (and should close it). Returns the opener's result.
    QVariant openModal(const QString &className, const QVariant &key, std::function<void(TfwModuleForm *)> act)
    {
        QObject callScope;
        QTimer::singleShot(0, &callScope, [className, act] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *form = qobject_cast<TfwModuleForm *>(w);
                    form && form->Shown() && form->ClassName() == className) {
                    act(form);
                    return;
                }
            ADD_FAILURE() << "no shown " << className.toStdString();
        });
        return OpenModuleWindow(className, key, true);
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    TfwModuleWindowOpener m_opener;
};

// The grid's rows as the user reads them: the visible columns' texts joined
// by "|".
inline QStringList GridRows(TfwDBGrid *grid)
{
    QStringList rows;
    QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            cells << model->index(r, c).data().toString().trimmed();
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace talvo::test
