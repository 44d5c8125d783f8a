#pragma once

// The first start of the program in a new installation, shared by the
// end-to-end tests that walk its windows as a user does.
#include <QDir>
#include <QMdiSubWindow>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/util/fwServices.h"
#include "shell/core/MenuTree.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/shell/app/FreshInstallation.h"
#include "tests/shell/app/UserGestures.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {

// An environment variable set for the test, put back when it goes.
class ScopedEnv final {
public:
    ScopedEnv(const char *name, const QString &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// The program started for the first time from an empty folder at 1280x800,
// offscreen: the database created on the embedded server, the first
// administrator's password set and the first company saved with its tax
// number and fiscal address, posting its sales invoices as they are made,
// and the model chart copied. The test's own connection reads and writes
// the program's database; the boxes shown are kept, and a process's
// incidences are kept instead of shown.
class FreshProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_folder.isValid());
        // The first company is given its tax number and fiscal address, which
        // the bank file's presenter needs, and posts its sales invoices as
        // they are made.
        TGN901B::SetDefaultModalRunner([](TGN901B &w) {
            const struct {
                const char *key, *value;
            } values[] = {{"NIF", "12345678Z"}, {"DomicilioFiscal", "Calle Mayor 1"}, {"CPostal", "46001"},
                {"Poblacion", "Valencia"}};
            for (const auto &v : values)
                if (TfwDataSheetNode *node = w.Node(QString::fromLatin1(v.key)))
                    node->SetText(QString::fromLatin1(v.value));
            if (TfwDataSheetNode *node = w.Node(QStringLiteral("AutoContabilizarFacturasVentas")))
                node->SetValue(true);
            w.OkButton()->click();
            return w.result();
        });
        m_messages.answer(TfwScriptedMessages::option(0)); // "&Crear Nueva Base de Datos"
        // The new company takes the model chart, whatever boxes come before.
        m_messages.onMessage = [this](const TfwMessageRequest &box) {
            if (box.text == QStringLiteral("¿Desea Copiar el Plan Contable Modelo?"))
                m_messages.answer(TfwScriptedMessages::result(mrYes));
        };
        m_form.FormCreate({});
        {
            const CreateDatabaseAnswer create;
            ASSERT_TRUE(m_form.StartUp()) << m_messages.texts().join(u'\n').toStdString();
        }
        m_messages.onMessage = nullptr;
        m_startMessages = m_messages.messages.size();
        m_seen = m_startMessages;
        // A process's incidences are kept for the test instead of shown.
        ReplaceService(
            &TfwServices::incidencesWindow,
            [this](const TfwIncidenceCollection &incidences, const QString &title) {
                for (int i = 0; i < incidences.Count(); ++i)
                    m_incidences << title + QStringLiteral(": ") + incidences.Items(i)->Text;
            },
            "IncidencesWindow");
        m_form.resize(1280, 800);
        m_form.show();
        m_form.activateWindow();
        test::settle();
        m_db = std::make_unique<TfwConnection>();
        m_db->Open();
    }
    void TearDown() override
    {
        m_form.CloseModuleWindows();
        test::settle();
        m_db.reset();
        m_form.Shutdown();
    }

    // The menu entry `code` opened by clicking through the main menu, and
    // the window it opened.
    template<class W> W *fromMenu(const QString &code)
    {
        const QString missing = test::clickMenuEntry(m_form, code);
        if (!missing.isEmpty()) {
            ADD_FAILURE() << code.toStdString() << ": " << missing.toStdString();
            return nullptr;
        }
        const QString className = ModuleClassOfCode(code);
        W *found = shownWindow<W>(className);
        if (!found)
            ADD_FAILURE() << "the menu entry " << code.toStdString() << " opened no " << className.toStdString();
        return found;
    }
    // The window of class `className` once it shows; none when it does not.
    template<class W> W *shownWindow(const QString &className)
    {
        W *found = nullptr;
        test::waitUntil([&] {
            for (QMdiSubWindow *sub : m_form.mdiArea()->subWindowList())
                if (auto *w = qobject_cast<W *>(sub->widget());
                    w && w->ClassName().compare(className, Qt::CaseInsensitive) == 0 && w->isVisible())
                    found = w;
            return found != nullptr;
        });
        // What the program said meanwhile tells why the window did not come.
        if (!found) {
            for (const TfwMessageRequest &box : newBoxes())
                ADD_FAILURE() << "waiting for " << className.toStdString() << ": " << box.text.toStdString();
            for (const QString &text : std::as_const(m_incidences))
                ADD_FAILURE() << "waiting for " << className.toStdString() << ": " << text.toStdString();
        }
        return found;
    }
    void close(TfwModuleForm *w)
    {
        w->CloseModule();
        test::settle();
    }
    // A picture of the main window as it stands, when pictures are wanted.
    void shot(const char *name)
    {
        const QString folder = qEnvironmentVariable("TALVO_SCREENSHOTS_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        m_form.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }
    // The rows of a statement on the program's database, columns joined by '|'.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(m_db->Database());
        if (!q.exec(sql)) {
            ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
            return {};
        }
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            out << values.join(u'|');
        }
        return out;
    }
    QString value(const QString &sql) { return rows(sql).value(0); }
    // The first company's accounts of these codes, titled "Cuenta " and the
    // code, where the chart lacks them.
    void addAccounts(std::initializer_list<const char *> codes)
    {
        QSqlQuery q(m_db->Database());
        for (const char *code : codes) {
            q.prepare(QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo, Estatus) SELECT 1, ?, ?, 0"
                                     " WHERE NOT EXISTS (SELECT 1 FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = ?)"));
            q.addBindValue(QString::fromLatin1(code));
            q.addBindValue(QString(QStringLiteral("Cuenta ") + QString::fromLatin1(code)));
            q.addBindValue(QString::fromLatin1(code));
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    void exec(const QString &sql)
    {
        QSqlQuery q(m_db->Database());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }
    // The boxes shown since the last look.
    QList<TfwMessageRequest> newBoxes()
    {
        const QList<TfwMessageRequest> boxes = m_messages.messages.mid(m_seen);
        m_seen = m_messages.messages.size();
        return boxes;
    }
    // No error box since the last look.
    void noErrors(const char *step)
    {
        for (const TfwMessageRequest &box : newBoxes())
            if (box.type == mtError)
                ADD_FAILURE() << step << ": " << box.text.toStdString();
        for (const QString &text : std::as_const(m_incidences))
            ADD_FAILURE() << step << ": " << text.toStdString();
        m_incidences.clear();
    }
    // The edit of a field on the card, or a failure naming the card's fields.
    TfwDBEdit *edit(const TfwMFData *card, const char *field)
    {
        TfwDBEdit *e = card ? test::cardEdit(*card, QString::fromLatin1(field)) : nullptr;
        if (!e) {
            QStringList fields;
            if (card)
                for (const TfwDBEdit *other : card->findChildren<TfwDBEdit *>())
                    fields << other->DataField();
            ADD_FAILURE() << "no edit of " << field << " among " << fields.join(u',').toStdString();
        }
        return e;
    }
    void type(const TfwMFData *card, const char *field, const QString &text)
    {
        if (TfwDBEdit *e = edit(card, field))
            test::typeInto(e, text);
    }

    // The user's home of a new account: no documents folder yet.
    QTemporaryDir m_userHome;
    ScopedEnv m_homeEnv {"HOME", m_userHome.path()};
    ScopedEnv m_configEnv {"XDG_CONFIG_HOME", m_userHome.filePath(QStringLiteral(".config"))};
    FreshInstallation m_home;
    QTemporaryDir m_folder;
    TfwScriptedMessages m_messages;
    ScriptedMainForm m_form;
    std::unique_ptr<TfwConnection> m_db;
    qsizetype m_startMessages = 0;
    qsizetype m_seen = 0;
    QStringList m_incidences;
};

} // namespace talvo::endtoend
