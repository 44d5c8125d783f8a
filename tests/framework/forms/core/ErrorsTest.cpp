#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "framework/data/fwComponentName.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/core/Currency.h"
#include "platform/core/FormText.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlSession.h"

using namespace talvo;

namespace {

const QString kDup = QStringLiteral("Clave Duplicada. Existe otro registro con esta misma clave.");
const QString kRow = QStringLiteral("No es posible guardar los cambios porque los datos de esta ventana han sido");
const QString kRef = QStringLiteral("No es posible borrar este registro porque está siendo utilizado");
// An explained error is checked at both ends: it starts with one of the texts above and ends with
// this separator followed by the detail.
const QString kTech = QStringLiteral("\r\n\r\nDetalles Técnicos: \r\n");

class ErrorHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Points the log at this test's own folder, so each test starts without a file and the
        // line counts are exact.
        SetErrorLogPath(m_dir.filePath(QStringLiteral("TALVOsql.LOG")));
        SetModuleTextProvider(nullptr);
        SetDefaultMessageCaption(QStringLiteral("TALVO sql"));
    }
    // These settings outlive the test object. A path left behind would point into a deleted
    // folder, and a password left behind would be taken out of the texts of later tests.
    void TearDown() override
    {
        SetErrorLogPath(QString());
        SetModuleTextProvider(nullptr);
        SetDefaultMessageCaption(QString());
        DBPassword = QString();
    }
    // A file that cannot be opened counts as no lines, which is also the state before anything was
    // logged. Each line has to end in CR LF; the empty piece after the last one is skipped.
    QStringList logLines() const
    {
        QFile f(m_dir.filePath(QStringLiteral("TALVOsql.LOG")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString all = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(all.isEmpty() || all.endsWith(QStringLiteral("\r\n")));
        return all.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Throws and catches, so that the handler gets a current exception as it would in the program.
    // The type is deduced from the argument, so the copy thrown keeps the class that the
    // classification looks at.
    template<class E> void handle(const E &e)
    {
        try {
            throw e;
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    }
    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
};

} // namespace

TEST(DatabaseErrorText, WordRules)
{
    struct Case {
        QString message;
        QString startsWith; // empty: shown unchanged
    };
    // The words match without regard to case, as "DUPLICADA" shows. DELETE alone is not enough:
    // the message must also speak of the reference, or it is shown as it came.
    const Case cases[] = {
        {QStringLiteral("Row cannot be located for updating. Some values may have been changed"), kRow},
        {QStringLiteral("No se puede encontrar la fila para su actualización"), kRow},
        {QStringLiteral("duplicate key value violates unique constraint \"pk\""), kDup},
        {QStringLiteral("Infracción de la restricción: clave DUPLICADA"), kDup},
        {QStringLiteral("The DELETE statement conflicted with the REFERENCE constraint"), kRef},
        {QStringLiteral("The DELETE statement failed"), QString()},
        {QStringLiteral("Columna desconocida"), QString()},
    };
    for (const Case &c : cases) {
        const QString text = TranslateDatabaseErrorText(c.message);
        if (c.startsWith.isEmpty()) {
            EXPECT_EQ(text, c.message);
        } else {
            EXPECT_TRUE(text.startsWith(c.startsWith)) << text.toStdString();
            EXPECT_TRUE(text.endsWith(kTech + c.message)) << text.toStdString();
        }
    }
}

// What the user reads of a server error: the explanation of its kind and
// the program's Spanish text naming table, field or key, never the statement
// nor the server's own words.
TEST(DatabaseErrorText, ServerErrorsByTheirKind)
{
    using D = sql::SqlError::Diagnostics;
    // The explanation depends on the state and the text on what the diagnostics give. The first
    // duplicate has a detail that can be read, so columns and values are shown; the second has
    // not, and the constraint's name is used instead. For 22001 there are no diagnostics at all,
    // and the limit of 30 comes out of the server's own message.
    const struct {
        const char *state;
        const char *statement;
        const char *server;
        // Table, column, constraint and detail, in that order.
        D diagnostics;
        QString startsWith; // the explanation, empty: none
        const char *text; // the error's own text
    } cases[] = {
        {"23505", "INSERT INTO [clientes] ([empresa], [codigo]) VALUES (:RN1, :RN2)",
            "duplicate key value violates unique constraint \"clientes_pkey\"",
            {"clientes", "", "clientes_pkey", "Key (empresa, codigo)=(1, 5) already exists."}, kDup,
            "Ya existe otro registro con la misma clave en la tabla \"clientes\": (empresa, codigo) = (1, 5)."},
        {"23505", "INSERT INTO A", "llave duplicada viola restricción", {"a", "", "a_pkey", "Clave duplicada"}, kDup,
            "Ya existe otro registro con la misma clave en la tabla \"a\" (clave \"a_pkey\")."},
        {"23503", "  delete FROM Clientes WHERE Codigo = @Codigo", "violates foreign key constraint",
            {"facturasventas", "", "fk_cliente", ""}, kRef,
            "No se puede borrar el registro porque otros registros de la tabla \"facturasventas\" hacen referencia "
            "a él."},
        // A missing referenced row on insert is not a blocked delete.
        {"23503", "INSERT INTO A", "violates foreign key constraint", {"a", "", "a_b_fk", ""}, QString(),
            "Un valor del registro de la tabla \"a\" hace referencia a un registro que no existe (relación "
            "\"a_b_fk\")."},
        {"40001", "UPDATE A SET x = 1", "could not serialize access", {}, kRow,
            "Otro usuario estaba modificando los mismos datos a la vez y la operación no se ha completado. Vuelva a "
            "intentarlo."},
        {"40P01", "UPDATE A SET x = 1", "deadlock detected", {}, kRow,
            "Otro usuario estaba modificando los mismos datos a la vez y la operación no se ha completado. Vuelva a "
            "intentarlo."},
        {"22001", "INSERT INTO [productos] ([alias]) VALUES (:RN1)", "value too long for type character varying(30)",
            {}, QString(), "Un texto es más largo de lo que admite su campo: admite como máximo 30 caracteres."},
        {"23502", "INSERT INTO [clientes] ([empresa]) VALUES (:RN1)",
            "null value in column \"codigo\" of relation \"clientes\" violates not-null constraint",
            {"clientes", "codigo", "", "Failing row contains (1, null)."}, QString(),
            "Falta un valor obligatorio: el campo \"codigo\" de la tabla \"clientes\" no puede quedar vacío."},
        {"57014", "SELECT pg_sleep(3)", "canceling statement due to statement timeout", {}, QString(),
            "La operación se ha cancelado: ha superado el tiempo de espera."},
        {"55P03", "UPDATE A SET x = 1", "could not obtain lock on row", {}, QString(),
            "Los datos están bloqueados por otro usuario. Vuelva a intentarlo en unos momentos."},
        {"P0001", "EXEC RecalcularCoste",
            "No se puede recalcular el coste: los conjuntos se contienen en ciclo (A > B > A).", {}, QString(),
            "No se puede recalcular el coste: los conjuntos se contienen en ciclo (A > B > A)."},
        {"42601", "SELEC 1", "syntax error at or near \"SELEC\"", {}, QString(),
            "Error de la base de datos (código 42601)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        const QString state = QString::fromLatin1(c.state);
        // The kind is derived from the state, so the test also covers that mapping. For 23503 the
        // state is not enough: the statement decides between a blocked delete and a missing
        // referenced row, whatever its case and leading spaces.
        const sql::SqlError e(sql::SqlError::kindOf(state), state, QString::fromUtf8(c.statement),
            QString::fromUtf8(c.server), c.diagnostics);
        EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
        const QString box = TranslateSqlError(e);
        if (c.startsWith.isEmpty()) {
            EXPECT_EQ(box, e.message());
        } else {
            EXPECT_TRUE(box.startsWith(c.startsWith)) << box.toStdString();
            EXPECT_TRUE(box.endsWith(kTech + e.message())) << box.toStdString();
        }
        // P0001 is left out because its message is written for the user and is itself the text
        // shown.
        if (state != u"P0001") {
            EXPECT_FALSE(box.contains(QString::fromUtf8(c.server))) << box.toStdString();
        }
        // Trimmed because one statement starts with spaces. Searched with them, it would not be
        // found even if the box did show the statement.
        EXPECT_FALSE(box.contains(QString::fromUtf8(c.statement).trimmed())) << box.toStdString();
        // The log gets the server's words and the statement.
        EXPECT_TRUE(e.logText().contains(QString::fromUtf8(c.statement)));
        EXPECT_TRUE(e.logText().contains(QString::fromUtf8(c.server)));
    }
}

// Server errors a user cannot mend go to the log, scrubbed, and the box
// says where; the ones the user understands do not.
TEST_F(ErrorHandlerTest, UnexpectedServerErrorsAreLoggedWithoutTheirValues)
{
    // The statement holds a name in quotes, so the log line can show that the value is replaced
    // while table and column stay readable.
    handle(sql::SqlError(sql::SqlError::Kind::Other, QStringLiteral("42601"),
        QStringLiteral("SELECT * FROM Clientes WHERE Nombre = 'GARCIA'"), QStringLiteral("syntax error"), {}));
    handle(sql::SqlError(sql::SqlError::Kind::UniqueViolation, QStringLiteral("23505"),
        QStringLiteral("INSERT INTO A (b) VALUES ('x')"), QStringLiteral("duplicate key"), {}));
    const QStringList shown = boxes.texts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0],
        QStringLiteral("Error de la base de datos (código 42601).\r\n\r\nLos detalles se han anotado en el registro "
                       "del programa: ")
            + ErrorLogPath());
    // A duplicate key gets its explanation and no mention of the log.
    EXPECT_TRUE(shown[1].startsWith(kDup));
    const QStringList log = logLines();
    // One line for two errors: the duplicate key was not logged. The assertion also guards the
    // access to the first line.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(
        log[0].contains(QStringLiteral("SQLSTATE 42601: syntax error SELECT * FROM Clientes WHERE Nombre = '?'")))
        << log[0].toStdString();
}

// A text the user typed beyond its column names the field.
TEST(DatabaseErrorText, TooLongTextNamesTheField)
{
    // Classified directly, without box or log. The error takes the field name, its label and the
    // limit; the box uses the label, which is what the user sees on the form.
    const TfwErrorReport r = ClassifyException(std::make_exception_ptr(
        dataset::ValueTooLongError(QStringLiteral("Alias"), QStringLiteral("Alias corto"), 30)));
    EXPECT_EQ(r.kind, TfwErrorKind::Database);
    EXPECT_EQ(r.boxText,
        QStringLiteral("El texto del campo \"Alias corto\" es demasiado largo: admite como máximo 30 caracteres."));
    // An empty log text means that there is nothing to write.
    EXPECT_TRUE(r.logText.isEmpty());
}

TEST(DatabaseErrorText, RowNotLocatedIsRecognisedByItsType)
{
    // Made without a text of its own: the class alone has to bring the explanation, and its
    // default message goes after the separator.
    const dataset::RowNotLocatedError error;
    const TfwErrorReport r = ClassifyException(std::make_exception_ptr(error));
    EXPECT_EQ(r.kind, TfwErrorKind::Database);
    EXPECT_TRUE(r.boxText.startsWith(kRow)) << r.boxText.toStdString();
    EXPECT_TRUE(r.boxText.endsWith(kTech + error.message())) << r.boxText.toStdString();
    EXPECT_TRUE(r.logText.isEmpty());
    // The type decides, not the words: the words alone of some other error
    // are only the fallback for database errors of unknown origin.
    const TfwErrorReport plain = ClassifyException(
        std::make_exception_ptr(EfwException(QStringLiteral("Row cannot be located for updating."))));
    EXPECT_EQ(plain.kind, TfwErrorKind::Business);
    EXPECT_EQ(plain.boxText, QStringLiteral("Row cannot be located for updating."));
}

// Every error a user may be shown carries its text in one root, and what()
// is that text, so no handler has to know each class to show it.
TEST(ErrorRoot, UserVisibleErrorsShareTheMessageRoot)
{
    // The accents and angle quotes are there to test the encoding: what() has to give UTF-8, and
    // with plain ASCII another encoding would pass unnoticed.
    const QString text = QStringLiteral("Importe no válido: «x»");
    const std::vector<std::exception_ptr> errors {std::make_exception_ptr(dataset::DatabaseError(text)),
        std::make_exception_ptr(EfwDCError(text)), std::make_exception_ptr(EStop(text)),
        std::make_exception_ptr(EfwException(text)), std::make_exception_ptr(EQueryMakerError(text)),
        std::make_exception_ptr(EComponentError(text)), std::make_exception_ptr(EAccessViolation(text)),
        std::make_exception_ptr(CurrencyError(text)), std::make_exception_ptr(FormTextError(text))};
    // Each one is thrown again and caught by reference to the root. A class that does not derive
    // from it ends in the last handler and is reported, and the loop goes on with the next.
    for (const std::exception_ptr &e : errors) {
        try {
            std::rethrow_exception(e);
        } catch (const MessageError &m) {
            EXPECT_EQ(m.message(), text);
            EXPECT_EQ(QString::fromUtf8(m.what()), text);
        } catch (...) {
            ADD_FAILURE() << "an error outside the message root";
        }
    }
    // A server's error reads as the program's account of it; the program's
    // own as its text. Neither carries the statement.
    const sql::SqlError server(sql::SqlError::Kind::Other, QStringLiteral("42P01"), QStringLiteral("SELECT 1"),
        QStringLiteral("no existe la relación"), {});
    const MessageError &asMessage = server;
    EXPECT_EQ(asMessage.message(),
        QStringLiteral("La base de datos no tiene una tabla o un campo que la operación necesita: puede ser de otra "
                       "versión del programa."));
    // An empty state marks an error that did not come from the server, and its text is shown
    // unchanged.
    const sql::SqlError own(sql::SqlError::Kind::Other, QString(), QStringLiteral("SELECT :X"),
        QStringLiteral("Falta el valor del parámetro :X"));
    EXPECT_EQ(own.message(), QStringLiteral("Falta el valor del parámetro :X"));
}

TEST_F(ErrorHandlerTest, EachKindShowsItsBoxAndOnlyUnexpectedOnesAreLogged)
{
    // An abort is silent: seven errors are handled but only six boxes appear, so the first text
    // below belongs to the second call.
    handle(dataset::Abort());
    handle(EStop(QStringLiteral("Falta el cliente")));
    handle(EfwException(QStringLiteral("Regla de negocio")));
    // The object's name is added to the end of the message. The duplicate must still be recognised
    // by its words, and the name then shows in the technical detail.
    handle(EfwDCError::forObject(QStringLiteral("duplicate key"), QStringLiteral("TdcClientes")));
    handle(dataset::DatabaseError(QStringLiteral("Row cannot be located for updating. x")));
    handle(EAccessViolation(QStringLiteral("Access violation at 0")));
    handle(std::runtime_error("Algo inesperado"));

    const QStringList shown = boxes.texts();
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[0], QStringLiteral("Falta el cliente"));
    EXPECT_EQ(shown[1], QStringLiteral("Regla de negocio"));
    EXPECT_TRUE(shown[2].startsWith(kDup));
    EXPECT_TRUE(shown[2].endsWith(QStringLiteral("duplicate key (Objeto:TdcClientes)")));
    EXPECT_TRUE(shown[3].startsWith(kRow));
    // The box gives a fixed text for an access violation; the original words go to the log only.
    EXPECT_EQ(shown[4], QStringLiteral("Acceso a posición de memória invalida."));
    EXPECT_EQ(shown[5], QStringLiteral("Algo inesperado"));
    for (const TfwMessageRequest &m : boxes.messages) {
        EXPECT_EQ(m.type, mtError);
        EXPECT_EQ(m.buttons, MsgButtons({mbOK}));
        EXPECT_EQ(m.caption, QStringLiteral("TALVO sql"));
        EXPECT_TRUE(m.beep);
    }

    const QStringList log = logLines();
    // Only the access violation and the plain runtime error are logged. Errors meant for the user
    // leave no line, not even the two that came from the database.
    ASSERT_EQ(log.size(), 2);
    // Nothing follows "Modulo: " because SetUp left no provider of the module text.
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" Access violation at 0 - Modulo: "))) << log[0].toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(" Algo inesperado - Modulo: "))) << log[1].toStdString();
}

TEST_F(ErrorHandlerTest, LogLineNamesTheActiveModule)
{
    SetModuleTextProvider([] { return QStringLiteral("TkvVE302 (Albaranes)"); });
    handle(std::runtime_error("fallo"));
    // The provider runs while an error is being handled, so one that fails must not lose the line:
    // it is written with the module left empty.
    SetModuleTextProvider([]() -> QString { throw std::runtime_error("no window"); });
    handle(std::runtime_error("otro"));
    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" fallo - Modulo: TkvVE302 (Albaranes)")));
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(" otro - Modulo: ")));
    // Formatted with a fixed time, since the lines above carry the current one and can be compared
    // only by their end. Day, month and year have two digits each, and the hour is padded: 09:05.
    EXPECT_EQ(ErrorLogLine(QDateTime(QDate(2024, 1, 31), QTime(9, 5)), QStringLiteral("m"), QStringLiteral("X")),
        QStringLiteral("31/01/24 09:05 m - Modulo: X"));
}

TEST_F(ErrorHandlerTest, LogNeverHoldsPasswords)
{
    // The known password is removed wherever it appears, as in the third message, where no key
    // stands before it. The second message holds an unknown one, found by its key, and the quotes
    // keep both its words together.
    DBPassword = QStringLiteral("s3cr3t!");
    handle(std::runtime_error("connect failed: Password=s3cr3t!;User ID=sa"));
    handle(std::runtime_error("login with pwd='abc def' refused"));
    handle(std::runtime_error("password authentication failed, s3cr3t! was wrong"));
    const QString all = logLines().join(u'\n');
    EXPECT_FALSE(all.contains(QStringLiteral("s3cr3t")));
    EXPECT_FALSE(all.contains(QStringLiteral("abc def")));
    // Shows that the removal stops at the semicolon. It also proves that something was logged, as
    // the two checks above would pass on an empty log.
    EXPECT_TRUE(all.contains(QStringLiteral("User ID=sa")));
}

TEST_F(ErrorHandlerTest, UnwritableLogIsIgnored)
{
    // The folder does not exist, so the write fails. The user must still get the box, and no
    // second error may come from the failed log.
    SetErrorLogPath(QStringLiteral("/nonexistent-folder/x/TALVOsql.LOG"));
    handle(std::runtime_error("fallo"));
    EXPECT_EQ(boxes.messages.size(), 1);
}

// The log lives in the user's state folder, owner-only, and keeps no
// literal value of the statements it records.
TEST(ErrorLogPath, PrivateFileInTheUsersStateFolder)
{
    // Without the fixture, this test makes its own folder and sets the shared settings itself.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    // Kept apart from the value, because a variable that is unset and one that is empty both read
    // as an empty text.
    const bool hadSaved = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", home.path().toUtf8());
    // An empty path returns the log to its default place, which is looked up from the variable
    // just set.
    SetErrorLogPath(QString());
    SetModuleTextProvider(nullptr);
    // The file takes the name of the running program, here the test program, so the expected name
    // is derived and not written out.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString expected
        = home.path() + QStringLiteral("/TALVO/") + program.completeBaseName() + QStringLiteral(".LOG");
    EXPECT_EQ(ErrorLogPath(), expected);

    // The doubled quote belongs to the name: a scrub that ended the literal there would leave the
    // rest of it behind. The line also mixes a decimal number, a list and a server's key detail,
    // each of which is recognised in its own way.
    AppendErrorLog(QStringLiteral("SELECT * FROM Clientes WHERE Nombre LIKE 'GARC''IA%' AND Saldo > 1500.25 AND "
                                  "Codigo IN (4711, 4712): Key (Codigo)=(C0042) already exists"));
    QFile log(expected);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const char *secret : {"GARC", "1500", "4711", "4712", "C0042"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(secret))) << secret << " in " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("FROM Clientes WHERE Nombre LIKE '?' AND Saldo > ? AND Codigo IN (?, ?)")))
        << text.toStdString();
    struct stat fileStat {
    }, folderStat {};
    ASSERT_EQ(::stat(QFile::encodeName(expected).constData(), &fileStat), 0);
    ASSERT_EQ(::stat(QFile::encodeName(home.path() + QStringLiteral("/TALVO")).constData(), &folderStat), 0);
    // The mask leaves only the permission bits, as st_mode also holds the file type.
    EXPECT_EQ(fileStat.st_mode & 0777, 0600u);
    EXPECT_EQ(folderStat.st_mode & 0777, 0700u);

    // A file left readable by others is narrowed on the next write.
    ASSERT_EQ(::chmod(QFile::encodeName(expected).constData(), 0644), 0);
    AppendErrorLog(QStringLiteral("otra"));
    ASSERT_EQ(::stat(QFile::encodeName(expected).constData(), &fileStat), 0);
    EXPECT_EQ(fileStat.st_mode & 0777, 0600u);

    // Puts the environment back for the tests that follow, and removes the variable if it was not
    // there before.
    if (hadSaved)
        qputenv("XDG_STATE_HOME", saved);
    else
        qunsetenv("XDG_STATE_HOME");
}

TEST(ErrorLog, LiteralsAreScrubbed)
{
    // What surrounds a number decides. In a list of values it is replaced together with its sign,
    // so -2.5 becomes a single mark; after a plain word, as in "at 0" or "línea 3", it stays, and
    // so do the digits in Campo1. The values of a key detail collapse into one mark however many
    // they are: (1, ABC) gives (?), while its column names are kept.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"WHERE a = 'x' AND b = 'it''s'", "WHERE a = '?' AND b = '?'"},
        {"Access violation at 0", "Access violation at 0"},
        {"VALUES (1, -2.5, 'n')", "VALUES (?, ?, '?')"},
        {"Key (Empresa, Codigo)=(1, ABC) already exists", "Key (Empresa, Codigo)=(?) already exists"},
        {"Campo1 = Campo2", "Campo1 = Campo2"},
        {"línea 3: columna Cliente2 desconocida", "línea 3: columna Cliente2 desconocida"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScrubLiterals(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
